// Arbitrary bytes as the report of a swept deck, read for the eleven
// frequencies of a band and judged as bandopt's check judges them. The
// reader is never fatal: every frequency comes back, either with a physical
// solve and finite numbers or failed with a reason and none.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bandcheck/band_check.h"
#include "console/fatal_error.h"
#include "nec/nec_sweep_deck.h"
#include "nec/nec_sweep_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<double> frequencies = sv::NecSweepFrequencies(sv::BandSweep(1.8, 2.0));
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<sv::NecFrequencySolve> solves;
  try {
    solves = sv::ReadNecSweepReport(text, "FUZZ.OUT", frequencies, 0);
  } catch (const sv::FatalError&) {
    __builtin_trap();  // a report is judged frequency by frequency, never fatal
  }
  if (solves.size() != frequencies.size()) __builtin_trap();
  sv::BandProblem problem;
  problem.bands = {sv::Band{1.8, 2.0}};
  problem.lowest_takeoff_deg = 5;
  problem.highest_takeoff_deg = 20;
  problem.feed_line_ohm = 600;
  for (size_t k = 0; k < solves.size(); ++k) {
    const sv::NecFrequencySolve& solve = solves[k];
    if (solve.frequency_mhz != frequencies[k]) __builtin_trap();
    if (solve.ok() != solve.failure.empty()) __builtin_trap();
    if (solve.ok() != (solve.failure_kind == sv::NecFrequencyFailure::kNone)) __builtin_trap();
    if (!solve.ok()) continue;
    if (!(solve.solve->resistance_ohm > 0) || solve.solve->gain_dbi.size() != 181) __builtin_trap();
    const sv::FrequencyCheck check = sv::JudgeFrequency(solve, problem);
    if (!check.ok() || !std::isfinite(check.swr) || !(check.swr >= 1) || !std::isfinite(check.wanted_gain_dbi) ||
        check.lobe.eta_deg < 0 || check.lobe.eta_deg > 90) {
      __builtin_trap();
    }
  }
  return 0;
}
