#pragma once
// "SV_OPT.CSV": the NEC-2 check of the best designs as an RFC 4180 table,
// one header row, then one row per design and NEC-2 frequency (lines ended
// by CR LF, fields separated by commas, no field needing quotes):
//   rank,band,frequency_mhz,status,feed_r_ohm,feed_x_ohm,swr,
//   wanted_gain_dbi,takeoff_deg,model_wanted_gain_dbi,front_to_back_db,
//   termination_w_per_kw,termination_loss_percent,efficiency_percent,
//   leg_current_ratio
// status is "ok" or "failed"; a failed row leaves NEC-2's numbers empty
// (the model's wanted-angle gain at that frequency stays). The last four,
// from the report's currents and loads, are empty too where those could not
// be read: termination_w_per_kw is the hotter termination's watts per
// kilowatt into the feed, termination_loss_percent both terminations' share
// of the input power, efficiency_percent the radiated share (NEC-2's power
// budget), leg_current_ratio the largest over the smallest current along
// a leg.
#include <span>
#include <string>
#include <string_view>

namespace sv {

inline constexpr std::string_view kOptCsvFileName = "SV_OPT.CSV";
inline constexpr std::string_view kOptCsvHeader =
    "rank,band,frequency_mhz,status,feed_r_ohm,feed_x_ohm,swr,wanted_gain_dbi,takeoff_deg,model_wanted_gain_dbi,"
    "front_to_back_db,termination_w_per_kw,termination_loss_percent,efficiency_percent,leg_current_ratio";

struct OptCsvRow {
  int rank = 0;  // the model's rank, 1-3
  int band = 0;  // 1-6
  double frequency_mhz = 0;
  bool ok = false;
  double feed_r_ohm = 0, feed_x_ohm = 0, swr = 0, wanted_gain_dbi = 0;
  int takeoff_deg = 0;
  double model_wanted_gain_dbi = 0;
  double front_to_back_db = 0;  // when ok
  bool wires = false;           // when ok and the four below were read
  double termination_w_per_kw = 0, termination_loss_percent = 0, efficiency_percent = 0, leg_current_ratio = 0;
};

std::string OptCsvText(std::span<const OptCsvRow> rows);

}  // namespace sv
