#pragma once
// The charts of the best design drawn by bandopt itself: its elevation
// patterns at the band centres (veemodel's polar plot) and the plan of the
// yard seen from above (the yard, the legs and down-leads, the feed point
// and the terminations with their heights, the masts numbered as on the
// build sheet, the footprint).
#include "console/machine.h"
#include "graphics/hardware_config.h"
#include "graphics/painter.h"
#include "polar/polar_pattern.h"
#include "bandproblem/band_problem.h"
#include "search/design_report.h"

namespace sv {

// The polar plot's pattern of the design at `frequency_mhz`, with the
// pattern files' floor 25 dB below the maximum, and their two title lines.
PolarPattern BestPolarPattern(const BandProblem& problem, const Design& design, long double frequency_mhz);

// The plan, laid out for the size of `config` (a 4:3 screen: metres are as
// long across as up and down).
void DrawYardPlan(Painter& painter, const HardwareConfig& config, const BandProblem& problem,
                  const DesignReport& best);

// Each opens the plot screen from HDWRE.CFG, draws, and waits for a key;
// the polar plots do so for each of the first three bands in turn.
void ShowElevationPatterns(Machine& machine, const BandProblem& problem, const DesignReport& best);
void ShowYardPlan(Machine& machine, const BandProblem& problem, const DesignReport& best);

}  // namespace sv
