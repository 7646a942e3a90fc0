/*
 * Turns a parsed report into gains and field magnitudes by Eta, picks the strongest direction and
 * judges the numbers. NecSolveOf checks a row's angles before it stores the row, then passes both
 * filled arrays to FindMainLobe; FailureReason later works from the stored values alone.
 */
#include "nec/nec_cut.h"

#include <cmath>

#include "console/fatal_error.h"
#include "console/number_text.h"

namespace sv {
namespace {

constexpr int kCutPoints = 181;
constexpr double kAngleTolerance = 0.005;  // the report prints angles to 0.01 degree

}  // namespace

MainLobe FindMainLobe(std::span<const double> gain_by_eta, std::span<const double> field_by_eta) {
  MainLobe lobe;
  if (gain_by_eta.empty()) return lobe;
  const bool fields = field_by_eta.size() == gain_by_eta.size();
  lobe.gain_dbi = gain_by_eta[0];
  for (size_t eta = 1; eta < gain_by_eta.size(); ++eta) {
    const bool stronger = gain_by_eta[eta] > lobe.gain_dbi ||
                          (fields && gain_by_eta[eta] == lobe.gain_dbi &&
                           field_by_eta[eta] > field_by_eta[static_cast<size_t>(lobe.eta_deg)]);
    if (stronger) {
      lobe.gain_dbi = gain_by_eta[eta];
      lobe.eta_deg = static_cast<int>(eta);
    }
  }
  return lobe;
}

// From Eta 150 to 160, both at the back, the take-off falls from 30 to 20 and the result is -10;
// from Eta 20 to 150 it is 130, not 10.
int TakeoffDifferenceDeg(const MainLobe& from, const MainLobe& to) {
  if (from.AtBack() == to.AtBack()) return to.TakeoffDeg() - from.TakeoffDeg();
  return to.eta_deg - from.eta_deg;
}

std::string NecSolve::FailureReason() const {
  // A number of the report as a table shows it, one decimal, no padding.
  auto shown = [](double value) {
    std::string text = FormatMasked("##########.#", {static_cast<long double>(value)});
    return text.substr(text.find_first_not_of(' '));
  };
  // The tests are written as "not greater than" so that a NaN fails them too; the first one that
  // fails gives the reason.
  if (!(resistance_ohm > 0)) return "feed R " + shown(resistance_ohm) + " ohms";
  if (!(power.efficiency_percent > 0 && power.efficiency_percent <= 100)) {
    return "efficiency " + shown(power.efficiency_percent) + " %";
  }
  if (!(power.radiated_power_w > 0)) {
    // One decimal would hide a tiny value such as -0.00002, so this one is shown in free format.
    std::string text = FormatFree(power.radiated_power_w, kSingleDigits);
    return "radiated power " + text.substr(text.find_first_not_of(' ')) + " W";
  }
  if (!(lobe.gain_dbi > kNecNullGainDbi)) return "no field in the cut";
  return "";
}

NecSolve NecSolveOf(const NecReport& report, double azimuth_deg, std::string_view report_name) {
  auto fail = [&](const std::string& what) {
    Fail(kIllegalFunctionCall, std::string(report_name) + " is not the elevation cut its deck asked for: " + what);
  };
  if (report.pattern.size() != kCutPoints) {
    fail(std::to_string(report.pattern.size()) + " directions instead of 181");
  }
  NecSolve solve;
  solve.report_name = report_name;
  solve.gain_dbi.resize(kCutPoints);
  solve.field_v_per_m.resize(kCutPoints);
  // The arrays fill from the far end: row 0 (theta -90) goes to Eta 180, row 90 to Eta 90 and row
  // 180 to Eta 0.
  for (int row = 0; row < kCutPoints; ++row) {
    const NecPatternPoint& point = report.pattern[static_cast<size_t>(row)];
    const double theta_deg = row - 90;
    // The remainder compares azimuths round the circle, so a printed 350 matches an asked -10.
    if (std::abs(point.theta_deg - theta_deg) > kAngleTolerance ||
        std::abs(std::remainder(point.phi_deg - azimuth_deg, 360.0)) > kAngleTolerance) {
      fail("row " + std::to_string(row + 1) + " is not theta " + std::to_string(row - 90) + " at the run's azimuth");
    }
    // Zenith angle theta at phi, negative towards the back: Eta = 90 - theta.
    const size_t eta = static_cast<size_t>(90 - (row - 90));
    solve.gain_dbi[eta] = point.total_gain_dbi;
    solve.field_v_per_m[eta] = point.FieldMagnitude();
  }
  solve.lobe = FindMainLobe(solve.gain_dbi, solve.field_v_per_m);
  solve.resistance_ohm = report.feed_resistance_ohm;
  solve.reactance_ohm = report.feed_reactance_ohm;
  solve.power = report.power;
  return solve;
}

}  // namespace sv
