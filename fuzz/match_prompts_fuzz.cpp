// Arbitrary bytes as the keys typed at the match search's three prompts:
// each line read as terminations is refused with a reason or gives one to
// six resistances, ascending, each of 1 to 100000 ohms; and the
// prompts themselves, run to their end, either go back to the table (Esc on
// an empty entry), run out of keys ("input past end"), or accept all three
// answers and find no solver here ("file not found"): nothing else.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/fatal_error.h"
#include "machines/test_machine.h"
#include "programs/bandopt/match_search.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start <= bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const sv::TerminationsTyped typed = sv::ReadTerminations(bytes.substr(start, end - start));
    if (typed.refused) {
      Check(!typed.refused->empty() && typed.ohms.empty());
    } else {
      Check(!typed.ohms.empty() && typed.ohms.size() <= sv::kMaxMatchTerminations);
      for (size_t k = 0; k < typed.ohms.size(); ++k) {
        Check(std::isfinite(typed.ohms[k]) && typed.ohms[k] >= 1 && typed.ohms[k] <= 100000);
        if (k > 0) Check(typed.ohms[k] > typed.ohms[k - 1]);
      }
    }
    start = end + 1;
  }
  sv::TestMachine test;
  std::string keys(bytes);
  for (char& c : keys) {
    if (c == 0) c = ' ';  // no extended keys: the prompts read lines
  }
  test.Type(keys);
  sv::BandProblem problem;
  problem.bands = {sv::Band{7.0L, 7.3L}};
  const auto error = test.Run([&](sv::Machine& machine) { sv::RunMatchSearchWith(machine, problem, std::nullopt, 1); });
  if (error) Check(error->error_number() == sv::kInputPastEnd || error->error_number() == sv::kFileNotFound);
  return 0;
}
