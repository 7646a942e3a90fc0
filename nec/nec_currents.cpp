/*
 * Turns one frequency's block of report text into a wavelength, a list of loads and a list of
 * segment currents. Three private readers scan the block, and since each starts its own cursor at
 * the top, the sections may stand in any order. The wavelength has to be read before the currents,
 * whose positions and lengths it scales to metres. ReadNecCurrents runs the readers and then
 * matches the loads against the segments, which works only because the current reader has counted
 * each segment along its own wire.
 */
#include "nec/nec_currents.h"

#include <cmath>
#include <optional>
#include <string>

#include "console/fatal_error.h"
#include "nec/nec_report_text.h"

namespace sv {
namespace {

constexpr std::string_view kWavelengthLabel = "WAVELENGTH:";
constexpr std::string_view kLoadingSection = "STRUCTURE IMPEDANCE LOADING";
constexpr std::string_view kCurrentsSection = "CURRENTS AND LOCATION";
// A load row must have exactly these words left once its numbers are read.
constexpr std::string_view kFixedImpedance = "FIXED IMPEDANCE";
// Lines of headings between a section title and its first row.
constexpr int kMaxHeadingLines = 6;
// Segment, tag, x, y, z, length, real, imaginary, magnitude, phase.
constexpr size_t kCurrentRowNumbers = 10;

// For text that is there but wrong; a missing wavelength or currents table goes to Fail with
// kInputPastEnd instead.
[[noreturn]] void FailForm(std::string_view report_name, const std::string& what) {
  Fail(kIllegalFunctionCall, std::string(report_name) + ": " + what);
}

// The upper bound keeps the later casts to int in range, and a NaN fails the first comparison.
// Zero is refused because tags and segments count from 1.
bool WholeNumber(double value) { return value >= 1 && value <= 1e7 && value == std::floor(value); }

double Wavelength(std::string_view block, std::string_view report_name) {
  LineCursor lines(block);
  while (!lines.AtEnd()) {
    const std::string_view line = lines.NextLine();
    const size_t at = line.find(kWavelengthLabel);
    if (at == std::string_view::npos) continue;
    const std::optional<double> value = NumberScanner(line.substr(at + kWavelengthLabel.size()), report_name).Next();
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!value || !(*value > 0)) FailForm(report_name, "the wavelength is not a positive number");
    return *value;
  }
  Fail(kInputPastEnd, std::string(report_name) + " has no wavelength (" + std::string(kWavelengthLabel) + ")");
}

// A row is three numbers (wire, first and last segment), one or two impedance values, then the
// type: "4 9 9 600 FIXED IMPEDANCE" becomes the load {4, 9, 9, 600, 0}.
std::vector<NecLoad> Loads(std::string_view block, std::string_view report_name) {
  std::vector<NecLoad> loads;
  LineCursor lines(block);
  if (!lines.SkipPast(kLoadingSection)) return loads;
  int headings = 0;
  while (!lines.AtEnd()) {
    const std::string_view line = lines.NextLine();
    NumberScanner scanner(line, report_name);
    const std::optional<std::vector<double>> where = scanner.Take(3);
    if (!where) {
      // Once a row has been read, the first line that is not a row ends the table. Before that, a
      // blank line or a seventh heading line ends it, leaving no loads.
      if (!loads.empty() || BlankLine(line) || ++headings > kMaxHeadingLines) break;
      continue;
    }
    std::vector<double> values;
    while (const std::optional<double> value = scanner.Next()) values.push_back(*value);
    if (scanner.Rest() != kFixedImpedance || values.empty() || values.size() > 2) {
      FailForm(report_name, "a load that is not a fixed impedance: " + std::string(line));
    }
    const double tag = (*where)[0], first = (*where)[1], last = (*where)[2];
    // Checked before the casts below; `last` at or above `first` also means the check in
    // ReadNecCurrents looks at one segment or more per load.
    if (!WholeNumber(tag) || !WholeNumber(first) || !WholeNumber(last) || last < first) {
      FailForm(report_name, "a load on no segment: " + std::string(line));
    }
    loads.push_back(NecLoad{static_cast<int>(tag), static_cast<int>(first), static_cast<int>(last), values[0],
                            values.size() > 1 ? values[1] : 0.0});
  }
  return loads;
}

std::vector<NecSegmentCurrent> Currents(std::string_view block, std::string_view report_name, double wavelength_m) {
  LineCursor lines(block);
  if (!lines.SkipPast(kCurrentsSection)) {
    Fail(kInputPastEnd, std::string(report_name) + " has no currents (" + std::string(kCurrentsSection) + ")");
  }
  std::vector<NecSegmentCurrent> segments;
  int headings = 0;
  while (!lines.AtEnd()) {
    const std::string_view line = lines.NextLine();
    const std::optional<std::vector<double>> row = NumberScanner(line, report_name).Take(kCurrentRowNumbers);
    if (!row) {
      // Unlike in Loads, a blank line before the first row does not end the table; it counts as
      // one of the heading lines.
      if (!segments.empty() || ++headings > kMaxHeadingLines) break;
      continue;
    }
    const std::vector<double>& v = *row;
    // Segment, tag, length and magnitude are checked; the real and imaginary parts and the phase
    // are needed to recognise a row but are not kept.
    if (!WholeNumber(v[0]) || !WholeNumber(v[1]) || !(v[5] > 0) || !(v[8] >= 0)) {
      FailForm(report_name, "a current row of the wrong form: " + std::string(line));
    }
    NecSegmentCurrent segment;
    segment.segment = static_cast<int>(v[0]);
    segment.tag = static_cast<int>(v[1]);
    segment.x_m = v[2] * wavelength_m;
    segment.y_m = v[3] * wavelength_m;
    segment.z_m = v[4] * wavelength_m;
    // A length of 0.025 at a wavelength of 166.56 m becomes 4.164 m.
    segment.length_m = v[5] * wavelength_m;
    segment.magnitude_a = v[8];
    segment.tag_segment = 1;
    // The latest earlier row of the same wire gives the count to continue, so rows tagged 1, 2, 2,
    // 3 get 1, 1, 2, 1. A wire seen for the first time keeps the 1 set above.
    for (auto before = segments.rbegin(); before != segments.rend(); ++before) {
      if (before->tag == segment.tag) {
        segment.tag_segment = before->tag_segment + 1;
        break;
      }
    }
    segments.push_back(segment);
  }
  if (segments.empty()) Fail(kInputPastEnd, std::string(report_name) + " has no rows under " + std::string(kCurrentsSection));
  return segments;
}

}  // namespace

// Returns copies, and an empty list for a tag that no segment has.
std::vector<NecSegmentCurrent> NecCurrents::OfWire(int tag) const {
  std::vector<NecSegmentCurrent> wire;
  for (const NecSegmentCurrent& segment : segments) {
    if (segment.tag == tag) wire.push_back(segment);
  }
  return wire;
}

NecCurrents ReadNecCurrents(std::string_view block, std::string_view report_name) {
  NecCurrents currents;
  currents.wavelength_m = Wavelength(block, report_name);
  currents.loads = Loads(block, report_name);
  currents.segments = Currents(block, report_name, currents.wavelength_m);
  for (const NecLoad& load : currents.loads) {
    // Loads count segments along their wire, so the match is on tag and tag_segment, not on the
    // structure's numbering: a load on wire 4 segment 9 needs the ninth row tagged 4.
    for (int k = load.first_segment; k <= load.last_segment; ++k) {
      bool found = false;
      for (const NecSegmentCurrent& segment : currents.segments) found = found || (segment.tag == load.tag && segment.tag_segment == k);
      if (!found) {
        FailForm(report_name, "a load on wire " + std::to_string(load.tag) + " segment " + std::to_string(k) +
                                  ", which has no current");
      }
    }
  }
  return currents;
}

}  // namespace sv
