#pragma once
// Two numbers of one NEC-2 solve beyond the forward gain: how much the V
// favours its front over its back, and how much of the power it takes is
// burnt in its terminating resistors.
#include <span>

#include "nec/nec_report.h"

namespace sv {

// The front-to-back ratio over the wanted take-off angles of an elevation
// cut by Eta 0..180 (the front horizon over the zenith to the back
// horizon): the wanted-angle gain at the front (the mean of the linear
// gains at Eta = lowest..highest, in dBi) minus the same mean at the back,
// the same elevation angles at the azimuth + 180 degrees (Eta = 180 -
// highest .. 180 - lowest). Fatal as WantedGainDbi for angles outside.
double FrontToBackDb(std::span<const double> gain_by_eta, int lowest_deg, int highest_deg);

// The share of the input power dissipated in the terminations, in percent:
// the decks give the wires no loss, so NEC-2's structure loss is the
// loads'. Fatal ("illegal function call") for an input power that is not
// positive.
double TerminationLossPercent(const NecPowerBudget& power);

}  // namespace sv
