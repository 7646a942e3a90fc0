#pragma once
// What is shown and written of a ranked design, all by the exact model: per
// evaluation frequency its W, the main lobe's take-off angle, the input
// resistance and the SWR against the feed line; per band the worst W, the
// take-off angle and resistance at the centre and the worst SWR over the
// band's frequencies. Plain records, for the table, the files and any
// later check of the leaders.
#include <vector>

#include "bandproblem/band_problem.h"
#include "search/design_search.h"

namespace sv {

struct FrequencyReport {
  long double frequency_mhz = 0;
  long double wanted_gain_dbi = 0;
  int takeoff_deg = 0;  // of the main lobe, whole degrees 0..90 in the azimuth of interest
  long double input_resistance_ohm = 0;
  long double swr = 0;
};

struct BandReport {
  Band band;
  long double worst_wanted_gain_dbi = 0;
  int centre_takeoff_deg = 0;
  long double centre_resistance_ohm = 0;
  long double worst_swr = 0;
};

struct DesignReport {
  RankedDesign ranked;
  std::vector<FrequencyReport> frequencies;  // as EvaluationFrequencies
  std::vector<BandReport> bands;
};

// SWR of a resistance on a line: the larger of R / Z0 and Z0 / R.
long double StandingWaveRatio(long double resistance_ohm, long double line_ohm);

// The take-off angle (whole degrees 0 to 90, in the azimuth of interest)
// of the highest gain, ties to the lower angle.
int MainLobeTakeoffDeg(const BandProblem& problem, const Design& design, long double frequency_mhz);

DesignReport ReportDesign(const BandProblem& problem, const RankedDesign& ranked);
// The reports of all, computed side by side on threads.
std::vector<DesignReport> ReportDesigns(const BandProblem& problem, const std::vector<RankedDesign>& best);

// W of a design at `frequencies_mhz`.
std::vector<long double> WantedGainCurve(const BandProblem& problem, const Design& design,
                                         const std::vector<long double>& frequencies_mhz);

// The elevation pattern of a design in the azimuth of interest: gains in
// dBi at Eta = 0..180 degrees (the front horizon over the zenith to the back
// horizon), as the pattern files hold them before their floor.
std::vector<long double> ElevationGains(const BandProblem& problem, const Design& design, long double frequency_mhz);

}  // namespace sv
