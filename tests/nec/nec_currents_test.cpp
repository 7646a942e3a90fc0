// The wires of a stored report (the 170 m V at 1.8 and 2.0 MHz, the suite's
// solver, the currents kept): the wavelength, the loads, every segment's
// current in metres along its wire; and the same blocks garbled, each fault
// refused with its own message rather than read as numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "nec/nec_currents.h"
#include "nec/nec_sweep_report.h"
#include "support/fatal_of.h"

namespace sv {
namespace {

using testing_support::FatalOf;

// A file that can't be opened fails through EXPECT, since ASSERT can't be used in a function
// returning a value; the text then comes back empty. Binary mode keeps the line ends as stored.
std::string Stored(const std::string& name) {
  std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kReport = Stored("sweep_170m_currents_fixed_nec2c.out");
const std::vector<double> kFrequencies{1.8, 2.0};

// Copies the view into a string of its own, so that a test can garble it. The block must have been
// found: at() checks k, but nothing here checks the optional.
std::string Block(size_t k) { return std::string(*NecSweepBlocks(kReport, kFrequencies).at(k)); }

TEST(NecCurrents, StoredReportReadFrequencyByFrequency) {
  const std::vector<std::optional<std::string_view>> blocks = NecSweepBlocks(kReport, kFrequencies);
  ASSERT_EQ(blocks.size(), 2u);
  // Stops here if either frequency has no block, before the optionals are dereferenced below.
  ASSERT_TRUE(blocks[0] && blocks[1]);
  const NecCurrents low = ReadNecCurrents(*blocks[0], "SV_OPT11.OUT");
  const NecCurrents high = ReadNecCurrents(*blocks[1], "SV_OPT11.OUT");
  // Exact comparison holds because the value is the report's rounded decimal: 299.8 / 1.8 =
  // 166.5556 is printed as 166.56.
  EXPECT_EQ(low.wavelength_m, 166.56);
  EXPECT_EQ(high.wavelength_m, 149.90);
  // One feed segment, two legs of 46 and two down-leads of 9: 1 + 92 + 18 = 111.
  ASSERT_EQ(low.segments.size(), 111u);
  ASSERT_EQ(low.loads.size(), 2u);
  EXPECT_EQ(low.loads[0].tag, 4);
  // Counted along the wire, not over the whole antenna, where the same segment is number 102.
  EXPECT_EQ(low.loads[0].first_segment, 9);
  EXPECT_EQ(low.loads[0].last_segment, 9);
  EXPECT_EQ(low.loads[0].resistance_ohm, 600);
  EXPECT_EQ(low.loads[0].reactance_ohm, 0);
  EXPECT_EQ(low.loads[1].tag, 5);
  // The load's segment, the top of the down-lead: segment 102, the 9th of wire 4.
  const std::vector<NecSegmentCurrent> down_lead = low.OfWire(4);
  ASSERT_EQ(down_lead.size(), 9u);
  EXPECT_EQ(down_lead.back().segment, 102);
  EXPECT_EQ(down_lead.back().tag_segment, 9);
  EXPECT_EQ(down_lead.back().magnitude_a, 3.9429E-04);
  // Heights are printed in wavelengths: 0.1701 x 166.56 = 28.33 m, the middle of the top ninth of
  // a 30 m down-lead.
  EXPECT_NEAR(down_lead.back().z_m, 0.1701 * 166.56, 1e-9);
  EXPECT_EQ(high.OfWire(4).back().magnitude_a, 3.7214E-04);
  // The leg's 46 segments of 0.02219 wavelengths make the 170 m leg.
  double leg_m = 0;
  // 46 x 0.02219 x 166.56 = 170.01 m; the tolerance leaves room for the last printed digit, whose
  // rounding adds up over 46 segments.
  for (const NecSegmentCurrent& segment : low.OfWire(2)) leg_m += segment.length_m;
  EXPECT_NEAR(leg_m, 170, 0.05);
  EXPECT_EQ(low.OfWire(2).front().segment, 2);
  EXPECT_EQ(low.OfWire(2).front().tag_segment, 1);
}

// The block with `from` replaced by `to` (the first time it stands there).
std::string Garbled(const std::string& block, const std::string& from, const std::string& to) {
  const size_t at = block.find(from);
  // Records a failure when the report no longer holds the text, so a case can't pass unnoticed on
  // a block that was never garbled as meant.
  EXPECT_NE(at, std::string::npos) << from;
  return block.substr(0, at) + to + block.substr(at + from.size());
}

TEST(NecCurrents, GarbledBlocksRefusedWithTheirReason) {
  const std::string block = Block(0);
  const std::string first_current =
      "     1    1    0.0000    0.0000    0.1801   0.00900  3.2896E-04 -4.4843E-05  3.3200E-04   -7.763";
  const struct {
    std::string name, text;
    // kInputPastEnd where an expected part is absent, kIllegalFunctionCall where it is there but
    // unacceptable.
    int error_number;
    // Part of the message. The load case stretches segments 9 to 9 into 9 to 19 on a wire of nine,
    // so the first one without a current is 10.
    std::string says;
  } cases[] = {
      {"no wavelength", Garbled(block, "WAVELENGTH:", "WAVE"), kInputPastEnd, "has no wavelength"},
      {"no currents", Garbled(block, "CURRENTS AND LOCATION", "CURRENTS"), kInputPastEnd, "has no currents"},
      {"currents cut", block.substr(0, block.find(first_current)), kInputPastEnd, "no rows under CURRENTS"},
      {"another kind of load", Garbled(block, "FIXED IMPEDANCE", "SERIES RLC"), kIllegalFunctionCall,
       "not a fixed impedance"},
      {"a load on a segment of no wire", Garbled(block, "     4    9    9  ", "     4    9   19  "),
       kIllegalFunctionCall, "wire 4 segment 10, which has no current"},
      {"a negative magnitude", Garbled(block, "3.3200E-04   -7.763", "-3.320E-04   -7.763"), kIllegalFunctionCall,
       "wrong form"},
      {"a segment of no length", Garbled(block, "0.1801   0.00900", "0.1801   0.00000"), kIllegalFunctionCall,
       "wrong form"},
      {"a number out of range", Garbled(block, "3.3200E-04   -7.763", "3.3200E+99999 -7.763"), kIllegalFunctionCall,
       "out of range"},
  };
  for (const auto& c : cases) {
    const std::optional<FatalError> error = FatalOf([&] { ReadNecCurrents(c.text, "SV_OPT11.OUT"); });
    // Leaves the whole test, later cases included, because the lines below dereference the error.
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->error_number(), c.error_number) << c.name;
    EXPECT_NE(error->what_failed().find(c.says), std::string::npos) << c.name << ": " << error->what_failed();
    EXPECT_NE(error->what_failed().find("SV_OPT11.OUT"), std::string::npos) << c.name;
  }
}

TEST(NecCurrents, BlockWithoutLoadingSectionHasNoLoads) {
  // Only the heading is spoilt, and the load rows stay in the text: without it they must be
  // neither read as loads nor refused, and the currents must still be complete.
  const std::string block = Garbled(Block(1), "STRUCTURE IMPEDANCE LOADING", "STRUCTURE");
  const NecCurrents currents = ReadNecCurrents(block, "X.OUT");
  EXPECT_TRUE(currents.loads.empty());
  EXPECT_EQ(currents.segments.size(), 111u);
}

}  // namespace
}  // namespace sv
