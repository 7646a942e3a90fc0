/*
 * Checks the text of the two pattern files and how it reaches the disk. The text tests fill gain
 * tables, either by a real elevation sweep or with values that tell their own index, pass them to
 * PatternFileText and compare single lines of the split result. The write tests call
 * WritePatternFile on a temporary directory made afresh for each test and look at what is left
 * there after a success, a missing directory and a write stopped part-way. The last test plants
 * one non-finite value at a time and expects a FatalError that names it.
 */
#include "antenna/pattern_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "antenna/pattern_sweeps.h"
#include "console/fatal_error.h"
#include "machines/test_machine.h"
#include "worked_example_run.h"

namespace sv {
namespace {

using testing_support::Prepare;
using testing_support::PreparedRun;
using testing_support::WorkedExampleInputs;

// The file's lines without their CR LF; fails the test on any other line end.
std::vector<std::string> SplitCrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A text that ends in CR LF leaves start equal to text.size(), so no empty last line is added;
  // an empty text gives no lines at all.
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text after the last CR LF: " << text.substr(start);
      break;
    }
    const std::string line = text.substr(start, end - start);
    // The search above looks for the pair, so a lone CR or LF would stay hidden inside a line;
    // this check brings it out.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray CR or LF: " << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// A data line of the mask "###    ####.####    ####.####    ####.####".
std::string DataLine(const std::string& angle, const std::string& g1, const std::string& g2,
                     const std::string& g3) {
  // Nothing is padded here: callers pass the angle already 3 characters wide and each gain 9 wide.
  return angle + "    " + g1 + "    " + g2 + "    " + g3;
}

// Tables whose values tell their index: G1 = index, G2 = -index / 4, G3 = 1000 + index.
GainTables IndexTables() {
  GainTables t;
  for (int index = 1; index <= 181; ++index) {
    t.g1[index] = index;
    // The long double divisor keeps the quarters: index 91 gives -22.75, where integer division
    // would give -22.
    t.g2[index] = -index / 4.0L;
    t.g3[index] = 1000 + index;
  }
  return t;
}

TEST(PatternFileTest, WorkedElevationFileHeaderAndDataLines) {
  const auto run = Prepare(WorkedExampleInputs());
  GainTables t;
  ElevationSweep(run.inputs, run.values, run.constants, t);
  const std::string text = PatternFileText(PatternKind::kElevation, run.inputs, run.values, t);
  const std::vector<std::string> lines = SplitCrLfLines(text);
  // Six header lines and one data line for each whole angle from 0 to 180 make 187, so angle a
  // stands in lines[6 + a]: 13 in lines[19], 45 in lines[51].
  ASSERT_EQ(lines.size(), 187u);
  EXPECT_EQ(lines[0], ".65,.7,8,5,1,1,0,1,3,1,1,1,1,ON");
  EXPECT_EQ(lines[1], "Sloping Vee   F=  28.0 Mhz   Azimuth=  0 deg   Apex Angle=40.0 deg");
  EXPECT_EQ(lines[2], "Er=13 S= 0.00500   Hf= 10.0 Ht= 10.0 L= 20.0/ 30.0/ 40.0 m  D= 0.20 cm");
  EXPECT_EQ(lines[3], "FRONT           Take-Off Angle (degrees)           BACK");
  EXPECT_EQ(lines[4], "Power Gain (dBi)");
  EXPECT_EQ(lines[5], "Eta(deg)   G1           G2           G3");
  // Line 20 is Eta 13, line 52 Eta 45 (G2 floored).
  EXPECT_EQ(lines[19], DataLine(" 13", "   9.3356", "  12.4013", "  14.2444"));
  // The floor is the largest gain of the sweep less 25, here 14.2444 - 25 = -10.7556.
  EXPECT_EQ(lines[51], DataLine(" 45", "   1.0805", " -10.7556", "  -1.1275"));
  // Both horizons hold the floor.
  EXPECT_EQ(lines[6], DataLine("  0", " -10.7556", " -10.7556", " -10.7556"));
  EXPECT_EQ(lines[186], DataLine("180", " -10.7556", " -10.7556", " -10.7556"));
}

// Up to the zenith the expected table index is 91 - Eta, falling from 91 to 1; past it the index
// is Eta + 1, rising from 92 to 181. A wrong mapping shows at once, because the gains printed are
// the index itself in three forms.
TEST(PatternFileTest, ElevationLinesRunFromTheFrontHorizonOverTheZenithToTheBack) {
  const auto run = Prepare(WorkedExampleInputs());
  const std::vector<std::string> lines = SplitCrLfLines(
      PatternFileText(PatternKind::kElevation, run.inputs, run.values, IndexTables()));
  ASSERT_EQ(lines.size(), 187u);
  EXPECT_EQ(lines[6], DataLine("  0", "  91.0000", " -22.7500", "1091.0000"));    // index 91
  EXPECT_EQ(lines[96], DataLine(" 90", "   1.0000", "  -0.2500", "1001.0000"));   // zenith, index 1
  EXPECT_EQ(lines[97], DataLine(" 91", "  92.0000", " -23.0000", "1092.0000"));   // index 92
  EXPECT_EQ(lines[186], DataLine("180", " 181.0000", " -45.2500", "1181.0000"));  // index 181
}

TEST(PatternFileTest, AzimuthFileHeaderAndLinesInAzimuthOrder) {
  RunInputs inputs = WorkedExampleInputs();
  // 3.25 lies exactly between two printed decimals and is expected as 3.3, where rounding halves
  // to even would give 3.2. The conductivity has a 5 just past its last printed decimal and is
  // expected as 0.01235.
  inputs.feed_height_m = 3.25L;
  inputs.term_height_m = 15;
  inputs.ground_sigma = 0.012345L;
  const auto run = Prepare(inputs);
  const std::string text = PatternFileText(PatternKind::kAzimuth, run.inputs, run.values, IndexTables());
  const std::vector<std::string> lines = SplitCrLfLines(text);
  ASSERT_EQ(lines.size(), 187u);
  EXPECT_EQ(lines[0], ".65,.7,8,5,1,1,0,1,3,1,1,1,1,ON");
  EXPECT_EQ(lines[1], "Sloping Vee   F=  28.0 Mhz   TakeOff= 13 deg   Apex Angle=40.0 deg");
  EXPECT_EQ(lines[2], "Er=13 S= 0.01235   Hf=  3.3 Ht= 15.0 L= 20.0/ 30.0/ 40.0 m  D= 0.20 cm");
  EXPECT_EQ(lines[3], "FRONT            Azimuth Angle (degrees)           BACK");
  EXPECT_EQ(lines[4], "Power Gain (dBi)");
  EXPECT_EQ(lines[5], "AZ(deg)    G1           G2           G3");
  // Here the index is the azimuth plus 1 over the whole range, without the turn at 90 that the
  // elevation file has.
  EXPECT_EQ(lines[6], DataLine("  0", "   1.0000", "  -0.2500", "1001.0000"));
  EXPECT_EQ(lines[96], DataLine(" 90", "  91.0000", " -22.7500", "1091.0000"));
  EXPECT_EQ(lines[186], DataLine("180", " 181.0000", " -45.2500", "1181.0000"));
  EXPECT_EQ(PatternFileName(PatternKind::kAzimuth), "SV_AZPAT.DAT");
  EXPECT_EQ(PatternFileName(PatternKind::kElevation), "SV_ELPAT.DAT");
}

// A fresh directory for one test, removed afterwards.
class PatternFileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "sv_antenna_XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and pattern holds the
    // real name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    // The iteration order is unspecified, which does not matter while the tests expect a single
    // name. A leftover temporary file would appear here under whatever name it has.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path folder_;
  // GoogleTest builds a new fixture object for each test, so changes to these members do not carry
  // over.
  testing_support::PreparedRun run_ = Prepare(WorkedExampleInputs());
  GainTables tables_ = IndexTables();
};

TEST_F(PatternFileWriteTest, ReplacesAPreviousFileWithTheWholeText) {
  const WorkingDirectory directory(folder_);
  directory.ReplaceFile("SV_AZPAT.DAT", "an older run\r\n");
  WritePatternFile(directory, PatternKind::kAzimuth, run_.inputs, run_.values, tables_);
  EXPECT_EQ(directory.ReadWholeFile("SV_AZPAT.DAT"),
            PatternFileText(PatternKind::kAzimuth, run_.inputs, run_.values, tables_));
  EXPECT_EQ(FileNames(), std::vector<std::string>{"SV_AZPAT.DAT"});
}

// The parent directory exists and its child does not. The last check shows that the write does not
// create the directory on its own.
TEST_F(PatternFileWriteTest, MissingDirectoryIsFatal) {
  const WorkingDirectory directory(folder_ / "missing");
  EXPECT_THROW(
      WritePatternFile(directory, PatternKind::kElevation, run_.inputs, run_.values, tables_),
      FatalError);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

// Limits the size of files this process may write, so that a write fails
// part-way even as root; restores the limit and the signal on destruction.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    // The default action of SIGXFSZ ends the process; with the signal ignored, the write returns
    // an error that the code under test can report.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous_;
    // Lowering just the soft limit lets the destructor raise it again without privileges.
    limited.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    // The limit goes back before the handler, so no write can meet the low limit while the
    // signal's default action is in force.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  bool active() const { return active_; }

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = nullptr;
  bool active_ = false;
};

TEST_F(PatternFileWriteTest, FailedWriteLeavesThePreviousFileUntouched) {
  const WorkingDirectory directory(folder_);
  const std::string previous = "the previous run's pattern\r\n";
  directory.ReplaceFile("SV_ELPAT.DAT", previous);
  {
    // A data line takes 42 characters plus CR LF, so 181 of them need 7964 bytes and the write
    // must hit the limit. The inner block lifts it again before the directory is inspected.
    FileSizeLimit limit(1024);  // the pattern file is about 8 KB
    ASSERT_TRUE(limit.active());
    EXPECT_THROW(
        WritePatternFile(directory, PatternKind::kElevation, run_.inputs, run_.values, tables_),
        FatalError);
  }
  EXPECT_EQ(directory.ReadWholeFile("SV_ELPAT.DAT"), previous);
  EXPECT_EQ(FileNames(), std::vector<std::string>{"SV_ELPAT.DAT"});  // no temporary left
}

// A value that is not finite is named in the overflow report; the file is
// not written.
TEST(PatternFile, NonFiniteResultsAreOneOverflowNamingTheValue) {
  struct Case {
    PatternKind kind;
    const char* table;  // "G1".."G3", or "" for the input resistance
    int index;
    long double value;
    std::string named;
  };
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // The report gives the angle, not the index: elevation index 1 is the zenith, hence Eta 90, and
  // index 181 is 180 degrees in both kinds.
  for (const Case& c : {Case{PatternKind::kElevation, "", 0, inf, "input resistance"},
                        Case{PatternKind::kElevation, "G2", 1, nan, "gain G2 at Eta 90 deg"},
                        Case{PatternKind::kElevation, "G3", 181, -inf, "gain G3 at Eta 180 deg"},
                        Case{PatternKind::kAzimuth, "G1", 181, nan, "gain G1 at AZ 180 deg"}}) {
    PreparedRun run = Prepare(WorkedExampleInputs());
    RunInputs& inputs = run.inputs;
    RunValues& values = run.values;
    // Fresh tables and a fresh run for each case keep the bad value of one case out of the next.
    GainTables tables;
    if (std::string(c.table).empty()) values.input_resistance_ohm = c.value;
    if (std::string(c.table) == "G1") tables.g1[c.index] = c.value;
    if (std::string(c.table) == "G2") tables.g2[c.index] = c.value;
    if (std::string(c.table) == "G3") tables.g3[c.index] = c.value;
    TestMachine test;
    std::optional<FatalError> error = test.Run([&](Machine& machine) {
      WritePatternFile(machine.files, c.kind, inputs, values, tables);
    });
    ASSERT_TRUE(error.has_value()) << c.named;
    EXPECT_EQ(error->error_number(), kOverflow);
    EXPECT_EQ(error->what_failed(), "overflow: " + c.named + " is not a finite number");
    EXPECT_FALSE(test.files().Exists(PatternFileName(c.kind)));
  }
}

}  // namespace
}  // namespace sv
