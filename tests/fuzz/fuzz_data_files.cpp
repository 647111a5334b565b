// Any bytes as each of the game's data files, read by the loaders the scenes use: every problem becomes a
// named problem in the log and the loader answers with its fallbacks, never an exception or a crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "scenes/endless_scene_parts.h"

namespace {

// The data directory the loaders read from: a private temporary one, set once.
const std::filesystem::path& DataRoot() {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "rk-fuzz-data-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) abort();
    ::setenv("RK_DATA_ROOT", pattern.c_str(), 1);
    rk::log::set_quiet(true);
    return std::filesystem::path(pattern);
  }();
  return root;
}

// Each input goes to a new file: rewriting one in place makes ext4 flush it to disk on every close.
void Write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& root = DataRoot();
  Write(root / "endless.json", data, size);
  Write(root / "shell.json", data, size);

  (void)rk::EndlessSceneData::Load();

  // The boot scene's fields of shell.json.
  rk::DataFile shell = rk::DataFile::Open("shell.json");
  (void)shell.String("privacyPolicyUrl", "https://www.rickshaw-game.example/privacy");
  (void)shell.String("policyTitle", "Privacy Policy");
  (void)shell.String("policyText", "");
  shell.Report();
  rk::log::clear_recent();
  return 0;
}
