#pragma once
// Starting another program of the suite in place of this one, or as a child
// to return from: the executable of that name beside the running program's
// own (found through /proc/self/exe), run with execve or posix_spawn,
// without a shell or a search of PATH or of the current directory, so no
// setting of the environment can change what runs.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// The executable `program_name` beside the running program. The name must
// be a plain program name (lower-case letters and digits).
std::filesystem::path SuiteProgramPath(std::string_view program_name);

// One variable set for the started program, replacing any of that name.
struct EnvironmentSetting {
  std::string name;
  std::string value;
};

// The environment of this process with `settings` applied, as "NAME=value"
// entries.
std::vector<std::string> EnvironmentWith(const std::vector<EnvironmentSetting>& settings);

// Replace the process by that program, with no arguments but its name and
// this process's environment with `settings` applied. Returns only by the
// fatal error that it could not be started (the report names the program
// and the reason); this process's own environment is left as it was.
[[noreturn]] void ExecSuiteProgram(std::string_view program_name,
                                   const std::vector<EnvironmentSetting>& settings = {});

// The descriptor on which a child of the pipe machine finds its hand-back
// pipe.
inline constexpr int kChildHandBackFd = 3;

// How a program run as a child ended.
struct ChildEnd {
  int status = 0;            // its exit status; 128 + n when signal n ended it
  std::string handed_back;   // what it wrote back on its hand-back pipe
};

// Run that program as a child on this process's standard streams, with no
// arguments but its name and the environment with `settings` applied, and
// wait for its end. With `hand_back_fd` (3 or more) the child finds the
// writing end of a pipe on that descriptor, and what it writes there before
// it ends is returned. A program that cannot be started is fatal as for
// ExecSuiteProgram; this process's own environment is left as it was.
ChildEnd RunSuiteProgramAsChild(std::string_view program_name, const std::vector<EnvironmentSetting>& settings,
                                int hand_back_fd = -1);

}  // namespace sv
