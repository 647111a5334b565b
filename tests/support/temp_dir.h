#pragma once
// A directory of the test's own under the system's temporary directory, made by mkdtemp (a fresh name no
// other test or run can share) and removed with all it holds when the object goes.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace rk::support {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "rk-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // Without a directory of its own a test would write into a shared place: stop at once instead.
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "cannot make a temporary directory %s\n", pattern.c_str());
      std::abort();
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace rk::support
