#pragma once
// The build sheet of one design the N check solved, "SV_BUILD.TXT" (plain
// text, lines of at most 80 columns ended by CR LF), and key K on the N
// screen, which asks once for the transmitter power and shows the sheet a
// page at a time: the masts in yard coordinates (the feed mast at the
// origin, x along the yard's length towards the open end of the V, y
// across; the end masts at the footprint's L cos(alpha) cos(phi0) and
// +-L cos(alpha) sin(phi0)) with their heights; the wires' lengths; the
// terminations, where they stand, and each one's watts at the transmitter
// power at its band's hottest NEC-2 frequency with the rating to buy (twice
// that, rounded up to a standard rating); the feed line and the balun ratio
// with the lowest 50-ohm SWR; NEC-2's W, take-off and front-to-back per
// band; and a plan of the yard, the masts numbered as above.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bandcheck/band_check.h"
#include <optional>

#include "bandproblem/band_problem.h"
#include "console/machine.h"
#include "nec/nec_deck.h"
#include "search/design_report.h"

namespace sv {

inline constexpr std::string_view kBuildSheetFileName = "SV_BUILD.TXT";
inline constexpr std::string_view kTransmitterPowerPrompt = "Transmitter power (W) (Enter: 1000)? ";
inline constexpr double kDefaultTransmitterW = 1000;
inline constexpr size_t kBuildSheetColumns = 80;

struct BuildSheetDesign {
  const BandProblem& problem;
  const DesignReport& report;
  const DesignCheck& check;
  int rank = 1;
  double termination_ohm = kTerminationOhm;
  double transmitter_w = kDefaultTransmitterW;
};

// The sheet's lines, each at most 80 columns, without line ends.
std::vector<std::string> BuildSheetLines(const BuildSheetDesign& design);
// Those lines, each ended by CR LF.
std::string BuildSheetText(const std::vector<std::string>& lines);

// The power typed at the prompt (row `row`), asked through the prompt loop:
// an empty line takes 1000 W; a refused entry beeps, clears the screen,
// `redraw` draws it again, and the prompt asks again saying why. Nothing
// when Esc on the empty entry goes back.
std::optional<double> AskTransmitterPower(Machine& machine, int row, const std::function<void()>& redraw);

// Key K: writes SV_BUILD.TXT and shows it, a page at a time, a key after
// each.
void ShowBuildSheet(Machine& machine, const BuildSheetDesign& design);

}  // namespace sv
