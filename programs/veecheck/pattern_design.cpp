/*
 * Turns the text of an elevation pattern file into a PatternDesign, and a PatternDesign into the
 * solver's design for one leg length. ReadPatternDesign scans the text, checks the counts, loads
 * the curves, and then has a TitleReader for each title line pick out the labelled values. A
 * mismatch ends in Fail with a message that names the file.
 */
#include "programs/veecheck/pattern_design.h"

#include <string>

#include "console/fatal_error.h"
#include "files/file_fields.h"

namespace sv {
namespace {

constexpr int kElevationPoints = 181;

// Reads the labelled values of one title line in order.
class TitleReader {
 public:
  // Keeps views, not copies: the title line and both names must outlive the reader.
  TitleReader(std::string_view line, std::string_view file_name, std::string_view line_name)
      : line_(line), file_name_(file_name), line_name_(line_name) {}

  // The number after the next `label` (blanks and the mask's overflow
  // marker "%" allowed before it).
  double After(std::string_view label) {
    // The search goes on from the end of the last value, so labels must be asked for in the order
    // in which they stand in the line.
    size_t at = line_.find(label, position_);
    if (at == std::string_view::npos) FailTitle("no " + std::string(label));
    position_ = at + label.size();
    return Number(label);
  }

 private:
  double Number(std::string_view label) {
    while (position_ < line_.size() && line_[position_] == ' ') ++position_;
    size_t start = position_;
    // A run without a digit, such as "-" or "%", is refused here and does not reach
    // NumberFromText.
    bool digits = false;
    while (position_ < line_.size() &&
           std::string_view("+-.0123456789%").find(line_[position_]) != std::string_view::npos) {
      digits = digits || (line_[position_] >= '0' && line_[position_] <= '9');
      ++position_;
    }
    if (!digits) FailTitle("no number after " + std::string(label));
    return NumberFromText(line_.substr(start, position_ - start), file_name_);
  }

  // The text of what follows "has", as in "the first title has no F=".
  [[noreturn]] void FailTitle(const std::string& what) const {
    Fail(kIllegalFunctionCall, std::string(file_name_) + " is not an elevation pattern file of veemodel: " +
                                   std::string(line_name_) + " has " + what);
  }

  std::string_view line_;
  std::string_view file_name_;
  std::string_view line_name_;
  size_t position_ = 0;
};

[[noreturn]] void FailData(std::string_view file_name, const std::string& what) {
  Fail(kIllegalFunctionCall, std::string(file_name) + " is not an elevation pattern file of veemodel: " + what);
}

}  // namespace

PatternDesign ReadPatternDesign(std::string_view content, std::string_view file_name) {
  // The reader's two passes each want a progress callback; this one shows nothing.
  const ShowGroupCount no_display = [](int) {};
  const XyScan scan = ScanXyText(content, file_name, no_display);
  // Both counts are checked before loading, as the code below indexes three curves and 181 values
  // of Eta.
  if (scan.curve_count != 3) FailData(file_name, "it holds " + std::to_string(scan.curve_count) + " curves, not 3");
  if (scan.point_count != kElevationPoints) {
    FailData(file_name, "it holds " + std::to_string(scan.point_count) + " data lines, not 181");
  }
  const XyDataSet data = LoadXyText(content, file_name, scan, no_display);

  PatternDesign design;
  // Copied into the design first, because the title readers look into these strings.
  design.text = scan.text;
  TitleReader title1(design.text.title1, file_name, "the first title");
  design.frequency_mhz = title1.After("F=");
  design.azimuth_deg = title1.After("Azimuth=");
  design.apex_deg = title1.After("Apex Angle=");
  TitleReader title2(design.text.title2, file_name, "the second title");
  design.ground_epsilon_r = title2.After("Er=");
  design.ground_sigma = title2.After("S=");
  design.feed_height_m = title2.After("Hf=");
  design.term_height_m = title2.After("Ht=");
  // One label covers three lengths: in "L=20.0/30.0/40.0" each search for "/" starts after the
  // length just read and finds the next one.
  design.element_length_m[0] = title2.After("L=");
  design.element_length_m[1] = title2.After("/");
  design.element_length_m[2] = title2.After("/");
  design.wire_diameter_cm = title2.After("D=");

  for (int eta_deg = 0; eta_deg < kElevationPoints; ++eta_deg) {
    if (data.x[eta_deg] != eta_deg) {
      FailData(file_name, "data line " + std::to_string(eta_deg + 1) + " is not for Eta " + std::to_string(eta_deg));
    }
  }
  for (int i = 0; i < 3; ++i) design.gain_dbi[i] = data.y[i];
  return design;
}

// Only the leg length depends on length_index, which counts from 0; at() throws when it is out of
// range.
NecDesign NecDesignOf(const PatternDesign& design, int length_index) {
  NecDesign nec;
  nec.frequency_mhz = design.frequency_mhz;
  nec.apex_deg = design.apex_deg;
  nec.wire_diameter_cm = design.wire_diameter_cm;
  nec.ground_epsilon_r = design.ground_epsilon_r;
  nec.ground_sigma = design.ground_sigma;
  nec.azimuth_deg = design.azimuth_deg;
  nec.feed_height_m = design.feed_height_m;
  nec.term_height_m = design.term_height_m;
  nec.leg_length_m = design.element_length_m.at(static_cast<size_t>(length_index));
  return nec;
}

}  // namespace sv
