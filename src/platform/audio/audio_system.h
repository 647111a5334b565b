#pragma once
// The audio part of the frame, at its end: the listener pause and changed source settings go to the back
// end, and every playing source advances by the frame's real time (so non-looping clips end).
#include "platform/core/engine_system.h"

namespace rk {

class AudioSystem : public EngineSystem {
 public:
  void EndFrame() override;
};

}  // namespace rk
