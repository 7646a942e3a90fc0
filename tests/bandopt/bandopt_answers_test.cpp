// bandopt's answers as a user works with them on the test machine: Esc on
// an empty entry goes back one prompt, the six-band limit is said, every
// run writes SV_BEST.PRB as the lines typed and a run from it (typed or
// as bandopt FILE) gives the same designs, a file that does not answer
// every prompt is refused with the line and the reason, key E changes one
// answer and searches again; the table's keys (bands, B, G) and the run
// without HDWRE.CFG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/entry_reason.h"
#include "machines/test_machine.h"
#include "programs/bandopt/bandopt_flow.h"
#include "programs/bandopt/best_files.h"
#include "programs/bandopt/dialogue.h"

namespace sv {
namespace {

bool RowsHold(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

constexpr const char* kSmallRun = "14.0,14.35\n\n5,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\n20,80,15,10,4\n\n";
constexpr const char* kSmallAnswers =
    "14.0,14.35\r\n\r\n5,20,0\r\n13,.005,.2\r\n4,8,4,8\r\n60,60,40\r\n20,80,15,10,4\r\n\r\n";
constexpr const char* kTwoBands = "7,7.3\n14,14.35\n\n5,20,0\n13,.005,.2\n4,12,4,12\n100,100,60\n20,80,10,5,4\n\n";

struct BandoptRun {
  explicit BandoptRun(bool config = true) {
    if (config) test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
  }
  std::optional<FatalError> Go(const std::string& keys, const std::optional<std::string>& file = std::nullopt) {
    test.Type(keys);
    return test.Run([&](Machine& machine) { RunBandoptWith(machine, {}, file); });
  }
  std::string File(const char* name) { return test.files().ReadWholeFile(name); }
  TestMachine test;
};

TEST(BandoptAnswers, EveryRunWritesTheLinesTypedAndTheyRepeatIt) {
  BandoptRun typed;
  ASSERT_FALSE(typed.Go(std::string(kSmallRun) + "q"));
  EXPECT_EQ(typed.File("SV_BEST.PRB"), kSmallAnswers);
  // The answers typed again give the same designs.
  BandoptRun again;
  std::string keys;
  for (char c : typed.File("SV_BEST.PRB")) {
    if (c != '\r') keys += c;
  }
  ASSERT_FALSE(again.Go(keys + "q"));
  EXPECT_EQ(again.File("SV_BEST.CSV"), typed.File("SV_BEST.CSV"));
  // So does the file named, and the keys then come from the keyboard.
  BandoptRun from_file;
  from_file.test.files().ReplaceFile("MINE.PRB", kSmallAnswers);
  ASSERT_FALSE(from_file.Go("1kq", "MINE.PRB"));
  EXPECT_EQ(from_file.File("SV_BEST.CSV"), typed.File("SV_BEST.CSV"));
  EXPECT_EQ(from_file.File("SV_BEST.PRB"), kSmallAnswers);
  EXPECT_EQ(from_file.test.keys_left(), 0u);
}

TEST(BandoptAnswers, AFileThatDoesNotAnswerEveryPromptIsRefusedWithItsLine) {
  struct Case {
    const char* file;
    const char* report;
  } cases[] = {
      {"14.0,14.35\n\n5,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\n20,80,15,10,4\n",
       "MINE.PRB line 8: the file ends before the prompt \"Feed line impedance for the SWR (ohms; Enter: 600)\""},
      {"14.0,14.35\n\n5,20,0\n13,.005,.2\n0,8,4,8\n60,60,40\n20,80,15,10,4\n\n",
       "MINE.PRB line 5: feed heights must be above 0"},
      {"14.0,14.35\r\n\r\n5,20\r\n", "MINE.PRB line 3: 3 values asked, 2 typed"},
      {"\n", "MINE.PRB line 1: at least one band: type low,high in MHz, for example 7.0,7.3"},
      {"", "MINE.PRB line 1: the file ends before the prompt \"Band 1 (low,high)\""},
      {"14.0,14.35\n\n5,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\n20,80,15,10,4\n\n600\n",
       "MINE.PRB line 9: no prompt is left for this line"},
  };
  for (const Case& c : cases) {
    BandoptRun run;
    run.test.files().ReplaceFile("MINE.PRB", c.file);
    const std::optional<FatalError> error = run.Go("q", "MINE.PRB");
    ASSERT_TRUE(error) << c.file;
    EXPECT_EQ(error->error_number(), kIllegalFunctionCall) << c.file;
    EXPECT_EQ(error->what_failed(), c.report) << c.file;
    EXPECT_FALSE(run.test.files().Exists("SV_BEST.CSV"));
  }
}

TEST(BandoptAnswers, EscOnAnEmptyEntryGoesBackWithTheAnswerToEdit) {
  // At the ground prompt: Esc goes back to the take-off angles, whose
  // answer stands as the entry; Esc clears it, the new angles are typed.
  // At the grid: "xx" and Esc clear the entry, an empty line takes the
  // default.
  BandoptRun run;
  ASSERT_FALSE(run.Go("14.0,14.35\n\n5,20,0\n\x1b\x1b" "6,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\nxx\x1b\n\nq"));
  EXPECT_EQ(run.test.beep_count(), 0);
  EXPECT_EQ(run.File("SV_BEST.PRB"), "14.0,14.35\r\n\r\n6,20,0\r\n13,.005,.2\r\n4,8,4,8\r\n60,60,40\r\n\r\n\r\n");
  EXPECT_TRUE(RowsHold(run.test.ScreenRows(), "take-off 6-20 deg"));
  // Back and Enter keeps the answer.
  BandoptRun kept;
  ASSERT_FALSE(kept.Go("14.0,14.35\n\n5,20,0\n\x1b\n13,.005,.2\n4,8,4,8\n60,60,40\n20,80,15,10,4\n\nq"));
  EXPECT_EQ(kept.File("SV_BEST.PRB"), kSmallAnswers);
  // Back past the end of the bands to band 1's answer.
  BandoptRun bands;
  ASSERT_FALSE(bands.Go("14.0,14.35\n\x1b\x1b\x1b" "7,7.3\n\n5,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\n20,80,15,10,4\n\nq"));
  EXPECT_EQ(bands.File("SV_BEST.PRB").substr(0, 9), "7,7.3\r\n\r\n");
}

TEST(BandoptAnswers, SixBandsAreTheMostAndTheNextLineIsTheTakeoff) {
  BandoptRun run;
  const std::optional<FatalError> error =
      run.Go("1.8,2\n3.5,3.8\n7,7.3\n10.1,10.15\n14,14.35\n18.068,18.168\n50,52,0\n");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kInputPastEnd);
  EXPECT_EQ(run.test.beep_count(), 0);
  const std::vector<std::string> rows = run.test.ScreenRows();
  EXPECT_TRUE(RowsHold(rows, "6 bands: the most"));
  EXPECT_TRUE(RowsHold(rows, "Take-off angles lowest,highest and azimuth (deg)? 50,52,0"));
  EXPECT_FALSE(RowsHold(rows, "Band 7"));
  EXPECT_TRUE(RowsHold(rows, "Ground"));
}

TEST(BandoptAnswers, ASixBandHeaderWrapsBetweenWords) {
  BandoptRun run;
  ASSERT_FALSE(run.Go("1.8,2\n3.5,3.8\n7,7.3\n10.1,10.15\n14,14.35\n18.068,18.168\n50,52,0\n13,.005,.2\n"
                      "4,8,4,8\n60,60,40\n20,80,20,20,4\n\nq"));
  std::string joined;
  for (const std::string& row : run.test.ScreenRows()) {
    EXPECT_LE(row.size(), 79u) << row;
    joined += row + " ";
  }
  EXPECT_NE(joined.find("18.068-18.168 MHz, take-off 50-52 deg at azimuth 0, line 600 ohms"), std::string::npos)
      << joined;
}

TEST(BandoptAnswers, KeyEListsTheAnswersAndAsksOneWithItsOldLine) {
  BandoptRun run;
  const std::optional<FatalError> error = run.Go(std::string(kSmallRun) + "e5\n");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kInputPastEnd);
  const std::vector<std::string> rows = run.test.ScreenRows();
  EXPECT_EQ(rows[2], " 1  Band 1 (low,high)? 14.0,14.35");
  EXPECT_EQ(rows[3], " 2  Band 2 (low,high)? (empty: no more bands)");
  EXPECT_EQ(rows[6], " 5  Heights (m) feed low,high and termination low,high? 4,8,4,8");
  EXPECT_EQ(rows[8], " 7  Grid? 20,80,15,10,4");
  EXPECT_EQ(rows[9], " 8  Feed line impedance for the SWR (ohms; Enter: 600)? (empty: 600)");
  EXPECT_EQ(rows[17], "Heights (m) feed low,high and termination low,high? 4,8,4,8");
}

TEST(BandoptAnswers, KeyEChangesOneAnswerAndSearchesAgain) {
  // Answer 5 (the heights): Esc clears the old line and the new one is
  // typed; Enter on the list searches again.
  BandoptRun run;
  ASSERT_FALSE(run.Go(std::string(kSmallRun) + "e5\n\x1b" "4,12,4,12\n\nq"));
  EXPECT_EQ(run.test.beep_count(), 0);
  EXPECT_EQ(run.File("SV_BEST.PRB"),
            "14.0,14.35\r\n\r\n5,20,0\r\n13,.005,.2\r\n4,12,4,12\r\n60,60,40\r\n20,80,15,10,4\r\n\r\n");
  EXPECT_NE(run.File("SV_BEST.CSV").find(",12.000000000,12.000000000,"), std::string::npos);
  EXPECT_TRUE(RowsHold(run.test.ScreenRows(), "the 10 best of 196 designs evaluated, 270 in the grid"));
  // Enter keeps an answer; Esc on the list's empty entry is back at the
  // table with the designs as they were.
  BandoptRun kept;
  ASSERT_FALSE(kept.Go(std::string(kSmallRun) + "e5\n\n\x1bq"));
  EXPECT_EQ(kept.File("SV_BEST.PRB"), kSmallAnswers);
  EXPECT_EQ(kept.test.beep_count(), 0);
  EXPECT_TRUE(RowsHold(kept.test.ScreenRows(), "the 10 best of 88 designs evaluated, 120 in the grid"));
  // A band added through the empty line that ended the bands.
  BandoptRun added;
  ASSERT_FALSE(added.Go(std::string(kSmallRun) + "e2\n7,7.3\n\nq"));
  EXPECT_EQ(added.File("SV_BEST.PRB").rfind("14.0,14.35\r\n7,7.3\r\n\r\n5,20,0\r\n", 0), 0u);
  EXPECT_TRUE(added.test.files().Exists("SV_BAND2.DAT"));
  // A band made empty ends the bands there.
  BandoptRun dropped;
  ASSERT_FALSE(dropped.Go(std::string(kTwoBands) + "e2\n\x1b\n\nq"));
  EXPECT_EQ(dropped.File("SV_BEST.PRB").rfind("7,7.3\r\n\r\n5,20,0\r\n", 0), 0u);
  // A number that is no answer, and band 1 made empty, are refused.
  BandoptRun refused;
  ASSERT_FALSE(refused.Go(std::string(kSmallRun) + "e0\n9\n1\n\x1b\n\x1b\x1bq"));
  EXPECT_EQ(refused.test.beep_count(), 3);
  EXPECT_EQ(refused.File("SV_BEST.PRB"), kSmallAnswers);
}

// After a NEC-2 check of the designs (here a key that stands for N), new
// answers drop its results with a word on the new table.
TEST(BandoptAnswers, NewAnswersDropTheNecCheckOfTheOldWithAWord) {
  BandoptRun run;
  KeyTable<TableScreen> n_key{{"N", "N", "", 1, nullptr, nullptr, [](Machine&, TableScreen& screen, char) {
                                 screen.nec_checked = true;
                                 return KeyDone::kShowAgain;
                               }}};
  run.test.Type(std::string(kSmallRun) + "ne\n");
  const std::optional<FatalError> error = run.test.Run([&](Machine& machine) { RunBandoptWith(machine, n_key); });
  ASSERT_TRUE(error);
  const std::vector<std::string> rows = run.test.ScreenRows();
  EXPECT_TRUE(RowsHold(rows, "The NEC-2 check of the earlier answers is dropped: N checks these designs."));
  // Without N, no such word.
  BandoptRun plain;
  plain.test.Type(std::string(kSmallRun) + "e\n");
  ASSERT_TRUE(plain.test.Run([&](Machine& machine) { RunBandoptWith(machine, n_key); }));
  EXPECT_FALSE(RowsHold(plain.test.ScreenRows(), "The NEC-2 check of the earlier answers"));
}

TEST(BandoptAnswers, ALaterAnswerAnEditMadeWrongIsAskedAgain) {
  // A longest leg of 5 m leaves the grid's leg step of 10 m too long: Enter
  // on the list beeps and asks the grid again, its old line the entry.
  BandoptRun stopped;
  const std::optional<FatalError> error = stopped.Go(std::string(kSmallRun) + "e6\n\x1b" "5,60,40\n\n");
  ASSERT_TRUE(error);
  EXPECT_EQ(stopped.test.beep_count(), 1);
  const std::vector<std::string> rows = stopped.test.ScreenRows();
  EXPECT_EQ(rows[kReasonRow - 1], "answer 7: leg step 10: must not be above the longest leg 5");
  EXPECT_EQ(rows[17], "Grid? 20,80,15,10,4");
  BandoptRun run;
  ASSERT_FALSE(run.Go(std::string(kSmallRun) + "e6\n\x1b" "5,60,40\n\n\x1b" "20,80,15,1,4\n\nq"));
  EXPECT_NE(run.File("SV_BEST.PRB").find("\r\n5,60,40\r\n20,80,15,1,4\r\n"), std::string::npos);
}

TEST(BandoptTable, KeysOfTheBandsAndTheirCharts) {
  struct Case {
    const char* keys;
    int beeps;
    const char* grafix7_chart;  // the chart G handed to grafix7
  } cases[] = {
      {"2kgq", 0, "SV_BAND2.DAT"},
      {"bbgq", 0, "SV_BAND1.DAT"},  // B round both bands
      {"3q", 1, nullptr},            // no third band
      {"bq", 0, nullptr},
  };
  for (const Case& c : cases) {
    BandoptRun run;
    ASSERT_FALSE(run.Go(std::string(kTwoBands) + c.keys)) << c.keys;
    EXPECT_EQ(run.test.beep_count(), c.beeps) << c.keys;
    const std::vector<std::string> rows = run.test.ScreenRows();
    EXPECT_EQ(rows[21], "1-2: band chart  P: patterns  Y: yard plan  G: grafix7 and back  B: next band") << c.keys;
    if (c.grafix7_chart) {
      EXPECT_EQ(run.File("GRAFIX7.DAT"), run.File(c.grafix7_chart)) << c.keys;
      EXPECT_EQ(run.test.programs_run(), std::vector<std::string>{"grafix7"}) << c.keys;
    }
  }
  BandoptRun bands;
  ASSERT_FALSE(bands.Go(std::string(kTwoBands) + "bq"));
  EXPECT_TRUE(RowsHold(bands.test.ScreenRows(), "Band 2: 14-14.35 MHz"));
}

TEST(BandoptTable, WithoutHardwareConfigTheChartsUseTheDefaultAndGSaysWhy) {
  BandoptRun run(false);
  const std::optional<FatalError> error = run.Go(std::string(kSmallRun) + "1kg");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kInputPastEnd);
  EXPECT_EQ(run.test.beep_count(), 0);
  EXPECT_TRUE(run.test.programs_run().empty());
  const std::vector<std::string> rows = run.test.ScreenRows();
  EXPECT_TRUE(RowsHold(rows, "No HDWRE.CFG here: the charts use 12,640,480"));
  EXPECT_EQ(rows[20], "G: grafix7 needs HDWRE.CFG in this folder (for example 12,640,480)");
  EXPECT_FALSE(run.test.files().Exists("HDWRE.CFG"));
}

TEST(BandoptTable, ACorrectedEntryTakesTheReasonAway) {
  BandoptRun run;
  const std::optional<FatalError> error = run.Go("7,7.3\n\n5,20\n5,20,0\n");
  ASSERT_TRUE(error);
  EXPECT_EQ(run.test.beep_count(), 1);
  EXPECT_EQ(run.test.ScreenRows()[kReasonRow - 1], "");
}

}  // namespace
}  // namespace sv
