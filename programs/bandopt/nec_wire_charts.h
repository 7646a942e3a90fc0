#pragma once
// The XY charts of the N check drawn from NEC-2 alone (nec_check_files.h's
// kImpedance and kCurrents): the feed impedance across a band, and the
// current along a leg and its down-lead.
#include <optional>
#include <string>

#include "bandcheck/band_check.h"
#include "programs/bandopt/nec_check_files.h"

namespace sv {

// The current of a profile at 1 kW into the feed: the deck's currents are
// for 1 V, which puts `input_power_w` into the feed; currents scale as the
// square root of the power.
double CurrentAtOneKilowatt(double magnitude_a, double input_power_w);

// The chart's text, or nothing when it has nothing to show (see
// NecChartText).
std::optional<std::string> WireChartText(const BandProblem& problem, const DesignReport& report, int rank, int band,
                                         const DesignCheck& check, NecChart chart);

}  // namespace sv
