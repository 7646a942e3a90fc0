/*
 * Judges a line against its prompt and repeats the question until a line passes. AskOrGoBack draws
 * the prompt, edits a line and hands it to CheckPromptLine, which touches no screen; a refusal
 * goes round the loop again. AskUntilAccepted runs that same loop with going back switched off.
 */
#include "console/prompt_loop.h"

#include "console/entry_reason.h"
#include "console/line_input.h"

namespace sv {

CheckedAnswer CheckPromptLine(const Prompt& prompt, std::string_view line, const PromptCheck& check) {
  CheckedAnswer checked;
  PromptAnswer& answer = checked.answer;
  answer.line = std::string(line);
  answer.empty = line.find_first_not_of(" \t") == std::string_view::npos;
  if (answer.empty && prompt.empty_checked) {
    checked.refused = check(answer);
    return checked;
  }
  if (prompt.text_answer) {
    checked.refused = check(answer);
    return checked;
  }
  // Only the values come from the default: answer.line stays as typed and answer.empty stays true,
  // so the check can tell a default from typed values.
  const std::string read = answer.empty && prompt.empty_line ? *prompt.empty_line : answer.line;
  checked.refused = FindTypingSlip(read, prompt.value_count);
  if (!checked.refused && prompt.all_values && TypedValueCount(read) < prompt.value_count) {
    const size_t typed = TypedValueCount(read);
    checked.refused = std::to_string(prompt.value_count) + (prompt.value_count == 1 ? " value" : " values") +
                      " asked, " + std::to_string(typed) + " typed";
  }
  answer.values = ParseNumbers(read, prompt.value_count);
  // The check runs last, so it sees only values free of slips.
  if (!checked.refused) checked.refused = check(answer);
  return checked;
}

std::optional<PromptAnswer> AskOrGoBack(Machine& machine, const Prompt& prompt, const PromptCheck& check,
                                        const std::function<void()>& redraw) {
  bool reason_shown = false;
  std::string initial = prompt.initial;
  for (;;) {
    machine.screen.Locate(prompt.row, prompt.column);
    machine.screen.Print(prompt.text);
    machine.screen.Print("? ");
    const EditedLine edited = EditLine(machine, initial, prompt.back_on_escape);
    // The earlier answer is offered once; after a refusal the entry starts empty.
    initial.clear();
    if (edited.back) {
      if (reason_shown) ClearEntryReason(machine);
      return std::nullopt;
    }
    CheckedAnswer checked = CheckPromptLine(prompt, edited.line, check);
    if (!checked.refused) {
      if (reason_shown) ClearEntryReason(machine);
      return std::move(checked.answer);
    }
    reason_shown = true;
    Beep(machine);
    // Clearing comes before the reason is shown, or it would wipe it.
    machine.screen.Clear();
    if (redraw) redraw();
    ShowEntryReason(machine, *checked.refused);
  }
}

PromptAnswer AskUntilAccepted(Machine& machine, const Prompt& prompt, const PromptCheck& check,
                              const std::function<void()>& redraw) {
  Prompt without_back = prompt;
  without_back.back_on_escape = false;
  // Only edited.back yields nothing, so the dereference relies on EditLine not reporting it when
  // passed false.
  return *AskOrGoBack(machine, without_back, check, redraw);
}

}  // namespace sv
