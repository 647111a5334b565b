/*
 * Looks scenes up in the running engine's registry and turns load calls into one pending request,
 * made of a scene index and the frame at whose end it is due. No scene is built here; a second
 * call made while a request is pending replaces it, so the last one wins. The state lives in the
 * current engine, so every call needs one to exist.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rk {
namespace {
SceneState& state() { return Engine::current().scenes(); }

void Request(const SceneInfo* info, uint64_t frames_later, std::string_view what) {
  if (!info) {
    log::error("scene load ignored: no scene " + std::string(what));
    return;
  }
  // Keeps the index, not the pointer, as Register can move or erase entries. With request_frame()
  // at 10, LoadScene is due in frame 10 and LoadSceneAsync in frame 11.
  state().pending = SceneState::Request{info->index, Engine::current().request_frame() + frames_later};
}
}  // namespace

void SceneManager::Register(int index, std::string name, std::function<void(Engine&)> build) {
  auto& reg = state().registry;
  // An index stays unique this way. Names are not checked, so of two equal names the one
  // registered first is found.
  std::erase_if(reg, [index](const SceneInfo& s) { return s.index == index; });
  reg.push_back({index, std::move(name), std::move(build)});
}

const SceneInfo* SceneManager::Lookup(int index) {
  for (const auto& s : state().registry)
    if (s.index == index) return &s;
  return nullptr;
}

const SceneInfo* SceneManager::Lookup(std::string_view name) {
  for (const auto& s : state().registry)
    if (s.name == name) return &s;
  return nullptr;
}

void SceneManager::LoadScene(int index) { Request(Lookup(index), 0, std::to_string(index)); }
void SceneManager::LoadScene(std::string_view name) {
  Request(Lookup(name), 0, "\"" + std::string(name) + "\"");
}
void SceneManager::LoadSceneAsync(int index) { Request(Lookup(index), 1, std::to_string(index)); }
void SceneManager::LoadSceneAsync(std::string_view name) {
  Request(Lookup(name), 1, "\"" + std::string(name) + "\"");
}

int SceneManager::ActiveSceneIndex() { return state().active_index; }
std::string SceneManager::ActiveSceneName() { return state().active_name; }

void SceneManager::OnSceneLoaded(std::function<void(int)> listener) {
  state().loaded_listeners.push_back(std::move(listener));
}

}  // namespace rk
