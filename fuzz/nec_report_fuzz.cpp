// Arbitrary bytes as a nec2c report: the reader, then the check that the
// pattern is the elevation cut of a deck of ours. Only the suite's
// FatalError may come out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/fatal_error.h"
#include "nec/nec_report.h"
#include "programs/veecheck/comparison.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    sv::NecReport report = sv::ReadNecReport(text, "FUZZ.OUT");
    if (report.pattern.empty() || !std::isfinite(report.feed_resistance_ohm) ||
        !std::isfinite(report.feed_reactance_ohm)) {
      __builtin_trap();
    }
    for (const sv::NecPatternPoint& point : report.pattern) {
      if (!std::isfinite(point.theta_deg) || !std::isfinite(point.phi_deg) || !std::isfinite(point.total_gain_dbi) ||
          !std::isfinite(point.FieldMagnitude())) {
        __builtin_trap();
      }
    }
    const sv::NecPowerBudget& power = report.power;
    for (double value : {power.input_power_w, power.radiated_power_w, power.structure_loss_w, power.network_loss_w,
                         power.efficiency_percent}) {
      if (!std::isfinite(value)) __builtin_trap();
    }
    sv::NecSolve solve = sv::NecSolveOf(report, 0, "FUZZ.OUT");
    if (solve.gain_dbi.size() != 181 || solve.field_v_per_m.size() != 181) __builtin_trap();
    if (solve.lobe.eta_deg < 0 || solve.lobe.eta_deg > 180) __builtin_trap();
    // A physical solve has a feed R, radiated power and efficiency in range.
    if (solve.Physical() && !(solve.resistance_ohm > 0 && power.radiated_power_w > 0 &&
                              power.efficiency_percent > 0 && power.efficiency_percent <= 100)) {
      __builtin_trap();
    }
  } catch (const sv::FatalError&) {
  }
  return 0;
}
