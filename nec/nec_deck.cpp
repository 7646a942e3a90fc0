/*
 * Turns an antenna design into the text of a NEC-2 card deck. LayOutDeck is the base: it refuses
 * impossible designs, then works out the wire ends and segment counts. NecStructureOf turns that
 * layout into wire, load, ground and source cards, and NecDeckText puts comment cards before them
 * and the frequency and pattern cards after. NecTotalSegments uses the same layout, so its count
 * agrees with the deck's. Nothing is kept between calls, and a bad design ends in a fatal error
 * before any deck text is returned.
 */
#include "nec/nec_deck.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "console/fatal_error.h"
#include "console/number_text.h"

namespace sv {
namespace {

// The f suffix rounds to single precision before widening, so this is the float nearest 299.8, not
// the double. Dropping it would shift the late digits of the wavelengths.
constexpr double kSpeedOfLightConstant = 299.8f;  // wavelength = 299.8 / MHz, as in the model
constexpr double kMetresPerCentimetre = 0.01f;
// The feed wire across the apex: a hundredth of a wavelength, so that its one
// segment is no shorter than a fifth of the legs' segments beside it, and at
// least eight wire radii long.
constexpr double kFeedWireWavelengths = 0.01;
// This floor takes over when the wire radius exceeds 1/800 of a wavelength (0.01 / 8).
constexpr double kFeedWireRadii = 8;

struct Point {
  double x = 0, y = 0, z = 0;
};

// Segments are numbered from `from` to `to`, so the order of the two ends decides which segment a
// load card reaches.
std::string WireCard(int tag, int segments, const Point& from, const Point& to, double radius_m) {
  return NecCard("GW", {double(tag), double(segments), from.x, from.y, from.z, to.x, to.y, to.z, radius_m});
}

// Rounds up so that no segment is longer than asked: 45 m at 21.2 MHz (wavelength 14.14 m) and 40
// per wavelength is 127.3, so 128. The 1e-9 keeps a quotient that rounding left a hair above a
// whole number from gaining a segment, and a very short wire still gets one.
int SegmentsFor(double length_m, double wavelength_m, int segments_per_wavelength) {
  return std::max(1, static_cast<int>(std::ceil(length_m * segments_per_wavelength / wavelength_m - 1e-9)));
}

[[noreturn]] void FailGeometry(const std::string& reason) {
  Fail(kIllegalFunctionCall, "NEC-2 cannot model this design: " + reason);
}

}  // namespace

// Drops one leading blank where the free format gives one, since NecCard writes its own separator.
std::string NecCardNumber(double value) {
  std::string text = FormatFree(value, kSingleDigits);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// The fields follow the name in order, one blank before each: "GE" with {1} gives "GE 1" and CR
// LF.
std::string NecCard(std::string_view name, std::initializer_list<double> fields) {
  std::string card(name);
  for (double field : fields) card += " " + NecCardNumber(field);
  return card + "\r\n";
}

std::string ConvergenceLimitsText(std::string_view degrees) {
  // "0.5" (the free format would write ".5").
  char gain[32];
  // to_chars writes the shortest text that reads back as the same value and adds no terminator, so
  // the string is built up to end.ptr.
  const std::to_chars_result end = std::to_chars(gain, gain + sizeof gain, kConvergedGainDb);
  return std::string(gain, end.ptr) + " dB or " + std::to_string(kConvergedTakeoffDeg) + " " + std::string(degrees);
}

namespace {
// Decks and reports share this stem, which keeps a pair together. Any segmentation other than the
// fine one gets the "C".
std::string FileStem(int length_number, int segments_per_wavelength) {
  return "SV_NEC" + std::to_string(length_number) + (segments_per_wavelength == kFineSegmentsPerWavelength ? "" : "C");
}
}  // namespace

std::string NecDeckFileName(int length_number, int segments_per_wavelength) {
  return FileStem(length_number, segments_per_wavelength) + ".NEC";
}
std::string NecReportFileName(int length_number, int segments_per_wavelength) {
  return FileStem(length_number, segments_per_wavelength) + ".OUT";
}

namespace {

// The wires of one deck, laid out and checked.
struct DeckGeometry {
  double wavelength_m = 0, radius_m = 0;
  Point apex_1, apex_2, end_1, end_2;
  int leg_segments = 0, vertical_segments = 0;
  bool vertical_wires = false;
  // The 1 is the feed wire. With legs of 128 segments and down-leads of 9 the total is 1 + 256 +
  // 18 = 275.
  int TotalSegments() const { return 1 + 2 * leg_segments + 2 * vertical_segments; }
};

// The checks come first because the arithmetic below divides by the frequency and the leg length
// and takes square roots.
DeckGeometry LayOutDeck(const NecDesign& design, int segments_per_wavelength) {
  // One sum tests nine values at once: a NaN or an infinity in any term leaves the sum not finite,
  // and opposite infinities add to a NaN.
  const double finite_check = design.frequency_mhz + design.apex_deg + design.wire_diameter_cm +
                              design.ground_epsilon_r + design.ground_sigma + design.azimuth_deg +
                              design.feed_height_m + design.term_height_m + design.leg_length_m;
  if (!std::isfinite(finite_check)) FailGeometry("a design value is not a finite number");
  if (!(design.frequency_mhz > 0)) FailGeometry("the frequency is not positive");
  if (!(design.wire_diameter_cm > 0)) FailGeometry("the wire diameter is not positive");
  if (!(design.apex_deg > 0 && design.apex_deg <= 180)) FailGeometry("the apex angle is outside 0 to 180 degrees");
  if (!(design.leg_length_m > 0)) FailGeometry("the leg length is not positive");
  if (!(design.ground_epsilon_r >= 1 && design.ground_sigma >= 0)) FailGeometry("the ground values are impossible");
  if (!(design.feed_height_m > 0)) FailGeometry("the feed point is not above the ground");
  // Zero is allowed and means terminations on the ground, without vertical wires.
  if (design.term_height_m < 0) FailGeometry("the terminations are below the ground");
  if (segments_per_wavelength <= 0) FailGeometry("the segmentation is not positive");

  const double wavelength_m = kSpeedOfLightConstant / design.frequency_mhz;
  const double radius_m = design.wire_diameter_cm * kMetresPerCentimetre / 2;
  // Half the apex angle in radians, hence 360 and not 180: 60 degrees gives pi / 6.
  const double half_apex_rad = design.apex_deg * std::numbers::pi / 360;

  // The legs' slope and the azimuth of their horizontal projection, chosen
  // so that the true angle between them is the apex angle.
  const double rise_m = design.term_height_m - design.feed_height_m;
  // Equality is refused too: such a leg would be vertical, with no horizontal run to turn to the
  // apex angle.
  if (std::abs(rise_m) >= design.leg_length_m) FailGeometry("the legs are shorter than the height difference");
  const double sin_slope = rise_m / design.leg_length_m;
  const double cos_slope = std::sqrt(1 - sin_slope * sin_slope);
  const double sin_half_apex = std::sin(half_apex_rad);
  // The sine of half the true angle between the legs is cos_slope times the sine of the azimuth.
  // The azimuth's sine and cosine are thus sin_half_apex and the root of this radicand, both over
  // cos_slope, which cancels in atan2. For a 60 degree apex, level legs give 30 degrees, while
  // legs with cos_slope 0.8 give about 38.7. A negative radicand means the slope is too steep for
  // the angle.
  const double radicand = cos_slope * cos_slope - sin_half_apex * sin_half_apex;
  if (radicand < 0) FailGeometry("the legs cannot meet at this apex angle at this slope");
  const double leg_azimuth_rad = std::atan2(sin_half_apex, std::sqrt(radicand));

  const double feed_wire_m = NecFeedWireM(design);
  // The feed wire lies along y, centred on the origin, and each leg starts at its own end of it.
  // This moves the legs apart without changing the angle between them.
  const Point apex_1{0, feed_wire_m / 2, design.feed_height_m};
  const Point apex_2{0, -feed_wire_m / 2, design.feed_height_m};
  const double run_x = design.leg_length_m * cos_slope * std::cos(leg_azimuth_rad);
  const double run_y = design.leg_length_m * cos_slope * std::sin(leg_azimuth_rad);
  const Point end_1{run_x, apex_1.y + run_y, design.term_height_m};
  const Point end_2{run_x, apex_2.y - run_y, design.term_height_m};

  DeckGeometry geometry;
  geometry.wavelength_m = wavelength_m;
  geometry.radius_m = radius_m;
  geometry.apex_1 = apex_1;
  geometry.apex_2 = apex_2;
  geometry.end_1 = end_1;
  geometry.end_2 = end_2;
  geometry.leg_segments = SegmentsFor(design.leg_length_m, wavelength_m, segments_per_wavelength);
  // Terminations on the ground have no vertical wire: the load sits on the
  // last segment of each leg.
  geometry.vertical_wires = design.term_height_m > 0;
  geometry.vertical_segments =
      geometry.vertical_wires ? SegmentsFor(design.term_height_m, wavelength_m, segments_per_wavelength) : 0;
  return geometry;
}

}  // namespace

// Checks nothing itself: LayOutDeck calls it after its own checks, and other callers need a
// positive frequency. At 21.2 MHz with 1 cm wire the wavelength term wins, 0.141 m against 0.04 m.
double NecFeedWireM(const NecDesign& design) {
  const double wavelength_m = kSpeedOfLightConstant / design.frequency_mhz;
  const double radius_m = design.wire_diameter_cm * kMetresPerCentimetre / 2;
  return std::max(kFeedWireWavelengths * wavelength_m, kFeedWireRadii * radius_m);
}

int NecTotalSegments(const NecDesign& design, int segments_per_wavelength) {
  return LayOutDeck(design, segments_per_wavelength).TotalSegments();
}

char LoadLayoutLetter(LoadLayout layout) { return layout == LoadLayout::kGround ? 'G' : 'E'; }

NecStructure NecStructureOf(const NecDesign& design, int segments_per_wavelength, double termination_ohm,
                            LoadLayout layout) {
  const DeckGeometry geometry = LayOutDeck(design, segments_per_wavelength);
  // Tested after the layout, so a design with bad geometry as well is reported for its geometry.
  if (!(termination_ohm > 0 && std::isfinite(termination_ohm))) FailGeometry("the termination resistance is not positive");
  const int total_segments = geometry.TotalSegments();
  if (total_segments > kMaxTotalSegments) {
    FailGeometry("it needs " + std::to_string(total_segments) + " segments, more than the " +
                 std::to_string(kMaxTotalSegments) + " a run here allows");
  }
  const double radius_m = geometry.radius_m;
  const int leg_segments = geometry.leg_segments;
  const int vertical_segments = geometry.vertical_segments;
  const bool vertical_wires = geometry.vertical_wires;
  const Point& apex_1 = geometry.apex_1;
  const Point& apex_2 = geometry.apex_2;
  const Point& end_1 = geometry.end_1;
  const Point& end_2 = geometry.end_2;

  NecStructure structure;
  structure.total_segments = total_segments;
  // Wires that meet are given the same Point, so their cards carry identical coordinates and NEC-2
  // joins them there. The feed wire takes tag 1 and its only segment, which the source card names.
  structure.cards += WireCard(kFeedWireTag, 1, apex_2, apex_1, radius_m);
  structure.cards += WireCard(kLegTags[0], leg_segments, apex_1, end_1, radius_m);
  structure.cards += WireCard(kLegTags[1], leg_segments, apex_2, end_2, radius_m);
  if (vertical_wires) {
    structure.cards += WireCard(kDownLeadTags[0], vertical_segments, Point{end_1.x, end_1.y, 0}, end_1, radius_m);
    structure.cards += WireCard(kDownLeadTags[1], vertical_segments, Point{end_2.x, end_2.y, 0}, end_2, radius_m);
  }
  // Closes the geometry, so it follows the last wire card and precedes the loads. The 1 tells
  // NEC-2 that there is a ground plane.
  structure.cards += NecCard("GE", {1});
  if (vertical_wires) {
    // The down-leads run from the ground up: segment 1 touches it.
    const double loaded = layout == LoadLayout::kGround ? 1 : vertical_segments;
    // Type 4 is a fixed resistance and reactance, the one kind ReadNecCurrents accepts. First and
    // last segment are the same, so one segment carries the load: of 9, segment 9 for kLegEnd and
    // segment 1 for kGround.
    structure.cards += NecCard("LD", {4, double(kDownLeadTags[0]), loaded, loaded, termination_ohm, 0});
    structure.cards += NecCard("LD", {4, double(kDownLeadTags[1]), loaded, loaded, termination_ohm, 0});
  } else {
    // Legs run from the apex out, so the last segment is the one that reaches the ground; `layout`
    // makes no difference here.
    const double last = leg_segments;
    structure.cards += NecCard("LD", {4, double(kLegTags[0]), last, last, termination_ohm, 0});
    structure.cards += NecCard("LD", {4, double(kLegTags[1]), last, last, termination_ohm, 0});
  }
  structure.cards += NecCard("GN", {2, 0, 0, 0, design.ground_epsilon_r, design.ground_sigma});
  // A source of 1 volt, with no imaginary part, on segment 1 of the feed wire. Currents read back
  // from a report are relative to it.
  structure.cards += NecCard("EX", {0, kFeedWireTag, 1, 0, 1, 0});
  return structure;
}

std::string NecDeckText(const NecDesign& design, int segments_per_wavelength) {
  // Built first, so a design that cannot be modelled stops here. The layout argument is left at
  // its default, the load at the leg's end.
  const NecStructure structure = NecStructureOf(design, segments_per_wavelength, kTerminationOhm);
  std::string deck;
  deck += "CM Sloping V over real ground, one leg length, written by veecheck\r\n";
  deck += "CM F=" + NecCardNumber(design.frequency_mhz) + " MHz  Apex=" + NecCardNumber(design.apex_deg) +
          " deg  L=" + NecCardNumber(design.leg_length_m) + " m  D=" + NecCardNumber(design.wire_diameter_cm) +
          " cm\r\n";
  deck += "CM Hf=" + NecCardNumber(design.feed_height_m) + " m  Ht=" + NecCardNumber(design.term_height_m) +
          " m  Er=" + NecCardNumber(design.ground_epsilon_r) + "  S=" + NecCardNumber(design.ground_sigma) +
          " S/m  Azimuth=" + NecCardNumber(design.azimuth_deg) + " deg\r\n";
  deck += "CM Segments of at most 1/" + std::to_string(segments_per_wavelength) + " wavelength\r\n";
  deck += "CE Feed wire 1 at the apex; legs 2 and 3; " + NecCardNumber(kTerminationOhm) + " ohm loads to ground\r\n";
  deck += structure.cards;
  // One frequency, the same one that set the wavelength for the segment lengths above.
  deck += NecCard("FR", {0, 1, 0, 0, design.frequency_mhz, 0});
  // 181 zenith angles from -90 in steps of 1 end at 90, at the single azimuth of the design.
  // NecSolveOf refuses a report with other rows, so the two must change together.
  deck += NecCard("RP", {0, kCutDirections, 1, 1000, -90, design.azimuth_deg, 1, 0});
  deck += "EN\r\n";
  return deck;
}

}  // namespace sv
