/*
 * Both ways of starting a program share their preparation: the name is checked and joined to the
 * running program's folder, and the settings are merged into a copy of the environment. Null-ended
 * pointer arrays are then made over strings that the starting function keeps alive. After that
 * either execve takes over the process, or posix_spawn starts a child whose end is waited for. The
 * child's way can also carry a few bytes back through a pipe, made before the spawn and read after
 * the child has ended.
 */
#include "machines/program_start.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "console/fatal_error.h"
#include "files/installation.h"

extern char** environ;

namespace sv {
namespace {

// With slashes and dots refused, the name stays one path component: "../sh" fails at its first
// character, so the joined path cannot leave the folder.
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
      // The '=' test keeps longer names apart: a setting "TERM" replaces "TERM=xterm" but not
      // "TERMINFO=/x", which has 'I' at index 4. The size is compared first so that this index
      // exists.
      replaced = replaced || (text.size() > setting.name.size() && text.starts_with(setting.name) &&
                              text[setting.name.size()] == '=');
    }
    if (!replaced) entries.emplace_back(text);
  }
  for (const EnvironmentSetting& setting : settings) entries.push_back(setting.name + "=" + setting.value);
  return entries;
}

namespace {

// The environment as execve and posix_spawn take it; the strings stay in
// `entries`.
std::vector<char*> EnvironmentPointers(std::vector<std::string>& entries) {
  // Adding to `entries` or changing a string in it after this would leave the pointers dangling.
  std::vector<char*> pointers;
  for (std::string& entry : entries) pointers.push_back(entry.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The error comes as an argument because posix_spawn returns its error number, while execve leaves
// it in errno.
[[noreturn]] void FailToStart(const std::filesystem::path& path, int error) {
  const int number = error == ENOENT ? kFileNotFound
                     : (error == EACCES || error == EPERM) ? kPermissionDenied
                                                           : kPathFileAccessError;
  Fail(number, "cannot start " + path.string() + ": " + std::strerror(error));
}

// A pipe whose ends are on descriptors of 10 or more, close-on-exec, so
// that neither is the one the child is to find its end on.
std::array<int, 2> HandBackPipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) Fail(kDeviceIoError, std::string("cannot make a pipe: ") + std::strerror(errno));
  std::array<int, 2> high{};
  for (int i = 0; i < 2; ++i) {
    // F_DUPFD_CLOEXEC takes the lowest free descriptor from 10 up; index 0 stays the reading end
    // and index 1 the writing end.
    high[static_cast<size_t>(i)] = ::fcntl(ends[i], F_DUPFD_CLOEXEC, 10);
    ::close(ends[i]);
  }
  if (high[0] < 0 || high[1] < 0) {
    for (int end : high) {
      if (end >= 0) ::close(end);
    }
    Fail(kDeviceIoError, std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  return high;
}

// Signal 2 gives 130, for example, as a shell reports it.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return 128;
}

}  // namespace

void ExecSuiteProgram(std::string_view program_name, const std::vector<EnvironmentSetting>& settings) {
  const std::filesystem::path path = SuiteProgramPath(program_name);
  // A string_view need not end in a null character, so the argument points into this copy.
  const std::string name(program_name);
  char* const arguments[] = {const_cast<char*>(name.c_str()), nullptr};
  std::vector<std::string> environment = EnvironmentWith(settings);
  std::vector<char*> environment_pointers = EnvironmentPointers(environment);
  ::execve(path.c_str(), arguments, environment_pointers.data());
  // Reached only when execve failed, since on success it does not return.
  FailToStart(path, errno);
}

// What the child hands back must fit in the pipe's buffer: nothing is read until it has ended, so
// a longer text would leave both processes waiting.
ChildEnd RunSuiteProgramAsChild(std::string_view program_name, const std::vector<EnvironmentSetting>& settings,
                                int hand_back_fd) {
  const std::filesystem::path path = SuiteProgramPath(program_name);
  const std::string name(program_name);
  char* const arguments[] = {const_cast<char*>(name.c_str()), nullptr};
  std::vector<std::string> environment = EnvironmentWith(settings);
  std::vector<char*> environment_pointers = EnvironmentPointers(environment);

  std::array<int, 2> hand_back{-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (hand_back_fd >= 0) {
    hand_back = HandBackPipe();
    // dup2 onto the child's descriptor clears close-on-exec there only.
    posix_spawn_file_actions_adddup2(&actions, hand_back[1], hand_back_fd);
  }
  pid_t child = 0;
  const int error = ::posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environment_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copy of the writing end; with this one closed, the read below can meet
  // the end of the pipe.
  if (hand_back[1] >= 0) ::close(hand_back[1]);
  if (error != 0) {
    if (hand_back[0] >= 0) ::close(hand_back[0]);
    FailToStart(path, error);
  }
  int wait_status = 0;
  // A signal handled here can interrupt the wait while the child still runs, so EINTR waits again.
  while (::waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) {
      wait_status = 0;
      break;
    }
  }
  ChildEnd end;
  end.status = StatusOf(wait_status);
  if (hand_back[0] >= 0) {
    // Written before the child ended; a grandchild that kept the writing end
    // open must not make this wait, so only what is there is read.
    ::fcntl(hand_back[0], F_SETFL, O_NONBLOCK);
    char buffer[64];
    ssize_t count = 0;
    // The length is tested before each append, so full chunks stop at 256 after four, while 255
    // bytes already held could still grow to 319.
    while ((count = ::read(hand_back[0], buffer, sizeof buffer)) > 0 && end.handed_back.size() < 256) {
      end.handed_back.append(buffer, static_cast<size_t>(count));
    }
    ::close(hand_back[0]);
  }
  return end;
}

}  // namespace sv
