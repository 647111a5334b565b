#include "platform/render/ui_text_fit.h"

namespace rk {

float SizeKeepingWordsWhole(std::string_view text, float size, float width, const MeasureWord& measure) {
  if (width <= 0.0f || size <= 0.0f || !measure) return size;
  float widest = 0.0f;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
    const size_t word = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\n') ++i;
    if (i > word) {
      const float w = measure(text.substr(word, i - word), size);
      if (w > widest) widest = w;
    }
  }
  // A hair under the width: the wrap measures the same word again at the new size.
  return widest > width ? size * width / widest * 0.995f : size;
}

}  // namespace rk
