#pragma once
// Why an entry was refused: one line (more only when it is long) on a row
// that no dialogue of the suite prints on, shown with the beep and the
// prompt again, and the texts of the usual reasons ("apex 0: must be above 0
// and at most 180"), their numbers written by EntryNumber
// (console/number_text.h, included here for the callers that build reasons
// of their own).
#include <optional>
#include <string>
#include <string_view>

#include "console/machine.h"
#include "console/number_text.h"

namespace sv {

// The row under every dialogue screen of the suite: its prompts, progress
// lines and warnings stand on rows 1 to 16, and a 24-row terminal shows
// rows 1 to 24 of such a screen.
inline constexpr int kReasonRow = 20;
// A reason wider than the screen wraps onto at most this many rows.
inline constexpr int kReasonRows = 3;

// `reason` from (row, column) on, word-wrapped to the screen's right edge,
// on rows blanked first; the cursor is put back where it stood.
void ShowEntryReason(Machine& machine, std::string_view reason, int row = kReasonRow, int column = 1);
// Blank the reason's rows again (after an accepted entry). Nothing is
// printed, so a transcript keeps the reason as it was shown.
void ClearEntryReason(Machine& machine, int row = kReasonRow);

// One end of a range: its value and whether the value itself is accepted.
struct RangeEnd {
  long double value;
  bool inclusive;
};

// "<name> <value>: must be above 0 and at most 180": "at least" / "above"
// for the lower end, "at most" / "below" for the upper one, either optional.
std::string RangeReason(std::string_view name, long double value, std::optional<RangeEnd> low,
                        std::optional<RangeEnd> high);

// Whether `value` lies within the ends given.
bool WithinRange(long double value, std::optional<RangeEnd> low, std::optional<RangeEnd> high);

// RangeReason when `value` lies outside the ends given, else nothing: one
// place for the check and its words, so that the two cannot disagree.
std::optional<std::string> OutOfRangeReason(std::string_view name, long double value, std::optional<RangeEnd> low,
                                            std::optional<RangeEnd> high);

}  // namespace sv
