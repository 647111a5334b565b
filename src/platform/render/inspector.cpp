/*
 * Draws the developer window and writes edits straight back into live objects. Draw shows the
 * figures and the object tree first, then the selected object, so a click in the tree changes the
 * details below in the same frame. Fields and operations are not known here by type: they are
 * found through the Registry, read as a Value, and given a widget by the kind that Value holds.
 * The selection, the filter text and the typed-in arguments persist between frames; the rest is
 * rebuilt on each Draw.
 */
#include "platform/render/inspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/render/renderer.h"

namespace rk {
namespace {

// Case-sensitive substring test; an empty filter matches every object.
bool Matches(const GameObject& o, const std::string& filter) {
  return filter.empty() || o.name.find(filter) != std::string::npos;
}

// Draws one field; writes back what the user changed.
void FieldRow(Component& c, const TypeInfo& type, const FieldInfo& f) {
  // The field name scopes the widget's ID, and each branch below must fall through to the PopID at
  // the end: an early return would leave the ID stack unbalanced.
  ImGui::PushID(f.name.c_str());
  const MemberResult got = Registry::Get(&c, type, f.name);
  const std::string label = f.name + (f.is_static ? " (static)" : "");
  if (!got.ok) {
    ImGui::TextDisabled("%s: %s", label.c_str(), got.error.c_str());
  } else if (!f.writable) {
    // Tested before the kinds, so a read-only bool or number is shown as text instead of getting a
    // widget.
    ImGui::Text("%s = %s", label.c_str(), ToString(got.value).c_str());
  } else if (auto* b = std::get_if<bool>(&got.value)) {
    bool v = *b;
    if (ImGui::Checkbox(label.c_str(), &v)) Registry::Set(&c, type, f.name, v);
  } else if (auto* i = std::get_if<int>(&got.value)) {
    int v = *i;
    if (ImGui::InputInt(label.c_str(), &v)) Registry::Set(&c, type, f.name, v);
  } else if (auto* x = std::get_if<float>(&got.value)) {
    float v = *x;
    if (ImGui::DragFloat(label.c_str(), &v, 0.01f)) Registry::Set(&c, type, f.name, v);
  } else if (auto* s = std::get_if<std::string>(&got.value)) {
    // The edit goes into a copy, and Set runs only once Enter is pressed, so the component does
    // not see half-typed text.
    std::string v = *s;
    if (ImGui::InputText(label.c_str(), &v, ImGuiInputTextFlags_EnterReturnsTrue))
      Registry::Set(&c, type, f.name, v);
  } else {
    ImGui::Text("%s = %s", label.c_str(), ToString(got.value).c_str());
  }
  ImGui::PopID();
}

// The starting argument for a parameter of kind k. Other kinds give an empty Value, which merely
// keeps the argument list as long as the parameter list; DrawObject disables such operations.
Value DefaultOf(ValueKind k) {
  switch (k) {
    case ValueKind::Bool:
      return false;
    case ValueKind::Int:
      return 0;
    case ValueKind::Float:
      return 0.0f;
    case ValueKind::String:
      return std::string();
    default:
      return {};
  }
}

bool Simple(ValueKind k) {
  return k == ValueKind::Bool || k == ValueKind::Int || k == ValueKind::Float || k == ValueKind::String;
}

}  // namespace

void Inspector::Draw(Engine& engine, const RenderStats& stats, float fps) {
  ImGui::SetNextWindowSize({420, 560}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Inspector (F1)")) {
    // ImGui wants End after Begin even when Begin returns false, as for a collapsed window.
    // EndChild below stands outside its if for the same reason.
    ImGui::End();
    return;
  }
  ImGui::Text("scene %d \"%s\"  %.0f fps", SceneManager::ActiveSceneIndex(),
              SceneManager::ActiveSceneName().c_str(), fps);
  ImGui::Text("3D %dx%d (scale %.2f), %d cameras, %d instances, %d draws", stats.sceneWidth,
              stats.sceneHeight, stats.renderScale, stats.views, stats.instances, stats.drawCalls);
  ImGui::InputText("filter", &filter_);
  if (ImGui::BeginChild("tree", {0, 220}, true)) {
    // Only roots start a walk; DrawTree reaches the descendants, so each object is listed under
    // its parent and not again at the top level.
    for (GameObject* o : engine.objects())
      if (!o->transform().parent()) DrawTree(*o);
  }
  ImGui::EndChild();
  if (GameObject* o = selected_.get()) DrawObject(*o);
  ImGui::End();
}

void Inspector::DrawTree(GameObject& object) {
  const bool leaf = object.transform().childCount() == 0;
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  // A leaf pushes nothing on the tree stack, so TreePop below must run for open nodes with
  // children only.
  if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
  if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!filter_.empty()) flags |= ImGuiTreeNodeFlags_DefaultOpen;
  // The filter hides leaves only. An object with children stays listed even when its name does not
  // match, since a matching descendant could not be reached otherwise.
  const bool shown = Matches(object, filter_) || !leaf;
  if (!shown) return;
  if (!object.activeInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  // The object's address is the node's ID, so objects of the same name keep separate open states.
  const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name.c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  if (ImGui::IsItemClicked()) selected_ = Ref<GameObject>(&object);
  if (open && !leaf) {
    for (Transform* child : object.transform().children()) DrawTree(child->gameObject());
    ImGui::TreePop();
  }
}

void Inspector::DrawObject(GameObject& object) {
  ImGui::Separator();
  bool active = object.activeSelf();
  if (ImGui::Checkbox(object.name.c_str(), &active)) object.SetActive(active);
  ImGui::SameLine();
  ImGui::TextDisabled("tag %s, layer %d", object.tag.c_str(), object.layer.value());
  const glm::vec3 p = object.transform().position();
  ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
  for (const auto& comp : object.components()) {
    Component& c = *comp;
    const TypeInfo* type = Registry::Of(c);
    const std::string title = c.typeName();
    // Two components of one type share a title; the address keeps their headers and widgets apart.
    ImGui::PushID(&c);
    // A component without registered type information still gets its header, but nothing beneath
    // it.
    if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type) {
      // The type's own members, then those of the types it builds on.
      for (const TypeInfo* t = type; t; t = t->base_type ? Registry::Find(*t->base_type) : nullptr) {
        for (const FieldInfo& f : t->fields) FieldRow(c, *t, f);
        for (const OperationInfo& op : t->operations) {
          ImGui::PushID(op.name.c_str());
          bool callable = true;
          // One parameter of a kind that cannot be typed in is enough to disable the button and
          // leave out the argument boxes.
          for (ValueKind k : op.params) callable = callable && Simple(k);
          auto& args = args_[{&c, op.name}];
          // True on first sight of an operation with parameters: the new map entry is empty, so
          // two parameters against size 0 fill in two defaults. Later frames find the sizes equal
          // and keep what was typed.
          if (args.size() != op.params.size()) {
            args.clear();
            for (ValueKind k : op.params) args.push_back(DefaultOf(k));
          }
          if (!callable) ImGui::BeginDisabled();
          if (ImGui::SmallButton(op.name.c_str()))
            Registry::Call(op.is_static ? nullptr : &c, *t, op.name, args);
          if (!callable) ImGui::EndDisabled();
          for (size_t i = 0; i < args.size() && callable; ++i) {
            ImGui::SameLine();
            // The argument boxes share the label "##a", which shows no text, so the index has to
            // tell them apart.
            ImGui::PushID(static_cast<int>(i));
            ImGui::SetNextItemWidth(80);
            if (auto* b = std::get_if<bool>(&args[i]))
              ImGui::Checkbox("##a", b);
            else if (auto* n = std::get_if<int>(&args[i]))
              ImGui::InputInt("##a", n, 0);
            else if (auto* x = std::get_if<float>(&args[i]))
              ImGui::InputFloat("##a", x);
            else if (auto* s = std::get_if<std::string>(&args[i]))
              ImGui::InputText("##a", s);
            ImGui::PopID();
          }
          ImGui::PopID();
        }
      }
    }
    ImGui::PopID();
  }
}

}  // namespace rk
