// Running the solver: the lookup (the suite's solver beside the programs,
// then PATH), the run itself through stand-in solvers (small shell scripts)
// that record how they were started, fail, are killed or hang, and the
// ground-fault check through stand-ins that answer as a sound or a faulty
// solver would; then the real solvers: the suite's own passes the check,
// Debian's nec2c 1.3-4 shows the fault.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "machines/test_machine.h"
#include "nec/nec_solver.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// Owns a fresh folder for one test. The destructor removes it with everything in it, so tests
// never clean up by hand and a failed assertion leaves nothing behind.
class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/sv_nec_solver_XXXXXX";
    // mkdtemp writes the final name over the X's, so the template has to be a writable array
    // rather than a string literal.
    path_ = ::mkdtemp(name);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The default mode makes the file a runnable script. The mode is set after the write and replaces
// the old one outright, so the umask has no say and a read-only file can still be filled first.
void WriteFile(const fs::path& path, const std::string& text, fs::perms permissions = fs::perms::owner_all) {
  // The temporary stream closes at the semicolon. Linux refuses to run a file that is still open
  // for writing, so a named stream living longer could stop a script from starting.
  std::ofstream(path) << text;
  fs::permissions(path, permissions);
}

// A file that cannot be opened reads as an empty string, so a missing record shows up as a failed
// comparison. CR LF comes through unchanged on Linux.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FindOnSearchPath, FirstExecutableInAnAbsoluteFolder) {
  TempFolder root;
  for (const char* folder : {"a", "b", "c"}) fs::create_directory(root.path() / folder);
  WriteFile(root.path() / "a" / "nec2c", "#!/bin/sh\n", fs::perms::owner_read);  // not executable
  fs::create_directory(root.path() / "b" / "nec2c");                            // a folder
  WriteFile(root.path() / "c" / "nec2c", "#!/bin/sh\n");
  const std::string a = (root.path() / "a").string(), b = (root.path() / "b").string();
  const std::string c = (root.path() / "c").string();

  // The search has to go past the file without execute permission in a and the folder in b before
  // it reaches c.
  EXPECT_EQ(FindOnSearchPath("nec2c", a + ":" + b + ":" + c), root.path() / "c" / "nec2c");
  // A shell takes an empty entry as the current folder. Here two of them stand before c and one
  // after, and c is still the answer.
  EXPECT_EQ(FindOnSearchPath("nec2c", "::" + c + ":"), root.path() / "c" / "nec2c");
  EXPECT_EQ(FindOnSearchPath("nec2c", a + ":" + b), std::nullopt);
  EXPECT_EQ(FindOnSearchPath("nec2c", ""), std::nullopt);
  // root/c/nec2c exists and can be run, so joining this name to the entry would find it. A name
  // with a slash in it must give nothing.
  EXPECT_EQ(FindOnSearchPath("c/nec2c", root.path().string()), std::nullopt);
  // A relative entry, even one that holds the program, is never searched.
  fs::path before = fs::current_path();
  // From here the entry "c" does lead to an executable nec2c, so an empty result means the entry
  // was refused, not that nothing was there. The current folder belongs to the whole process and
  // is put back for later tests.
  fs::current_path(root.path());
  EXPECT_EQ(FindOnSearchPath("nec2c", "c"), std::nullopt);
  EXPECT_EQ(FindOnSearchPath("nec2c", "."), std::nullopt);
  fs::current_path(before);
}

// Folders of a tree with a programs folder bin/ and what may stand beside it.
class SolverLookup : public testing::Test {
 protected:
  // Every test starts with a solver on the search path and none for the suite, which is the
  // fallback case. Tests that need the suite's own call PlaceSuiteSolver.
  void SetUp() override {
    fs::create_directories(root_.path() / "bin");
    fs::create_directories(root_.path() / "path");
    WriteFile(root_.path() / "path" / "nec2c", "#!/bin/sh\n");
  }
  fs::path Programs() const { return root_.path() / "bin"; }
  // libexec stands beside the programs folder, not in it: programs in X/bin have their solver at
  // X/libexec/slopingvee/nec2c.
  fs::path SuiteSolver() const { return root_.path() / "libexec" / "slopingvee" / "nec2c"; }
  std::string SearchPath() const { return (root_.path() / "path").string(); }
  void PlaceSuiteSolver(fs::perms permissions = fs::perms::owner_all) {
    fs::create_directories(SuiteSolver().parent_path());
    WriteFile(SuiteSolver(), "#!/bin/sh\n", permissions);
  }

  TempFolder root_;
};

// Both solvers can be run here, so the result shows which one is preferred. The last check empties
// the search path to show that the suite's solver does not depend on it.
TEST_F(SolverLookup, SuiteSolverBesideTheProgramsComesFirst) {
  PlaceSuiteSolver();
  EXPECT_EQ(SuiteNecSolverFor(Programs()), SuiteSolver());
  std::optional<NecSolver> solver = FindNecSolverFrom(Programs(), SearchPath());
  ASSERT_TRUE(solver);
  EXPECT_EQ(solver->executable, SuiteSolver());
  EXPECT_EQ(FindNecSolverFrom(Programs(), "")->executable, SuiteSolver());
}

// The steps build on each other in one tree: no suite solver, then one without execute permission,
// then a folder under its name. Each must fall through to the search path, not fail.
TEST_F(SolverLookup, PathWhenThereIsNoUsableSuiteSolver) {
  const fs::path on_path = root_.path() / "path" / "nec2c";
  // No libexec at all; an nec2c in the programs' own folder is not the
  // suite's solver either.
  WriteFile(Programs() / "nec2c", "#!/bin/sh\n");
  EXPECT_EQ(SuiteNecSolverFor(Programs()), std::nullopt);
  EXPECT_EQ(FindNecSolverFrom(Programs(), SearchPath())->executable, on_path);
  // Not executable, or a folder in its place.
  PlaceSuiteSolver(fs::perms::owner_read);
  EXPECT_EQ(FindNecSolverFrom(Programs(), SearchPath())->executable, on_path);
  // The file has to go first, since a folder cannot be created under a name already taken.
  fs::remove(SuiteSolver());
  fs::create_directory(SuiteSolver());
  EXPECT_EQ(FindNecSolverFrom(Programs(), SearchPath())->executable, on_path);
  // The programs' folder unknown.
  EXPECT_EQ(FindNecSolverFrom(std::nullopt, SearchPath())->executable, on_path);
  // Nothing anywhere.
  EXPECT_EQ(FindNecSolverFrom(Programs(), ""), std::nullopt);
  // The search path holds a relative entry and an empty one, and neither yields a solver.
  EXPECT_EQ(FindNecSolverFrom(std::nullopt, "relative:"), std::nullopt);
}

// Resistance and reactance are judged separately, and the limit itself still counts as sound. The
// row 89.95, 76.25 is off by 0.45 in both parts: each is within 0.5, although the combined
// distance, about 0.64, is not.
TEST(GroundFaultDeck, AnswersJudged) {
  struct Case {
    double resistance_ohm, reactance_ohm;
    bool sound;
  };
  const Case cases[] = {
      {90.355, 75.809, true},    // the fixed solver
      {89.95, 76.25, true},      // within 0.5 ohm
      // 0.5 ohm exactly (each a double exactly 0.5 from 90.4 or 75.8).
      {90.9, 75.8, true},
      {89.9, 75.8, true},
      {90.4, 76.3, true},
      {90.4, 75.3, true},
      {-119.05, 175.49, false},  // Debian's nec2c 1.3-4
      {58.5, 69.0, false},       // the fault with the wire at 36 m
      {517, 987, false},         // and at 44 m
      {90.95, 75.8, false},
      {90.4, 75.2, false},
      {NAN, 75.8, false},
      {90.4, INFINITY, false},
  };
  // The rows on the limit test it only if these differences are exactly the tolerance in double
  // arithmetic. Should a constant change, this stops the test before those rows give a misleading
  // result.
  ASSERT_EQ(90.9 - kGroundFaultDeckResistanceOhm, kGroundFaultToleranceOhm);
  ASSERT_EQ(kGroundFaultDeckReactanceOhm - 75.3, kGroundFaultToleranceOhm);
  for (const Case& c : cases) {
    // Comparisons with NaN are false, so a judgement written as "unsound if the difference exceeds
    // the limit" would let the NaN row through. That row holds the code to the opposite form.
    EXPECT_EQ(GroundFaultDeckAnswerIsSound(c.resistance_ohm, c.reactance_ohm), c.sound)
        << c.resistance_ohm << " +j" << c.reactance_ohm;
  }
}

#ifdef SLOPINGVEE_SOURCE_DIR
// The comparison is byte for byte, line ends included, so the file and the constant must be
// changed together. A missing file reads as empty and fails too.
TEST(GroundFaultDeck, IsTheDeckTheBuildChecksWith) {
  EXPECT_EQ(ReadFile(fs::path(SLOPINGVEE_SOURCE_DIR) / "tools" / "nec2c" / "fault-check.nec"), kGroundFaultDeck);
}
#endif

// A working folder with a deck and a stand-in solver script.
class StandInSolver : public testing::Test {
 protected:
  void SetUp() override { files_.ReplaceFile("SV_NEC1.NEC", "CM deck\r\nEN\r\n"); }

  // Writes the body as the solver script, in which $2 is the deck and $4 the place for the report.
  // Each call overwrites the same file, so a solver returned earlier in the test then runs the new
  // body. The 20 s default keeps a stuck script from blocking the suite.
  NecSolver Script(const std::string& body, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const fs::path script = tools_.path() / "nec2c";
    WriteFile(script, "#!/bin/sh\n" + body);
    return NecSolver{script, limit};
  }

  // Hands the error back so that the test can look at its number and text. If the solve succeeds,
  // the failure is recorded and a placeholder error numbered 0 lets the caller go on.
  FatalError SolveFails(const NecSolver& solver) {
    try {
      SolveNecDeck(solver, files_, "SV_NEC1.NEC", "SV_NEC1.OUT");
    } catch (const FatalError& error) {
      return error;
    }
    ADD_FAILURE() << "the solve succeeded";
    return FatalError(0, "");
  }

  // Scripts and their records stay in tools_, so that the working folder holds only what the solve
  // puts there. Members are built in the order declared, so work_ must stand before files_, which
  // takes its path.
  TempFolder work_, tools_;
  WorkingDirectory files_{work_.path()};
};

TEST_F(StandInSolver, StartedWithFixedArgumentsInTheWorkingFolder) {
  const std::string record = (tools_.path() / "record").string();
  // The braces send the arguments, the folder and all of standard input to the record. The texts
  // on stderr and stdout are there to show that neither gets into the report. The second write
  // must append, because opening $4 again with > would empty it.
  NecSolver solver = Script("{ echo \"$0|$1|$2|$3|$4|$#\"; pwd; cat; } > " + record +
                            "\necho message on stderr >&2\necho stdout text\n"
                            "cat \"$2\" > \"$4\"; echo REPORT >> \"$4\"\n");
  std::string report = SolveNecDeck(solver, files_, "SV_NEC1.NEC", "SV_NEC1.OUT");
  EXPECT_EQ(report, "CM deck\r\nEN\r\nREPORT\n");
  EXPECT_EQ(files_.ReadWholeFile("SV_NEC1.OUT"), report);
  // No shell command line: the script's own name, then exactly four
  // arguments; it ran in the working folder with nothing on its input.
  EXPECT_EQ(ReadFile(record), solver.executable.string() + "|-i|SV_NEC1.NEC|-o|/proc/self/fd/3|4\n" +
                                  fs::canonical(work_.path()).string() + "\n");
  // Nothing but the report was left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work_.path())) ++entries;
  // The two are the deck and the report. A third would be a temporary file left by the solve.
  EXPECT_EQ(entries, 2);
}

// A solver that ends by itself keeps its output even when the solve is fatal: the partial report
// is stored under the report's name, and what it wrote on stderr goes into the message.
TEST_F(StandInSolver, NonZeroExitQuotesTheSolverAndKeepsItsReport) {
  FatalError error = SolveFails(Script("echo 'nec2c: floating point exception' >&2\necho partial > \"$4\"\nexit 8\n"));
  EXPECT_EQ(error.error_number(), kDeviceIoError);
  EXPECT_NE(error.what_failed().find("rejected SV_NEC1.NEC (exit status 8): nec2c: floating point exception"),
            std::string::npos)
      << error.what_failed();
  EXPECT_EQ(files_.ReadWholeFile("SV_NEC1.OUT"), "partial\n");
}

// Unlike a non-zero exit, a death by signal discards the output. The script writes "half" first so
// that there is something to discard, and the earlier report must survive unchanged.
TEST_F(StandInSolver, KilledSolverIsReportedAndWritesNoReport) {
  files_.ReplaceFile("SV_NEC1.OUT", "previous report");
  FatalError error = SolveFails(Script("echo half > \"$4\"\nkill -KILL $$\n"));
  EXPECT_EQ(error.error_number(), kDeviceIoError);
  EXPECT_NE(error.what_failed().find("killed by signal 9"), std::string::npos) << error.what_failed();
  EXPECT_NE(error.what_failed().find("SV_NEC1.NEC"), std::string::npos);
  EXPECT_EQ(files_.ReadWholeFile("SV_NEC1.OUT"), "previous report");
}

TEST_F(StandInSolver, HungSolverIsStoppedAtTheTimeLimit) {
  const fs::path pid_file = tools_.path() / "pid";
  // exec puts sleep in the shell's own process, so the recorded pid is that of the process that
  // hangs. Without it, sleep would be a child that could outlive the killed shell.
  NecSolver solver = Script("echo $$ > " + pid_file.string() + "\nexec sleep 30\n", std::chrono::milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  FatalError error = SolveFails(solver);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(error.error_number(), kDeviceIoError);
  // The limit of 300 ms is written as ".3 s", with no zero before the point.
  EXPECT_NE(error.what_failed().find("did not finish SV_NEC1.NEC within .3 s"), std::string::npos)
      << error.what_failed();
  // Stopped well before it would have ended by itself, and gone for good.
  EXPECT_LT(waited, std::chrono::seconds(20));
  const pid_t pid = std::stoi(ReadFile(pid_file));
  // Signal 0 delivers nothing and only asks whether the process exists. A killed child that nobody
  // has waited for still exists, so -1 shows that it was also reaped.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_FALSE(files_.Exists("SV_NEC1.OUT"));
}

// The two ways of not starting have different error numbers: no file at that path, and a file
// without execute permission.
TEST_F(StandInSolver, SolverThatCannotStart) {
  NecSolver missing{tools_.path() / "absent", std::chrono::seconds(5)};
  EXPECT_EQ(SolveFails(missing).error_number(), kFileNotFound);
  WriteFile(tools_.path() / "plain", "#!/bin/sh\n", fs::perms::owner_read);
  FatalError error = SolveFails(NecSolver{tools_.path() / "plain", std::chrono::seconds(5)});
  EXPECT_EQ(error.error_number(), kPermissionDenied);
  EXPECT_NE(error.what_failed().find("for SV_NEC1.NEC"), std::string::npos) << error.what_failed();
}

// What a solver prints for the ground-fault deck, with the given feed
// impedance (the fields as nec2c writes them).
std::string CheckReport(const std::string& resistance, const std::string& reactance) {
  // Only the impedance varies; the other columns stay those of a sound run. At 1 V the current
  // equals the admittance, 6.4952E-03 -5.4496E-03, whose inverse is about 90.36 +j75.81. A faulty
  // report thus differs from a sound one in the two impedance fields alone.
  return "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
         "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)        ADMITTANCE"
         " (MHOS)     POWER\n"
         "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY    REAL       IMAGI"
         "NARY   (WATTS)\n"
         "    1     6  1.0000E+00  0.0000E+00  6.4952E-03 -5.4496E-03  " + resistance + "  " + reactance +
         "  6.4952E-03 -5.4496E-03  3.2476E-03\n\n"
         "                               ---------- POWER BUDGET ---------\n"
         "                               INPUT POWER   =  3.2476E-03 Watts\n"
         "                               RADIATED POWER=  2.9012E-03 Watts\n"
         "                               STRUCTURE LOSS=  3.4640E-04 Watts\n"
         "                               NETWORK LOSS  =  0.0000E+00 Watts\n"
         "                               EFFICIENCY    =   89.33 Percent\n\n"
         "                             ---------- RADIATION PATTERNS -----------\n\n"
         " ---- ANGLES -----     ----- POWER GAINS -----       ---- POLARIZATION ----   ---- E(THETA) ----    ----- "
         "E(PHI) ------\n"
         "  THETA      PHI       VERTC    HORIZ    TOTAL       AXIAL      TILT  SENSE   MAGNITUDE    PHASE    MAGNITUDE"
         "     PHASE\n"
         " DEGREES   DEGREES        DB       DB       DB       RATIO   DEGREES            VOLTS/M   DEGREES     VOLTS/M"
         "   DEGREES\n"
         "    0.00      0.00   -999.99     7.56     7.56      0.0000     90.00 LINEAR  0.0000E+00      0.00  1.1642E-02"
         "    -12.68\n";
}

// The check through stand-ins, with TMPDIR on a folder of the test's own so
// that the check's temporary folder can be seen to go.
class GroundFaultCheckOf : public StandInSolver {
 protected:
  void SetUp() override {
    // The base fixture writes the deck, so it has to be called by hand from this override.
    StandInSolver::SetUp();
    const char* previous = std::getenv("TMPDIR");
    // The text is copied before setenv, which may invalidate the pointer from getenv. The optional
    // keeps "not set" apart from "set but empty", so TearDown can restore either.
    if (previous) previous_tmpdir_ = previous;
    ::setenv("TMPDIR", temporary_.path().c_str(), 1);
  }
  void TearDown() override {
    if (previous_tmpdir_) {
      ::setenv("TMPDIR", previous_tmpdir_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  // A stand-in that keeps the deck it was given and answers with `report`.
  NecSolver Answering(const std::string& report) {
    // The report goes through a file and cat, so the shell never interprets its text. The deck is
    // copied to tools_ because the check's own folder is gone by the time the test can look.
    WriteFile(tools_.path() / "report", report);
    return Script("cp \"$2\" '" + (tools_.path() / "deck").string() + "'\ncat '" +
                  (tools_.path() / "report").string() + "' > \"$4\"\n");
  }
  bool TemporaryFolderEmpty() const { return fs::is_empty(temporary_.path()); }
  // The counterpart of SolveFails for the check: it returns the refusal, or records a failure and
  // returns an error numbered 0.
  FatalError CheckFails(const NecSolver& solver) {
    try {
      RefuseNecSolverWithGroundFault(solver);
    } catch (const FatalError& error) {
      return error;
    }
    ADD_FAILURE() << "the solver was not refused";
    return FatalError(0, "");
  }

  TempFolder temporary_;
  std::optional<std::string> previous_tmpdir_;
};

TEST_F(GroundFaultCheckOf, SoundSolverPassesWithTheDeckSolvedAside) {
  NecSolver solver = Answering(CheckReport("9.0355E+01", "7.5809E+01"));
  GroundFaultCheck check = CheckNecSolverForGroundFault(solver);
  EXPECT_TRUE(check.sound);
  EXPECT_DOUBLE_EQ(check.feed_resistance_ohm, 90.355);
  EXPECT_DOUBLE_EQ(check.feed_reactance_ohm, 75.809);
  // This runs the script a second time, so the deck compared next is the one from this run.
  EXPECT_NO_THROW(RefuseNecSolverWithGroundFault(solver));
  EXPECT_EQ(ReadFile(tools_.path() / "deck"), kGroundFaultDeck);
  EXPECT_TRUE(TemporaryFolderEmpty());
  // Nothing of the check lands in the working folder.
  EXPECT_FALSE(files_.Exists("FAULTCHK.NEC"));
  EXPECT_FALSE(files_.Exists("FAULTCHK.OUT"));
}

TEST_F(GroundFaultCheckOf, FaultySolverIsRefusedNamingTheFaultAndTheFix) {
  NecSolver solver = Answering(CheckReport("-1.1905E+02", "1.7549E+02"));
  // The check itself does not throw on a wrong answer but reports it in sound.
  // RefuseNecSolverWithGroundFault turns that into a fatal error.
  EXPECT_FALSE(CheckNecSolverForGroundFault(solver).sound);
  FatalError error = CheckFails(solver);
  EXPECT_EQ(error.error_number(), kDeviceIoError);
  // The message must name the solver, the fault, both impedances and the remedy. Impedances have
  // one decimal: 175.49 appears as 175.5.
  for (const std::string& part : {solver.executable.string(), std::string("ground-wave fault of nec2c 1.3"),
                                  std::string("-119.0 +j175.5 ohms, not 90.4 +j75.8"),
                                  std::string("fbar in somnec.c"), std::string("make && make install"),
                                  std::string("docs/nec2c-fault.md")}) {
    EXPECT_NE(error.what_failed().find(part), std::string::npos) << part << " in: " << error.what_failed();
  }
  EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(GroundFaultCheckOf, FailedCheckSolveIsFatalAndCleansUp) {
  struct Case {
    const char* what;
    std::string script;
    std::string message;
  };
  // A report with a number beyond any double where the impedance stands.
  const fs::path overflowing = tools_.path() / "overflowing";
  WriteFile(overflowing, CheckReport("1E+999", "7.5809E+01"));
  // Each row breaks the check at a different point: the run, the exit status or the reading of the
  // report. The last one leaves a partial report, which an ordinary solve would keep.
  const Case cases[] = {
      {"killed", "kill -KILL $$\n", "killed by signal 9"},
      {"a number out of range in its report", "cat '" + overflowing.string() + "' > \"$4\"\n",
       "number out of range in FAULTCHK.OUT: 1E+999"},
      {"rejects the deck", "echo 'bad card' >&2\nexit 1\n", "rejected FAULTCHK.NEC (exit status 1): bad card"},
      {"no impedance in its report", "echo nothing > \"$4\"\n", "FAULTCHK.OUT"},
      {"rejects the deck after a partial report", "echo partial > \"$4\"\necho 'bad card' >&2\nexit 1\n",
       "rejected FAULTCHK.NEC (exit status 1): bad card"},
  };
  for (const Case& c : cases) {
    // Every script takes the place of the one before under the same name, so one path fits the
    // message of all rows.
    FatalError error = CheckFails(Script(c.script));
    EXPECT_EQ(error.error_number(), kDeviceIoError) << c.what;
    EXPECT_NE(error.what_failed().find("checking the NEC-2 solver " + (tools_.path() / "nec2c").string()),
              std::string::npos)
        << c.what << ": " << error.what_failed();
    EXPECT_NE(error.what_failed().find(c.message), std::string::npos) << c.what << ": " << error.what_failed();
    // The check's report went with its temporary folder: nothing to look at.
    EXPECT_EQ(error.what_failed().find("see FAULTCHK.OUT"), std::string::npos) << c.what << ": " << error.what_failed();
    EXPECT_TRUE(TemporaryFolderEmpty()) << c.what;
  }
}

// TMPDIR that is no absolute path is not used (a relative one would be
// found from whatever folder the program runs in): the check's folder goes
// into /tmp.
TEST_F(GroundFaultCheckOf, RelativeTmpdirIsPassedOver) {
  NecSolver solver = Answering(CheckReport("9.0355E+01", "7.5809E+01"));
  for (const char* tmpdir : {"no-such-folder", "relative/folder", ""}) {
    ::setenv("TMPDIR", tmpdir, 1);
    // Catching the error here names the TMPDIR value at fault and lets the remaining values run.
    try {
      EXPECT_TRUE(CheckNecSolverForGroundFault(solver).sound) << tmpdir;
    } catch (const FatalError& error) {
      ADD_FAILURE() << "TMPDIR=" << tmpdir << ": " << error.ReportText();
    }
  }
}

// Runs the solver with -v through a shell. The single quotes keep spaces in the path together, so
// the path itself must hold none. Only stdout is read, its final newline is kept, and a pipe that
// cannot be opened gives an empty string.
std::string VersionOf(const fs::path& solver) {
  std::string text;
  if (FILE* pipe = ::popen(("'" + solver.string() + "' -v").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    ::pclose(pipe);
  }
  return text;
}

TEST(RealNecSolver, SuiteSolverPassesTheGroundFaultCheck) {
  // The link leads to the running test program, so its own folder stands in for the programs
  // folder, and the suite's solver is looked for relative to that.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::optional<fs::path> suite = SuiteNecSolverFor(self.parent_path());
  if (!suite) {
    GTEST_SKIP() << "the suite's solver was not built (see the build's message and README, \"The NEC-2 solver\")";
  }
  EXPECT_EQ(FindNecSolver()->executable, *suite);
  // The version string the build sets: the Debian version and the fix.
  const std::string version = VersionOf(*suite);
  // The ending includes the newline, so nothing may follow the version line.
  EXPECT_TRUE(version.starts_with("nec2c ") && version.ends_with(" with the fbar fix)\n")) << version;
  GroundFaultCheck check = CheckNecSolverForGroundFault(NecSolver{*suite});
  EXPECT_NEAR(check.feed_resistance_ohm, 90.4, 0.5);
  EXPECT_NEAR(check.feed_reactance_ohm, 75.8, 0.5);
  EXPECT_TRUE(check.sound);
}

// Skips both when the solver is absent and when it answers correctly, so a repaired package does
// not turn the suite red. Only a solver that shows the fault has to be refused.
TEST(RealNecSolver, DebianNec2cShowsTheGroundFault) {
  const fs::path debian = "/usr/bin/nec2c";
  if (::access(debian.c_str(), X_OK) != 0) GTEST_SKIP() << "Debian's nec2c is not installed";
  const NecSolver solver{debian};
  GroundFaultCheck check = CheckNecSolverForGroundFault(solver);
  if (check.sound) {
    GTEST_SKIP() << "Debian's nec2c (" << VersionOf(debian) << ") solves the ground-fault deck right ("
                 << check.feed_resistance_ohm << " +j" << check.feed_reactance_ohm
                 << " ohms): its fault is fixed, and this test has nothing left to show";
  }
  try {
    RefuseNecSolverWithGroundFault(solver);
    // Reached only if the call above did not throw.
    ADD_FAILURE() << "Debian's nec2c was not refused";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), kDeviceIoError);
    EXPECT_NE(error.what_failed().find("/usr/bin/nec2c has the ground-wave fault"), std::string::npos)
        << error.what_failed();
  }
}

TEST(RealNecSolver, SolvesADipoleDeck) {
  std::optional<NecSolver> solver = FindNecSolver();
  if (!solver) GTEST_SKIP() << "no nec2c: neither the suite's solver nor one on PATH";
  TempFolder work;
  WorkingDirectory files(work.path());
  // A 5 m wire of 11 segments in free space, fed at segment 6, the middle one. At 28 MHz the
  // wavelength is about 10.7 m, so this is nearly a half-wave dipole. The pattern has 7 angles, 0
  // to 90 degrees in steps of 15.
  files.ReplaceFile("D.NEC",
                    "CM dipole\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 .001\r\nGE 0\r\nGN -1\r\nEX 0 1 6 0 1 0\r\n"
                    "FR 0 1 0 0 28 0\r\nRP 0 7 1 1000 0 0 15 0\r\nEN\r\n");
  std::string report = SolveNecDeck(*solver, files, "D.NEC", "D.OUT");
  EXPECT_NE(report.find("RADIATION PATTERNS"), std::string::npos);
  EXPECT_EQ(files.ReadWholeFile("D.OUT"), report);
}

}  // namespace
}  // namespace sv
