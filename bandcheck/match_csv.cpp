/*
 * Writes the match search's rows as CSV text, header first, with the numbers through PlainNumber
 * and failure reasons through CsvField. The order of the fields here must follow kMatchCsvHeader.
 */
#include "bandcheck/match_csv.h"

#include "bandcheck/plain_number.h"

namespace sv {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the text is written twice: a"b becomes "a""b" with its enclosing quotes.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string MatchCsvText(std::span<const MatchCsvRow> rows) {
  std::string text = std::string(kMatchCsvHeader) + "\r\n";
  for (const MatchCsvRow& row : rows) {
    const Design& d = row.design;
    text += PlainNumber(d.apex_deg) + "," + PlainNumber(d.leg_m) + "," + PlainNumber(d.feed_height_m) + "," +
            PlainNumber(d.term_height_m) + "," + PlainNumber(row.termination_ohm) + "," +
            LoadLayoutLetter(row.layout) + "," + PlainNumber(row.model_merit_dbi) + ",";
    const MatchSummary& s = row.summary;
    if (s.ok()) {
      text += PlainNumber(s.nec_merit_dbi) + "," + PlainNumber(s.worst_swr) + "," + PlainNumber(s.balun.worst_swr_50) +
              "," + std::to_string(s.balun.ratio) + "," + PlainNumber(s.worst_front_to_back_db) + "," +
              (s.termination_loss_percent ? PlainNumber(*s.termination_loss_percent) : "") + ",ok,";
    } else {
      // Six commas leave the six NEC-2 fields, from nec_merit_dbi to termination_loss_percent,
      // empty, so the reason lands in the status column and the row keeps its 16 fields.
      text += ",,,,,," + CsvField(s.failure) + ",";
    }
    text += std::string(row.on_front ? "1" : "0") + "," + (row.recommended ? "1" : "0") + "\r\n";
  }
  return text;
}

}  // namespace sv
