/*
 * Turns the reports of a finished search into rows of text; nothing is drawn here and no state is
 * kept between calls. The title rows and the band table come out ready to print, while the two
 * kinds of notes come out as whole texts that still need TableWrapped. All the functions read the
 * same report list, which must be ordered best first, because the notes take its front as the best
 * design. The bands inside each report are matched to the problem's bands by index alone.
 */
#include "programs/bandopt/best_table.h"

#include <algorithm>
#include <cmath>

#include "console/number_text.h"
#include "console/word_wrap.h"
#include "programs/bandopt/best_files.h"
#include "programs/bandopt/dialogue.h"
#include "search/grid.h"

namespace sv {
namespace {

// Twelve fields in 74 columns, filled in order by the twelve values TableRows lists. A change of a
// field's width must be made in the two heading rows and in kBandColumn as well.
constexpr std::string_view kRowMask = "## ###.# ####.# ###.# ###.#  ####.# ####.#  ###.##   ###.## ## ##### ##.##";
// The band's heading starts over its columns.
constexpr size_t kBandColumn = 51;

// A band given as one frequency prints that number once: 14 to 14 gives "14", 14 to 14.35 gives
// "14-14.35".
std::string BandText(const Band& band) {
  return band.low_mhz == band.high_mhz ? EntryNumber(band.low_mhz)
                                       : EntryNumber(band.low_mhz) + "-" + EntryNumber(band.high_mhz);
}

// Rounded to a tenth, so 12.34 gives "12.3 m". DesignNotes compares these texts, not the heights,
// to see whether two heights look alike.
std::string Metres(long double value) { return EntryNumber(std::round(value * 10) / 10) + " m"; }

std::string Range(long double low, long double high, int digits_after_point) {
  const long double scale = std::pow(10.0L, digits_after_point);
  const std::string a = EntryNumber(std::round(low * scale) / scale), b = EntryNumber(std::round(high * scale) / scale);
  return a == b ? a : a + "-" + b;
}

// Whether the grid holds no value above `value` below `high` (the design
// stands at the top of its axis).
bool AtTop(long double value, long double step, long double high) { return value + step > high + kGridBoundSlack; }

// The wrapped rows are a temporary of this loop, so they can be moved out instead of copied.
void Append(std::vector<std::string>& rows, std::string_view text) {
  for (std::string& row : TableWrapped(text)) rows.push_back(std::move(row));
}

}  // namespace

std::vector<std::string> TableWrapped(std::string_view text) { return WrapWords(text, kTableWidth); }

// Only the middle text is wrapped, since its length grows with the number of bands. The first and
// last rows go in as they are; the merit row takes 78 columns, one less than the table's width.
std::vector<std::string> TableTitleRows(const BandProblem& problem, const SearchSummary& summary) {
  std::string bands;
  for (const Band& band : problem.bands) bands += (bands.empty() ? "" : " ") + BandText(band);
  // With fewer designs evaluated than kRankedCount the heading names the smaller number: 4
  // evaluated reads "the 4 best of 4".
  std::vector<std::string> rows{
      "BANDOPT   the " + EntryNumber(summary.counts.evaluated < kRankedCount ? summary.counts.evaluated : kRankedCount) +
      " best of " + EntryNumber(summary.counts.evaluated) + " designs evaluated, " +
      EntryNumber(summary.counts.grid_designs) + " in the grid"};
  Append(rows, "Bands " + bands + " MHz, take-off " + std::to_string(problem.lowest_takeoff_deg) + "-" +
                   std::to_string(problem.highest_takeoff_deg) + " deg at azimuth " + EntryNumber(problem.azimuth_deg) +
                   ", line " + EntryNumber(problem.feed_line_ohm) + " ohms");
  rows.push_back("Merit: the worst W of all bands; W: the mean power gain over the wanted angles");
  return rows;
}

// The index is checked by at() both in the problem and in each report, so a band that is not there
// throws instead of reading past the end. An empty report list gives the three heading rows alone.
std::vector<std::string> TableRows(const BandProblem& problem, const std::vector<DesignReport>& reports,
                                   size_t band_index) {
  const Band& band = problem.bands.at(band_index);
  std::string band_heading = "Band " + std::to_string(band_index + 1) + ": " + BandText(band) + " MHz";
  // A heading of 30 characters makes the row 81 long, so two of the 51 blanks are erased and it
  // starts two columns further left. At most those blanks are erased, never the heading's own
  // text.
  std::string band_row = std::string(kBandColumn, ' ') + band_heading;
  // A long band's heading moves left rather than past the edge.
  if (band_row.size() > kTableWidth) band_row.erase(0, std::min(kBandColumn, band_row.size() - kTableWidth));
  std::vector<std::string> rows{
      band_row,
      "   Apex    Leg Heights (m) Footprint (m)  Merit              SWR (model R only)",
      " #   deg     m  Feed  Term  Length  Width    dBi    W dBi TO R ohm   SWR",
  };
  for (const DesignReport& report : reports) {
    const RankedDesign& r = report.ranked;
    const BandReport& b = report.bands.at(band_index);
    // The order here is the order of the fields in kRowMask. The two integers are cast because a
    // braced list of long double does not take an int without a cast.
    rows.push_back(FormatMasked(kRowMask, {static_cast<long double>(r.rank), r.design.apex_deg, r.design.leg_m,
                                           r.design.feed_height_m, r.design.term_height_m, r.footprint.length_m,
                                           r.footprint.width_m, r.merit_dbi, b.worst_wanted_gain_dbi,
                                           static_cast<long double>(b.centre_takeoff_deg), b.centre_resistance_ohm,
                                           b.worst_swr}));
  }
  return rows;
}

// Gives up to three notes in a fixed order: the bounds the best design touches, its lobes outside
// the wanted angles, and the spread over all the designs. A note with nothing to say is left out,
// so the caller cannot count on a position.
std::vector<std::string> DesignNotes(const BandProblem& problem, const std::vector<DesignReport>& reports) {
  std::vector<std::string> notes;
  if (reports.empty()) return notes;
  const RankedDesign& best = reports.front().ranked;
  const Design& d = best.design;
  const DesignGrid& g = problem.grid;
  // Being at the top means that one more step would pass the bound, not that the bound is reached:
  // with a step of 1 m and a bound of 12.5 m, 12 m is at the top.
  const bool feed_top = AtTop(d.feed_height_m, g.height_step_m, g.feed_high_m);
  const bool term_top = AtTop(d.term_height_m, g.height_step_m, g.term_high_m);
  // The bounds the best touches, each with what might do better, in one
  // sentence.
  std::vector<std::string> bounds, better;
  // Each branch that adds a bound adds one remedy too, so two masts at their top make one entry in
  // both lists. Heights that print alike are named once.
  if (feed_top && term_top) {
    bounds.push_back("the highest feed and termination heights, " +
                     (Metres(d.feed_height_m) == Metres(d.term_height_m)
                          ? Metres(d.feed_height_m)
                          : Metres(d.feed_height_m) + " and " + Metres(d.term_height_m)));
    better.push_back("taller masts");
  } else if (feed_top || term_top) {
    bounds.push_back(std::string("the highest ") + (feed_top ? "feed" : "termination") + " height, " +
                     Metres(feed_top ? d.feed_height_m : d.term_height_m));
    better.push_back("a taller mast");
  }
  if (AtTop(d.leg_m, g.leg_step_m, g.longest_leg_m)) {
    bounds.push_back("the longest leg allowed, " + Metres(d.leg_m));
    better.push_back("longer legs");
  }
  // The next longer leg of the same V would leave the yard.
  const long double longer = (d.leg_m + g.leg_step_m) / d.leg_m;
  // The footprint is scaled in proportion to the leg: a 40 m leg with a 2 m step gives 1.05, so a
  // 58 m footprint would become 60.9 m and a 60 m yard counts as full. The leg must not be zero,
  // as it is the divisor.
  const bool fills_length = best.footprint.length_m * longer > problem.yard_length_m + kGridBoundSlack;
  const bool fills_width = best.footprint.width_m * longer > problem.yard_width_m + kGridBoundSlack;
  if (fills_length && fills_width) {
    bounds.push_back("the whole yard, " + EntryNumber(std::round(problem.yard_length_m * 10) / 10) + " x " +
                     Metres(problem.yard_width_m));
  } else if (fills_length) {
    bounds.push_back("the yard's length, " + Metres(problem.yard_length_m));
  } else if (fills_width) {
    bounds.push_back("the yard's width, " + Metres(problem.yard_width_m));
  }
  // One remedy for the yard, whichever sides are full, to match the single bound pushed above.
  if (fills_length || fills_width) better.push_back(fills_length && fills_width ? "a larger yard"
                                                    : fills_length            ? "a longer yard"
                                                                              : "a wider yard");
  // With " and " as the last word, two parts give "a and b" and three give "a, b, and c"; one part
  // stands alone.
  const auto joined = [](const std::vector<std::string>& parts, const char* last) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
      text += (i == 0 ? "" : i + 1 == parts.size() ? (parts.size() > 2 ? "," : "") + std::string(last) : ", ") + parts[i];
    }
    return text;
  };
  // The remedies need no test of their own, since a bound is never pushed without one.
  if (!bounds.empty()) {
    notes.push_back("the best uses " + joined(bounds, " and ") + ": " + joined(better, " or ") + " may do better");
  }
  // Ends the lobe note, whose parts stop at "above" or "below": "band 2: main lobe at 31 deg,
  // above" is followed by " the wanted 10-30 deg".
  const std::string wanted =
      std::to_string(problem.lowest_takeoff_deg) + "-" + std::to_string(problem.highest_takeoff_deg) + " deg";
  std::vector<std::string> lobes;
  const std::vector<BandReport>& bands = reports.front().bands;
  for (size_t b = 0; b < bands.size(); ++b) {
    const int takeoff = bands[b].centre_takeoff_deg;
    // Both limits count as wanted, so with 10-30 a lobe at 30 degrees is not mentioned. Only the
    // best design's lobes are looked at.
    if (takeoff >= problem.lowest_takeoff_deg && takeoff <= problem.highest_takeoff_deg) continue;
    lobes.push_back("band " + std::to_string(b + 1) + ": main lobe at " + std::to_string(takeoff) + " deg, " +
                    (takeoff > problem.highest_takeoff_deg ? "above" : "below"));
  }
  if (!lobes.empty()) notes.push_back(joined(lobes, "; ") + " the wanted " + wanted);
  // A single design has no spread to tell of.
  if (reports.size() > 1) {
    // The extremes start from the best design and then run over every report, so the result does
    // not depend on the order of the merits.
    long double apex_low = d.apex_deg, apex_high = d.apex_deg, leg_low = d.leg_m, leg_high = d.leg_m;
    long double merit_low = best.merit_dbi, merit_high = best.merit_dbi;
    for (const DesignReport& report : reports) {
      const RankedDesign& r = report.ranked;
      apex_low = std::min(apex_low, r.design.apex_deg);
      apex_high = std::max(apex_high, r.design.apex_deg);
      leg_low = std::min(leg_low, r.design.leg_m);
      leg_high = std::max(leg_high, r.design.leg_m);
      merit_low = std::min(merit_low, r.merit_dbi);
      merit_high = std::max(merit_high, r.merit_dbi);
    }
    // The mask pads the number on the left; the blanks are cut off below so that it can stand
    // inside a sentence.
    const std::string spread = FormatMasked("###.##", {merit_high - merit_low});
    notes.push_back("the " + EntryNumber(static_cast<long double>(reports.size())) + " best lie within " +
                     spread.substr(spread.find_first_not_of(' ')) + " dB: apex " + Range(apex_low, apex_high, 1) +
                     " deg, legs " + Range(leg_low, leg_high, 1) + " m");
  }
  return notes;
}

std::vector<std::string> SearchNotes(const SearchSummary& summary) {
  // The reason's enum value is the index into the counts, so the enum and the array must keep the
  // same order.
  const auto left = [&](LeftOut reason) { return EntryNumber(summary.counts.left_out[static_cast<size_t>(reason)]); };
  std::vector<std::string> notes;
  notes.push_back("Left out " + EntryNumber(summary.counts.left_out_total()) + ": " +
                 left(LeftOut::kLegNotLongerThanHeightDifference) + " leg <= height difference, " +
                 left(LeftOut::kSlope) + " slope, " + left(LeftOut::kYard) + " yard, " + left(LeftOut::kResistance) +
                 " R <= 0.");
  // Very short times get words, because rounding to a tenth would show 0.04 s as 0; 12.34 s shows
  // as 12.3.
  notes.push_back("Search " +
                 (summary.seconds < 0.1L ? std::string("under .1") : EntryNumber(std::round(summary.seconds * 10) / 10)) +
                 " s, " + EntryNumber(summary.reevaluated) + " leaders re-evaluated exactly.");
  notes.push_back("W: worst of the band; TO: main lobe take-off (deg) and R: input resistance at the centre; SWR: "
                  "worst of the band on the line, from the model's R alone. Files: SV_BEST.*, SV_BAND*.DAT");
  return notes;
}

}  // namespace sv
