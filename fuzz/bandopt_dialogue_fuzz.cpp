// Arbitrary bytes as the keys of bandopt's dialogue: each line checked,
// refused with a reason or taken, until the keys run out (the test
// machine's "input past end") or the dialogue is done; a finished dialogue
// must hold a problem the search can take: one to six bands within the
// model's frequencies, angles in order, finite positive steps and a grid of
// at most 2e8 designs. The checks of the steps alone see every line too,
// and the same bytes as a file of answers (bandopt FILE): refused with a
// line number inside the file, or read into such a problem, whose answers
// written again read back alike.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/line_input.h"
#include "machines/test_machine.h"
#include "programs/bandopt/dialogue.h"
#include "search/grid.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckProblem(const sv::BandProblem& p) {
  Check(!p.bands.empty() && p.bands.size() <= sv::kMaxBands);
  for (const sv::Band& band : p.bands) Check(band.low_mhz > 0 && band.low_mhz <= band.high_mhz && band.high_mhz <= 9999);
  Check(1 <= p.lowest_takeoff_deg && p.lowest_takeoff_deg <= p.highest_takeoff_deg && p.highest_takeoff_deg <= 89);
  Check(p.grid.apex_step_deg > 0 && p.grid.leg_step_m > 0 && p.grid.height_step_m > 0);
  Check(std::isfinite(p.yard_length_m) && p.yard_length_m > 0 && std::isfinite(p.yard_width_m) && p.yard_width_m > 0);
  Check(sv::GridDesignCount(p.grid) <= sv::kMaxGridDesigns);
  Check(p.feed_line_ohm > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    // The checks of the steps on whatever the line reads as.
    Check(!sv::BandFault(sv::ParseNumbers(line, 2), 1) || !sv::BandFault(sv::ParseNumbers(line, 2), 1)->empty());
    for (const auto& fault : {sv::TakeoffFault(sv::ParseNumbers(line, 3)), sv::GroundFault(sv::ParseNumbers(line, 3)),
                              sv::HeightsFault(sv::ParseNumbers(line, 4)), sv::FeedLineFault(sv::ParseNumbers(line, 1))}) {
      Check(!fault || !fault->empty());
    }
    start = end + 1;
  }
  // The bytes as a file of answers.
  const sv::DialogueAnswers lines = sv::AnswerLinesOf(bytes);
  if (const std::optional<std::string> fault = sv::AnswersFileFault(lines)) {
    Check(fault->starts_with("line "));
    const size_t number = std::strtoul(fault->c_str() + 5, nullptr, 10);
    Check(number >= 1 && number <= lines.size() + 1);
  } else {
    const sv::AnswersRead read = sv::ReadAnswers(lines, lines.size());
    Check(read.complete && read.answered == lines.size());
    CheckProblem(read.problem);
    const sv::DialogueAnswers again = sv::AnswerLinesOf(sv::AnswersFileText(lines));
    Check(again == lines);
  }
  sv::TestMachine test;
  std::string keys(bytes);
  for (char& c : keys) {
    if (c == 0) c = ' ';  // no extended keys: the dialogue reads lines
  }
  test.Type(keys);
  sv::BandProblem problem;
  bool done = false;
  const auto error = test.Run([&](sv::Machine& machine) {
    problem = sv::AskBandProblem(machine);
    done = true;
  });
  if (done) CheckProblem(problem);
  else Check(error.has_value());
  return 0;
}
