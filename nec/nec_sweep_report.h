#pragma once
// Reading the report of a swept deck (nec_sweep_deck.h): nec2c writes one
// block per frequency, each opened by "FREQUENCY : 1.4000E+01 MHz" and
// holding that frequency's input parameters, power budget and pattern. Each
// frequency the deck asked for is judged on its own, as a one-frequency
// report is (NecSolveOf, NecSolve::FailureReason): one that the report lacks,
// whose block cannot be read, or whose solve is not physical is failed, with
// the reason, and carries no numbers.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nec/nec_cut.h"

namespace sv {

// Why a frequency of a swept report has no solve.
enum class NecFrequencyFailure {
  kNone,
  kNotInReport,  // no block of the report answers it
  kUnreadable,   // its block cannot be read
  kNotPhysical,  // its solve is not physical (NecSolve::FailureReason)
};

struct NecFrequencySolve {
  double frequency_mhz = 0;  // the deck's, not the report's rounded one
  // The solve, when it is physical.
  std::optional<NecSolve> solve;
  // Why there is none: "not in the report", a reader's message, or the
  // judgement ("feed R -12.3 ohms"); and which of these it is.
  std::string failure;
  NecFrequencyFailure failure_kind = NecFrequencyFailure::kNone;
  bool ok() const { return solve.has_value(); }
};

// Every frequency of `frequencies_mhz` (the deck's, NecSweepFrequencies), in
// that order, from the report text. A block answers a frequency when its
// printed frequency (five digits) rounds from it; blocks are taken in order,
// so a missing frequency is passed over, never answered by its neighbour's
// block. Never fatal: a report of nothing but garbage fails every frequency.
// The block of each frequency of `frequencies_mhz` in the report, found as
// ReadNecSweepReport finds it (from its "FREQUENCY :" line to the next);
// nothing for a frequency the report lacks.
std::vector<std::optional<std::string_view>> NecSweepBlocks(std::string_view text,
                                                           std::span<const double> frequencies_mhz);

std::vector<NecFrequencySolve> ReadNecSweepReport(std::string_view text, std::string_view report_name,
                                                  std::span<const double> frequencies_mhz, double azimuth_deg);

}  // namespace sv
