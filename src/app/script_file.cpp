/*
 * Loads text from disk with a bounded size and, for scenarios, passes it on to the parser.
 * Failures come back as a reason or a written message.
 */
#include "app/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rk {

// `error` may be null; `out` is changed only on success.
bool ReadTextFile(const std::string& path, std::string* out, std::string* error) {
  const auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // Opened without blocking (a FIFO would wait for a writer), then checked through the descriptor.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("is a directory");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  // Tested before the buffer is sized from it.
  if (static_cast<uintmax_t>(st.st_size) > kMaxTextFileBytes)
    return fail("is larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MiB");
  std::string text;
  text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // A read may return fewer bytes than asked or be interrupted by a signal, so it repeats until
  // the buffer is full.
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    // The file shrank after its size was taken; the resize below drops the unread tail.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  *out = std::move(text);
  return true;
}

// Read problems name only the path, parse problems also the line.
std::optional<scenario::Script> LoadScript(const std::string& path, std::ostream& errors) {
  std::string text, why;
  if (!ReadTextFile(path, &text, &why)) {
    errors << "rickshaw: cannot read script " << path << ": " << why << "\n";
    return std::nullopt;
  }
  auto parsed = scenario::Parse(text);
  if (auto* err = std::get_if<scenario::ParseError>(&parsed)) {
    errors << path << ":" << err->line << ": " << err->message << "\n";
    return std::nullopt;
  }
  return std::get<scenario::Script>(std::move(parsed));
}

}  // namespace rk
