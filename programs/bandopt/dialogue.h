#pragma once
// bandopt's dialogue: seven steps, one typed line each (the bands one line
// per band), in an order a script can follow, on rows 1 to 16. A rejected
// entry beeps, clears the screen, shows the step again and, on the reason
// row (console/entry_reason.h), why: a typing slip (FindTypingSlip) or the
// entry and its limits.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine.h"
#include "bandproblem/band_problem.h"

namespace sv {

// The checks of each step on the values typed (as the line reader read
// them): the line to show when they are refused, or nothing. `bands` are the
// bands accepted before this one.
std::optional<std::string> BandFault(const std::vector<long double>& v, size_t band_number);
std::optional<std::string> TakeoffFault(const std::vector<long double>& v);
std::optional<std::string> GroundFault(const std::vector<long double>& v);
std::optional<std::string> HeightsFault(const std::vector<long double>& v);
// The longest leg's phase must be one the model computes at the highest
// frequency of `problem`'s bands.
std::optional<std::string> YardFault(const std::vector<long double>& v, const BandProblem& problem);
// Also the size of the grid (at most kMaxGridDesigns designs, at most
// kMaxHeightsPerRange heights per height range), with the ranges of `problem`.
std::optional<std::string> GridFault(const std::vector<long double>& v, const BandProblem& problem);
std::optional<std::string> FeedLineFault(const std::vector<long double>& v);

// The grid's line when it is left empty: DesignGrid's defaults,
// "10,120,1,1,1".
std::string DefaultGridLine();

// The whole dialogue on a cleared screen, from the bands to the feed line.
BandProblem AskBandProblem(Machine& machine);
// Steps 6 and 7 again (after a search stopped with Esc, or one that found
// no design): `problem` keeps the other entries.
void AskGridAndFeedLine(Machine& machine, BandProblem& problem);
// Steps 4 to 7 again (the heights and the yard too).
void AskHeightsToFeedLine(Machine& machine, BandProblem& problem);

}  // namespace sv
