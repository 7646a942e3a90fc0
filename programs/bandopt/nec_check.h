#pragma once
// bandopt's key N at its table: the three best designs checked by NEC-2
// across every band. One prompt asks the resistance of the decks'
// terminations (an empty line takes kDefaultTerminationOhm; Esc on the empty entry goes back
// to the table); then the decks SV_OPTdb.NEC (d the design's rank, b the
// band) and the coarse SV_OPTdbC.NEC at each band's centre are written and
// solved side by side, one solver per core, with a progress line. Esc stops
// them: the solvers still running are killed and write nothing; the bands
// whose decks were solved are shown, the others say "stopped" (when none
// was solved, a key returns to the table). The solver is the one
// veecheck uses, found as veecheck finds it and refused as veecheck refuses
// it: none is the fatal "file not found" (53, the decks written), one with
// the ground fault the fatal "device I/O error" (57).
//
// Then the check's screen: per design and band the model's and NEC-2's
// worst wanted-angle gain, take-off angle at the centre, NEC-2's feed
// impedance there and both worst SWRs (a band without numbers says why,
// wrapped between words), the bands in pages of as many as fit above the
// merits; per design both merits and ranks,
// with a mark where NEC-2 ranks otherwise. Its files (SV_OPTd.S1P,
// SV_OPTdb.S1P, SV_OPT.CSV, the charts SV_OPTdbW/S/Z/I.DAT) are complete
// before the first key is read; the azimuth decks SV_OPTdbA.NEC are solved
// after the band decks, at the take-off angles these found. Keys:
//   D, B     the next design, the next band (the charts' and the rows')
//   W, S     the wanted-angle gain, the SWR across that band (a key returns)
//   Z, I     NEC-2's R and X across the band, the currents along the wires
//   R, A     the design's Smith chart, NEC-2's azimuth pattern
//   F        the table's second view: front-to-back and the terminations
//   K        the build sheet SV_BUILD.TXT (the first asks the power)
//   G        grafix7 with the XY chart shown last, run to its end, then
//            this screen again
//   Esc, Q   back to bandopt's table
// Any other key beeps.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bandcheck/band_check.h"
#include "bandproblem/band_problem.h"
#include "console/key_table.h"
#include "console/machine.h"
#include "nec/nec_deck.h"
#include "nec/nec_solver.h"
#include "programs/bandopt/bandopt_flow.h"
#include "search/design_report.h"

namespace sv {

inline constexpr char kNecCheckKey = 'N';
inline constexpr std::string_view kNecCheckKeyLine = "N: NEC-2 top 3";
// The terminations' resistance when none is typed: veecheck's.
inline constexpr double kDefaultTerminationOhm = kTerminationOhm;
// The terminations N's and M's prompts take: at least an ohm (a smaller
// one may read as 0 in the decks' doubles, which is no load at all) and at
// most 100 kohm.
inline constexpr long double kLowestTerminationOhm = 1;
inline constexpr long double kHighestTerminationOhm = 100000;

// The checks' rows (each at most 79 characters): the two heading rows and
// one row per design for each band from `first_band` (from 0), at most
// `band_count` bands; then the designs' merits and ranks.
std::vector<std::string> NecCheckRows(const BandProblem& problem, const std::vector<DesignReport>& reports,
                                      const std::vector<DesignCheck>& checks, size_t first_band, size_t band_count);
std::vector<std::string> NecMeritRows(const std::vector<DesignReport>& reports,
                                      const std::vector<DesignCheck>& checks);

// Key N with the solver found and checked as veecheck does.
void RunNecCheck(Machine& machine, const BandProblem& problem, const std::vector<DesignReport>& reports);
// The same with `solver` as given (nothing: none found), not checked for
// the ground fault, and at most `parallel` solves at a time.
void RunNecCheckWith(Machine& machine, const BandProblem& problem, const std::vector<DesignReport>& reports,
                     const std::optional<NecSolver>& solver, unsigned parallel);

// Key N of bandopt's table.
ScreenKey<TableScreen> NecCheckTableKey();

// bandopt with key N at its table.
void RunBandoptWithNecCheck(Machine& machine, const std::optional<std::string>& answers_file = std::nullopt);

}  // namespace sv
