// Arbitrary bytes as one frequency's block of a swept report, its wires
// read as bandopt's check reads them (the currents, the loads, the figures
// against a fixed power budget). Reading the wires is never fatal: either
// the figures come back finite and within their bounds, or a reason does.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bandcheck/band_check.h"
#include "console/fatal_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  sv::NecPowerBudget budget;
  budget.input_power_w = 1.6448e-4;
  budget.radiated_power_w = 7.12e-5;
  budget.structure_loss_w = 9.3278e-5;
  budget.efficiency_percent = 43.29;
  sv::FrequencyCheck check;
  check.frequency_mhz = 1.8;
  try {
    sv::JudgeWires(check, block, budget, "FUZZ.OUT");
  } catch (const sv::FatalError&) {
    __builtin_trap();  // a block's wires are judged, never fatal
  }
  if (check.wires.has_value() == !check.wires_failure.empty()) __builtin_trap();
  if (!check.wires) return 0;
  const sv::FrequencyCheck::Wires& wires = *check.wires;
  if (!(wires.leg_current_ratio >= 1) || !std::isfinite(wires.leg_current_ratio)) __builtin_trap();
  if (wires.leg_profile.empty() || wires.termination.w_per_kw.empty()) __builtin_trap();
  for (double w : wires.termination.w_per_kw) {
    if (!std::isfinite(w)) __builtin_trap();
  }
  if (!std::isfinite(wires.termination.loss_percent)) __builtin_trap();
  for (size_t k = 1; k < wires.leg_profile.size(); ++k) {
    if (!(wires.leg_profile[k].distance_m > wires.leg_profile[k - 1].distance_m)) __builtin_trap();
  }
  return 0;
}
