#pragma once
// A band's figures from NEC-2's wires and back lobe, as the screens show
// them: each over the band's frequencies, nothing when one of them failed
// or its wires could not be read (no number the check has not got).
#include <optional>

#include "bandcheck/band_check.h"

namespace sv {

// The frequency whose hotter termination takes the most per kilowatt (the
// band's worst for the resistors), from 0.
std::optional<size_t> HottestTerminationFrequency(const BandCheck& band);
// The smallest front-to-back of the band.
std::optional<double> WorstFrontToBack(const BandCheck& band);
// The largest leg current ratio of the band.
std::optional<double> WorstLegCurrentRatio(const BandCheck& band);

}  // namespace sv
