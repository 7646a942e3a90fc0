#pragma once
// Running the NEC-2 solver nec2c on one deck of the working folder. The
// suite's own solver (Debian's nec2c built with the fbar fix, see
// tools/nec2c/) stands in libexec/slopingvee beside the programs' folder and
// is preferred; nec2c on PATH is the fallback. Whichever is found is first
// tested with the ground-fault deck, and one that shows the fault is refused.
// The solver is started with execv and a fixed argument list (no shell),
// with standard input and output on /dev/null; its report goes into memory
// and from there, whole, into the report file, so that a solver that fails
// or is stopped leaves no partial file behind.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/files.h"

namespace sv {

inline constexpr std::string_view kNecSolverName = "nec2c";
// Where the suite's solver stands, relative to the parent of the folder that
// holds the programs (build/bin -> build/libexec/slopingvee/nec2c, and so
// PREFIX/libexec/slopingvee/nec2c after make install).
inline constexpr std::string_view kSuiteNecSolverFolder = "libexec/slopingvee";
// How to get the suite's solver, for the reports of a missing or faulty one.
inline constexpr std::string_view kNecInstallHint = "make && make install";
inline constexpr std::string_view kNecInstallWhere = "in the suite's checkout; needs dpkg-dev and Debian's sources";

// The ground-fault deck: a horizontal centre-fed wire and a floating vertical
// wire 40 m (about a wavelength) away over sea water (GN 2). A sound solver
// gives 90.4 +j75.8 ohms at the feed; Debian's nec2c 1.3-4, without the fbar
// fix, gives -119.05 +j175.49. The same deck is tools/nec2c/fault-check.nec,
// with which the build checks the solver it makes.
inline constexpr std::string_view kGroundFaultDeck =
    "CM ground-fault check: a horizontal wire and a floating vertical wire 40 m away, 7.2 MHz, GN 2\n"
    "CE\n"
    "GW 1 11 -10.4 0 10 10.4 0 10 .001\n"
    "GW 2 5 40 0 0.3 40 0 10 .001\n"
    "GE 0\n"
    "GN 2 0 0 0 81 5\n"
    "EX 0 1 6 0 1 0\n"
    "FR 0 1 0 0 7.2 0\n"
    "RP 0 1 1 1000 0 0 1 0\n"
    "EN\n";
inline constexpr double kGroundFaultDeckResistanceOhm = 90.4;
inline constexpr double kGroundFaultDeckReactanceOhm = 75.8;
// How far a sound solver's answer may lie from the values above (each of R
// and X); the fault moves R by more than 200 ohms.
inline constexpr double kGroundFaultToleranceOhm = 0.5;

struct NecSolver {
  std::filesystem::path executable;
  // A solve that takes longer is stopped (SIGKILL) and reported.
  std::chrono::milliseconds time_limit{std::chrono::seconds(120)};
};

// The first executable regular file `program_name` in the absolute folders
// of `search_path` (colon-separated, as PATH). Empty and relative entries
// are passed over: the working folder is never searched.
std::optional<std::filesystem::path> FindOnSearchPath(std::string_view program_name, std::string_view search_path);

// The suite's solver for programs in `programs_folder`:
// programs_folder/../libexec/slopingvee/nec2c, when that is an executable
// regular file.
std::optional<std::filesystem::path> SuiteNecSolverFor(const std::filesystem::path& programs_folder);

// The suite's solver beside `programs_folder` (when known) first, then nec2c
// in the absolute folders of `search_path`.
std::optional<NecSolver> FindNecSolverFrom(const std::optional<std::filesystem::path>& programs_folder,
                                           std::string_view search_path);

// The same for this process: the folder of its own executable
// (/proc/self/exe) and its PATH.
std::optional<NecSolver> FindNecSolver();

// Whether a feed impedance of the ground-fault deck is a sound solver's.
bool GroundFaultDeckAnswerIsSound(double resistance_ohm, double reactance_ohm);

struct GroundFaultCheck {
  double feed_resistance_ohm = 0;
  double feed_reactance_ohm = 0;
  bool sound = false;
};

// Solves the ground-fault deck with `solver` in a temporary folder of its own
// (under TMPDIR, else /tmp; removed afterwards, whatever happens) and judges
// the answer. A solve that fails is fatal as in SolveNecDeck, and a report
// without a feed impedance is the fatal "device I/O error" (57); both say
// that the solver's check failed.
GroundFaultCheck CheckNecSolverForGroundFault(const NecSolver& solver);

// The check above; a solver that shows the fault is refused with the fatal
// "device I/O error" (57), naming the solver, its answer, the fault and the
// fix. Run before any solve whose answer is shown.
void RefuseNecSolverWithGroundFault(const NecSolver& solver);

// How a solve failed, beside the message that says so (the fatal error's).
enum class NecSolveFailure {
  kNone,
  kCannotStart,  // the solver could not be started
  kSolverError,  // it could not be waited for, its output read or its report written
  kTimeLimit,    // it did not end within the time limit and was killed
  kStopped,      // it was stopped (Kill) before it ended, or a stop kept it from starting
  kSignal,       // it was killed by a signal
  kRejected,     // it ended with a non-zero exit status
};

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void Close();

 private:
  int fd_;
};

// One solve of `deck_name` in `files`, running: the constructor starts the
// solver (nec2c -i deck -o report, in that folder) and is fatal when it
// cannot (file not found / permission denied, naming the deck); Poll()
// tells whether it has ended (and stops it at the time limit); Finish()
// judges the end as SolveNecDeck below does, writing the report whole; the
// destructor and Kill() stop a solver still running (SIGKILL) and reap it,
// so that no solver outlives its solve and no report is written for it.
class NecSolveProcess {
 public:
  NecSolveProcess(const NecSolver& solver, const WorkingDirectory& files, std::string_view deck_name,
                  std::string_view report_name);
  ~NecSolveProcess();
  NecSolveProcess(const NecSolveProcess&) = delete;
  NecSolveProcess& operator=(const NecSolveProcess&) = delete;

  // Whether the solver has ended; past the time limit it is killed, and
  // counts as ended.
  bool Poll();
  void Kill();
  // After Poll() said it ended: the report text, written to the report file
  // first. Fatal for every failed end (see SolveNecDeck).
  std::string Finish();
  // After Poll() or Finish() was fatal: how the solve failed, and the
  // message without the deck's name where the message ends with it
  // ("nec2c was killed by signal 9 (Killed)"), for a row that names the
  // deck already.
  NecSolveFailure failure() const { return failure_; }
  const std::string& failure_cause() const { return failure_cause_; }
  const std::string& deck_name() const { return deck_; }
  pid_t pid() const { return child_; }

 private:
  const WorkingDirectory& files_;
  std::string deck_, report_name_;
  std::chrono::milliseconds time_limit_;
  Descriptor report_, messages_;
  pid_t child_ = -1;
  std::chrono::steady_clock::time_point deadline_;
  int status_ = 0;
  bool ended_ = false, killed_ = false, timed_out_ = false;
  NecSolveFailure failure_ = NecSolveFailure::kNone;
  std::string failure_cause_;
  // Records the failure, then fails with `cause`, followed by `where` (which
  // names the deck) when there is one.
  [[noreturn]] void FailAs(NecSolveFailure failure, int error_number, std::string cause, std::string_view where = "");
  // The whole output in `fd` (ReadWholeDescriptor), its failure recorded.
  std::string ReadOutput(int fd);
};

// Runs the solver on `deck_name` in `files` (nec2c -i deck -o report, in
// that folder) and returns the report text after writing it to
// `report_name` there. Every way the solve can fail is fatal and names the
// deck: the solver cannot be started (file not found / permission denied),
// is killed by a signal, exits with a non-zero status (its first message is
// quoted; the report, if any, is still written for reading), or does not end
// within the time limit (it is killed).
std::string SolveNecDeck(const NecSolver& solver, const WorkingDirectory& files, std::string_view deck_name,
                         std::string_view report_name);

}  // namespace sv
