#include "bandcheck/front_to_back.h"

#include <cmath>

#include "bandcheck/band_check.h"
#include "console/fatal_error.h"

namespace sv {

double FrontToBackDb(std::span<const double> gain_by_eta, int lowest_deg, int highest_deg) {
  const int back_eta_end = static_cast<int>(gain_by_eta.size()) - 1;
  if (highest_deg > back_eta_end) Fail(kIllegalFunctionCall, "the wanted take-off angles lie outside the cut");
  return WantedGainDbi(gain_by_eta, lowest_deg, highest_deg) -
         WantedGainDbi(gain_by_eta, back_eta_end - highest_deg, back_eta_end - lowest_deg);
}

double TerminationLossPercent(const NecPowerBudget& power) {
  if (!(power.input_power_w > 0 && std::isfinite(power.input_power_w) && std::isfinite(power.structure_loss_w))) {
    Fail(kIllegalFunctionCall, "a power budget without a positive input power");
  }
  return 100 * power.structure_loss_w / power.input_power_w;
}

}  // namespace sv
