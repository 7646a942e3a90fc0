#pragma once
// The wanted-angle gain and the tie of two merits, as the model's search
// and NEC-2's check both take them: W = 10 log10 of the mean of 10^(G/10)
// over the gains G (dBi) at the wanted whole-degree take-off angles.
#include <span>

namespace sv {

// The mean in the precision of the gains given: the model's search works
// in extended precision, NEC-2's check in double.
long double WantedAngleMeanDbi(std::span<const long double> gains_dbi);
double WantedAngleMeanDbi(std::span<const double> gains_dbi);

// Merits this close count as equal.
inline constexpr long double kMeritTieDb = 1e-9L;

}  // namespace sv
