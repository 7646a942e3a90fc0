#pragma once
// What the match search (key M) found, and its files: the designs of the
// plateau it chose, each solved by NEC-2 with each termination; for each
// solve that ended its check and summary, whether it is on the front, and
// the recommended one. The files, all made before the first is replaced:
//   SV_MATCH.CSV        one row per solve (bandcheck/match_csv.h)
//   SV_MATCHb.NEC/.OUT  the recommended design's deck and report, band b
//   SV_MATCHb.S1P       its reflection against the feed line, band b
//   SV_MATCHbW.DAT      its wanted-angle gain across band b, model and NEC-2
//   SV_MATCHbS.DAT      its SWR across band b, model and NEC-2
//   SV_MATCHC.DAT       worst SWR against NEC-2 merit: every solve, the
//                       front, the recommended one's SWR
#include <optional>
#include <string>
#include <vector>

#include "bandcheck/match_run.h"
#include "bandcheck/match_summary.h"
#include "files/files.h"
#include "nec/nec_deck.h"
#include "programs/bandopt/nec_check_files.h"
#include "bandproblem/band_problem.h"
#include "search/design_search.h"

namespace sv {

inline constexpr std::string_view kMatchChartFileName = "SV_MATCHC.DAT";

struct MatchSolved {
  size_t case_number = 0;  // from 1: its decks SV_Mnnnb.NEC
  size_t design = 0;       // in MatchAnswer::chosen
  double termination_ohm = 0;
  DesignCheck check;
  MatchSummary summary;
  bool on_front = false;
};

struct MatchAnswer {
  double within_db = 0;
  LoadLayout layout = LoadLayout::kLegEnd;
  size_t plateau_size = 0;            // designs within the margin
  std::vector<RankedDesign> chosen;   // in the order taken, the model's best first
  size_t case_count = 0;              // chosen x terminations
  std::vector<MatchSolved> solved;    // the solves that ended, in case order
  std::optional<size_t> recommended;  // in `solved`
  size_t FailedCount() const;
  // The model's best with the first termination, when it is among `solved`.
  const MatchSolved* ModelsBest() const;
};

// The answer of a run: the summaries, the front and the recommendation.
MatchAnswer JudgeMatchRun(const std::vector<RankedDesign>& chosen, size_t plateau_size,
                          const std::vector<MatchCase>& cases, const std::vector<size_t>& case_design,
                          const MatchRun& run, double within_db, LoadLayout layout);

std::string MatchDeckFileName(int band);
std::string MatchReportFileName(int band);
std::string MatchTouchstoneFileName(int band);
std::string MatchBandChartFileName(int band, NecChart chart);

// The text of SV_MATCHC.DAT: nothing unless two solved solves differ in merit.
std::optional<std::string> MatchChartText(const BandProblem& problem, const MatchAnswer& answer);

// Every file above; nothing without a recommended design.
void WriteMatchFiles(const WorkingDirectory& files, const BandProblem& problem, const MatchAnswer& answer);

}  // namespace sv
