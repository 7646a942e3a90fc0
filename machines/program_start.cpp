#include "machines/program_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "console/fatal_error.h"
#include "files/installation.h"

extern char** environ;

namespace sv {
namespace {

bool PlainProgramName(std::string_view name) {
  if (name.empty()) return false;
  for (char character : name) {
    if (!((character >= 'a' && character <= 'z') || (character >= '0' && character <= '9'))) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path SuiteProgramPath(std::string_view program_name) {
  if (!PlainProgramName(program_name)) {
    Fail(kIllegalFunctionCall, "not a program of the suite: " + std::string(program_name));
  }
  const std::optional<std::filesystem::path> folder = RunningProgramFolder();
  if (!folder) {
    Fail(kFileNotFound, "cannot start " + std::string(program_name) + ": the running program's folder is unknown");
  }
  return *folder / std::string(program_name);
}

std::vector<std::string> EnvironmentWith(const std::vector<EnvironmentSetting>& settings) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    bool replaced = false;
    for (const EnvironmentSetting& setting : settings) {
      replaced = replaced || (text.size() > setting.name.size() && text.starts_with(setting.name) &&
                              text[setting.name.size()] == '=');
    }
    if (!replaced) entries.emplace_back(text);
  }
  for (const EnvironmentSetting& setting : settings) entries.push_back(setting.name + "=" + setting.value);
  return entries;
}

void ExecSuiteProgram(std::string_view program_name, const std::vector<EnvironmentSetting>& settings) {
  const std::filesystem::path path = SuiteProgramPath(program_name);
  const std::string name(program_name);
  char* const arguments[] = {const_cast<char*>(name.c_str()), nullptr};
  std::vector<std::string> environment = EnvironmentWith(settings);
  std::vector<char*> environment_pointers;
  for (std::string& entry : environment) environment_pointers.push_back(entry.data());
  environment_pointers.push_back(nullptr);
  ::execve(path.c_str(), arguments, environment_pointers.data());
  const int error = errno;
  const int number = error == ENOENT ? kFileNotFound
                     : (error == EACCES || error == EPERM) ? kPermissionDenied
                                                           : kPathFileAccessError;
  Fail(number, "cannot start " + path.string() + ": " + std::strerror(error));
}

}  // namespace sv
