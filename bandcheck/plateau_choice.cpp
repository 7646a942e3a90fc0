/*
 * Picks a spread-out subset greedily: position 0 first, then each time the design whose nearest
 * taken neighbour is farthest off. That nearest distance is kept between rounds, so a round
 * measures only against the design just taken.
 */
#include "bandcheck/plateau_choice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sv {
namespace {

// Distances this close count as equal: the table's order decides.
constexpr double kTieDistance = 1e-12;

// Without the guard a single-valued axis would give 0/0, a NaN that spoils the whole sum.
double Scaled(double difference, double span) { return span > 0 ? difference / span : 0.0; }

double DistanceSquared(const Design& a, const Design& b, const DesignSpans& spans) {
  const double apex = Scaled(a.apex_deg - b.apex_deg, spans.apex_deg);
  const double leg = Scaled(a.leg_m - b.leg_m, spans.leg_m);
  const double feed = Scaled(a.feed_height_m - b.feed_height_m, spans.feed_height_m);
  const double term = Scaled(a.term_height_m - b.term_height_m, spans.term_height_m);
  return apex * apex + leg * leg + feed * feed + term * term;
}

}  // namespace

std::vector<size_t> ChoosePlateauDesigns(std::span<const Design> plateau, const DesignSpans& spans,
                                         size_t count) {
  std::vector<size_t> chosen;
  if (plateau.empty() || count == 0) return chosen;
  if (plateau.size() <= count) {
    for (size_t k = 0; k < plateau.size(); ++k) chosen.push_back(k);
    return chosen;
  }
  // Each design's distance to the nearest one taken so far; a taken one is
  // marked below every distance.
  std::vector<double> nearest(plateau.size(), std::numeric_limits<double>::infinity());
  size_t next = 0;
  while (chosen.size() < count && chosen.size() < plateau.size()) {
    chosen.push_back(next);
    nearest[next] = -1;
    double farthest = -1;
    for (size_t k = 0; k < plateau.size(); ++k) {
      if (nearest[k] < 0) continue;
      nearest[k] = std::min(nearest[k], std::sqrt(DistanceSquared(plateau[k], plateau[next], spans)));
    }
    // Three designs at 0, 0.5 and 1 along one axis are taken in the order 0, 1, 0.5.
    size_t candidate = plateau.size();
    for (size_t k = 0; k < plateau.size(); ++k) {
      if (nearest[k] < 0) continue;
      // Since farthest starts at -1, a duplicate of a taken design, at distance 0, can still be
      // chosen once nothing farther is left.
      if (nearest[k] > farthest + kTieDistance) {
        farthest = nearest[k];
        candidate = k;
      }
    }
    if (candidate == plateau.size()) break;
    next = candidate;
  }
  return chosen;
}

}  // namespace sv
