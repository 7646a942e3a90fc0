// Arbitrary bytes as a nec2c report: the reader, then the check that the
// pattern is the elevation cut of a deck of ours. Only the suite's
// FatalError may come out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/fatal_error.h"
#include "nec/nec_report.h"
#include "programs/veecheck/comparison.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    sv::NecReport report = sv::ReadNecReport(text, "FUZZ.OUT");
    if (report.pattern.empty() || !std::isfinite(report.feed_resistance_ohm) ||
        !std::isfinite(report.feed_reactance_ohm)) {
      __builtin_trap();
    }
    for (const sv::NecPatternPoint& point : report.pattern) {
      if (!std::isfinite(point.theta_deg) || !std::isfinite(point.phi_deg) || !std::isfinite(point.total_gain_dbi)) {
        __builtin_trap();
      }
    }
    std::vector<double> gains = sv::NecGainByEta(report, 0, "FUZZ.OUT");
    if (gains.size() != 181) __builtin_trap();
    sv::MainLobe lobe = sv::FindMainLobe(gains);
    if (lobe.eta_deg < 0 || lobe.eta_deg > 180) __builtin_trap();
  } catch (const sv::FatalError&) {
  }
  return 0;
}
