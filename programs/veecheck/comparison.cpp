/*
 * Joins the model's gain curves with NEC-2's solves, one record per leg length, and turns the
 * records into chart file text. CompareLength fills a record from the design and two solves, and
 * UnsolvedLength does the same with empty solves and a segment count. The two chart functions take
 * the finished records and check whether a NEC-2 solution is physical before they read its curve.
 * Nothing is written to disk here: the texts are returned to the caller.
 */
#include "programs/veecheck/comparison.h"

#include <algorithm>
#include <cmath>

#include "antenna/input_resistance.h"
#include "console/fatal_error.h"
#include "console/number_text.h"
#include "nec/nec_deck.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

// One point per whole degree of Eta, both horizons included: 0 to 180 makes 181. The index in a
// curve is therefore the angle itself.
constexpr int kCutPoints = 181;
constexpr double kDisplayRangeDb = 25;     // the suite's pattern floor below the maximum

// 60 % of the screen wide, so that the legend's names fit beside the frame.
constexpr std::string_view kChartSettingsLine = ".65,.6,8,5,1,1,0,1,6,1,1,1,1,ON";
constexpr std::string_view kChartTitleMask = "Model and NEC-2   F=####.# Mhz   Azimuth=### deg   Apex Angle=##.# deg";
constexpr std::string_view kChartXCaption = "FRONT           Take-Off Angle (degrees)           BACK";
constexpr std::string_view kChartYCaption = "Power Gain (dBi)";
constexpr std::string_view kXColumnName = "Eta(deg)";
// One field for Eta and six for gains, in the order ComparisonChartText pushes its values. Another
// curve needs another field here.
constexpr std::string_view kChartDataMask =
    "###    ####.####    ####.####    ####.####    ####.####    ####.####    ####.####";

// The chart of one length: curve 1 (solid) the model, curve 2 (dashed) NEC-2.
constexpr std::string_view kLengthChartSettingsLine = ".65,.7,8,5,1,1,0,1,2,1,1,1,1,ON";
constexpr std::string_view kLengthChartTitleMask =
    "L=####.# m   F=####.# Mhz   Azimuth=### deg   Apex Angle=##.# deg";
constexpr std::string_view kLengthChartYCaption = "Power Gain (dBi)";
constexpr std::string_view kLengthChartYCaptionFailed = "Power Gain (dBi)   NEC-2 failed";
constexpr std::string_view kLengthChartYCaptionUnsolved = "Power Gain (dBi)   NEC-2 not checked";
// The legend's names of the two curves.
constexpr std::string_view kModelName = "model";
constexpr std::string_view kNecName = "NEC-2";

// "model 20 m": a curve of the overview, the length as the file rounded it.
std::string CurveName(std::string_view source, double length_m) {
  // Leading blanks are cut so that the name has exactly one blank between the source and the
  // number.
  std::string length = FormatFree(length_m, kSingleDigits);
  length.erase(0, length.find_first_not_of(' '));
  return std::string(source) + " " + length + " m";
}
constexpr std::string_view kLengthChartDataMask = "###    ####.####    ####.####";

}  // namespace

bool LengthCheck::NecConverged() const {
  // The lobes are compared only when both solves mean something: a failed coarse solve is enough
  // to make the length count as not converged.
  if (!Solved() || !nec.Physical() || !coarse.Physical()) return false;
  // Both limits are inclusive, and a gain that is not a number fails the comparison, so it can't
  // pass as converged.
  return std::abs(nec.lobe.gain_dbi - coarse.lobe.gain_dbi) <= kConvergedGainDb &&
         std::abs(sv::TakeoffDifferenceDeg(coarse.lobe, nec.lobe)) <= kConvergedTakeoffDeg;
}

double ModelInputResistance(const PatternDesign& design) {
  // MHz to metres: 29.98 MHz gives about 10 m. The constant is single precision, widened
  // afterwards; a double literal would shift the last digits of the result.
  const long double wavelength_m = 299.8f / static_cast<long double>(design.frequency_mhz);
  // Centimetres of diameter to metres of radius: 0.2 cm gives about 0.001 m.
  const long double wire_radius_m = (0.01f * static_cast<long double>(design.wire_diameter_cm)) / 2;
  // atan(1) / 45 is pi / 180, so a full apex angle of 60 degrees becomes half of it, 30 degrees or
  // about 0.5236 rad.
  const long double half_apex_rad = (std::atan(1.0L) / 45 * static_cast<long double>(design.apex_deg)) / 2;
  return static_cast<double>(InputResistance(wavelength_m, wire_radius_m, half_apex_rad));
}

LengthCheck CompareLength(const PatternDesign& design, int length_index, NecSolve fine, NecSolve coarse) {
  LengthCheck check;
  // The index counts from 0, and at() throws for one outside the three lengths.
  check.element_length_m = design.element_length_m.at(static_cast<size_t>(length_index));
  check.model = FindMainLobe(design.gain_dbi.at(static_cast<size_t>(length_index)));
  // The resistance uses frequency, diameter and apex angle but no leg length, so it comes out the
  // same for the three lengths of a design.
  check.model_resistance_ohm = ModelInputResistance(design);
  check.nec = std::move(fine);
  check.coarse = std::move(coarse);
  return check;
}

LengthCheck UnsolvedLength(const PatternDesign& design, int length_index, int segments) {
  LengthCheck check = CompareLength(design, length_index, NecSolve{}, NecSolve{});
  // The count must not be 0: Solved() tests for 0, and the empty solves would then be taken for a
  // solved length.
  check.unsolved_segments = segments;
  return check;
}

std::string LengthChartFileName(int length_number) { return "SV_CMP" + std::to_string(length_number) + ".DAT"; }

std::string LengthChartText(const PatternDesign& design, int length_index, const LengthCheck& check) {
  const std::vector<double>& model = design.gain_dbi.at(static_cast<size_t>(length_index));
  const std::vector<double>& nec = check.nec.gain_dbi;
  const bool physical = check.NecSolutionPhysical();
  // The NEC-2 curve must have its 181 points only when it will be read; a failed or skipped solve
  // may leave it empty.
  if (model.size() != kCutPoints || (physical && nec.size() != kCutPoints)) {
    Fail(kIllegalFunctionCall, "a comparison curve does not have 181 points");
  }
  double gain_max = *std::max_element(model.begin(), model.end());
  if (physical) gain_max = std::max(gain_max, *std::max_element(nec.begin(), nec.end()));
  // The floor follows the larger maximum: a top gain of 6.5 dBi puts it at -18.5 dBi for both
  // curves.
  const double floor_dbi = gain_max - kDisplayRangeDb;

  XyTextLines text;
  text.title1 = FormatMasked(kLengthChartTitleMask,
                             {static_cast<long double>(check.element_length_m),
                              static_cast<long double>(design.frequency_mhz),
                              static_cast<long double>(design.azimuth_deg), static_cast<long double>(design.apex_deg)});
  text.title2 = design.text.title2;
  text.x_caption = kChartXCaption;
  // Physical is asked first, then Solved, since a length that was not solved isn't physical either
  // and would otherwise be captioned as failed.
  text.y_caption = physical          ? kLengthChartYCaption
                   : check.Solved() ? kLengthChartYCaptionFailed
                                    : kLengthChartYCaptionUnsolved;
  text.column_heading = LegendHeading(kXColumnName, {std::string(kModelName), std::string(kNecName)});
  std::vector<std::string> data_lines;
  for (size_t eta = 0; eta < kCutPoints; ++eta) {
    // Without a physical solve the curve still gets a value in each line, the floor, so that the
    // number of columns stays what the heading names.
    const double nec_dbi = physical ? std::max(nec[eta], floor_dbi) : floor_dbi;
    data_lines.push_back(FormatMasked(kLengthChartDataMask, {static_cast<long double>(eta),
                                                             static_cast<long double>(std::max(model[eta], floor_dbi)),
                                                             static_cast<long double>(nec_dbi)}));
  }
  return XyFileText(kLengthChartSettingsLine, text, data_lines);
}

std::string ComparisonChartText(const PatternDesign& design, const std::array<LengthCheck, 3>& checks) {
  std::array<const std::vector<double>*, 6> curves{};
  // Slots 0 to 2 hold the model's curves and 3 to 5 NEC-2's, so curve k of NEC-2 belongs to
  // checks[k - 3]. Pointers avoid copying the curves.
  for (size_t i = 0; i < 3; ++i) {
    curves[i] = &design.gain_dbi[i];
    curves[i + 3] = &checks[i].nec.gain_dbi;
  }
  double gain_max = (*curves[0])[0];
  for (size_t k = 0; k < curves.size(); ++k) {
    const std::vector<double>& curve = *curves[k];
    // A curve that isn't physical must not raise the common maximum, nor is its length checked.
    if (k >= 3 && !checks[k - 3].NecSolutionPhysical()) continue;
    if (curve.size() != kCutPoints) Fail(kIllegalFunctionCall, "a comparison curve does not have 181 points");
    gain_max = std::max(gain_max, *std::max_element(curve.begin(), curve.end()));
  }
  const double floor_dbi = gain_max - kDisplayRangeDb;
  // Applies the same test as the maximum above, so a curve left out there is not read here.
  auto gain_at = [&](size_t k, size_t eta) {
    if (k >= 3 && !checks[k - 3].NecSolutionPhysical()) return floor_dbi;
    return std::max((*curves[k])[eta], floor_dbi);
  };

  XyTextLines text;
  text.title1 = FormatMasked(kChartTitleMask, {static_cast<long double>(design.frequency_mhz),
                                               static_cast<long double>(design.azimuth_deg),
                                               static_cast<long double>(design.apex_deg)});
  text.title2 = design.text.title2;
  text.x_caption = kChartXCaption;
  text.y_caption = kChartYCaption;
  std::vector<std::string> names;
  // The names must come in the order of the curve slots, sources outside and lengths inside, or
  // the legend would name the wrong curves.
  for (std::string_view source : {kModelName, kNecName}) {
    for (size_t i = 0; i < 3; ++i) names.push_back(CurveName(source, design.element_length_m[i]));
  }
  text.column_heading = LegendHeading(kXColumnName, names);
  std::vector<std::string> data_lines;
  for (size_t eta = 0; eta < kCutPoints; ++eta) {
    std::vector<long double> values{static_cast<long double>(eta)};
    for (size_t k = 0; k < curves.size(); ++k) values.push_back(gain_at(k, eta));
    data_lines.push_back(FormatMasked(kChartDataMask, values));
  }
  return XyFileText(kChartSettingsLine, text, data_lines);
}

}  // namespace sv
