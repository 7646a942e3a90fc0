#pragma once
// The files of a search: "SV_BEST.CSV" (every ranked design at every
// evaluation frequency, RFC 4180), "SV_BEST.KEY" (the keys that make
// veemodel model the best design) and one chart per band, "SV_BAND1.DAT"
// .. (the wanted-angle gain of the three best across the band, in the XY
// data file format).
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "bandproblem/band_problem.h"
#include "search/design_report.h"

namespace sv {

inline constexpr std::string_view kBestCsvName = "SV_BEST.CSV";
inline constexpr std::string_view kBestKeysName = "SV_BEST.KEY";
// Frequencies of a band chart (more than the merit's three).
inline constexpr int kBandChartPoints = 41;

std::string BandChartName(size_t band_number);  // "SV_BAND1.DAT"

// The CSV text: one header row, then a row per design and frequency, best
// design first; CR LF after every row; plain decimals (9 decimals, integers
// for the rank and the take-off angle).
std::string BestCsvText(const std::vector<DesignReport>& reports);

// veemodel's keys for the best design at the first band's centre: the title
// key, the frequency, apex and wire, the ground, the azimuth, the two
// heights, three legs (the best, one leg step shorter when that leg can be
// built, one longer), a key for each chart, the lowest wanted angle as the
// take-off angle, and "n" at the end.
std::string BestKeysText(const BandProblem& problem, const DesignReport& best);

// The chart of band `band_index` (from 0) for up to three best designs.
std::string BandChartText(const BandProblem& problem, const std::vector<DesignReport>& reports, size_t band_index);
// The frequencies the chart of `band` is drawn at.
std::vector<long double> BandChartFrequencies(const Band& band);

// All of them, each replaced whole (side by side); a failure is fatal and
// names its file.
void WriteBestFiles(const WorkingDirectory& files, const BandProblem& problem,
                    const std::vector<DesignReport>& reports);

}  // namespace sv
