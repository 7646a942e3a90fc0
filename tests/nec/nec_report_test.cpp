// Reading nec2c's report: the feed-point impedance, the power budget and
// the rows of the radiation pattern, from the text as nec2c prints it (the
// excerpt below is a real report of a half-wave dipole, its other sections
// cut; the stored report is a whole one of a sloping V), and the reports the
// reader rejects.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "console/fatal_error.h"
#include "nec/nec_report.h"

namespace sv {
namespace {

// Hands ReadNecReport texts put together from three sections, for the source line, the power
// budget and the pattern, and compares the numbers it returns with those in the text. The sections
// are joined in report order for the good case, then left out, swapped, cut or edited to show what
// the reader refuses, which it does by throwing a FatalError. The reader gets the text itself and
// a file name; the tests pass names such as R.OUT that belong to no file. One whole report comes
// from the test data folder.
const std::string kInputSection = R"(
                        --------- ANTENNA INPUT PARAMETERS ---------
  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)        ADMITTANCE (MHOS)     POWER
  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY    REAL       IMAGINARY   (WATTS)
    1     6  1.0000E+00  0.0000E+00  1.0037E-02  7.3077E-03  6.5115E+01 -4.7409E+01  1.0037E-02  7.3077E-03  5.0185E-03

                           -------- CURRENTS AND LOCATION --------
                                  DISTANCES IN WAVELENGTHS

   SEG  TAG    COORDINATES OF SEGM CENTER     SEGM    ------------- CURRENT (AMPS) -------------
   No:  No:       X         Y         Z      LENGTH     REAL      IMAG.    MAGN.        PHASE
     1    1    0.0000    0.0000   -0.2123   0.04246 -4.2044E-04 -3.5286E-04 5.4889E-04  -139.993
)";

// The input power agrees with the source line above: half of 1 V times 1.0037E-02 A is 5.0185E-03
// W.
const std::string kBudgetSection = R"(
                               ---------- POWER BUDGET ---------
                               INPUT POWER   =  5.0185E-03 Watts
                               RADIATED POWER=  5.0185E-03 Watts
                               STRUCTURE LOSS=  0.0000E+00 Watts
                               NETWORK LOSS  =  0.0000E+00 Watts
                               EFFICIENCY    =  100.00 Percent

)";

// The first row has a blank sense column and so one word fewer than the others, which shifts the
// field columns for a reader that only counts words. The last row has different vertical,
// horizontal and total gains, so that a mix-up of columns shows.
const std::string kPatternSection = R"(
                             ---------- RADIATION PATTERNS -----------

 ---- ANGLES -----     ----- POWER GAINS -----       ---- POLARIZATION ----   ---- E(THETA) ----    ----- E(PHI) ------
  THETA      PHI       VERTC    HORIZ    TOTAL       AXIAL      TILT  SENSE   MAGNITUDE    PHASE    MAGNITUDE     PHASE
 DEGREES   DEGREES        DB       DB       DB       RATIO   DEGREES            VOLTS/M   DEGREES     VOLTS/M   DEGREES
    0.00      0.00   -999.99  -999.99  -999.99      0.0000      0.00         0.0000E+00      0.00  0.0000E+00      0.00
   15.00      0.00    -11.38  -999.99   -11.38      0.0000     -0.00 LINEAR  1.4800E-01    124.61  0.0000E+00      0.00
  -90.00    180.00      0.39    -3.50     2.10      0.0000     -0.00 LINEAR  5.7390E-01    124.44  0.0000E+00      0.00



  DATA CARD No:   5 EN   0     0     0     0  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00

  TOTAL RUN TIME: 0 msec)";

// Expects text with bare LF ends, as the raw strings here have; a line that already ended in CR LF
// would get a second CR.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Strings at namespace scope in one file are initialised in the order of their definitions, so the
// three sections must stay above this line.
const std::string kReport = kInputSection + kBudgetSection + kPatternSection;

TEST(NecReport, ReadsImpedanceBudgetAndPatternRows) {
  for (const std::string& text : {kReport, WithCrLf(kReport)}) {
    NecReport report = ReadNecReport(text, "R.OUT");
    EXPECT_DOUBLE_EQ(report.feed_resistance_ohm, 65.115);
    EXPECT_DOUBLE_EQ(report.feed_reactance_ohm, -47.409);
    EXPECT_DOUBLE_EQ(report.power.input_power_w, 5.0185E-03);
    EXPECT_DOUBLE_EQ(report.power.radiated_power_w, 5.0185E-03);
    EXPECT_DOUBLE_EQ(report.power.efficiency_percent, 100);
    // Three rows and no more: the blank lines end the pattern, and the DATA CARD line after them
    // is not taken for a row.
    ASSERT_EQ(report.pattern.size(), 3u);
    // A null: the sense column is blank, the fields are still read.
    EXPECT_DOUBLE_EQ(report.pattern[0].total_gain_dbi, -999.99);
    EXPECT_DOUBLE_EQ(report.pattern[0].FieldMagnitude(), 0);
    EXPECT_DOUBLE_EQ(report.pattern[1].theta_deg, 15);
    EXPECT_DOUBLE_EQ(report.pattern[1].total_gain_dbi, -11.38);
    EXPECT_DOUBLE_EQ(report.pattern[1].e_theta_v_per_m, 0.148);
    // Each column where it belongs.
    const NecPatternPoint& last = report.pattern[2];
    EXPECT_DOUBLE_EQ(last.theta_deg, -90);
    EXPECT_DOUBLE_EQ(last.phi_deg, 180);
    EXPECT_DOUBLE_EQ(last.vertical_gain_dbi, 0.39);
    EXPECT_DOUBLE_EQ(last.horizontal_gain_dbi, -3.50);
    EXPECT_DOUBLE_EQ(last.total_gain_dbi, 2.10);
    EXPECT_DOUBLE_EQ(last.e_theta_v_per_m, 0.5739);
    EXPECT_DOUBLE_EQ(last.e_phi_v_per_m, 0);
  }
}

// Opened as binary so that the line ends reach the reader unchanged. If the file is missing, the
// failure is recorded with its name and an empty text is returned, which the reader then refuses.
std::string StoredReport(const std::string& name) {
  std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Debian's nec2c on the 170 m leg of a 1.8 MHz V at 30 m over 15 / 0.01:
// the loads take more power than the feed gives, a budget no passive
// antenna has; the pattern is printed all the same.
TEST(NecReport, ReadsAWholeReportWithAnImpossibleBudget) {
  NecReport report = ReadNecReport(StoredReport("sloping_v_170m_debian_nec2c.out"), "SV_NEC3.OUT");
  EXPECT_DOUBLE_EQ(report.feed_resistance_ohm, 36.842);
  EXPECT_DOUBLE_EQ(report.feed_reactance_ohm, -1711.7);
  EXPECT_DOUBLE_EQ(report.power.input_power_w, 6.2840E-06);
  // The negative value is what the budget leaves: 6.2840E-06 W fed less 1.1194E-05 W lost is about
  // -4.910E-06 W, and divided by the input power that gives the -78.14 percent below.
  EXPECT_DOUBLE_EQ(report.power.radiated_power_w, -4.9102E-06);
  EXPECT_DOUBLE_EQ(report.power.structure_loss_w, 1.1194E-05);
  EXPECT_DOUBLE_EQ(report.power.network_loss_w, 0);
  EXPECT_DOUBLE_EQ(report.power.efficiency_percent, -78.14);
  // One row for each degree from -90 to +90, so index 45 is -90 + 45 = -45 degrees.
  ASSERT_EQ(report.pattern.size(), 181u);
  // theta -45: 17.77 dBi like its neighbours, but the strongest field.
  const NecPatternPoint& row = report.pattern[45];
  EXPECT_DOUBLE_EQ(row.theta_deg, -45);
  EXPECT_DOUBLE_EQ(row.total_gain_dbi, 17.77);
  EXPECT_DOUBLE_EQ(row.e_theta_v_per_m, 3.5832E-07);
  EXPECT_DOUBLE_EQ(row.e_phi_v_per_m, 1.5017E-01);
}

TEST(NecReport, ReadsNumbersThatRunIntoEachOther) {
  // Fixed columns leave no blank before a minus sign of a wide value.
  const std::string input = "--------- ANTENNA INPUT PARAMETERS ---------\n"
                            "    1     1  1.0000E+00  0.0000E+00  8.4836E-04  6.3267E-04  7.5748E+02-5.6489E+02\n";
  // The reader has to split 7.5748E+02-5.6489E+02 at the minus sign between the two numbers, yet
  // keep the one inside an exponent such as 8.4836E-04. This source line also stops after the
  // impedance, so the admittance and power columns are not needed.
  NecReport report = ReadNecReport(input + kBudgetSection + kPatternSection, "R.OUT");
  EXPECT_DOUBLE_EQ(report.feed_resistance_ohm, 757.48);
  EXPECT_DOUBLE_EQ(report.feed_reactance_ohm, -564.89);
}

TEST(NecReport, TakesTheFirstPatternAfterTheImpedance) {
  // The extra row has a total gain of 99.0, found nowhere in the first pattern, so reading on
  // would change both the row count and the last gain.
  const std::string second = "\n ---------- RADIATION PATTERNS -----------\n    5.00   0.00  1 2 99.0 0 0 1 0 1 0\n";
  NecReport report = ReadNecReport(kReport + second, "R.OUT");
  EXPECT_EQ(report.pattern.size(), 3u);
  EXPECT_DOUBLE_EQ(report.pattern.back().total_gain_dbi, 2.10);
}

// Up to eight lines of headings stand between a section's title and its
// first row; a ninth means the rows are not there.
std::string HeadingLines(int count) {
  std::string lines;
  // The letters run from B for the first line to J for the ninth. With no digit in it, a heading
  // cannot be mistaken for a row of numbers.
  for (int i = 1; i <= count; ++i) lines += "  HEADING LINE " + std::string(1, char('A' + i)) + "\n";
  return lines;
}

TEST(NecReport, EightHeadingLinesAreTheMostBeforeTheRows) {
  const std::string source_line =
      "    1     6  1.0000E+00  0.0000E+00  1.0037E-02  7.3077E-03  6.5115E+01 -4.7409E+01  1.0037E-02\n";
  const std::string pattern_row =
      "   15.00      0.00    -11.38  -999.99   -11.38      0.0000     -0.00 LINEAR  1.4800E-01    124.61  "
      "0.0000E+00      0.00\n";
  // Builds a report whose two sections have their own number of headings. The titles stand here
  // without the dashes nec2c prints around them, so the reader must find them by their words.
  auto report = [&](int input_headings, int pattern_headings) {
    return "ANTENNA INPUT PARAMETERS\n" + HeadingLines(input_headings) + source_line + "\n" + kBudgetSection +
           "RADIATION PATTERNS\n" + HeadingLines(pattern_headings) + pattern_row;
  };
  struct Case {
    int input_headings, pattern_headings;
    const char* missing;  // nullptr: read
  };
  // Eight is tried in both sections at once, nine in one at a time, so that the message shows
  // which section was refused.
  const Case cases[] = {
      {0, 0, nullptr},
      {8, 8, nullptr},
      {9, 0, "source line under ANTENNA INPUT PARAMETERS"},
      {0, 9, "rows under RADIATION PATTERNS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.input_headings) + " and " + std::to_string(c.pattern_headings) + " heading lines");
    if (c.missing == nullptr) {
      // Catching the error here turns it into a failure of this case alone, with its text, and
      // lets the loop go on to the cases after it.
      try {
        const NecReport read = ReadNecReport(report(c.input_headings, c.pattern_headings), "R.OUT");
        EXPECT_DOUBLE_EQ(read.feed_resistance_ohm, 65.115);
        ASSERT_EQ(read.pattern.size(), 1u);
        EXPECT_DOUBLE_EQ(read.pattern[0].total_gain_dbi, -11.38);
      } catch (const FatalError& error) {
        ADD_FAILURE() << error.ReportText();
      }
      continue;
    }
    try {
      ReadNecReport(report(c.input_headings, c.pattern_headings), "R.OUT");
      ADD_FAILURE() << "read";
    } catch (const FatalError& error) {
      // The rows do exist below the ninth heading, but past the limit they count as missing, with
      // the same error number as a report that ends early.
      EXPECT_EQ(error.error_number(), kInputPastEnd);
      EXPECT_NE(error.what_failed().find(c.missing), std::string::npos) << error.what_failed();
    }
  }
}

// Changes the first match only: the 5.0185E-03 of INPUT POWER is replaced while the equal figure
// of RADIATED POWER stays. If nothing matches, a failure is recorded and the text comes back as it
// was.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct RejectCase {
  const char* name;
  std::string text;
  int error_number;
  const char* message;
};

class NecReportRejects : public testing::TestWithParam<RejectCase> {};

// Each refusal must name the report it came from as well as the reason, since several reports can
// be read in one run.
TEST_P(NecReportRejects, WithAReportNamingTheFile) {
  try {
    ReadNecReport(GetParam().text, "SV_NEC2.OUT");
    FAIL() << "accepted";
  } catch (const FatalError& error) {
    // In these cases kInputPastEnd means that something expected was not found, and
    // kIllegalFunctionCall that a pattern row was found but could not be used.
    EXPECT_EQ(error.error_number(), GetParam().error_number);
    EXPECT_NE(error.what_failed().find("SV_NEC2.OUT"), std::string::npos) << error.what_failed();
    EXPECT_NE(error.what_failed().find(GetParam().message), std::string::npos) << error.what_failed();
  }
}

// BudgetWithoutEfficiency cuts the budget just before that label and closes the line again, so the
// title and the other figures remain. PatternBeforeImpedance has every section, but the pattern is
// looked for only after the impedance and so counts as absent. RowWithoutFieldColumns stops after
// the two angles and three gains. In NumberBeyondRange, 1E999 exceeds the largest double, about
// 1.8E308; its row lacks the field columns too, yet the message must name the number.
INSTANTIATE_TEST_SUITE_P(
    Reports, NecReportRejects,
    testing::Values(
        RejectCase{"Empty", "", kInputPastEnd, "feed-point impedance"},
        // What nec2c leaves when it rejects a card: the report ends early.
        RejectCase{"EndsAtACardError", "  GEOMETRY DATA CARD ERROR\n XX   1     0    0.00000\n", kInputPastEnd,
                   "feed-point impedance"},
        RejectCase{"NoSourceLine", "ANTENNA INPUT PARAMETERS\n TAG SEG\n\n" + kBudgetSection + kPatternSection,
                   kInputPastEnd, "source line"},
        RejectCase{"NoPowerBudget", kInputSection + kPatternSection, kInputPastEnd, "power budget"},
        RejectCase{"BudgetWithoutEfficiency",
                   kInputSection + kBudgetSection.substr(0, kBudgetSection.find("  EFFICIENCY")) + "\n" +
                       kPatternSection,
                   kInputPastEnd, "EFFICIENCY"},
        RejectCase{"BudgetLineWithoutNumber", kInputSection + Replaced(kBudgetSection, "=  5.0185E-03", "= none") + kPatternSection,
                   kInputPastEnd, "INPUT POWER under POWER BUDGET"},
        RejectCase{"NoPattern", kInputSection + kBudgetSection, kInputPastEnd, "radiation pattern"},
        RejectCase{"PatternWithoutRows", kInputSection + kBudgetSection + "RADIATION PATTERNS\n THETA PHI\n\n\n",
                   kInputPastEnd, "rows"},
        RejectCase{"PatternBeforeImpedance", kPatternSection + kInputSection + kBudgetSection, kInputPastEnd,
                   "radiation pattern"},
        RejectCase{"RowWithoutFieldColumns",
                   kInputSection + kBudgetSection + "RADIATION PATTERNS\n    0.00      0.00   1.0  1 1\n",
                   kIllegalFunctionCall, "row 1 of RADIATION PATTERNS has no field columns"},
        RejectCase{"NumberBeyondRange",
                   kInputSection + kBudgetSection + "RADIATION PATTERNS\n    0.00      0.00   1E999  1 1\n",
                   kIllegalFunctionCall, "1E999"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sv
