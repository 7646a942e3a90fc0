// The prompt loop: what a line reads as (defaults, an empty line the check
// sees as it is, slips before the check), and on the test machine a refused
// answer (beep, the screen drawn again, the reason) and the reason blanked
// once an answer is accepted.
#include "console/prompt_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/entry_reason.h"
#include "machines/test_machine.h"

namespace sv {
namespace {

std::optional<std::string> AboveOne(const PromptAnswer& answer) {
  if (answer.values.empty()) return std::string(answer.empty ? "empty" : "no values");
  if (answer.values[0] > 1) return std::nullopt;
  return std::string("too small");
}

TEST(PromptLine, DefaultsEmptyLinesAndSlips) {
  struct Case {
    const char* line;
    std::optional<std::string> empty_line;
    bool empty_checked;
    std::optional<std::string> refused;
    std::vector<long double> values;
  } cases[] = {
      {"5,6", std::nullopt, false, std::nullopt, {5, 6}},
      {"", std::string("7,8"), false, std::nullopt, {7, 8}},   // the default
      {" \t", std::string("7,8"), false, std::nullopt, {7, 8}},  // blanks are empty too
      {"", std::nullopt, false, "too small", {0, 0}},          // read as typed: zeros
      {"", std::nullopt, true, "empty", {}},                   // the check decides
      {"", std::string("7,8"), true, "empty", {}},             // empty_checked wins
      {"5,6,7", std::nullopt, false, "2 values asked, 3 typed (a decimal comma? use a point)", {5, 6}},
      {"fifty,6", std::nullopt, false, "not a number: \"fifty\"", {0, 0}},
      {"1,6", std::nullopt, false, "too small", {1, 6}},
  };
  for (const Case& c : cases) {
    Prompt prompt(1, 1, "Two", 2);
    prompt.empty_line = c.empty_line;
    prompt.empty_checked = c.empty_checked;
    const CheckedAnswer checked = CheckPromptLine(prompt, c.line, AboveOne);
    EXPECT_EQ(checked.refused, c.refused) << '"' << c.line << '"';
    EXPECT_EQ(checked.answer.values, c.values) << '"' << c.line << '"';
    EXPECT_EQ(checked.answer.line, c.line);
  }
  // A text answer goes to the check as typed: no slips, no values.
  Prompt text(1, 1, "Letter", 0);
  text.text_answer = true;
  for (const char* line : {"G", "fifty,6", ""}) {
    std::string seen;
    const CheckedAnswer checked = CheckPromptLine(text, line, [&](const PromptAnswer& answer) {
      seen = answer.line;
      return answer.empty ? std::optional<std::string>("empty") : std::nullopt;
    });
    EXPECT_EQ(seen, line);
    EXPECT_TRUE(checked.answer.values.empty());
    EXPECT_EQ(checked.refused.has_value(), *line == 0) << line;
  }
}

TEST(PromptLoop, ARefusedAnswerIsAskedAgainAndItsReasonGoesWhenOneIsTaken) {
  TestMachine test;
  test.Type("1,2\n3,4\n");
  int redrawn = 0;
  PromptAnswer answer;
  std::vector<std::string> refused_rows;
  ASSERT_FALSE(test.Run([&](Machine& machine) {
    answer = AskUntilAccepted(machine, Prompt(5, 3, "Two", 2), AboveOne, [&] {
      ++redrawn;
      PrintAt(machine, 1, 1, "title");
    });
  }));
  EXPECT_EQ(answer.values, (std::vector<long double>{3, 4}));
  EXPECT_EQ(test.beep_count(), 1);
  EXPECT_EQ(redrawn, 1);
  const std::vector<std::string> rows = test.ScreenRows();
  EXPECT_EQ(rows[0], "title");
  EXPECT_EQ(rows[4], "  Two? 3,4");
  EXPECT_EQ(rows[kReasonRow - 1], "");
}

TEST(PromptLoop, AnAnswerTakenAtOnceLeavesTheReasonRowAlone) {
  TestMachine test;
  test.Type("3,4\n");
  ASSERT_FALSE(test.Run([&](Machine& machine) {
    PrintAt(machine, kReasonRow, 1, "shown by the caller");
    AskUntilAccepted(machine, Prompt(5, 3, "Two", 2), AboveOne, nullptr);
  }));
  EXPECT_EQ(test.ScreenRows()[kReasonRow - 1], "shown by the caller");
  EXPECT_EQ(test.beep_count(), 0);
}

}  // namespace
}  // namespace sv
