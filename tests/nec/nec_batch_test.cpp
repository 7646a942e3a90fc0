// Solving many decks side by side, with stand-in solvers (shell scripts
// that answer by the deck's name): never more solvers at once than allowed,
// each deck's answer in its place whatever the order they end in, every way
// one solve can fail reported for that deck alone, and a stop that kills
// every running solver and writes no report for them.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "files/files.h"
#include "nec/nec_batch.h"
#include "support/temp_folder.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

using testing_support::TempFolder;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class NecBatch : public testing::Test {
 protected:
  NecSolver Script(const std::string& body, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const fs::path script = tools_.path() / "nec2c";
    std::ofstream(script) << "#!/bin/sh\n" << body;
    fs::permissions(script, fs::perms::owner_all);
    return NecSolver{script, limit};
  }
  std::vector<NecBatchDeck> Decks(const std::vector<std::string>& stems) {
    std::vector<NecBatchDeck> decks;
    for (const std::string& stem : stems) {
      files_.ReplaceFile(stem + ".NEC", "CM " + stem + "\r\nEN\r\n");
      decks.push_back(NecBatchDeck{stem + ".NEC", stem + ".OUT"});
    }
    return decks;
  }
  std::string Log() const { return ReadFile(tools_.path() / "log"); }

  TempFolder work_, tools_;
  WorkingDirectory files_{work_.path()};
};

TEST_F(NecBatch, NeverMoreSolversThanSlotsAndAnswersInDeckOrder) {
  // Each solve notes its start and end in a log, and the earlier decks
  // take longer, so that they end out of order.
  const std::string log = (tools_.path() / "log").string();
  NecSolver solver = Script("echo \"start $2\" >> " + log + "\ncase $2 in A*) sleep 0.6;; B*) sleep 0.3;; esac\n" +
                            "echo \"report of $2\" > \"$4\"\necho \"end $2\" >> " + log + "\n");
  const std::vector<NecBatchDeck> decks = Decks({"A1", "A2", "B1", "C1", "C2"});
  size_t most_running = 0, calls = 0;
  auto answers = SolveNecDecks(solver, files_, decks, 2, [&](const NecBatchProgress& progress) {
    most_running = std::max(most_running, progress.running);
    EXPECT_EQ(progress.total, 5u);
    EXPECT_LE(progress.done + progress.running, progress.total);
    ++calls;
    return true;
  });
  ASSERT_TRUE(answers);
  ASSERT_EQ(answers->size(), 5u);
  for (size_t k = 0; k < decks.size(); ++k) {
    ASSERT_TRUE((*answers)[k].report_text) << (*answers)[k].failure;
    EXPECT_EQ(*(*answers)[k].report_text, "report of " + decks[k].deck_name + "\n");
    EXPECT_EQ(files_.ReadWholeFile(decks[k].report_name), *(*answers)[k].report_text);
  }
  EXPECT_EQ(most_running, 2u);
  EXPECT_GT(calls, 3u);
  // Replaying the log: never three solvers at once.
  int running = 0, most = 0;
  std::istringstream lines(Log());
  for (std::string word, deck; lines >> word >> deck;) {
    running += word == "start" ? 1 : -1;
    most = std::max(most, running);
  }
  EXPECT_EQ(most, 2);
  EXPECT_EQ(running, 0);
}

TEST_F(NecBatch, EachFailedSolveIsThatDecksAlone) {
  NecSolver solver = Script(
      "case $2 in\n"
      "  KILLED.NEC) kill -KILL $$;;\n"
      "  REJECTED.NEC) echo 'nec2c: bad card' >&2; exit 3;;\n"
      "  HUNG.NEC) exec sleep 30;;\n"
      "esac\necho \"report of $2\" > \"$4\"\n",
      std::chrono::milliseconds(500));
  const std::vector<NecBatchDeck> decks = Decks({"KILLED", "GOOD", "REJECTED", "HUNG"});
  const auto start = std::chrono::steady_clock::now();
  auto answers = SolveNecDecks(solver, files_, decks, 4, [](const NecBatchProgress&) { return true; });
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ASSERT_TRUE(answers);
  EXPECT_FALSE((*answers)[0].report_text);
  EXPECT_EQ((*answers)[0].failure, "nec2c was killed by signal 9 (Killed) while solving KILLED.NEC");
  ASSERT_TRUE((*answers)[1].report_text);
  EXPECT_EQ(*(*answers)[1].report_text, "report of GOOD.NEC\n");
  EXPECT_EQ((*answers)[2].failure, "nec2c rejected REJECTED.NEC (exit status 3): nec2c: bad card");
  EXPECT_EQ((*answers)[3].failure, "nec2c did not finish HUNG.NEC within .5 s and was stopped");
  // How each failed, and the message as a row that names the deck says it.
  const std::vector<std::pair<NecSolveFailure, std::string>> kinds{
      {NecSolveFailure::kSignal, "nec2c was killed by signal 9 (Killed)"},
      {NecSolveFailure::kNone, ""},
      {NecSolveFailure::kRejected, "nec2c rejected REJECTED.NEC (exit status 3): nec2c: bad card"},
      {NecSolveFailure::kTimeLimit, "nec2c did not finish HUNG.NEC within .5 s and was stopped"},
  };
  for (size_t k = 0; k < kinds.size(); ++k) {
    EXPECT_EQ((*answers)[k].failure_kind, kinds[k].first) << k;
    EXPECT_EQ((*answers)[k].failure_cause, kinds[k].second) << k;
  }
  for (const char* report : {"KILLED.OUT", "REJECTED.OUT", "HUNG.OUT"}) EXPECT_FALSE(files_.Exists(report)) << report;
}

// A solve stopped before it ends says so, and how, beside the message.
TEST_F(NecBatch, StoppedSolveIsFailedAsStopped) {
  NecSolver solver = Script("exec sleep 30\n");
  const std::vector<NecBatchDeck> decks = Decks({"HUNG"});
  NecSolveProcess solve(solver, files_, decks[0].deck_name, decks[0].report_name);
  solve.Kill();
  ASSERT_TRUE(solve.Poll());
  try {
    solve.Finish();
    ADD_FAILURE() << "a stopped solve finished";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.what_failed(), "nec2c was stopped while solving HUNG.NEC");
  }
  EXPECT_EQ(solve.failure(), NecSolveFailure::kStopped);
  EXPECT_EQ(solve.failure_cause(), "nec2c was stopped");
  EXPECT_FALSE(files_.Exists("HUNG.OUT"));
}

TEST_F(NecBatch, SolverThatCannotStartFailsEveryDeck) {
  const std::vector<NecBatchDeck> decks = Decks({"A", "B"});
  // A stop asked when every deck has failed to start is still a stop.
  size_t calls = 0;
  EXPECT_FALSE(SolveNecDecks(NecSolver{tools_.path() / "absent"}, files_, decks, 2, [&](const NecBatchProgress& progress) {
    ++calls;
    EXPECT_EQ(progress.done, 2u);
    EXPECT_EQ(progress.running, 0u);
    return false;
  }));
  EXPECT_EQ(calls, 1u);
  auto answers = SolveNecDecks(NecSolver{tools_.path() / "absent"}, files_, decks, 2,
                               [](const NecBatchProgress&) { return true; });
  ASSERT_TRUE(answers);
  for (const NecBatchAnswer& answer : *answers) {
    EXPECT_FALSE(answer.report_text);
    EXPECT_NE(answer.failure.find("cannot start"), std::string::npos) << answer.failure;
    EXPECT_EQ(answer.failure_kind, NecSolveFailure::kCannotStart);
  }
}

TEST_F(NecBatch, StopKillsEveryRunningSolverAndWritesNoReportForThem) {
  const std::string pids = (tools_.path() / "pids").string();
  // The quick one ends only once the two slow ones beside it have noted
  // that they run (within 5 s), so that the stop below comes before a slot
  // is free for a fourth, however the three are scheduled.
  NecSolver solver = Script("echo $$ >> " + pids + "\ncase $2 in\n" +
                            "  QUICK*) for i in $(seq 500); do [ $(wc -l < " + pids + ") -ge 3 ] && break; " +
                            "sleep 0.01; done;;\n  *) exec sleep 30;;\nesac\necho \"report of $2\" > \"$4\"\n");
  const std::vector<NecBatchDeck> decks = Decks({"QUICK", "SLOW1", "SLOW2", "SLOW3", "SLOW4"});
  files_.ReplaceFile("SLOW1.OUT", "an earlier report");
  const auto start = std::chrono::steady_clock::now();
  auto answers = SolveNecDecks(solver, files_, decks, 3, [&](const NecBatchProgress& progress) {
    // Stop once the quick one has ended and the two slow ones beside it
    // have noted that they run.
    std::istringstream noted(ReadFile(pids));
    int count = 0;
    for (std::string line; std::getline(noted, line);) ++count;
    return !(progress.done >= 1 && count >= 3);
  });
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(answers);
  // Every solver that was started is gone, none was started after the stop.
  std::istringstream lines(ReadFile(pids));
  int started = 0;
  for (pid_t pid; lines >> pid; ++started) EXPECT_EQ(::kill(pid, 0), -1) << "solver " << pid << " still runs";
  EXPECT_EQ(started, 3);
  EXPECT_EQ(files_.ReadWholeFile("QUICK.OUT"), "report of QUICK.NEC\n");
  EXPECT_EQ(files_.ReadWholeFile("SLOW1.OUT"), "an earlier report");
  EXPECT_FALSE(files_.Exists("SLOW2.OUT"));
  // Nothing half-written: no temporary file left in the folder.
  for (const auto& entry : fs::directory_iterator(work_.path())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// The same stop keeping what ended: the quick deck's report, the others
// "stopped" (the two killed and the two never started alike).
TEST_F(NecBatch, AStopKeepsTheAnswersOfTheSolvesThatEnded) {
  const std::string pids = (tools_.path() / "pids").string();
  NecSolver solver = Script("echo $$ >> " + pids + "\ncase $2 in\n" +
                            "  QUICK*) for i in $(seq 500); do [ $(wc -l < " + pids + ") -ge 3 ] && break; " +
                            "sleep 0.01; done;;\n  *) exec sleep 30;;\nesac\necho \"report of $2\" > \"$4\"\n");
  const std::vector<NecBatchDeck> decks = Decks({"SLOW1", "QUICK", "SLOW2", "SLOW3", "SLOW4"});
  const NecBatchResult result = SolveNecDecksKeepingFinished(solver, files_, decks, 3, [&](const NecBatchProgress& progress) {
    std::istringstream noted(ReadFile(pids));
    int count = 0;
    for (std::string line; std::getline(noted, line);) ++count;
    return !(progress.done >= 1 && count >= 3);
  });
  EXPECT_TRUE(result.stopped);
  ASSERT_EQ(result.answers.size(), 5u);
  EXPECT_EQ(result.answers[1].report_text, std::optional<std::string>("report of QUICK.NEC\n"));
  for (size_t k : {0u, 2u, 3u, 4u}) {
    EXPECT_FALSE(result.answers[k].report_text) << k;
    EXPECT_EQ(result.answers[k].failure, kStoppedFailure) << k;
    EXPECT_EQ(result.answers[k].failure_kind, NecSolveFailure::kStopped) << k;
  }
  EXPECT_EQ(result.answers[1].failure_kind, NecSolveFailure::kNone);
  std::istringstream lines(ReadFile(pids));
  for (pid_t pid; lines >> pid;) EXPECT_EQ(::kill(pid, 0), -1) << "solver " << pid << " still runs";
}

TEST(NecSolverSlots, AtLeastOneAndNoMoreThanTheMachineHas) {
  EXPECT_GE(NecSolverSlots(), 1u);
  EXPECT_LE(NecSolverSlots(), std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace sv
