// bandopt on the test machine: every refused entry with its reason line and
// the same prompt again, the defaults of empty lines, the 2e8 refusal, a
// search stopped with Esc, the table and the files, and the keys at the
// table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "machines/test_machine.h"
#include "programs/bandopt/bandopt_flow.h"
#include "programs/bandopt/best_files.h"
#include "console/entry_reason.h"
#include "programs/bandopt/dialogue.h"
#include "search/worked_band_problem.h"
#include "terminal/text_screen_window.h"

namespace sv {
namespace {

bool RowsHold(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// A small problem's lines: one band, a yard of 60 x 40 m, a coarse grid.
constexpr const char* kSmallRun = "14.0,14.35\n\n5,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\n20,80,15,10,4\n\n";

class BandoptFlow : public testing::Test {
 protected:
  void SetUp() override { test_.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n"); }
  std::optional<FatalError> Run() { return test_.Run(RunBandopt); }
  TestMachine test_;
};

// Each refused line: one beep, the same prompt on the cleared screen, the
// reason on row 22; the next line goes on.
TEST_F(BandoptFlow, RefusedEntriesSayWhyAndAskAgain) {
  struct Case {
    const char* before;  // the lines accepted before
    const char* line;
    const char* reason;
    const char* prompt;
  } cases[] = {
      {"", "", "at least one band: type low,high in MHz, for example 7.0,7.3", "Band 1 (low,high)?"},
      {"", "0,7.3", "band 1 low 0: must be above 0 and at most 9999 MHz", "Band 1"},
      {"", "7.3,7", "band 1 7.3,7: low must not be above high", "Band 1"},
      {"", "7,10000", "band 1 high 10000: must be above 0 and at most 9999 MHz", "Band 1"},
      {"7,7.3\n", "7,14,21", "2 values asked, 3 typed (a decimal comma? use a point)", "Band 2"},
      {"", "seven,8", "not a number: \"seven\"", "Band 1"},
      {"7,7.3\n\n", "0,20,0", "take-off 0,20: whole degrees from 1 to 89", "Take-off angles"},
      {"7,7.3\n\n", "5.5,20,0", "take-off 5.5,20: whole degrees from 1 to 89", "Take-off angles"},
      {"7,7.3\n\n", "20,5,0", "take-off 20,5: lowest must not be above highest", "Take-off angles"},
      {"7,7.3\n\n", "5,20,91", "azimuth 91: must be at least -90 and at most 90", "Take-off angles"},
      {"7,7.3\n\n5,20,0\n", ".99,.005,.2", "dielectric constant .99: must be at least 1 and at most 99", "Ground"},
      {"7,7.3\n\n5,20,0\n", "13,-1,.2", "conductivity -1: must be at least 0 and at most 99", "Ground"},
      {"7,7.3\n\n5,20,0\n", "13,.005,0", "wire diameter 0: must be above 0 and at most 100", "Ground"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n", "4,20,4,1000", "termination high 1000: must be at least 0 and at most 999", "Heights"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n", "20,4,4,20", "feed heights 20,4: low must not be above high", "Heights"},
      // Fewer values than asked, and masts of no height.
      {"", "7", "2 values asked, 1 typed", "Band 1"},
      {"7,7.3\n\n", "5,20", "3 values asked, 2 typed", "Take-off angles"},
      {"7,7.3\n\n", "5,,", "3 values asked, 1 typed", "Take-off angles"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n", "5,20,0", "4 values asked, 3 typed", "Heights"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n", "0,0,0,0", "feed heights must be above 0", "Heights"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n", "4,12,-1,12", "termination heights must be above 0", "Heights"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n4,20,4,20\n200,150,100\n", "20,80,10,5", "5 values asked, 4 typed", "Grid"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n4,20,4,20\n", "200,0,100", "yard length 0: must be above 0", "Longest leg"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n4,20,4,20\n200,150,100\n", "10,120,0,1,1", "apex step 0: must be above 0",
       "Grid"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n4,20,4,20\n200,150,100\n", "0,120,1,1,1",
       "apex low 0: must be above 0 and at most 180", "Grid"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n4,20,4,20\n200,150,100\n", "10,120,1,300,1",
       "leg step 300: must not be above the longest leg 200", "Grid"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n4,20,4,20\n200,150,100\n", "10,120,1,1,.001",
       "height step .001: at most 1000 heights per range, this gives 16001", "Grid"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n4,20,4,20\n200,150,100\n", "10,120,.1,.1,1",
       "grid of 636378000 designs: at most 200000000; take larger steps", "Grid"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n4,20,4,20\n200,150,100\n\n", "0", "feed line 0: must be above 0 and at most 99999 ohms",
       "Feed line"},
  };
  for (const Case& c : cases) {
    TestMachine test;
    test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
    test.Type(std::string(c.before) + c.line + "\n");
    const std::optional<FatalError> error = test.Run(RunBandopt);
    ASSERT_TRUE(error) << c.line;
    EXPECT_EQ(error->error_number(), kInputPastEnd) << c.line;
    EXPECT_EQ(test.beep_count(), 1) << c.line;
    const std::vector<std::string> rows = test.ScreenRows();
    EXPECT_EQ(rows[kReasonRow - 1], c.reason) << c.line;
    EXPECT_TRUE(RowsHold(rows, c.prompt)) << c.line;
    EXPECT_FALSE(test.files().Exists(kBestCsvName)) << c.line;
  }
}

// Each bound itself is inside: the entry is taken without a beep and the
// next question is asked.
TEST_F(BandoptFlow, EntriesAtTheirBoundsAreTaken) {
  struct Case {
    const char* before;
    const char* line;
    const char* next_prompt;
  } cases[] = {
      {"", "14.2,14.2", "Band 2"},  // a band of one frequency
      {"7,7.3\n\n", "1,89,-90", "Ground"},
      {"7,7.3\n\n5,20,0\n", "1,0,100", "Heights"},
      {"7,7.3\n\n", "10,10,0", "Ground"},  // one wanted angle
      {"7,7.3\n\n5,20,0\n13,.005,.2\n", ".001,999,.001,999", "Longest leg"},
      // A leg step as long as the longest leg, 1000 heights per range, a
      // grid of exactly 200000000 designs.
      {"7,7.3\n\n5,20,0\n13,.005,.2\n4,20,4,20\n200,150,100\n", "10,120,1,200,1", "Feed line"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n.5,500,.5,500\n200,150,100\n", "10,10,1,200,.5", "Feed line"},
      {"7,7.3\n\n5,20,0\n13,.005,.2\n1,100,1,100\n200,150,100\n", "1,100,1,1,1", "Feed line"},
  };
  for (const Case& c : cases) {
    TestMachine test;
    test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
    test.Type(std::string(c.before) + c.line + "\n");
    const std::optional<FatalError> error = test.Run(RunBandopt);
    ASSERT_TRUE(error) << c.line;
    EXPECT_EQ(error->error_number(), kInputPastEnd) << c.line;
    EXPECT_EQ(test.beep_count(), 0) << c.line;
    const std::vector<std::string> rows = test.ScreenRows();
    EXPECT_EQ(rows[kReasonRow - 1], "") << c.line;
    EXPECT_TRUE(RowsHold(rows, c.next_prompt)) << c.line;
  }
}

TEST_F(BandoptFlow, EmptyLinesTakeTheDefaultsAndTheTableIsReadyBeforeTheFirstKey) {
  test_.Type("14.0,14.35\n\n5,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\n\n\nq");
  ASSERT_FALSE(Run());
  EXPECT_EQ(test_.beep_count(), 0);
  const std::vector<std::string> rows = test_.ScreenRows();
  EXPECT_TRUE(RowsHold(rows, "the 10 best of")) << rows[0];
  EXPECT_TRUE(RowsHold(rows, "line 600 ohms"));
  // 111 apex angles, 60 legs, 5 x 5 heights.
  EXPECT_TRUE(RowsHold(rows, " in the grid")) << rows[0];
  EXPECT_NE(rows[0].find(" 166500 in the grid"), std::string::npos) << rows[0];
  for (const std::string& row : rows) EXPECT_LE(row.size(), 79u) << row;
  EXPECT_EQ(rows[6].substr(0, 3), " 1 ");
  EXPECT_EQ(rows[15].substr(0, 3), "10 ");
  for (const char* name : {"SV_BEST.CSV", "SV_BEST.KEY", "SV_BAND1.DAT"}) EXPECT_TRUE(test_.files().Exists(name)) << name;
  EXPECT_FALSE(test_.files().Exists("SV_BAND2.DAT"));
}

// A table whose notes fill every row down to the keys, waiting for a key,
// on terminals of 24 rows and of 23 (tmux's pane): its title row and both
// key lines are seen.
TEST_F(BandoptFlow, AFullTableIsSeenWithItsTitleAt24And23Rows) {
  std::filesystem::remove(test_.folder() / "HDWRE.CFG");  // one note more
  test_.Type("7.0,7.3\n14.0,14.35\n\n5,20,0\n13,.005,.2\n3,15,1,15\n60,70,40\n\n\n");
  const std::optional<FatalError> error = Run();
  ASSERT_TRUE(error && error->error_number() == kInputPastEnd);
  const std::vector<std::string> rows = test_.ScreenRows();
  ASSERT_NE(rows[0].find("the 10 best of"), std::string::npos) << rows[0];
  ASSERT_FALSE(rows[20].empty()) << "the notes do not fill the table";
  for (const int terminal_rows : {24, 23}) {
    SCOPED_TRACE(std::to_string(terminal_rows) + " rows");
    const TextWindow window = ChooseTextWindow(test_.screen(), 80, terminal_rows);
    std::vector<std::string> seen;
    for (int row = 1; row <= window.rows; ++row) seen.push_back(test_.screen().RowTextTrimmed(window.ScreenRow(row)));
    for (const size_t row : {size_t{0}, size_t{21}, size_t{22}}) {
      EXPECT_NE(std::find(seen.begin(), seen.end(), rows[row]), seen.end()) << "not seen: " << rows[row];
    }
  }
}

// A grid whose every design is left out: the reason, the heights asked
// again, and the next grid searched.
TEST_F(BandoptFlow, NoDesignInTheYardAsksForOtherRanges) {
  test_.Type("14.0,14.35\n\n5,20,0\n13,.005,.2\n4,8,4,8\n60,1,1\n20,80,15,10,4\n\n");
  test_.Type("4,8,4,8\n60,60,40\n20,80,15,10,4\n\nq");
  ASSERT_FALSE(Run());
  EXPECT_EQ(test_.beep_count(), 1);
  EXPECT_TRUE(RowsHold(test_.ScreenRows(), "the 10 best of"));
  bool told = false;
  for (const auto& screen : test_.presented_screens()) {
    told = told || RowsHold(screen, "no design of the 120 of the grid can be built in the yard: other ranges");
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(test_.files().ReadWholeFile("SV_BEST.PRB"),
            "14.0,14.35\r\n\r\n5,20,0\r\n13,.005,.2\r\n4,8,4,8\r\n60,60,40\r\n20,80,15,10,4\r\n\r\n");
}

// Esc while the search runs: it stops, nothing is written, and the grid is
// asked again; the keys typed after it go to what comes next.
TEST_F(BandoptFlow, EscStopsALongSearch) {
  test_.Type("7,7.3\n14,14.35\n\n5,20,0\n13,.005,.2\n4,20,4,20\n200,150,100\n10,120,.2,.2,1\n\n");
  test_.Type("\x1b");
  test_.Type("20,80,30,50,8\n\nq");
  ASSERT_FALSE(Run());
  const std::vector<std::string> rows = test_.ScreenRows();
  EXPECT_TRUE(RowsHold(rows, " in the grid")) << rows[0];
  // 3 apex angles, 4 legs, 3 x 3 heights: the grid typed after Esc.
  EXPECT_NE(rows[0].find(" 108 in the grid"), std::string::npos) << rows[0];
  EXPECT_EQ(test_.keys_left(), 0u);
  EXPECT_TRUE(test_.files().Exists("SV_BEST.CSV"));
  // The answers are those of the search that ran: the grid typed after Esc.
  EXPECT_EQ(test_.files().ReadWholeFile("SV_BEST.PRB"),
            "7,7.3\r\n14,14.35\r\n\r\n5,20,0\r\n13,.005,.2\r\n4,20,4,20\r\n200,150,100\r\n20,80,30,50,8\r\n\r\n");
}

TEST_F(BandoptFlow, KeysAtTheTable) {
  test_.Type(std::string(kSmallRun) + "x1kykpkpk");
  test_.Type("g3bq");
  ASSERT_FALSE(Run());
  // The x, and with one band the 3 and the B.
  EXPECT_EQ(test_.beep_count(), 3);
  EXPECT_FALSE(test_.started_program());
  EXPECT_EQ(test_.programs_run(), std::vector<std::string>{"grafix7"});
  EXPECT_EQ(test_.files().ReadWholeFile("GRAFIX7.DAT"), test_.files().ReadWholeFile("SV_BAND1.DAT"));
  EXPECT_EQ(test_.keys_left(), 0u);
  const std::vector<std::string> rows = test_.ScreenRows();
  EXPECT_EQ(rows[21], "1: band chart  P: patterns  Y: yard plan  G: grafix7 and back");
  // The notes of this small problem do not all fit: I offers the rest.
  EXPECT_EQ(rows[22], "Q: end   E, Esc: change an answer   I: more notes");
}

// The fields of SV_BEST.CSV's rows after its header.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The table's band columns against SV_BEST.CSV's rows of the same design:
// TO and R those at the band's centre, SWR the worst of the band, and every
// SWR the larger of R / Z0 and Z0 / R, on a line above the resistances as
// on one below them.
TEST_F(BandoptFlow, TableShowsTheCentresTakeoffAndResistanceAndTheWorstSwr) {
  constexpr size_t kFrequency = 8, kTakeoff = 10, kResistance = 11, kSwr = 12;
  for (const long double line_ohm : {2000.0L, 300.0L}) {
    TestMachine test;
    test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
    test.Type("14.0,16.0\n\n5,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\n20,80,15,10,4\n" + EntryNumber(line_ohm) + "\nq");
    ASSERT_FALSE(test.Run(RunBandopt));
    const std::vector<std::vector<std::string>> csv = CsvRows(test.files().ReadWholeFile("SV_BEST.CSV"));
    ASSERT_EQ(csv.size(), 10u * 3);  // 14, 15 and 16 MHz for each design
    for (const std::vector<std::string>& row : csv) {
      ASSERT_EQ(row.size(), 13u);
      const long double r = std::stold(row[kResistance]);
      EXPECT_NEAR(std::stold(row[kSwr]), std::max(r / line_ohm, line_ohm / r), 1e-6) << row[kFrequency];
    }
    const std::vector<std::string> screen = test.ScreenRows();
    for (int rank = 1; rank <= 10; ++rank) {
      const size_t first = static_cast<size_t>(rank - 1) * 3;
      ASSERT_EQ(std::stold(csv[first + 1][kFrequency]), 15);
      std::istringstream fields(screen[static_cast<size_t>(5 + rank)]);
      std::vector<std::string> shown;
      for (std::string field; fields >> field;) shown.push_back(field);
      ASSERT_GE(shown.size(), 3u) << screen[static_cast<size_t>(5 + rank)];
      const std::string& centre_takeoff = csv[first + 1][kTakeoff];
      const long double centre_r = std::stold(csv[first + 1][kResistance]);
      long double worst = 0;
      for (size_t k = first; k < first + 3; ++k) worst = std::max(worst, std::stold(csv[k][kSwr]));
      const std::string row = screen[static_cast<size_t>(5 + rank)];
      EXPECT_EQ(shown[shown.size() - 3], centre_takeoff) << row;
      EXPECT_EQ(std::stold(shown[shown.size() - 2]), std::round(centre_r)) << row;
      EXPECT_NEAR(std::stold(shown.back()), worst, 0.005 + 1e-9) << row;
    }
  }
}

// P shows the patterns of the first three bands, one a key: with two bands
// two, with three or more three; no key is left over for the table (where
// it would beep) and none is missing.
TEST_F(BandoptFlow, PShowsAPatternForEachOfTheFirstThreeBands) {
  const char* bands[] = {"7.0,7.3\n", "14.0,14.35\n", "21.0,21.45\n", "28.0,29.7\n"};
  for (size_t count : {size_t{2}, size_t{3}, size_t{4}}) {
    TestMachine test;
    test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
    std::string lines;
    for (size_t b = 0; b < count; ++b) lines += bands[b];
    test.Type(lines + "\n5,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\n20,80,15,10,4\n\np" +
              std::string(std::min<size_t>(count, 3), 'k') + "q");
    ASSERT_FALSE(test.Run(RunBandopt)) << count << " bands";
    EXPECT_EQ(test.beep_count(), 0) << count << " bands";
    EXPECT_EQ(test.keys_left(), 0u) << count << " bands";
  }
}

// Every number of SV_BEST.CSV but the rank and the take-off angle carries
// nine decimals, as its readers take them.
TEST_F(BandoptFlow, BestCsvNumbersCarryNineDecimals) {
  test_.Type(std::string(kSmallRun) + "q");
  ASSERT_FALSE(Run());
  const std::vector<std::vector<std::string>> csv = CsvRows(test_.files().ReadWholeFile("SV_BEST.CSV"));
  ASSERT_FALSE(csv.empty());
  for (const std::vector<std::string>& row : csv) {
    ASSERT_EQ(row.size(), 13u);
    for (size_t k = 0; k < row.size(); ++k) {
      const bool whole = k == 0 || k == 10;
      const size_t point = row[k].find('.');
      EXPECT_EQ(point == std::string::npos ? 0 : row[k].size() - point - 1, whole ? 0u : 9u)
          << "field " << k << ": " << row[k];
    }
  }
}

// SV_BEST.KEY asks veemodel for the best leg and a leg a step either side;
// a shorter leg veemodel cannot build at the design's heights (here 10 m
// between feed and ends of 20 and 4 m: no leg spans 16 m of height) is the
// best leg again instead.
TEST_F(BandoptFlow, BestKeysAskNoLegThatCannotBeBuilt) {
  test_.Type("14.0,14.35\n\n5,20,0\n13,.005,.2\n20,20,4,4\n20,60,60\n20,80,15,10,4\n\nq");
  ASSERT_FALSE(Run());
  const std::string keys = test_.files().ReadWholeFile("SV_BEST.KEY");
  EXPECT_NE(keys.find("\r\n20\r\n4\r\n20,20,30\r\n"), std::string::npos) << keys;
}

TEST_F(BandoptFlow, BestKeysModelTheBestDesignInVeemodel) {
  test_.Type(std::string(kSmallRun) + "q");
  ASSERT_FALSE(Run());
  const std::string keys = test_.files().ReadWholeFile("SV_BEST.KEY");
  EXPECT_EQ(keys.substr(0, 7), "x14.175") << keys;
  EXPECT_NE(keys.find("\r\n13,.005\r\n0\r\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("\r\nkk5\r\nkkn\r\n"), std::string::npos) << keys;
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// Keys typed while a search runs that are not Esc are kept, in order, for
// what reads keys next; the search goes on.
TEST(BandoptSearchKeys, KeysTypedDuringASearchAreKeptForTheTable) {
  TestMachine test;
  const BandProblem p = testing_support::WorkedBandProblem();  // long enough for the watch to look
  test.Type("1y");
  std::vector<Key> held;
  SearchOutcome outcome;
  ASSERT_FALSE(test.Run([&](Machine& machine) { outcome = SearchWithProgress(machine, p, held); }));
  EXPECT_FALSE(outcome.stopped);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].character, '1');
  EXPECT_EQ(held[1].character, 'y');
  EXPECT_EQ(outcome.best.size(), 10u);
}

}  // namespace
}  // namespace sv
