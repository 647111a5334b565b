#pragma once
// Text sizes that keep words whole. Internal to render/ (the painter's layout; tested with any measure).
#include <functional>
#include <string_view>

namespace rk {

// The width in pixels of `word` drawn at `size` pixels.
using MeasureWord = std::function<float(std::string_view word, float size)>;

// `size` (pixels), lowered just enough that the widest word of `text` fits `width` when the width of a
// word grows with the size: wrapping then breaks lines only between words, never inside one ("BRA" /
// "KE"). Unchanged when every word fits or the width or size is not positive.
float SizeKeepingWordsWhole(std::string_view text, float size, float width, const MeasureWord& measure);

}  // namespace rk
