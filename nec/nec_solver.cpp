/*
 * Finds the solver, runs it as a child process and turns its end into a report file or a fatal
 * error. The NecSolveProcess constructor forks and waits just until exec has worked or failed;
 * Poll must then be called until it returns true, and only after that may Finish judge the result.
 * The child writes to memory files inherited as descriptors, which the parent reads whole once the
 * child has ended. SolveNecDeck runs this sequence in one call, and the ground-fault check uses it
 * on a built-in deck and compares the impedance with known values.
 */
#include "nec/nec_solver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "console/fatal_error.h"
#include "console/number_text.h"
#include "nec/nec_report.h"
#include "files/installation.h"

namespace sv {
namespace {

// The report's descriptor in the solver, named to it as a file.
constexpr int kReportDescriptor = 3;
// The solver takes a file name for its report; opening this one leads to the memory file on
// descriptor 3.
constexpr const char* kReportPathInSolver = "/proc/self/fd/3";
// More than this is no report of a deck of ours.
constexpr off_t kMaxReportBytes = off_t{256} << 20;
constexpr size_t kMaxQuotedMessage = 200;
// The end of a solve may be noticed about this much late.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

// Close-on-exec keeps the descriptor from other programs this process starts; the solver gets its
// own copy in ExecSolverChild.
int MemoryFile(const char* name) {
  int fd = ::memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) Fail(kOutOfMemory, std::string("cannot make a memory file for nec2c: ") + std::strerror(errno));
  return fd;
}

// Tests the size before reserving memory for it.
std::string ReadWholeDescriptor(int fd, std::string_view what) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || status.st_size > kMaxReportBytes) {
    Fail(kDeviceIoError, "nec2c wrote more than 256 MiB for " + std::string(what));
  }
  std::string content;
  content.reserve(static_cast<size_t>(status.st_size));
  char buffer[65536];
  for (off_t offset = 0;;) {
    // pread names its own offset because the child's copy of a descriptor shares the file
    // position, which its writing has moved to the end.
    ssize_t count = ::pread(fd, buffer, sizeof buffer, offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) Fail(kDeviceIoError, "cannot read the output of nec2c for " + std::string(what));
    if (count == 0) break;
    content.append(buffer, static_cast<size_t>(count));
    offset += count;
    // Tested again in case the file has grown since fstat.
    if (offset > kMaxReportBytes) Fail(kDeviceIoError, "nec2c wrote more than 256 MiB for " + std::string(what));
  }
  return content;
}

// The first line of what the solver said on its error stream, trimmed.
std::string FirstMessage(const std::string& messages) {
  size_t start = messages.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  size_t end = messages.find_first_of("\r\n", start);
  std::string line = messages.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (line.size() > kMaxQuotedMessage) line = line.substr(0, kMaxQuotedMessage) + "...";
  return line;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecSolverChild(const char* executable, char* const arguments[], const char* folder,
                                  int null_fd, int messages_fd, int report_fd, int exec_error_fd,
                                  pid_t parent) {
  // The solver dies with us instead of running on unseen.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, no death signal would come; the changed parent id
  // shows that case.
  if (::getppid() != parent) ::_exit(127);
  // The signal mask survives both fork and exec, so signals blocked in the caller would stay
  // blocked in the solver.
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Copies made by dup2 do not carry close-on-exec, so they stay open in the solver while the
  // originals close.
  bool ok = ::dup2(null_fd, 0) == 0 && ::dup2(null_fd, 1) == 1 && ::dup2(messages_fd, 2) == 2;
  // dup2 of a descriptor onto itself changes nothing and would leave close-on-exec set, so here
  // the flag is cleared directly.
  if (ok && report_fd == kReportDescriptor) {
    ok = ::fcntl(kReportDescriptor, F_SETFD, 0) == 0;
  } else if (ok) {
    ok = ::dup2(report_fd, kReportDescriptor) == kReportDescriptor;
  }
  // The deck is passed as a plain name, which the solver looks up in its current folder.
  if (ok) ok = ::chdir(folder) == 0;
  if (ok) ::execv(executable, arguments);
  // Reached only when a step above failed, as a successful execv does not return; errno goes to
  // the waiting constructor through the pipe.
  int error = errno;
  [[maybe_unused]] ssize_t written = ::write(exec_error_fd, &error, sizeof error);
  ::_exit(127);
}

// The check's deck and report, in a folder of their own.
constexpr std::string_view kCheckDeckName = "FAULTCHK.NEC";
constexpr std::string_view kCheckReportName = "FAULTCHK.OUT";

// A temporary folder, removed with everything in it when it goes out of scope.
class TemporaryFolder {
 public:
  // A relative TMPDIR is ignored, as it would depend on the current folder.
  TemporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string base = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
    std::string name = (std::filesystem::path(base) / "slopingvee-nec2c-check-XXXXXX").string();
    // mkdtemp replaces the six X in place, so `name` holds the real folder afterwards.
    if (::mkdtemp(name.data()) == nullptr) {
      Fail(WriteErrorNumber(errno), "cannot make a temporary folder in " + base + " to check nec2c: " +
                                        std::strerror(errno));
    }
    path_ = name;
  }
  ~TemporaryFolder() {
    // Errors are dropped because this may run while a FatalError is passing through, when a second
    // exception would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes the sign before the j and the magnitude after it: 90.4 and 75.8 give "90.4 +j75.8", and a
// reactance of -12.34 gives "-j12.3".
std::string ImpedanceText(double resistance_ohm, double reactance_ohm) {
  char text[96];
  std::snprintf(text, sizeof text, "%.1f %sj%.1f", resistance_ohm, reactance_ohm < 0 ? "-" : "+",
                std::abs(reactance_ohm));
  return text;
}

// Drops a leading space of the formatted number, so that it fits into a sentence.
std::string Seconds(std::chrono::milliseconds duration) {
  std::string text = FormatFree(static_cast<long double>(duration.count()) / 1000, kSingleDigits);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace

// Setting -1 makes a second call harmless: the destructor after an explicit Close() cannot hit a
// number that has since been given to another file.
void Descriptor::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<std::filesystem::path> FindOnSearchPath(std::string_view program_name, std::string_view search_path) {
  // A name with a slash could lead out of the folder being searched.
  if (program_name.empty() || program_name.find('/') != std::string_view::npos) return std::nullopt;
  for (;;) {
    size_t colon = search_path.find(':');
    // Without a further colon the count is npos and the entry is all that remains.
    // "/usr/bin:bin:/opt" tries /usr/bin, passes over bin, then tries /opt.
    std::string_view entry = search_path.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') {
      std::filesystem::path candidate = std::filesystem::path(entry) / program_name;
      std::error_code error;
      // Both tests are needed, since access() also grants X_OK for folders; with `error` given, an
      // unreadable entry is no match instead of an exception.
      if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (colon == std::string_view::npos) break;
    search_path.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> SuiteNecSolverFor(const std::filesystem::path& programs_folder) {
  if (programs_folder.empty()) return std::nullopt;
  // parent_path() works on the text alone: /a/build/bin gives /a/build, but a trailing slash would
  // give /a/build/bin again.
  std::filesystem::path candidate =
      programs_folder.parent_path() / std::string(kSuiteNecSolverFolder) / std::string(kNecSolverName);
  std::error_code error;
  if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
    return candidate;
  }
  return std::nullopt;
}

std::optional<NecSolver> FindNecSolverFrom(const std::optional<std::filesystem::path>& programs_folder,
                                           std::string_view search_path) {
  if (programs_folder) {
    // A suite solver that is missing or not executable is passed over without a message, and the
    // search path gets its turn.
    if (std::optional<std::filesystem::path> suite = SuiteNecSolverFor(*programs_folder)) return NecSolver{*suite};
  }
  if (std::optional<std::filesystem::path> on_path = FindOnSearchPath(kNecSolverName, search_path)) {
    return NecSolver{*on_path};
  }
  return std::nullopt;
}

std::optional<NecSolver> FindNecSolver() {
  const char* path = std::getenv("PATH");
  // An unset PATH counts as an empty one, in which nothing is found.
  return FindNecSolverFrom(RunningProgramFolder(), path ? path : "");
}

// Both parts must lie within 0.5 ohm. 90.7 +j75.5 is 0.3 off in each and passes; a resistance of
// -119.05 is 209.45 off and fails.
bool GroundFaultDeckAnswerIsSound(double resistance_ohm, double reactance_ohm) {
  // Written so that a NaN is never sound.
  return std::abs(resistance_ohm - kGroundFaultDeckResistanceOhm) <= kGroundFaultToleranceOhm &&
         std::abs(reactance_ohm - kGroundFaultDeckReactanceOhm) <= kGroundFaultToleranceOhm;
}

GroundFaultCheck CheckNecSolverForGroundFault(const NecSolver& solver) {
  // Lives until the function is left, by return or by a fatal error, so the deck and report exist
  // as long as they are read.
  TemporaryFolder folder;
  WorkingDirectory files(folder.path());
  const std::string what = "checking the NEC-2 solver " + solver.executable.string() + " with its ground-fault deck: ";
  NecReport report;
  try {
    files.ReplaceFile(kCheckDeckName, kGroundFaultDeck);
    report = ReadNecReport(SolveNecDeck(solver, files, kCheckDeckName, kCheckReportName), kCheckReportName);
  } catch (const FatalError& error) {
    // A report that cannot be read is the solver's failure, not the user's input.
    const bool unreadable_report = error.error_number() == kInputPastEnd || error.error_number() == kIllegalFunctionCall;
    // The check's report is gone with its temporary folder, so the report
    // names no file to look at.
    std::string what_failed = error.what_failed();
    const std::string see_report = "; see " + std::string(kCheckReportName);
    if (size_t at = what_failed.find(see_report); at != std::string::npos) what_failed.erase(at, see_report.size());
    // Other errors keep their number; the prefix tells the user that the check failed and not a
    // deck of theirs.
    Fail(unreadable_report ? kDeviceIoError : error.error_number(), what + what_failed);
  }
  GroundFaultCheck check;
  check.feed_resistance_ohm = report.feed_resistance_ohm;
  check.feed_reactance_ohm = report.feed_reactance_ohm;
  check.sound = GroundFaultDeckAnswerIsSound(check.feed_resistance_ohm, check.feed_reactance_ohm);
  return check;
}

// A check that cannot be completed passes its own fatal error on, so the refusal below is given
// only for an answer outside the tolerance.
void RefuseNecSolverWithGroundFault(const NecSolver& solver) {
  const GroundFaultCheck check = CheckNecSolverForGroundFault(solver);
  if (check.sound) return;
  Fail(kDeviceIoError, "the NEC-2 solver " + solver.executable.string() +
                           " has the ground-wave fault of nec2c 1.3 (fbar in somnec.c lacks a return after its " +
                           "series expansion): its check deck gives " +
                           ImpedanceText(check.feed_resistance_ohm, check.feed_reactance_ohm) + " ohms, not " +
                           ImpedanceText(kGroundFaultDeckResistanceOhm, kGroundFaultDeckReactanceOhm) +
                           "; build the suite's fixed solver: " + std::string(kNecInstallHint) +
                           " (see docs/nec2c-fault.md)");
}

// Keeps a reference to `files`, which must outlive this object. Strings and descriptors are
// prepared before the fork, because the child may not allocate memory before exec. The destructor
// does not run for a constructor that throws, so a failed start has to clean up here.
NecSolveProcess::NecSolveProcess(const NecSolver& solver, const WorkingDirectory& files, std::string_view deck_name,
                                 std::string_view report_name)
    : files_(files),
      deck_(deck_name),
      report_name_(report_name),
      time_limit_(solver.time_limit),
      report_(MemoryFile("nec2c-report")),
      messages_(MemoryFile("nec2c-messages")) {
  files.PathOf(deck_name);  // a plain name in the folder, or fatal
  const std::string executable = solver.executable.string();
  const std::string folder = files.folder().string();
  // execv wants pointers to writable characters, hence local strings; the child has its own copy
  // of them after the fork.
  std::string program_argument(kNecSolverName), input_flag = "-i", output_flag = "-o";
  std::string report_path = kReportPathInSolver, deck_argument = deck_;
  char* const arguments[] = {program_argument.data(), input_flag.data(),
                             deck_argument.data(), output_flag.data(), report_path.data(), nullptr};

  Descriptor null_device(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if (null_device.get() < 0) Fail(kDeviceIoError, std::string("cannot open /dev/null: ") + std::strerror(errno));
  int exec_error_pipe[2];
  // The pipe tells whether exec worked: success closes the child's end through close-on-exec and
  // the read below gets 0 bytes, while failure sends an errno.
  if (::pipe2(exec_error_pipe, O_CLOEXEC) != 0) {
    Fail(kDeviceIoError, std::string("cannot make a pipe for nec2c: ") + std::strerror(errno));
  }
  Descriptor exec_error_read(exec_error_pipe[0]);
  Descriptor exec_error_write(exec_error_pipe[1]);

  // Taken before the fork, for the child to compare with getppid().
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) Fail(kOutOfMemory, std::string("cannot start nec2c: ") + std::strerror(errno));
  if (child == 0) {
    ExecSolverChild(executable.c_str(), arguments, folder.c_str(), null_device.get(), messages_.get(), report_.get(),
                    exec_error_write.get(), parent);
  }
  // While the parent held this end open, the read would never see the end of the pipe.
  exec_error_write.Close();

  int exec_error = 0;
  ssize_t count;
  do {
    count = ::read(exec_error_read.get(), &exec_error, sizeof exec_error);
  } while (count < 0 && errno == EINTR);
  if (count > 0) {
    int status = 0;
    // Collects the child that could not exec, which would otherwise stay as a zombie.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int number = exec_error == ENOENT ? kFileNotFound
                       : (exec_error == EACCES || exec_error == EPERM) ? kPermissionDenied
                                                                       : kPathFileAccessError;
    Fail(number, "cannot start " + executable + " for " + deck_ + ": " + std::strerror(exec_error));
  }
  child_ = child;
  // The time limit runs from the successful start, on a clock that changes of the system time do
  // not move.
  deadline_ = std::chrono::steady_clock::now() + time_limit_;
}

NecSolveProcess::~NecSolveProcess() { Kill(); }

// Fails with the same number and text as ReadWholeDescriptor, but through FailAs, so that
// failure() is set.
std::string NecSolveProcess::ReadOutput(int fd) {
  try {
    return ReadWholeDescriptor(fd, deck_);
  } catch (const FatalError& error) {
    FailAs(NecSolveFailure::kSolverError, error.error_number(), error.what_failed());
  }
}

void NecSolveProcess::FailAs(NecSolveFailure failure, int error_number, std::string cause, std::string_view where) {
  // Stored before Fail throws, so that whoever catches the error can still ask for them. For a
  // stopped solve the cause is "nec2c was stopped", and only the message adds the deck.
  failure_ = failure;
  failure_cause_ = std::move(cause);
  Fail(error_number, failure_cause_ + std::string(where));
}

void NecSolveProcess::Kill() {
  // After the child has been reaped its process id may belong to another process, which must not
  // be signalled.
  if (ended_) return;
  ::kill(child_, SIGKILL);
  int status = 0;
  while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  ended_ = true;
  // The wait status is not kept, so Finish has to test this flag before it looks at status_.
  killed_ = true;
}

bool NecSolveProcess::Poll() {
  if (ended_) return true;
  int status = 0;
  // WNOHANG returns 0 at once while the solver is running. An end is looked for before the
  // deadline is tested, so a solver that has finished counts as finished even when polled late.
  const pid_t done = ::waitpid(child_, &status, WNOHANG);
  if (done == child_) {
    status_ = status;
    ended_ = true;
    return true;
  }
  // An interrupted wait is no failure; the next Poll() asks again.
  if (done < 0 && errno != EINTR) {
    Kill();
    FailAs(NecSolveFailure::kSolverError, kDeviceIoError, std::string("cannot wait for nec2c: ") + std::strerror(errno));
  }
  if (std::chrono::steady_clock::now() >= deadline_) {
    Kill();
    // Kill() has set killed_ as well; this flag tells the time limit from a stop by the caller.
    timed_out_ = true;
    return true;
  }
  return false;
}

std::string NecSolveProcess::Finish() {
  if (!ended_) Fail(kIllegalFunctionCall, "nec2c is still solving " + deck_);
  // Tested before killed_, which is also set after a time-out.
  if (timed_out_) {
    FailAs(NecSolveFailure::kTimeLimit, kDeviceIoError,
           "nec2c did not finish " + deck_ + " within " + Seconds(time_limit_) + " s and was stopped");
  }
  const std::string while_solving = " while solving " + deck_;
  if (killed_) FailAs(NecSolveFailure::kStopped, kDeviceIoError, "nec2c was stopped", while_solving);
  // Only signals from elsewhere get here, since our own SIGKILL was dealt with above.
  if (WIFSIGNALED(status_)) {
    const int signal_number = WTERMSIG(status_);
    FailAs(NecSolveFailure::kSignal, kDeviceIoError,
           "nec2c was killed by signal " + std::to_string(signal_number) + " (" + ::strsignal(signal_number) + ")",
           while_solving);
  }
  std::string report_text = ReadOutput(report_.get());
  const int exit_status = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  if (exit_status != 0) {
    // The report of a rejected deck may hold the solver's explanation, so it is kept; the message
    // points to it only when there is one.
    if (!report_text.empty()) files_.ReplaceFile(report_name_, report_text);
    std::string message = FirstMessage(ReadOutput(messages_.get()));
    FailAs(NecSolveFailure::kRejected, kDeviceIoError,
           "nec2c rejected " + deck_ + " (exit status " + std::to_string(exit_status) + ")" +
               (message.empty() ? "" : ": " + message) + (report_text.empty() ? "" : "; see " + report_name_));
  }
  // With exit status 0 even an empty report is written and returned; finding nothing in it is left
  // to the reader of the text.
  files_.ReplaceFile(report_name_, report_text);
  return report_text;
}

std::string SolveNecDeck(const NecSolver& solver, const WorkingDirectory& files, std::string_view deck_name,
                         std::string_view report_name) {
  // If Poll() or Finish() is fatal, the destructor of `solve` still sees to it that no child is
  // left running.
  NecSolveProcess solve(solver, files, deck_name, report_name);
  while (!solve.Poll()) std::this_thread::sleep_for(kPollInterval);
  return solve.Finish();
}

}  // namespace sv
