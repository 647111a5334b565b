#pragma once
// DummyPooler: on a scene event, places a copy of DummyTraffic beside this object (+2.5 along world z,
// with this object's rotation).
#include "platform/core/component.h"
#include "platform/core/object_template.h"

namespace rk {

class DummyPooler : public Component {
 public:
  ObjectTemplate DummyTraffic;

  static constexpr float kSideShift = 2.5f;  // units along world z

  void Pool();
};

}  // namespace rk
