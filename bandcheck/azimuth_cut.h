#pragma once
// NEC-2's azimuth pattern of a checked design on a band: one more deck per
// design and band ("SV_OPTdbA.NEC", its report "SV_OPTdbA.OUT"), solved once
// the band decks have given the main lobe: the antenna as the band deck has
// it (the same segments, loads and ground) at the band's centre frequency,
// and one RP card, the conical cut at the main lobe's take-off angle from
// the V's axis (azimuth 0) round to its back (180) in 1-degree steps. The V
// is symmetric about its axis, so the other half is the mirror image.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bandcheck/band_check.h"

namespace sv {

inline constexpr int kAzimuthCutDirections = 181;

std::string AzimuthDeckFileName(int rank, int band);
std::string AzimuthReportFileName(int rank, int band);

struct AzimuthCut {
  double frequency_mhz = 0;
  int takeoff_deg = 0;
  // Total gain (dBi) by azimuth 0..180 from the V's axis; empty when failed.
  std::vector<double> gain_dbi;
  std::string failure;  // why there is no cut, "" when there is
  bool ok() const { return failure.empty(); }
};

// The deck of design `rank`'s antenna on band `band` (both from 1) at
// `frequency_mhz`, cut as that band's fine deck, with the conical cut at
// `takeoff_deg` (0..90). Fatal as NecStructureOf for a design NEC-2 cannot
// model, and ("illegal function call") for a take-off angle outside 0..90.
std::string AzimuthDeckText(const BandProblem& problem, const Design& design, int rank, int band,
                            double frequency_mhz, int takeoff_deg, double termination_ohm);

// The cut from the report. Never fatal: a report that cannot be read, whose
// rows are not the cut asked for, or whose solve is not physical (feed R or
// radiated power not positive, efficiency outside 0..100 %) gives a failed
// cut with the reason.
AzimuthCut ReadAzimuthCut(std::string_view report_text, std::string_view report_name, double frequency_mhz,
                          int takeoff_deg);

// For every design and band of `checks` whose centre frequency NEC-2 solved:
// the deck written, solved (`parallel` at a time) and read; the others
// failed with the reason. [design][band]; nothing when `keep_going` stopped
// the solves.
std::optional<std::vector<std::vector<AzimuthCut>>> RunAzimuthCuts(
    const NecSolver& solver, const WorkingDirectory& files, const BandProblem& problem,
    std::span<const Design> designs, std::span<const DesignCheck> checks, double termination_ohm,
    unsigned parallel, const std::function<bool(const NecBatchProgress&)>& keep_going);

}  // namespace sv
