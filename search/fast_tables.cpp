/*
 * Turns the exact model's numbers into the double tables that the fast kernel reads.
 * MakeFastTables walks frequencies, then take-off angles, then feed heights, working in long
 * double and rounding when a value is stored. FastGeometryOf does the same for one leg geometry.
 * The kernel indexes these arrays without checks, so the layout here and the indexing there must
 * change together.
 */
#include "search/fast_tables.h"

#include <cmath>

#include "antenna/ground_reflection.h"
#include "antenna/leg_geometry.h"
#include "antenna/run_inputs.h"
#include "bandproblem/band_problem.h"
#include "search/exact_model.h"

namespace sv {

FastTables MakeFastTables(const BandProblem& problem, const std::vector<long double>& frequencies_mhz,
                          const std::vector<long double>& feed_heights_m, const ModelConstants& constants) {
  FastTables tables;
  tables.frequency_count = frequencies_mhz.size();
  tables.angle_count = static_cast<size_t>(problem.highest_takeoff_deg - problem.lowest_takeoff_deg + 1);
  const size_t points = tables.point_count();
  const size_t all = points * feed_heights_m.size();
  tables.v_re.resize(all), tables.v_im.resize(all), tables.h_re.resize(all), tables.h_im.resize(all);
  for (size_t f = 0; f < tables.frequency_count; ++f) {
    // The apex of 90 is arbitrary: just the wave number and the ground reflection are taken from
    // this model, and they don't depend on the apex.
    const FrequencyModel model = MakeFrequencyModel(problem, frequencies_mhz[f], 90, constants);
    for (size_t e = 0; e < tables.angle_count; ++e) {
      const long double theta_rad =
          constants.degrees_to_radians * (90 - (problem.lowest_takeoff_deg + static_cast<int>(e)));
      const long double ct = cosl(theta_rad), st = sinl(theta_rad);
      // Appended in loop order, so an entry lands at f * angle_count + e. The directions repeat
      // for each frequency so that the kernel can run one flat loop over the points.
      tables.cos_theta.push_back(static_cast<double>(ct));
      tables.sin_theta.push_back(static_cast<double>(st));
      tables.wave_number.push_back(static_cast<double>(model.values.wave_number));
      ReflectionCoefficients reflection;
      GroundReflection(ct, st, model.values, reflection);
      for (size_t m = 0; m < feed_heights_m.size(); ++m) {
        // EP = cos w - j sin w, w = 2 k h cos theta.
        const long double w = ((2 * model.values.wave_number) * feed_heights_m[m]) * ct;
        const long double ep_re = cosl(w), ep_im = -sinl(w);
        // With 2 frequencies and 3 angles a feed height takes 6 entries: m = 1, f = 1, e = 2 gives
        // 6 + 3 + 2 = 11.
        const size_t at = m * points + f * tables.angle_count + e;
        tables.v_re[at] = static_cast<double>(reflection.rv_re * ep_re - reflection.rv_im * ep_im);
        tables.v_im[at] = static_cast<double>(reflection.rv_re * ep_im + reflection.rv_im * ep_re);
        tables.h_re[at] = static_cast<double>(reflection.rh_re * ep_re - reflection.rh_im * ep_im);
        tables.h_im[at] = static_cast<double>(reflection.rh_re * ep_im + reflection.rh_im * ep_re);
      }
    }
  }
  return tables;
}

FastGeometry FastGeometryOf(const LegGeometry& geometry, long double leg_m, long double azimuth_rad) {
  const double phi0 = static_cast<double>(geometry.leg_azimuth_rad);
  const double azimuth = static_cast<double>(azimuth_rad);
  // Filled by position: the order must be that of FastGeometry's members, which are all doubles,
  // so a swap would still compile.
  return {static_cast<double>(geometry.sin_alpha), static_cast<double>(geometry.cos_alpha),
          std::cos(azimuth - phi0),              std::cos(phi0 + azimuth),
          std::sin(azimuth - phi0),              std::sin(phi0 + azimuth),
          static_cast<double>(leg_m)};
}

}  // namespace sv
