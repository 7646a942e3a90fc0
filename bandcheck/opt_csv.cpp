/*
 * Builds the whole table as one string: the header, then one line per row, in the order given. A
 * row keeps the header's fifteen fields whether or not its numbers exist, because the branches for
 * missing numbers write the same commas.
 */
#include "bandcheck/opt_csv.h"

#include "bandcheck/plain_number.h"

namespace sv {

std::string OptCsvText(std::span<const OptCsvRow> rows) {
  std::string text = std::string(kOptCsvHeader) + "\r\n";
  for (const OptCsvRow& row : rows) {
    text += std::to_string(row.rank) + "," + std::to_string(row.band) + "," + PlainFrequency(row.frequency_mhz) + ",";
    if (row.ok) {
      text += "ok," + PlainNumber(row.feed_r_ohm) + "," + PlainNumber(row.feed_x_ohm) + "," + PlainNumber(row.swr) +
              "," + PlainNumber(row.wanted_gain_dbi) + "," + std::to_string(row.takeoff_deg) + ",";
    } else {
      // One comma ends the status and five hold the empty feed_r_ohm to takeoff_deg, so the
      // model's gain stays in the tenth column.
      text += "failed,,,,,,";
    }
    text += PlainNumber(row.model_wanted_gain_dbi) + ",";
    text += row.ok ? PlainNumber(row.front_to_back_db) : "";
    if (row.ok && row.wires) {
      text += "," + PlainNumber(row.termination_w_per_kw) + "," + PlainNumber(row.termination_loss_percent) + "," +
              PlainNumber(row.efficiency_percent) + "," + PlainNumber(row.leg_current_ratio);
    } else {
      text += ",,,,";
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace sv
