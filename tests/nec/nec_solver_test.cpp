// Running the solver: the PATH search, and the run itself through stand-in
// solvers (small shell scripts) that record how they were started, fail,
// are killed or hang; then one real nec2c solve when it is installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/fatal_error.h"
#include "machines/test_machine.h"
#include "nec/nec_solver.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/sv_nec_solver_XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& text, fs::perms permissions = fs::perms::owner_all) {
  std::ofstream(path) << text;
  fs::permissions(path, permissions);
}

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

  EXPECT_EQ(FindOnSearchPath("nec2c", a + ":" + b + ":" + c), root.path() / "c" / "nec2c");
  EXPECT_EQ(FindOnSearchPath("nec2c", "::" + c + ":"), root.path() / "c" / "nec2c");
  EXPECT_EQ(FindOnSearchPath("nec2c", a + ":" + b), std::nullopt);
  EXPECT_EQ(FindOnSearchPath("nec2c", ""), std::nullopt);
  EXPECT_EQ(FindOnSearchPath("c/nec2c", root.path().string()), std::nullopt);
  // A relative entry, even one that holds the program, is never searched.
  fs::path before = fs::current_path();
  fs::current_path(root.path());
  EXPECT_EQ(FindOnSearchPath("nec2c", "c"), std::nullopt);
  EXPECT_EQ(FindOnSearchPath("nec2c", "."), std::nullopt);
  fs::current_path(before);
}

// A working folder with a deck and a stand-in solver script.
class StandInSolver : public testing::Test {
 protected:
  void SetUp() override { files_.ReplaceFile("SV_NEC1.NEC", "CM deck\r\nEN\r\n"); }

  NecSolver Script(const std::string& body, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const fs::path script = tools_.path() / "nec2c";
    WriteFile(script, "#!/bin/sh\n" + body);
    return NecSolver{script, limit};
  }

  FatalError SolveFails(const NecSolver& solver) {
    try {
      SolveNecDeck(solver, files_, "SV_NEC1.NEC", "SV_NEC1.OUT");
    } catch (const FatalError& error) {
      return error;
    }
    ADD_FAILURE() << "the solve succeeded";
    return FatalError(0, "");
  }

  TempFolder work_, tools_;
  WorkingDirectory files_{work_.path()};
};

TEST_F(StandInSolver, StartedWithFixedArgumentsInTheWorkingFolder) {
  const std::string record = (tools_.path() / "record").string();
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
  EXPECT_EQ(entries, 2);
}

TEST_F(StandInSolver, NonZeroExitQuotesTheSolverAndKeepsItsReport) {
  FatalError error = SolveFails(Script("echo 'nec2c: floating point exception' >&2\necho partial > \"$4\"\nexit 8\n"));
  EXPECT_EQ(error.error_number(), kDeviceIoError);
  EXPECT_NE(error.what_failed().find("rejected SV_NEC1.NEC (exit status 8): nec2c: floating point exception"),
            std::string::npos)
      << error.what_failed();
  EXPECT_EQ(files_.ReadWholeFile("SV_NEC1.OUT"), "partial\n");
}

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
  NecSolver solver = Script("echo $$ > " + pid_file.string() + "\nexec sleep 30\n", std::chrono::milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  FatalError error = SolveFails(solver);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(error.error_number(), kDeviceIoError);
  EXPECT_NE(error.what_failed().find("did not finish SV_NEC1.NEC within .3 s"), std::string::npos)
      << error.what_failed();
  // Stopped well before it would have ended by itself, and gone for good.
  EXPECT_LT(waited, std::chrono::seconds(20));
  const pid_t pid = std::stoi(ReadFile(pid_file));
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_FALSE(files_.Exists("SV_NEC1.OUT"));
}

TEST_F(StandInSolver, SolverThatCannotStart) {
  NecSolver missing{tools_.path() / "absent", std::chrono::seconds(5)};
  EXPECT_EQ(SolveFails(missing).error_number(), kFileNotFound);
  WriteFile(tools_.path() / "plain", "#!/bin/sh\n", fs::perms::owner_read);
  FatalError error = SolveFails(NecSolver{tools_.path() / "plain", std::chrono::seconds(5)});
  EXPECT_EQ(error.error_number(), kPermissionDenied);
  EXPECT_NE(error.what_failed().find("for SV_NEC1.NEC"), std::string::npos) << error.what_failed();
}

TEST(RealNecSolver, SolvesADipoleDeck) {
  std::optional<NecSolver> solver = FindNecSolver();
  if (!solver) GTEST_SKIP() << "nec2c is not installed (sudo apt-get install nec2c)";
  TempFolder work;
  WorkingDirectory files(work.path());
  files.ReplaceFile("D.NEC",
                    "CM dipole\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 .001\r\nGE 0\r\nGN -1\r\nEX 0 1 6 0 1 0\r\n"
                    "FR 0 1 0 0 28 0\r\nRP 0 7 1 1000 0 0 15 0\r\nEN\r\n");
  std::string report = SolveNecDeck(*solver, files, "D.NEC", "D.OUT");
  EXPECT_NE(report.find("RADIATION PATTERNS"), std::string::npos);
  EXPECT_EQ(files.ReadWholeFile("D.OUT"), report);
}

}  // namespace
}  // namespace sv
