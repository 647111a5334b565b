#pragma once
// Starts a program with an argument vector, detached from the game: never through a shell, no zombie left
// behind (the program runs as a grandchild that the system reaps), no file of the game left open in it,
// standard streams on /dev/null. The device service opens addresses with it.
#include <string>
#include <vector>

namespace rk {

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Starts argv[0] (searched in PATH unless it has a '/') with these arguments. False, with the reason,
  // when it could not be started; whether the program then succeeds is not awaited.
  virtual bool Launch(const std::vector<std::string>& argv, std::string* why) = 0;
};

class ProcessLauncher : public ProgramLauncher {
 public:
  bool Launch(const std::vector<std::string>& argv, std::string* why) override;
};

// The executable that argv[0] names: itself when it has a '/', else the first match in PATH; empty when
// there is none.
std::string FindProgram(const std::string& name);

}  // namespace rk
