#include "programs/veecheck/comparison.h"

#include <algorithm>
#include <cmath>

#include "antenna/input_resistance.h"
#include "console/fatal_error.h"
#include "console/number_text.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

constexpr int kCutPoints = 181;
constexpr double kAngleTolerance = 0.005;  // the report prints angles to 0.01 degree
constexpr double kDisplayRangeDb = 25;     // the suite's pattern floor below the maximum

constexpr std::string_view kChartSettingsLine = ".65,.7,8,5,1,1,0,1,6,1,1,1,1,ON";
constexpr std::string_view kChartTitleMask = "Model and NEC-2   F=####.# Mhz   Azimuth=### deg   Apex Angle=##.# deg";
constexpr std::string_view kChartXCaption = "FRONT           Take-Off Angle (degrees)           BACK";
constexpr std::string_view kChartYCaption = "Power Gain (dBi)   curves 1-3 model   4-6 NEC-2";
constexpr std::string_view kChartHeading = "Eta(deg)   G1           G2           G3           N1           N2           N3";
constexpr std::string_view kChartDataMask =
    "###    ####.####    ####.####    ####.####    ####.####    ####.####    ####.####";

}  // namespace

MainLobe FindMainLobe(std::span<const double> gain_by_eta) {
  MainLobe lobe;
  if (gain_by_eta.empty()) return lobe;
  lobe.gain_dbi = gain_by_eta[0];
  for (size_t eta = 1; eta < gain_by_eta.size(); ++eta) {
    if (gain_by_eta[eta] > lobe.gain_dbi) {
      lobe.gain_dbi = gain_by_eta[eta];
      lobe.eta_deg = static_cast<int>(eta);
    }
  }
  return lobe;
}

int LengthCheck::TakeoffDifferenceDeg() const {
  if (model.AtBack() == nec.AtBack()) return nec.TakeoffDeg() - model.TakeoffDeg();
  return nec.eta_deg - model.eta_deg;
}

std::vector<double> NecGainByEta(const NecReport& report, double azimuth_deg, std::string_view report_name) {
  auto fail = [&](const std::string& what) {
    Fail(kIllegalFunctionCall, std::string(report_name) + " is not the elevation cut its deck asked for: " + what);
  };
  if (report.pattern.size() != kCutPoints) {
    fail(std::to_string(report.pattern.size()) + " directions instead of 181");
  }
  std::vector<double> gain_by_eta(kCutPoints);
  for (int row = 0; row < kCutPoints; ++row) {
    const NecPatternPoint& point = report.pattern[static_cast<size_t>(row)];
    const double theta_deg = row - 90;
    if (std::abs(point.theta_deg - theta_deg) > kAngleTolerance ||
        std::abs(std::remainder(point.phi_deg - azimuth_deg, 360.0)) > kAngleTolerance) {
      fail("row " + std::to_string(row + 1) + " is not theta " + std::to_string(row - 90) + " at the run's azimuth");
    }
    // Zenith angle theta at phi, negative towards the back: Eta = 90 - theta.
    gain_by_eta[static_cast<size_t>(90 - (row - 90))] = point.total_gain_dbi;
  }
  return gain_by_eta;
}

double ModelInputResistance(const PatternDesign& design) {
  const long double wavelength_m = 299.8f / static_cast<long double>(design.frequency_mhz);
  const long double wire_radius_m = (0.01f * static_cast<long double>(design.wire_diameter_cm)) / 2;
  const long double half_apex_rad = (std::atan(1.0L) / 45 * static_cast<long double>(design.apex_deg)) / 2;
  return static_cast<double>(InputResistance(wavelength_m, wire_radius_m, half_apex_rad));
}

LengthCheck CompareLength(const PatternDesign& design, int length_index, const NecReport& report,
                          std::string_view report_name) {
  LengthCheck check;
  check.element_length_m = design.element_length_m.at(static_cast<size_t>(length_index));
  check.model = FindMainLobe(design.gain_dbi.at(static_cast<size_t>(length_index)));
  check.nec_gain_dbi = NecGainByEta(report, design.azimuth_deg, report_name);
  check.nec = FindMainLobe(check.nec_gain_dbi);
  check.model_resistance_ohm = ModelInputResistance(design);
  check.nec_resistance_ohm = report.feed_resistance_ohm;
  check.nec_reactance_ohm = report.feed_reactance_ohm;
  return check;
}

std::string ComparisonChartText(const PatternDesign& design, const std::array<LengthCheck, 3>& checks) {
  std::array<const std::vector<double>*, 6> curves{};
  for (size_t i = 0; i < 3; ++i) {
    curves[i] = &design.gain_dbi[i];
    curves[i + 3] = &checks[i].nec_gain_dbi;
  }
  double gain_max = (*curves[0])[0];
  for (size_t k = 0; k < curves.size(); ++k) {
    const std::vector<double>& curve = *curves[k];
    if (curve.size() != kCutPoints) Fail(kIllegalFunctionCall, "a comparison curve does not have 181 points");
    if (k >= 3 && !checks[k - 3].NecSolutionPhysical()) continue;
    gain_max = std::max(gain_max, *std::max_element(curve.begin(), curve.end()));
  }
  const double floor_dbi = gain_max - kDisplayRangeDb;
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
  text.column_heading = kChartHeading;
  std::vector<std::string> data_lines;
  for (size_t eta = 0; eta < kCutPoints; ++eta) {
    std::vector<long double> values{static_cast<long double>(eta)};
    for (size_t k = 0; k < curves.size(); ++k) values.push_back(gain_at(k, eta));
    data_lines.push_back(FormatMasked(kChartDataMask, values));
  }
  return XyFileText(kChartSettingsLine, text, data_lines);
}

}  // namespace sv
