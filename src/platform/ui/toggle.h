#pragma once
// An on/off switch: a click flips isOn. onValueChanged runs on every change, from the pointer or from code
// (SetIsOnWithoutNotify excepted). The optional check-mark graphic is shown exactly while it is on.
#include "platform/core/callback_list.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace rk {

class Toggle : public Selectable {
 public:
  CallbackList<bool> onValueChanged;
  Ref<Graphic> graphic;  // the check mark

  bool isOn() const { return is_on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;

 private:
  void ShowGraphic();
  bool is_on_ = true;
};

}  // namespace rk
