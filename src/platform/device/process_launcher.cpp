/*
 * Launches a program through two forks. Launch resolves the path and builds the argument array in
 * the parent, forks, and waits for the short-lived child; RunDetached forks again there and
 * replaces the grandchild with the program. The child's exit status tells Launch whether the
 * second fork worked.
 */
#include "platform/device/process_launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace rk {
namespace {

// In the forked child only async-signal-safe calls: everything is prepared before the fork.
[[noreturn]] void RunDetached(const char* program, char* const* args) {
  setsid();
  const pid_t grandchild = fork();
  // The middle process leaves at once, so the parent's waitpid returns without waiting for the
  // program.
  if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
  const int devnull = open("/dev/null", O_RDWR);
  if (devnull >= 0) {
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
  }
  // The store's database and the window's descriptors stay with the game.
  if (close_range(3, ~0U, 0) != 0)
    for (int fd = 3; fd < 1024; ++fd) close(fd);
  execv(program, args);
  // Reached when execv fails; _exit skips the exit handlers and stdio buffers copied from the
  // game.
  _exit(127);
}

}  // namespace

std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t sep = dirs.find(':');
    const std::string_view dir = dirs.substr(0, sep);
    // Empty PATH entries are skipped, so the current directory is not searched through them.
    if (!dir.empty()) {
      std::string candidate = std::string(dir) + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (sep == std::string_view::npos) break;
    dirs.remove_prefix(sep + 1);
  }
  return {};
}

bool ProcessLauncher::Launch(const std::vector<std::string>& argv, std::string* why) {
  if (argv.empty()) {
    *why = "nothing to run";
    return false;
  }
  const std::string program = FindProgram(argv[0]);
  if (program.empty()) {
    *why = argv[0] + " not found";
    return false;
  }
  // The pointers borrow the strings in argv, which must stay unchanged until the fork; execv needs
  // the closing null.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) {
    *why = std::string("fork failed: ") + std::strerror(errno);
    return false;
  }
  if (child == 0) RunDetached(program.c_str(), args.data());
  int status = 0;
  // A signal can interrupt the wait, so EINTR retries and the child still gets reaped.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      *why = std::string("waitpid failed: ") + std::strerror(errno);
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *why = "could not start " + argv[0];
    return false;
  }
  return true;
}

}  // namespace rk
