#include "programs/bandopt/best_table.h"

#include <cmath>

#include "console/number_text.h"
#include "programs/bandopt/best_files.h"
#include "programs/bandopt/dialogue.h"

namespace sv {
namespace {

constexpr std::string_view kRowMask = "## ###.# ####.# ###.# ###.#  ####.# ####.#  ###.##   ###.## ## ##### ##.##";

std::string BandText(const Band& band) {
  return band.low_mhz == band.high_mhz ? EntryNumber(band.low_mhz)
                                       : EntryNumber(band.low_mhz) + "-" + EntryNumber(band.high_mhz);
}

}  // namespace

std::vector<std::string> TableTitleRows(const BandProblem& problem, const SearchSummary& summary) {
  std::string bands;
  for (const Band& band : problem.bands) bands += (bands.empty() ? "" : " ") + BandText(band);
  return {
      "BANDOPT   the " + EntryNumber(summary.counts.evaluated < kRankedCount ? summary.counts.evaluated : kRankedCount) +
          " best of " + EntryNumber(summary.counts.evaluated) + " designs evaluated, " +
          EntryNumber(summary.counts.grid_designs) + " in the grid",
      "Bands " + bands + " MHz, take-off " + std::to_string(problem.lowest_takeoff_deg) + "-" +
          std::to_string(problem.highest_takeoff_deg) + " deg at azimuth " + EntryNumber(problem.azimuth_deg) +
          ", line " + EntryNumber(problem.feed_line_ohm) + " ohms",
      "Merit: the worst W of all bands; W: the mean power gain over the wanted angles",
  };
}

std::vector<std::string> TableRows(const BandProblem& problem, const std::vector<DesignReport>& reports,
                                   size_t band_index) {
  const Band& band = problem.bands.at(band_index);
  std::string band_heading = "Band " + std::to_string(band_index + 1) + ": " + BandText(band) + " MHz";
  std::vector<std::string> rows{
      "   Apex    Leg Heights (m) Footprint (m)  Merit    " + band_heading,
      " #   deg     m  Feed  Term  Length  Width    dBi    W dBi TO R ohm   SWR",
  };
  for (const DesignReport& report : reports) {
    const RankedDesign& r = report.ranked;
    const BandReport& b = report.bands.at(band_index);
    rows.push_back(FormatMasked(kRowMask, {static_cast<long double>(r.rank), r.design.apex_deg, r.design.leg_m,
                                           r.design.feed_height_m, r.design.term_height_m, r.footprint.length_m,
                                           r.footprint.width_m, r.merit_dbi, b.worst_wanted_gain_dbi,
                                           static_cast<long double>(b.centre_takeoff_deg), b.centre_resistance_ohm,
                                           b.worst_swr}));
  }
  return rows;
}

std::vector<std::string> TableNoteRows(const SearchSummary& summary) {
  const auto& left = summary.counts.left_out;
  std::vector<std::string> notes{
      "W: worst of the band; TO: main lobe take-off (deg) and R: input resistance at",
      "the centre; SWR: worst of the band on the line. Left out: " + EntryNumber(summary.counts.left_out_total()),
      "(" + EntryNumber(left[0]) + " leg <= height difference, " + EntryNumber(left[1]) + " slope, " +
          EntryNumber(left[2]) + " yard, " + EntryNumber(left[3]) + " R <= 0)",
      "Search " + (summary.seconds < 0.1 ? std::string("under .1") : EntryNumber(std::round(summary.seconds * 10) / 10)) +
          " s; " + EntryNumber(summary.reevaluated) +
          " leaders re-evaluated exactly; SV_BEST.*, SV_BAND*.DAT",
  };
  return notes;
}

}  // namespace sv
