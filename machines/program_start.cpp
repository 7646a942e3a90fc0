#include "machines/program_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "console/fatal_error.h"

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
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    Fail(kFileNotFound, "cannot start " + std::string(program_name) +
                            ": the running program's folder is unknown (" + error.message() + ")");
  }
  return self.parent_path() / std::string(program_name);
}

void ExecSuiteProgram(std::string_view program_name) {
  const std::filesystem::path path = SuiteProgramPath(program_name);
  const std::string name(program_name);
  char* const arguments[] = {const_cast<char*>(name.c_str()), nullptr};
  ::execv(path.c_str(), arguments);
  const int error = errno;
  const int number = error == ENOENT ? kFileNotFound
                     : (error == EACCES || error == EPERM) ? kPermissionDenied
                                                           : kPathFileAccessError;
  Fail(number, "cannot start " + path.string() + ": " + std::strerror(error));
}

}  // namespace sv
