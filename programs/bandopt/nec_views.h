#pragma once
// What the N check's screen shows besides its table and XY charts, one
// design and band at a time: the design's Smith chart (every band a trace,
// the band shown labelled), NEC-2's azimuth pattern at the band's take-off
// angle as veemodel's polar plot, and the rows of the table's second view:
// front-to-back, the terminations' power, the efficiency and the leg's
// current ratio per design and band.
#include <string>
#include <vector>

#include "bandcheck/azimuth_cut.h"
#include "bandcheck/band_check.h"
#include "console/machine.h"
#include "polar/polar_pattern.h"
#include "bandproblem/band_problem.h"
#include "search/design_report.h"
#include "smith/smith_chart.h"

namespace sv {

// One trace per band of the design: the reflection against the feed line
// at each of its frequencies, none where NEC-2 failed.
std::vector<SmithTrace> SmithTracesOf(const BandProblem& problem, const DesignCheck& check);

// The polar plot's pattern of a cut: gains by azimuth 0..180, floored 25 dB
// below the largest, with its title lines.
PolarPattern AzimuthPolarPattern(const BandProblem& problem, const Design& design, const AzimuthCut& cut,
                                 double termination_ohm);

// Each opens the plot screen from HDWRE.CFG, draws, and waits for a key.
void ShowSmithChart(Machine& machine, const BandProblem& problem, const DesignReport& report,
                    const DesignCheck& check, int rank, int band, double termination_ohm);
void ShowAzimuthPattern(Machine& machine, const BandProblem& problem, const Design& design, const AzimuthCut& cut,
                        double termination_ohm);

// The second view's heading rows and one row per design for each band
// from `first_band` (from 0), at most `band_count` bands, each at most 79
// characters.
std::vector<std::string> NecFigureRows(const BandProblem& problem, const std::vector<DesignCheck>& checks,
                                       size_t first_band, size_t band_count);

}  // namespace sv
