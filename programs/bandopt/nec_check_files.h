#pragma once
// What NEC-2's check of bandopt's leaders (bandcheck/band_check.h) writes besides its decks and reports: per design its
// Touchstone file "SV_OPTd.S1P", the table "SV_OPT.CSV" with the model's
// wanted-angle gain beside NEC-2's at every NEC-2 frequency, and per design
// and band two charts for the plotter: the wanted-angle gain across the
// band ("SV_OPTdbW.DAT", model solid, NEC-2 dashed) and the SWR against the
// feed line ("SV_OPTdbS.DAT", the model's from its resistance, NEC-2's from
// its impedance). A chart holds the frequencies where NEC-2 solved; one
// with fewer than two of them is not written.
#include <optional>
#include <string>
#include <vector>

#include "bandcheck/band_check.h"
#include "files/files.h"
#include "bandproblem/band_problem.h"
#include "search/design_report.h"

namespace sv {

// The model's values at one design's NEC-2 frequencies, by band.
struct ModelAtNecFrequencies {
  std::vector<std::vector<long double>> wanted_gain_dbi;  // [band][frequency]
  std::vector<std::vector<long double>> swr;
};
ModelAtNecFrequencies ModelAtFrequencies(const BandProblem& problem, const Design& design, const DesignCheck& check);

// The gain and SWR against the model's (above); NEC-2's feed resistance
// and reactance across the band ("SV_OPTdbZ.DAT"); the current along a leg
// and its down-lead at the band's edges and centre, scaled to 1 kW into the
// feed ("SV_OPTdbI.DAT", written where the currents of those frequencies
// were read).
enum class NecChart { kWantedGain, kSwr, kImpedance, kCurrents };
std::string NecChartFileName(int rank, int band, NecChart chart);

// The charts' first title line: the design, the band and its edges, the
// apex angle, leg length and heights.
std::string NecChartTitle(const BandProblem& problem, const DesignReport& report, int rank, int band);

// The chart's text, or nothing when NEC-2 solved fewer than two of the
// band's frequencies (for the current chart: read no currents).
std::optional<std::string> NecChartText(const BandProblem& problem, const DesignReport& report, int rank, int band,
                                        const DesignCheck& check, const ModelAtNecFrequencies& model, NecChart chart);

std::string OptCsvTextOf(const std::vector<DesignCheck>& checks, const std::vector<ModelAtNecFrequencies>& model);

// Every file above, the texts all made before the first is replaced.
void WriteNecCheckFiles(const WorkingDirectory& files, const BandProblem& problem,
                        const std::vector<DesignReport>& reports, const std::vector<DesignCheck>& checks,
                        const std::vector<ModelAtNecFrequencies>& model, double termination_ohm);

}  // namespace sv
