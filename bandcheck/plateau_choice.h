#pragma once
// Which designs of the gain plateau NEC-2 solves when there are more than
// it is given time for: the model's best first, then again and again the
// design farthest from all those already taken, so that the few solves
// spread over the whole plateau instead of crowding round its top. The
// distance is Euclidean in apex angle, leg length and both heights, each
// divided by the span of its range in the grid (an axis of one value adds
// nothing); of designs equally far, the one first in the table's order.
#include <cstddef>
#include <span>
#include <vector>

#include "bandcheck/band_check.h"

namespace sv {

// The span (high - low) of each axis of the grid the designs come from.
struct DesignSpans {
  double apex_deg = 0;
  double leg_m = 0;
  double feed_height_m = 0;
  double term_height_m = 0;
};

// Positions in `plateau` (the table's order, the model's best first) of at
// most `count` designs, in the order taken; all of them, in order, when
// there are no more than `count`.
std::vector<size_t> ChoosePlateauDesigns(std::span<const Design> plateau, const DesignSpans& spans,
                                         size_t count);

}  // namespace sv
