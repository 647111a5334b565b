#include "app/scenario_runner.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

#include "app/field_path.h"
#include "app/game_app.h"
#include "app/scenario_io.h"
#include "app/state_dump.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

using namespace rk::scenario;

Value ToValue(const Literal& l) {
  return std::visit(
      [](const auto& v) -> Value {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>)
          return static_cast<float>(v);
        else
          return v;
      },
      l);
}

std::optional<Literal> ToLiteral(const Value& v) {
  switch (KindOf(v)) {
    case ValueKind::Bool:
      return Literal(std::get<bool>(v));
    case ValueKind::Int:
      return Literal(std::get<int>(v));
    case ValueKind::Float:
      return Literal(static_cast<double>(std::get<float>(v)));
    case ValueKind::String:
      return Literal(std::get<std::string>(v));
    case ValueKind::Object: {
      const GameObject* o = std::get<ObjectValue>(v).object;
      return Literal(o ? o->name : std::string("null"));
    }
    default:
      return std::nullopt;
  }
}

std::optional<Literal> StoreLiteral(const ProgressStore& store, const std::string& key) {
  for (const auto& e : store.Entries()) {
    if (e.key != key) continue;
    switch (e.type) {
      case ProgressStore::Type::Int:
        return Literal(e.i);
      case ProgressStore::Type::Float:
        return Literal(static_cast<double>(e.f));
      case ProgressStore::Type::String:
        return Literal(e.s);
    }
  }
  return std::nullopt;
}

ScenarioOutcome Fail(const Line& line, std::string what) {
  return {ScenarioOutcome::Status::Failed, line.number, fmt::format("line {}: {}", line.number, what)};
}
ScenarioOutcome Error(const Line& line, std::string what) {
  return {ScenarioOutcome::Status::Error, line.number, fmt::format("line {}: {}", line.number, what)};
}

ScenarioOutcome Check(const Line& line, const std::string& what, const std::optional<Literal>& actual,
                      CompareOp op, const Literal& expected) {
  if (!actual)
    return Fail(line,
                fmt::format("expected {} {} {}, got nothing", what, ToString(op), LiteralToString(expected)));
  bool mismatch = false;
  if (Compare(*actual, op, expected, &mismatch)) return {};
  return Fail(line, fmt::format("expected {} {} {}, got {}{}", what, ToString(op), LiteralToString(expected),
                                LiteralToString(*actual), mismatch ? " (a value of another type)" : ""));
}

std::string JoinPath(const std::vector<std::string>& path) {
  std::string s;
  for (const auto& p : path) s += (s.empty() ? "" : ".") + p;
  return s;
}

}  // namespace

ScenarioRunner::ScenarioRunner(GameApp& app, double dt) : app_(app), dt_(dt) {}

void ScenarioRunner::StepFrames(int n) {
  for (int i = 0; i < n && !ScenarioIo::QuitRequested(); ++i) {
    ScenarioIo::BeforeFrame(app_);
    app_.Frame(dt_);
    ++frames_;
  }
}

ScenarioOutcome ScenarioRunner::Run(const Script& script) {
  for (const Line& line : script.lines) {
    ScenarioOutcome out = Execute(line);
    if (out.status != ScenarioOutcome::Status::Passed || out.quit) return out;
    if (ScenarioIo::QuitRequested()) {
      out.quit = true;
      return out;
    }
  }
  return {};
}

ScenarioOutcome ScenarioRunner::Execute(const Line& line) {
  return std::visit(
      [&](const auto& cmd) -> ScenarioOutcome {
        using T = std::decay_t<decltype(cmd)>;
        Engine& engine = app_.engine();
        ProgressStore& store = app_.store();
        if constexpr (std::is_same_v<T, Wait>) {
          StepFrames(static_cast<int>(std::llround(cmd.seconds / dt_)));
        } else if constexpr (std::is_same_v<T, Frames>) {
          StepFrames(cmd.count);
        } else if constexpr (std::is_same_v<T, Call>) {
          const TypeInfo* type = Registry::Find(cmd.type);
          if (!type) return Error(line, "no type '" + cmd.type + "'");
          const OperationInfo* op = type->FindOperation(cmd.operation);
          Component* target = (op && op->is_static) ? nullptr : FindActiveInstance(engine, cmd.type);
          std::vector<Value> args;
          for (const auto& a : cmd.args) args.push_back(ToValue(a));
          MemberResult r = Registry::Call(target, *type, cmd.operation, args);
          if (!r.ok) return Error(line, r.error);
        } else if constexpr (std::is_same_v<T, Click>) {
          std::string why;
          if (!ScenarioIo::Click(app_, cmd.object, &why))
            return Fail(line, "cannot click '" + cmd.object + "': " + why);
          StepFrames(1);
        } else if constexpr (std::is_same_v<T, Pointer>) {
          ScenarioIo::PointerAt(app_, cmd.kind, cmd.x, cmd.y);
          if (cmd.kind == Pointer::Kind::Tap) StepFrames(1);
        } else if constexpr (std::is_same_v<T, Release>) {
          ScenarioIo::PointerRelease(app_);
        } else if constexpr (std::is_same_v<T, Key>) {
          ScenarioIo::KeyEvent(app_, cmd.name, cmd.down);
        } else if constexpr (std::is_same_v<T, SetStore>) {
          switch (cmd.type) {
            case SetStore::ValueType::Int:
              store.SetInt(cmd.key, std::get<int>(cmd.value));
              break;
            case SetStore::ValueType::Float:
              store.SetFloat(cmd.key, static_cast<float>(std::get<double>(cmd.value)));
              break;
            case SetStore::ValueType::String:
              store.SetString(cmd.key, std::get<std::string>(cmd.value));
              break;
          }
        } else if constexpr (std::is_same_v<T, SetField>) {
          FieldRead w = WriteFieldPath(engine, cmd.path, ToValue(cmd.value));
          if (!w.ok) return Error(line, w.error);
        } else if constexpr (std::is_same_v<T, DeleteStore>) {
          store.DeleteKey(cmd.key);
        } else if constexpr (std::is_same_v<T, ClearStore>) {
          store.DeleteAll();
        } else if constexpr (std::is_same_v<T, Online>) {
          ScenarioIo::SetOnline(cmd.online);
        } else if constexpr (std::is_same_v<T, scenario::Clock>) {
          WallClock::Advance(std::chrono::duration<double>(cmd.hours * 3600.0));
        } else if constexpr (std::is_same_v<T, ExpectStore>) {
          return Check(line, "store \"" + cmd.key + "\"", StoreLiteral(store, cmd.key), cmd.op, cmd.value);
        } else if constexpr (std::is_same_v<T, ExpectStorePresence>) {
          if (store.HasKey(cmd.key) != cmd.present)
            return Fail(line,
                        fmt::format("expected store \"{}\" {}, but it is {}", cmd.key,
                                    cmd.present ? "present" : "absent", cmd.present ? "absent" : "present"));
        } else if constexpr (std::is_same_v<T, ExpectField>) {
          FieldRead r = ReadFieldPath(engine, cmd.path);
          if (!r.ok) return Fail(line, "expected " + JoinPath(cmd.path) + ": " + r.error);
          return Check(line, JoinPath(cmd.path), ToLiteral(r.value), cmd.op, cmd.value);
        } else if constexpr (std::is_same_v<T, ExpectScene>) {
          const int index = SceneManager::ActiveSceneIndex();
          const std::string name = SceneManager::ActiveSceneName();
          if (const int* want = std::get_if<int>(&cmd.scene)) {
            if (*want != index)
              return Fail(line, fmt::format("expected scene {}, got {} \"{}\"", *want, index, name));
          } else if (std::get<std::string>(cmd.scene) != name) {
            return Fail(line, fmt::format("expected scene \"{}\", got {} \"{}\"",
                                          std::get<std::string>(cmd.scene), index, name));
          }
        } else if constexpr (std::is_same_v<T, ExpectLog>) {
          if (!log::contains(cmd.text)) return Fail(line, "expected the log to show \"" + cmd.text + "\"");
        } else if constexpr (std::is_same_v<T, ExpectEvent>) {
          if (!ScenarioIo::EventSent(cmd.name))
            return Fail(line, "expected analytics event \"" + cmd.name + "\"");
        } else if constexpr (std::is_same_v<T, ExpectSound>) {
          if (!ScenarioIo::SoundPlayed(cmd.cue))
            return Fail(line, "expected sound \"" + cmd.cue + "\" to be heard");
        } else if constexpr (std::is_same_v<T, Dump>) {
          const std::string json = DumpState(engine, store);
          if (cmd.file.empty()) {
            std::cout << json << "\n";
          } else {
            std::ofstream out(cmd.file);
            out << json << "\n";
            if (!out) return Error(line, "cannot write " + cmd.file);
          }
        } else if constexpr (std::is_same_v<T, Restart>) {
          app_.Stop();
          if (!app_.Start()) return Error(line, "the game did not start again");
        } else if constexpr (std::is_same_v<T, Quit>) {
          ScenarioOutcome out;
          out.quit = true;
          return out;
        }
        return {};
      },
      line.command);
}

}  // namespace rk
