#pragma once
// Front-to-back by NEC-2 from the elevation cut of the band decks (Eta 0 at
// the front horizon over the zenith to 180 at the back horizon, the back
// half looking towards azimuth + 180): the wanted-angle gain at the azimuth
// less the same mean of the gains over the same take-off angles behind.
#include <span>

namespace sv {

// Both means as WantedGainDbi takes them (the linear gains over the whole
// degrees lowest..highest). Fatal ("illegal function call") when the angles
// lie outside 0..90 or the cut is not 181 directions.
double FrontToBackDb(std::span<const double> gain_by_eta, int lowest_deg, int highest_deg);

}  // namespace sv
