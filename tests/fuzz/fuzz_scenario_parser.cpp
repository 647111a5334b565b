// Any bytes as a scenario script: the parser answers with a script or a parse error, never anything else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/scenario_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)rk::scenario::Parse(text);
  return 0;
}
