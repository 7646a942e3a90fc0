// Reading the design back from the elevation pattern file: the values of
// the title lines as their masks rounded them, the model's curves, and the
// files that are not an elevation pattern of veemodel.
#include <gtest/gtest.h>

#include <string>

#include "console/fatal_error.h"
#include "programs/veecheck/pattern_design.h"
#include "veecheck/elevation_file.h"

namespace sv {
namespace {

using testing_support::ElevationFileText;
using testing_support::WorkedExampleInputs;

// The file text is built in memory by the same sweep and writer code that the helper calls, so
// this checks the reader against the writer's real layout rather than a stored copy.
TEST(PatternDesign, ReadsTheWorkedExample) {
  PatternDesign design = ReadPatternDesign(ElevationFileText(WorkedExampleInputs()), "SV_ELPAT.DAT");
  EXPECT_DOUBLE_EQ(design.frequency_mhz, 28);
  EXPECT_DOUBLE_EQ(design.azimuth_deg, 0);
  EXPECT_DOUBLE_EQ(design.apex_deg, 40);
  EXPECT_DOUBLE_EQ(design.ground_epsilon_r, 13);
  EXPECT_DOUBLE_EQ(design.ground_sigma, 0.005);
  EXPECT_DOUBLE_EQ(design.feed_height_m, 10);
  EXPECT_DOUBLE_EQ(design.term_height_m, 10);
  EXPECT_EQ(design.element_length_m, (std::array<double, 3>{20, 30, 40}));
  EXPECT_DOUBLE_EQ(design.wire_diameter_cm, 0.2);
  // The curves by Eta: line 20 of the file is Eta 13, line 52 is Eta 45
  // (floored G2).
  for (const auto& curve : design.gain_dbi) ASSERT_EQ(curve.size(), 181u);
  EXPECT_DOUBLE_EQ(design.gain_dbi[0][13], 9.3356);
  EXPECT_DOUBLE_EQ(design.gain_dbi[2][13], 14.2444);
  // This value is the floor, 25 dB below the largest gain of the three curves: 14.2444 - 25 =
  // -10.7556.
  EXPECT_DOUBLE_EQ(design.gain_dbi[1][45], -10.7556);
  EXPECT_EQ(design.text.title2, "Er=13 S= 0.00500   Hf= 10.0 Ht= 10.0 L= 20.0/ 30.0/ 40.0 m  D= 0.20 cm");

  // The length index counts from 0, so 1 picks the 30 m leg; the ground and heights are shared by
  // the three lengths.
  NecDesign nec = NecDesignOf(design, 1);
  EXPECT_DOUBLE_EQ(nec.leg_length_m, 30);
  EXPECT_DOUBLE_EQ(nec.ground_sigma, 0.005);
  EXPECT_DOUBLE_EQ(nec.feed_height_m, 10);
}

// Nearly every input carries more digits than its mask prints, so a read-back equal to the input
// would be wrong: 14.06 must come back as 14.1 and -37.4 as -37.
TEST(PatternDesign, ValuesAreAsTheMasksRoundedThem) {
  RunInputs inputs = WorkedExampleInputs();
  inputs.frequency_mhz = 14.06L;         // ####.#
  inputs.pattern_azimuth_deg = -37.4L;   // ###
  inputs.apex_deg = 58.34L;              // ##.#
  inputs.ground_sigma = 0.123456L;       // ##.#####
  // 12.25 is exact in binary and so a true tie: half-up gives 12.3, where rounding to even would
  // give 12.2.
  inputs.feed_height_m = 12.25L;         // ###.#, half-up
  inputs.term_height_m = 3.04L;
  inputs.element_length = {40.04L, 60, 1234.56L};  // the last too wide: "%1234.6"
  inputs.wire_diameter_cm = 0.206L;      // ##.##
  const std::string text = ElevationFileText(inputs);
  // Stops here if the writer no longer marks the wide length with "%", since the reader's handling
  // of that mark would then go untested.
  ASSERT_NE(text.find("%1234.6"), std::string::npos);
  PatternDesign design = ReadPatternDesign(text, "SV_ELPAT.DAT");
  EXPECT_DOUBLE_EQ(design.frequency_mhz, 14.1);
  EXPECT_DOUBLE_EQ(design.azimuth_deg, -37);
  EXPECT_DOUBLE_EQ(design.apex_deg, 58.3);
  EXPECT_DOUBLE_EQ(design.ground_sigma, 0.12346);
  EXPECT_DOUBLE_EQ(design.feed_height_m, 12.3);
  EXPECT_DOUBLE_EQ(design.term_height_m, 3.0);
  EXPECT_EQ(design.element_length_m, (std::array<double, 3>{40.0, 60, 1234.6}));
  EXPECT_DOUBLE_EQ(design.wire_diameter_cm, 0.21);
}

// Changes the first match only, in its own copy of the text. A pattern that is not found is
// reported as a failure, because the case would otherwise run on an unaltered file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct RejectCase {
  const char* name;
  std::string text;
  // Bad content gives kIllegalFunctionCall; a text that stops inside a data group gives
  // kInputPastEnd.
  int error_number;
  const char* message;
};

class PatternDesignRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(PatternDesignRejects, NamingTheFile) {
  try {
    ReadPatternDesign(GetParam().text, "SV_ELPAT.DAT");
    // FAIL records the failure and returns; it is reached only when the reader throws nothing.
    FAIL() << "accepted";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), GetParam().error_number);
    EXPECT_NE(error.what_failed().find("SV_ELPAT.DAT"), std::string::npos) << error.what_failed();
    EXPECT_NE(error.what_failed().find(GetParam().message), std::string::npos) << error.what_failed();
  }
}

const std::string kWorked = ElevationFileText(WorkedExampleInputs());

// A well-formed file from the same inputs and writer, differing only in sweep and kind, so it is
// refused for its missing title label and not for damage.
std::string AzimuthFileText() {
  testing_support::PreparedRun run = testing_support::Prepare(WorkedExampleInputs());
  GainTables tables;
  AzimuthSweep(run.inputs, run.values, run.constants, tables);
  return PatternFileText(PatternKind::kAzimuth, run.inputs, run.values, tables);
}

// Each altered text has one defect, so the message can be tied to it. TooFewLines searches back
// from before the final line end, finds the end of the line above and keeps it: the whole line of
// Eta 180 goes and 180 of 181 remain. EndsInsideAGroup cuts 12 characters, which leaves that last
// line incomplete.
INSTANTIATE_TEST_SUITE_P(
    Files, PatternDesignRejects,
    testing::Values(
        RejectCase{"AzimuthPatternFile", AzimuthFileText(), kIllegalFunctionCall, "no Azimuth="},
        RejectCase{"NoDiameter", Replaced(kWorked, "D= 0.20 cm", "0.20 cm"), kIllegalFunctionCall, "no D="},
        RejectCase{"TwoLengths", Replaced(kWorked, "/ 40.0 m", " 40.0 m"), kIllegalFunctionCall, "no /"},
        RejectCase{"LabelWithoutNumber", Replaced(kWorked, "Hf= 10.0", "Hf= x"), kIllegalFunctionCall,
                   "no number after Hf="},
        RejectCase{"OneCurve", Replaced(kWorked, "1,3,1,1,1,1,ON", "1,1,1,1,1,1,ON"), kIllegalFunctionCall,
                   "curves"},
        RejectCase{"EtaColumnOff", Replaced(kWorked, "\r\n 13 ", "\r\n 14 "), kIllegalFunctionCall,
                   "not for Eta 13"},
        RejectCase{"TooFewLines", kWorked.substr(0, kWorked.rfind("\r\n", kWorked.size() - 3) + 2),
                   kIllegalFunctionCall, "180 data lines"},
        RejectCase{"EndsInsideAGroup", kWorked.substr(0, kWorked.size() - 12), kInputPastEnd, "SV_ELPAT.DAT"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sv
