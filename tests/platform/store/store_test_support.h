/*
 * Gives the store tests a scratch directory that cleans up after itself, byte-level access to
 * files and floats, and a view of the kept log. A test builds its paths from TempDir, prepares or
 * inspects files there, and counts log lines afterwards. The log is shared by the whole process,
 * so QuietLogTest empties it before each test.
 */
#pragma once
// Helpers shared by the progress store tests: a private temporary directory, whole-file reads and writes,
// and counting log lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"

namespace rk::store_test {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "rk-store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // Tests may take permissions away from the directory, which would block the removal. The
    // error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  // A copy would remove the same directory a second time, possibly while the other object still
  // uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Comparing bits tells -0.0f from 0.0f and lets a NaN equal itself, which == on floats does not.
inline uint32_t Bits(float f) {
  uint32_t b = 0;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

inline float FromBits(uint32_t b) {
  float f = 0;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Kept log lines that contain `text`.
inline int CountLogLines(std::string_view text) {
  int n = 0;
  for (const std::string& line : log::recent())
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

// Starts each test with a quiet, empty log.
class QuietLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
  }
};

}  // namespace rk::store_test
