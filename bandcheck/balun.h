#pragma once
// The balun at the feed point that matches the V to 50-ohm coaxial cable
// for the build sheet: the ratio the match search chooses (balun_match.h:
// of its standard ratios, the one whose worst 50-ohm SWR over all the
// bands' NEC-2 frequencies is the lowest), with that SWR band by band.
#include <optional>
#include <vector>

#include "bandcheck/band_check.h"

namespace sv {

struct BalunChoice {
  double ratio = 1;               // n of n:1
  std::vector<double> worst_swr;  // per band, against 50 ohms through it
  double WorstSwr() const;
};

// Nothing when a band has a failed frequency: its SWR is not known.
std::optional<BalunChoice> BestBalun(const DesignCheck& design);

}  // namespace sv
