/*
 * Judges the solved cases of a match search and writes the result as files. JudgeMatchRun turns
 * the raw checks into a MatchAnswer, which marks the front and holds the index of the recommended
 * solve. WriteMatchFiles then takes that answer and produces a table of every solve, the
 * recommended design's deck, report, Touchstone file and charts for each band, and one chart of
 * the whole search from MatchChartText. The indices in the answer tie it together: `recommended`
 * points into `solved`, and each solve's `design` points into `chosen`.
 */
#include "programs/bandopt/match_files.h"

#include <algorithm>
#include <cmath>

#include "bandcheck/match_csv.h"
#include "bandcheck/plain_number.h"
#include "console/entry_reason.h"
#include "console/number_text.h"
#include "search/design_report.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

// Three curves: 1 every solve, 2 the front, 3 the recommended one's SWR;
// X labels with two decimals of dBi.
constexpr std::string_view kMatchChartSettingsLine = ".65,.7,4,5,1,1,2,1,3,1,1,1,1,ON";
// Four columns, matched by position with the values MatchChartText gives: the merit for X, then
// the three SWR curves.
constexpr std::string_view kMatchChartDataMask = "####.######    #####.####    #####.####    #####.####";

constexpr double kMinChartMeritRangeDb = 1e-6;

std::string Stem(int band) { return "SV_MATCH" + std::to_string(band); }

}  // namespace

size_t MatchAnswer::FailedCount() const {
  return static_cast<size_t>(
      std::count_if(solved.begin(), solved.end(), [](const MatchSolved& s) { return !s.summary.ok(); }));
}

const MatchSolved* MatchAnswer::ModelsBest() const {
  // The solves are stored in rising case order, so if case 1 was solved at all it is the first.
  // The pointer refers into `solved` and lasts only as long as that vector is left unchanged.
  if (solved.empty() || solved.front().case_number != 1) return nullptr;
  return &solved.front();
}

MatchAnswer JudgeMatchRun(const std::vector<RankedDesign>& chosen, size_t plateau_size,
                          const std::vector<MatchCase>& cases, const std::vector<size_t>& case_design,
                          const MatchRun& run, double within_db, LoadLayout layout) {
  MatchAnswer answer;
  answer.within_db = within_db;
  answer.layout = layout;
  answer.plateau_size = plateau_size;
  answer.chosen = chosen;
  answer.case_count = cases.size();
  std::vector<MatchSummary> summaries;
  for (size_t c = 0; c < cases.size() && c < run.checks.size(); ++c) {
    // A case without a check is left out, so positions in `solved` and case numbers drift apart:
    // with checks for cases 1 and 3 only, case 3 is solved[1]. That is why the case number is
    // stored.
    if (!run.checks[c]) continue;
    MatchSolved solved;
    solved.case_number = c + 1;
    solved.design = case_design.at(c);
    solved.termination_ohm = cases[c].termination_ohm;
    solved.check = *run.checks[c];
    solved.summary = SummariseMatch(solved.check);
    // Kept in step with answer.solved, one entry each, so that the positions MatchFront and
    // RecommendedMatch work with are also positions in answer.solved. Failed solves must stay in
    // both.
    summaries.push_back(solved.summary);
    answer.solved.push_back(std::move(solved));
  }
  const std::vector<bool> front = MatchFront(summaries);
  for (size_t k = 0; k < answer.solved.size(); ++k) answer.solved[k].on_front = front[k];
  answer.recommended = RecommendedMatch(summaries, within_db);
  return answer;
}

std::string MatchDeckFileName(int band) { return Stem(band) + ".NEC"; }
std::string MatchReportFileName(int band) { return Stem(band) + ".OUT"; }
std::string MatchTouchstoneFileName(int band) { return Stem(band) + ".S1P"; }
std::string MatchBandChartFileName(int band, NecChart chart) {
  return Stem(band) + (chart == NecChart::kWantedGain ? "W" : "S") + ".DAT";
}

std::optional<std::string> MatchChartText(const BandProblem& problem, const MatchAnswer& answer) {
  std::vector<const MatchSolved*> ok;
  for (const MatchSolved& s : answer.solved) {
    if (s.summary.ok()) ok.push_back(&s);
  }
  // One point makes no curve, and the third curve and the title need a recommended design.
  if (ok.size() < 2 || !answer.recommended) return std::nullopt;
  // Lines must run in rising merit for the curves to go from left to right; equal merits keep
  // their case order.
  std::stable_sort(ok.begin(), ok.end(), [](const MatchSolved* a, const MatchSolved* b) {
    return a->summary.nec_merit_dbi < b->summary.nec_merit_dbi;
  });
  // A chart needs an X range: merits that all agree draw nothing.
  if (ok.back()->summary.nec_merit_dbi - ok.front()->summary.nec_merit_dbi < kMinChartMeritRangeDb) return std::nullopt;
  const MatchSummary& recommended = answer.solved[*answer.recommended].summary;
  std::vector<std::string> lines;
  for (const MatchSolved* s : ok) {
    // The front at this merit: the lowest worst SWR of the solves that
    // reach it; a staircase through the front's designs.
    double front = s->summary.worst_swr;
    // With merits 5, 6 and 7 dBi and worst SWRs 2.5, 1.8 and 3.0, the front reads 1.8, 1.8 and
    // 3.0: the design at 6 dBi beats the one at 5 in both respects. The tie margin lets merits
    // that differ by next to nothing count as equal.
    for (const MatchSolved* other : ok) {
      if (other->summary.nec_merit_dbi >= s->summary.nec_merit_dbi - kMatchTie) {
        front = std::min(front, other->summary.worst_swr);
      }
    }
    // The recommended SWR is repeated on each line, which draws it as a level line across the
    // chart.
    lines.push_back(FormatMasked(kMatchChartDataMask,
                                 {static_cast<long double>(s->summary.nec_merit_dbi),
                                  static_cast<long double>(s->summary.worst_swr), static_cast<long double>(front),
                                  static_cast<long double>(recommended.worst_swr)}));
  }
  XyTextLines text;
  text.title1 = "Match search: worst SWR against NEC-2 merit of " + std::to_string(ok.size()) + " solved designs";
  // Rounded to two decimals for the title only, so 6.237 shows as 6.24; the plotted data keep the
  // mask's digits.
  text.title2 = "recommended: merit " + EntryNumber(std::round(recommended.nec_merit_dbi * 100) / 100) + " dBi  SWR " +
                EntryNumber(std::round(recommended.worst_swr * 100) / 100) + " on " + EntryNumber(problem.feed_line_ohm) +
                " ohms";
  text.x_caption = "NEC-2 merit (dBi)";
  text.y_caption = "Worst SWR   solid: designs   dashed: front   dotted: recommended";
  text.column_heading = LegendHeading("Merit (dBi)", {"Designs", "Front", "Recommended"});
  return XyFileText(kMatchChartSettingsLine, text, lines);
}

void WriteMatchFiles(const WorkingDirectory& files, const BandProblem& problem, const MatchAnswer& answer) {
  // With nothing recommended no file is touched, so files from an earlier run stay as they are.
  if (!answer.recommended) return;
  const MatchSolved& best = answer.solved[*answer.recommended];
  const BandProblem check_problem = problem;
  std::vector<std::pair<std::string, std::string>> texts;

  std::vector<MatchCsvRow> rows;
  for (size_t k = 0; k < answer.solved.size(); ++k) {
    const MatchSolved& s = answer.solved[k];
    const RankedDesign& ranked = answer.chosen.at(s.design);
    MatchCsvRow row;
    row.design = ranked.design;
    row.termination_ohm = s.termination_ohm;
    row.layout = answer.layout;
    row.model_merit_dbi = static_cast<double>(ranked.merit_dbi);
    row.summary = s.summary;
    row.on_front = s.on_front;
    // Compares positions in `solved`, not case numbers, as `recommended` is such a position.
    row.recommended = k == *answer.recommended;
    rows.push_back(row);
  }
  texts.emplace_back(std::string(kMatchCsvFileName), MatchCsvText(rows));

  const RankedDesign& ranked = answer.chosen.at(best.design);
  const DesignReport report = ReportDesign(problem, ranked);
  const ModelAtNecFrequencies model = ModelAtFrequencies(problem, ranked.design, best.check);
  for (size_t b = 0; b < best.check.bands.size(); ++b) {
    const int band = static_cast<int>(b) + 1;
    const std::string stem = MatchDeckStem(best.case_number, band);
    // The deck and report are copied from the files of the recommended case, found by its case
    // number and band, so those must still be in the working directory.
    texts.emplace_back(MatchDeckFileName(band), files.ReadWholeFile(stem + ".NEC"));
    texts.emplace_back(MatchReportFileName(band), files.ReadWholeFile(stem + ".OUT"));
    // A check holding just this band keeps the other bands' points out of its Touchstone file.
    DesignCheck one_band;
    one_band.bands = {best.check.bands[b]};
    texts.emplace_back(MatchTouchstoneFileName(band),
                       CheckTouchstoneText(one_band, CheckLineOhm(check_problem),
                                           {"Sloping V, bandopt's match search, recommended design, band " +
                                                std::to_string(band) + ": feed-point reflection by NEC-2 (nec2c)",
                                            "reference: the feed line, " + PlainNumber(CheckLineOhm(check_problem)) +
                                                " ohms; terminations " + PlainNumber(best.termination_ohm) +
                                                " ohms at the " +
                                                (answer.layout == LoadLayout::kGround ? "ground" : "legs' ends") +
                                                "; deck and report " + MatchDeckFileName(band) + "/.OUT"}));
    for (NecChart chart : {NecChart::kWantedGain, NecChart::kSwr}) {
      // A chart that cannot be drawn is left out without stopping the remaining files.
      if (std::optional<std::string> text =
              NecChartText(problem, report, static_cast<int>(best.case_number), band, best.check, model, chart)) {
        texts.emplace_back(MatchBandChartFileName(band, chart), std::move(*text));
      }
    }
  }
  if (std::optional<std::string> chart = MatchChartText(problem, answer)) {
    texts.emplace_back(std::string(kMatchChartFileName), std::move(*chart));
  }
  // Writing waits until every text is built, so a failure while reading or formatting comes before
  // the first file is replaced.
  for (const auto& [name, text] : texts) files.ReplaceFile(name, text);
}

}  // namespace sv
