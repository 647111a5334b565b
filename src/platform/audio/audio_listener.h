#pragma once
// The ears of the game. Its pause is global: while `pause` is true every source that does not ignore the
// listener pause is held silent (its sounds neither play nor advance), and sounds started meanwhile are not
// heard until it is lifted. Scene loads do not clear it. Put the component on the camera; the statics work
// without one.
#include "platform/core/component.h"

namespace rk {

class AudioListener : public Component {
 public:
  static inline bool pause = false;

  // Tells the back end when `pause` changed since it last heard; sources call it before they play and the
  // audio system once a frame, so a pause set by game code takes effect before the next sound.
  static void Sync();
};

}  // namespace rk
