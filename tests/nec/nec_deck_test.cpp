// The NEC-2 deck of one leg length, read back card by card: the wires form
// the V the model describes (leg length, true apex angle, heights), the
// wires join where they should, the segments are short enough, and the
// load, ground, source and pattern cards carry the run's values.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "nec/nec_deck.h"

namespace sv {
namespace {

// Turns designs into deck text with NecDeckText and compares what comes back with geometry worked
// out from the end points alone. Cards splits the text, CardsNamed picks one kind of card in deck
// order, and From and To take a wire's ends from its numbered fields, so the checks depend on
// field positions and on the order feed wire, two legs, two verticals. Designs start as
// WorkedExample with some values changed, and no state passes between tests. A design that cannot
// be modelled must end in a FatalError that gives the reason.
struct CardLine {
  std::string name;
  std::vector<std::string> texts;  // the fields as written
  std::vector<double> fields;
};

// getline takes off the LF alone, so a CR left at the end shows that the line ended in CR LF. A
// line without it is reported and still parsed; ASSERT cannot be used in a function that returns a
// value.
std::vector<CardLine> Cards(const std::string& deck) {
  std::vector<CardLine> cards;
  std::istringstream lines(deck);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    CardLine card;
    words >> card.name;
    // These cards carry free text, and std::stod throws on a word that is no number, so their
    // texts and fields stay empty.
    if (card.name != "CM" && card.name != "CE") {
      for (std::string word; words >> word;) {
        card.texts.push_back(word);
        card.fields.push_back(std::stod(word));
      }
    }
    cards.push_back(card);
  }
  return cards;
}

std::vector<CardLine> CardsNamed(const std::vector<CardLine>& cards, const std::string& name) {
  std::vector<CardLine> named;
  for (const CardLine& card : cards) {
    if (card.name == name) named.push_back(card);
  }
  return named;
}

struct Vector3 {
  double x, y, z;
};
// A GW card holds the tag, the segment count, x, y, z of the first end, x, y, z of the second end
// and the radius, so the ends start at fields 2 and 5.
Vector3 From(const CardLine& wire) { return {wire.fields[2], wire.fields[3], wire.fields[4]}; }
Vector3 To(const CardLine& wire) { return {wire.fields[5], wire.fields[6], wire.fields[7]}; }
Vector3 Minus(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(Vector3 a) { return std::sqrt(Dot(a, a)); }

// Feed and terminations both stand at 10 m, so the legs are level until a test changes a height.
// The diameter of 0.2 cm is the radius of 0.001 m that the geometry test expects.
NecDesign WorkedExample(double leg_length_m) {
  NecDesign design;
  design.frequency_mhz = 28;
  design.apex_deg = 40;
  design.wire_diameter_cm = 0.2;
  design.ground_epsilon_r = 13;
  design.ground_sigma = 0.005;
  design.azimuth_deg = 0;
  design.feed_height_m = 10;
  design.term_height_m = 10;
  design.leg_length_m = leg_length_m;
  return design;
}

struct GeometryCase {
  const char* name;
  double feed_height_m, term_height_m, leg_length_m, apex_deg, frequency_mhz, azimuth_deg;
};

class NecDeckGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(NecDeckGeometry, WiresFormTheVOfTheModel) {
  const GeometryCase& c = GetParam();
  NecDesign design = WorkedExample(c.leg_length_m);
  design.feed_height_m = c.feed_height_m;
  design.term_height_m = c.term_height_m;
  design.apex_deg = c.apex_deg;
  design.frequency_mhz = c.frequency_mhz;
  design.azimuth_deg = c.azimuth_deg;
  for (int segments_per_wavelength : {kFineSegmentsPerWavelength, kCoarseSegmentsPerWavelength}) {
  SCOPED_TRACE(segments_per_wavelength);
  const std::vector<CardLine> cards = Cards(NecDeckText(design, segments_per_wavelength));
  // At 28 MHz the wavelength is 10.707 m and a fine segment at most 0.2677 m, so a 40 m leg takes
  // 150 segments of 0.2667 m; with 149 they would be 0.2685 m, too long.
  const double wavelength_m = 299.8f / c.frequency_mhz;
  const double radius_m = 0.001;

  ASSERT_EQ(cards.front().name, "CM");
  ASSERT_EQ(cards.back().name, "EN");
  std::vector<CardLine> wires = CardsNamed(cards, "GW");
  const bool on_ground = c.term_height_m == 0;
  // Terminations on the ground need no vertical wires. ASSERT, because the checks below index as
  // far as wires[4].
  ASSERT_EQ(wires.size(), on_ground ? 3u : 5u);
  for (size_t i = 0; i < wires.size(); ++i) {
    EXPECT_EQ(wires[i].fields[0], double(i + 1)) << "tags 1..n in order";
    EXPECT_NEAR(wires[i].fields[8], radius_m, 1e-12);
    EXPECT_GE(wires[i].fields[4], 0.0) << "no wire below the ground";
    EXPECT_GE(wires[i].fields[7], 0.0);
    const double segment_m = Length(Minus(To(wires[i]), From(wires[i]))) / wires[i].fields[1];
    EXPECT_LE(segment_m, wavelength_m / segments_per_wavelength + 1e-9) << "wire " << i + 1;
    // No coarser than needed: one segment fewer would be too long.
    if (i > 0 && wires[i].fields[1] > 1) {
      EXPECT_GT(segment_m * wires[i].fields[1] / (wires[i].fields[1] - 1), wavelength_m / segments_per_wavelength)
          << "wire " << i + 1;
    }
    // This holds for the one-segment feed wire too, so its ends, where the legs start, must lie
    // more than 4 mm apart.
    EXPECT_GT(segment_m, 4 * radius_m) << "wire " << i + 1;
  }
  // The feed wire: one segment across the apex at the feed height.
  const CardLine& feed = wires[0];
  EXPECT_EQ(feed.fields[1], 1);
  EXPECT_DOUBLE_EQ(feed.fields[4], c.feed_height_m);
  EXPECT_DOUBLE_EQ(feed.fields[7], c.feed_height_m);
  // Each leg starts at an end of the feed wire, written with the same text
  // so that NEC-2 joins them, and ends at the termination height.
  const CardLine& leg1 = wires[1];
  const CardLine& leg2 = wires[2];
  // Leg 1 starts at the feed wire's second end and leg 2 at its first. Comparing texts is stricter
  // than comparing numbers: 1.0 and 1.00 would not match.
  EXPECT_EQ(std::vector(leg1.texts.begin() + 2, leg1.texts.begin() + 5),
            std::vector(feed.texts.begin() + 5, feed.texts.begin() + 8));
  EXPECT_EQ(std::vector(leg2.texts.begin() + 2, leg2.texts.begin() + 5),
            std::vector(feed.texts.begin() + 2, feed.texts.begin() + 5));
  // Both directions point away from the apex, so the angle between them is the apex angle and not
  // 180 degrees less it.
  const Vector3 direction1 = Minus(To(leg1), From(leg1));
  const Vector3 direction2 = Minus(To(leg2), From(leg2));
  EXPECT_NEAR(Length(direction1), c.leg_length_m, 1e-4);
  EXPECT_NEAR(Length(direction2), c.leg_length_m, 1e-4);
  EXPECT_NEAR(To(leg1).z, c.term_height_m, 1e-4);
  EXPECT_GT(direction1.x, 0) << "the V opens towards +x";
  // This is the angle in space, not in plan: in SlopingUp the legs rise 12 m over 40 m, and a
  // symmetrical V with 40 degrees between its wires then shows about 42 degrees from above.
  const double apex_deg =
      std::acos(Dot(direction1, direction2) / (Length(direction1) * Length(direction2))) * 180 / std::numbers::pi;
  EXPECT_NEAR(apex_deg, c.apex_deg, 1e-3);

  std::vector<CardLine> loads = CardsNamed(cards, "LD");
  ASSERT_EQ(loads.size(), 2u);
  if (on_ground) {
    EXPECT_EQ(CardsNamed(cards, "GE")[0].fields[0], 1);
    for (int i = 0; i < 2; ++i) {
      // Without verticals the load sits on the leg's last segment, at the ground. The first and
      // last segment loaded are the same, so it is one segment; the legs have tags 2 and 3, and
      // leg 1's count serves for both because they are equally long.
      EXPECT_EQ(loads[i].fields, (std::vector<double>{4, double(i + 2), leg1.fields[1], leg1.fields[1], 600, 0}));
    }
  } else {
    // Vertical wires from the ground up to the leg ends, loaded on their
    // top segment, at the leg's end.
    for (int i = 0; i < 2; ++i) {
      const CardLine& vertical = wires[3 + i];
      const CardLine& leg = wires[1 + i];
      EXPECT_EQ(vertical.fields[4], 0);
      EXPECT_EQ(std::vector(vertical.texts.begin() + 5, vertical.texts.begin() + 8),
                std::vector(leg.texts.begin() + 5, leg.texts.begin() + 8));
      EXPECT_EQ(vertical.texts[2], leg.texts[5]);
      EXPECT_EQ(vertical.texts[3], leg.texts[6]);
      // Segments are numbered from a wire's first end, here on the ground, so the top one's number
      // equals the segment count. The verticals have tags 4 and 5.
      const double top = vertical.fields[1];
      EXPECT_EQ(loads[i].fields, (std::vector<double>{4, double(i + 4), top, top, 600, 0}));
    }
  }
  EXPECT_EQ(CardsNamed(cards, "GN")[0].fields, (std::vector<double>{2, 0, 0, 0, 13, 0.005}));
  EXPECT_EQ(CardsNamed(cards, "EX")[0].fields, (std::vector<double>{0, 1, 1, 0, 1, 0}));
  EXPECT_EQ(CardsNamed(cards, "FR")[0].fields, (std::vector<double>{0, 1, 0, 0, c.frequency_mhz, 0}));
  // 181 angles from -90 in steps of 1 degree end at +90, in the vertical plane of the design's
  // azimuth.
  EXPECT_EQ(CardsNamed(cards, "RP")[0].fields, (std::vector<double>{0, 181, 1, 1000, -90, c.azimuth_deg, 1, 0}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, NecDeckGeometry,
    testing::Values(GeometryCase{"EqualHeights", 10, 10, 40, 40, 28, 0},
                    GeometryCase{"SlopingUp", 3, 15, 40, 40, 28, 30},
                    GeometryCase{"SlopingDown", 15, 3, 45, 55, 21.2, 0},
                    GeometryCase{"TerminationsOnTheGround", 12, 0, 60, 60, 14.2, -20},
                    GeometryCase{"LowBandWideApex", 20, 20, 150, 73, 3.6, 0}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return info.param.name; });

TEST(NecDeck, FileNamesCountFromOneTheCoarseWithC) {
  EXPECT_EQ(NecDeckFileName(1), "SV_NEC1.NEC");
  EXPECT_EQ(NecReportFileName(3), "SV_NEC3.OUT");
  EXPECT_EQ(NecDeckFileName(1, kFineSegmentsPerWavelength), "SV_NEC1.NEC");
  EXPECT_EQ(NecDeckFileName(2, kCoarseSegmentsPerWavelength), "SV_NEC2C.NEC");
  EXPECT_EQ(NecReportFileName(3, kCoarseSegmentsPerWavelength), "SV_NEC3C.OUT");
}

// The screens and usage texts word the limits with a leading zero, which
// the free format of numbers would drop (".5").
TEST(NecDeck, ConvergenceLimitsAreWordedAsTheScreensShowThem) {
  EXPECT_EQ(ConvergenceLimitsText("deg"), "0.5 dB or 1 deg");
  EXPECT_EQ(ConvergenceLimitsText("degree"), "0.5 dB or 1 degree");
}

struct RejectCase {
  const char* name;
  void (*change)(NecDesign&);
  const char* reason;
  int segments_per_wavelength = kFineSegmentsPerWavelength;
};

class NecDeckRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(NecDeckRejects, GeometryNecCannotModel) {
  NecDesign design = WorkedExample(40);
  GetParam().change(design);
  // FAIL returns from the test without throwing, so an accepted design does not reach the catch.
  // An exception of another type fails the test as well.
  try {
    NecDeckText(design, GetParam().segments_per_wavelength);
    FAIL() << "accepted";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), kIllegalFunctionCall);
    EXPECT_NE(error.what_failed().find(GetParam().reason), std::string::npos) << error.what_failed();
  }
}

// LegShorterThanRise asks 40 m legs to climb 50 m. VerticalLegDown drops by 40 m, so the height
// difference has to count without its sign. At 999 MHz a coarse segment is about 15 mm, and the
// two legs alone would need 5332. NoSegmentation keeps a valid design and passes 0 segments per
// wavelength. A NaN needs a check of its own, because ordered comparisons with it are false.
INSTANTIATE_TEST_SUITE_P(
    Designs, NecDeckRejects,
    testing::Values(
        RejectCase{"FeedOnTheGround", [](NecDesign& d) { d.feed_height_m = 0; }, "feed point is not above"},
        RejectCase{"LegShorterThanRise", [](NecDesign& d) { d.term_height_m = 60; }, "shorter than the height"},
        // A rise of the leg's length: a vertical leg, which meets no apex.
        RejectCase{"VerticalLeg", [](NecDesign& d) { d.term_height_m = 50; }, "shorter than the height"},
        RejectCase{"VerticalLegDown", [](NecDesign& d) { d.feed_height_m = 50; }, "shorter than the height"},
        // A 30 m rise on 40 m legs slopes them by 48.6 degrees; an apex of
        // 90 degrees then cannot be met (cos 48.6 < sin 45).
        RejectCase{"SlopeTooSteepForApex", [](NecDesign& d) { d.term_height_m = 40; d.apex_deg = 90; }, "cannot meet"},
        RejectCase{"TooManySegments", [](NecDesign& d) { d.frequency_mhz = 999; }, "segments",
                   kCoarseSegmentsPerWavelength},
        // 2 x 785 + 1 segments at 1/40 wave; the same legs at 1/20 need 787.
        RejectCase{"TooManySegmentsAtTheFinerCut", [](NecDesign& d) { d.term_height_m = 0; d.leg_length_m = 210; },
                   "1571 segments, more than the 1500"},
        RejectCase{"NoSegmentation", [](NecDesign&) {}, "segmentation", 0},
        RejectCase{"NotANumber", [](NecDesign& d) { d.leg_length_m = std::nan(""); }, "finite"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return info.param.name; });

// A wire of a whole number of segment lengths gets exactly that many
// segments; a little more takes one more.
TEST(NecDeck, WholeNumbersOfSegmentLengthsAreNotRoundedUp) {
  // 299.8 / MHz: a wavelength of 40 m, so segments of 1 m and 2 m.
  const double frequency_mhz = double(299.8f) / 40;
  struct Case {
    double leg_length_m, term_height_m;
    int segments_per_wavelength;
    int leg_segments, vertical_segments;
  };
  // In segments of 2 m, 40.01 m is 20.005 lengths and takes 21, and 10.01 m is 5.005 and takes 6.
  // The 37 m leg falls by 3 m, so its run along the ground is no whole number of metres though its
  // length is.
  const Case cases[] = {
      {40, 10, kFineSegmentsPerWavelength, 40, 10},
      {40, 10, kCoarseSegmentsPerWavelength, 20, 5},
      {37, 7, kFineSegmentsPerWavelength, 37, 7},
      {40.01, 10.01, kFineSegmentsPerWavelength, 41, 11},
      {40.01, 10.01, kCoarseSegmentsPerWavelength, 21, 6},
  };
  ASSERT_EQ(kFineSegmentsPerWavelength, 40);
  ASSERT_EQ(kCoarseSegmentsPerWavelength, 20);
  for (const Case& c : cases) {
    NecDesign design = WorkedExample(c.leg_length_m);
    // 299.8f widened to double is about 299.79999. A frequency made from the double 299.8 would
    // put the wavelength just under 40 m, and a 40 m leg would then be slightly longer than 40
    // segments.
    design.frequency_mhz = frequency_mhz;
    design.term_height_m = c.term_height_m;
    const std::vector<CardLine> wires = CardsNamed(Cards(NecDeckText(design, c.segments_per_wavelength)), "GW");
    ASSERT_EQ(wires.size(), 5u);
    const std::string what = std::to_string(c.leg_length_m) + " m at 1/" + std::to_string(c.segments_per_wavelength);
    EXPECT_EQ(wires[1].fields[1], c.leg_segments) << what;
    EXPECT_EQ(wires[2].fields[1], c.leg_segments) << what;
    EXPECT_EQ(wires[3].fields[1], c.vertical_segments) << what;
    EXPECT_EQ(wires[4].fields[1], c.vertical_segments) << what;
  }
}

// The fine cut refuses this same design with 1571 segments. A coarse segment is 0.5354 m, so a 210
// m leg is 392.3 of them and gets 393, which keeps the total within the 1500.
TEST(NecDeck, CoarseCutOfTheLongestFineRefusalIsAccepted) {
  NecDesign design = WorkedExample(210);
  design.term_height_m = 0;
  EXPECT_NE(NecDeckText(design, kCoarseSegmentsPerWavelength).find("GW 2 393 "), std::string::npos);
}

}  // namespace
}  // namespace sv
