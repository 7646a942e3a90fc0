#pragma once
// Starting another program of the suite in place of this one: the executable
// of that name beside the running program's own (found through
// /proc/self/exe), run with execv, without a shell or a search of PATH or of
// the current directory, so no setting of the environment can change what
// runs.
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

}  // namespace sv
