#pragma once
// A line or block of text in the element's rect.
#include <string>

#include "platform/ui/graphic.h"

namespace rk {

// Where the text sits in its rect.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() { color = Rgba::FromBytes(50, 50, 50); }

  std::string text;
  int fontSize = 14;  // reference units (pixels at the 1280 x 720 reference)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
};

}  // namespace rk
