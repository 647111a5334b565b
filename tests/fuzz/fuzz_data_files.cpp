// Any bytes as each of the game's data files, read by the loaders the scenes use: every problem becomes a
// named problem and the loader answers with its declared defaults, never an exception or a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "career/open_map.h"
#include "platform/core/data_file.h"
#include "scenes/boot_scene_data.h"
#include "scenes/endless_scene_data.h"

namespace {

// A loader with problems keeps the defaults it started from, exactly.
template <class T>
void ReadAs(std::string_view text, const char* name) {
  rk::DataFile file = rk::DataFile::FromText(text, name);
  T value{};
  if (!file.Read(value) && file.problems().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadAs<rk::ShellData>(text, "data/shell.json");
  ReadAs<rk::EndlessSceneData>(text, "data/endless.json");
  (void)rk::ParseOpenMap(text, "data/openmap.json");
  return 0;
}
