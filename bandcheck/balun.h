#pragma once
// The balun at the feed point that matches the V to 50-ohm coaxial cable
// best: of the standard impedance ratios, the one whose worst 50-ohm SWR
// over all the bands' NEC-2 frequencies is the lowest. A ratio of n:1
// presents Z / n to the cable.
#include <optional>
#include <vector>

#include "bandcheck/band_check.h"

namespace sv {

inline constexpr double kCoaxOhm = 50;
inline constexpr double kBalunRatios[] = {1, 1.5, 2, 4, 6, 9, 12, 16};

struct BalunChoice {
  double ratio = 1;               // n of n:1
  std::vector<double> worst_swr;  // per band, against 50 ohms through it
  double WorstSwr() const;
};

// Nothing when a band has a failed frequency: its SWR is not known.
std::optional<BalunChoice> BestBalun(const DesignCheck& design);

}  // namespace sv
