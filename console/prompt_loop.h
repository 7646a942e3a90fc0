#pragma once
// One prompt of a dialogue, asked until its answer is accepted: the prompt
// and "? " at its row, a typed line (console/line_input.h), the line's
// typing slips (FindTypingSlip), then the prompt's own check. A refused
// answer beeps, clears the screen, lets the caller draw it again and shows
// why on the reason row (console/entry_reason.h); the reason is blanked
// again once an answer is accepted. Every dialogue of bandopt asks through
// here, so that slips, defaults and reasons read alike at every prompt.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/machine.h"

namespace sv {

struct Prompt {
  Prompt(int row_at, int column_at, std::string prompt_text, size_t values)
      : row(row_at), column(column_at), text(std::move(prompt_text)), value_count(values) {}
  int row;
  int column;
  std::string text;  // printed before "? "
  size_t value_count;
  // What an empty (or all-blank) line reads as: a default, typed as a line
  // would be ("10,120,1,1,1"). Nothing: the empty line is read as it is.
  std::optional<std::string> empty_line;
  // An empty line goes to the check as it is, without being read for
  // values (a list ended by an empty line, or an empty line refused).
  bool empty_checked = false;
  // A line with fewer values than asked is refused ("4 values asked, 3
  // typed") rather than read with zeros for the rest.
  bool all_values = false;
  // The entry as it starts (an earlier answer: Enter keeps it).
  std::string initial;
  // Esc on an empty entry goes back (AskOrGoBack returns nothing).
  bool back_on_escape = false;
  // The answer is a text (a letter, a name), not values: the line goes to
  // the check as typed, without being read for slips or values (the check
  // gives an empty one its meaning).
  bool text_answer = false;
};

// An answer as the check sees it.
struct PromptAnswer {
  std::string line;                 // as typed (empty for an empty line)
  bool empty = false;               // nothing but blanks was typed
  std::vector<long double> values;  // `value_count` values (none when empty_checked and empty)
};

// Why an answer is refused, or nothing when it is accepted.
using PromptCheck = std::function<std::optional<std::string>(const PromptAnswer&)>;

// The answer of `line` at `prompt` and why it is refused, if it is: what
// AskUntilAccepted does with a typed line, for lines that come from
// elsewhere (a file of answers).
struct CheckedAnswer {
  PromptAnswer answer;
  std::optional<std::string> refused;
};
CheckedAnswer CheckPromptLine(const Prompt& prompt, std::string_view line, const PromptCheck& check);

// Ask `prompt` until `check` accepts the answer, or nothing when Esc is
// typed on an empty entry of a prompt that goes back on it.
std::optional<PromptAnswer> AskOrGoBack(Machine& machine, const Prompt& prompt, const PromptCheck& check,
                                        const std::function<void()>& redraw);

// Ask `prompt` until `check` accepts the answer. `redraw` draws the screen
// again after it was cleared for a refusal (the title, earlier answers).
PromptAnswer AskUntilAccepted(Machine& machine, const Prompt& prompt, const PromptCheck& check,
                              const std::function<void()>& redraw);

}  // namespace sv
