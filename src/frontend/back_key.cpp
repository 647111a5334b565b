/*
 * Turns a cancel press into a press of one of several listed buttons. AddBackKey finds the buttons
 * by object name and connects the navigation's cancel event to Press.
 */
#include "frontend/back_key.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_navigation.h"

namespace rk {

void BackKey::Press() {
  for (const Ref<Button>& ref : buttons) {
    Button* b = ref.get();
    // A button that refuses the press returns false, and the search moves on to the next one.
    if (b && b->gameObject().activeInHierarchy() && b->enabled() && b->Press()) return;
  }
}

void AddBackKey(GameObject* canvas, std::initializer_list<const char*> names) {
  BackKey* back = canvas->AddComponent<BackKey>();
  for (const char* name : names) {
    for (GameObject* o : canvas->engine().Named(name))
      if (Button* b = o->GetComponent<Button>()) back->buttons.emplace_back(b);
  }
  canvas->AddComponent<UINavigation>()->onCancel.AddCall(back, "Press");
}

RK_REGISTER(BackKey) {
  r.field("buttons", &BackKey::buttons);
  r.op("Press", &BackKey::Press);
}

}  // namespace rk
