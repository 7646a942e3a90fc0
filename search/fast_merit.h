#pragma once
// The fast path of the search: the same field as PatternGain, in double
// precision, vectorised, and rearranged so that what all designs of one leg
// geometry share is computed once. With the travelling-wave factors F1..F4
// of the legs and their images, V = Rv EP and H = Rh EP (EP the image phase
// of the feed height), the two field components of PatternGain are
//   E_theta = X + V Y,  X = ct ca (cp F2 - cm F1) + st sa (F1 - F2),
//                       Y = ct ca (cm F3 - cp F4) + st sa (F3 - F4),
//   E_phi   = Z + H U,  Z = ca (sm F1 - sp F2),  U = ca (sm F3 - sp F4).
// X, Y, Z, U depend on the leg geometry (apex, leg, height difference) and
// the direction and frequency; V and H on the ground, the direction, the
// frequency and the feed height alone. So the sines and cosines are paid
// once per geometry, and each pair of heights with that height difference
// costs a few multiply-adds per angle and frequency.
//
// Its results only choose which designs the exact model re-evaluates; no
// number of it is shown or written. Its tables and geometries are made by
// the exact model (search/fast_tables.h).
#include <cstddef>
#include <vector>

#include "search/fast_tables.h"

namespace sv {

// The per-thread work space of the fast path.
class FastKernel {
 public:
  explicit FastKernel(const FastTables& tables);
  // X, Y, Z, U of one geometry at every (f, E).
  void PrepareGeometry(const FastGeometry& geometry);
  // For the geometry prepared last and feed height `feed_index`: the lowest
  // over the frequencies of the mean over the angles of the power gain
  // ratio, each ratio 30 |E|^2 / R(f) with the model's floor 1e-7 for a
  // ratio <= 0. `power_factor` holds 30 / R(f) of the design's apex.
  double LowestMeanPower(size_t feed_index, const double* power_factor) const;

 private:
  const FastTables& tables_;
  std::vector<double> x_re_, x_im_, y_re_, y_im_, z_re_, z_im_, u_re_, u_im_;
};

}  // namespace sv
