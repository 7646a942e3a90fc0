// Arbitrary bytes as the apex table's data: either a table whose lengths
// increase and whose brackets are not empty, or the suite's FatalError.
// A parsed table is then searched at a few lengths, which must give an
// angle or the failure marker, never a crash or a hang.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "charts/apex_model.h"
#include "console/fatal_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const sv::ApexTable table = sv::ParseApexTable(text);
    for (int k = 0; k < sv::kApexTableRows; ++k) {
      if (!(table.lengths_wavelengths[k] < table.lengths_wavelengths[k + 1])) __builtin_trap();
      if (!(table.lower_rad[k] < table.upper_rad[k])) __builtin_trap();
    }
    for (double x : {table.lengths_wavelengths[0], table.lengths_wavelengths[12],
                     (table.lengths_wavelengths[3] + table.lengths_wavelengths[4]) / 2}) {
      if (!std::isfinite(x)) continue;
      sv::OptimumApex optimum = sv::OptimumApexAngle(table, x);
      if (optimum.status != sv::kBisectionConverged && optimum.apex_deg != sv::kFailedApexMarker) {
        __builtin_trap();
      }
    }
  } catch (const sv::FatalError&) {
  }
  return 0;
}
