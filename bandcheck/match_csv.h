#pragma once
// "SV_MATCH.CSV": the match search as an RFC 4180 table, one header row,
// then one row per solved design and termination (lines ended by CR LF,
// fields separated by commas, a field holding a comma, a quote or a line
// end written in quotes with its quotes doubled):
//   apex_deg,leg_m,feed_height_m,term_height_m,termination_ohm,layout,
//   model_merit_dbi,nec_merit_dbi,worst_swr,worst_swr_50,balun_ratio,
//   worst_front_to_back_db,termination_loss_percent,status,on_front,
//   recommended
// layout is E (the loads at the legs' ends) or G (at the ground); status
// is "ok" or why NEC-2 gave no numbers, whose fields are then empty
// (termination_loss_percent is empty too where the report's currents could
// not be read); on_front and recommended are 1 or 0.
#include <span>
#include <string>
#include <string_view>

#include "bandcheck/band_check.h"
#include "bandcheck/match_summary.h"
#include "nec/nec_deck.h"

namespace sv {

inline constexpr std::string_view kMatchCsvFileName = "SV_MATCH.CSV";
inline constexpr std::string_view kMatchCsvHeader =
    "apex_deg,leg_m,feed_height_m,term_height_m,termination_ohm,layout,model_merit_dbi,nec_merit_dbi,worst_swr,"
    "worst_swr_50,balun_ratio,worst_front_to_back_db,termination_loss_percent,status,on_front,recommended";

struct MatchCsvRow {
  Design design;
  double termination_ohm = 0;
  LoadLayout layout = LoadLayout::kLegEnd;
  double model_merit_dbi = 0;
  MatchSummary summary;
  bool on_front = false;
  bool recommended = false;
};

std::string MatchCsvText(std::span<const MatchCsvRow> rows);

// One field as RFC 4180 writes it: in quotes, quotes doubled, when it holds
// a comma, a quote, CR or LF.
std::string CsvField(std::string_view text);

}  // namespace sv
