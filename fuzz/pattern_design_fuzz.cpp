// Arbitrary bytes as "SV_ELPAT.DAT" for veecheck: the XY passes, the title
// lines' design values and the Eta column, then the decks of the three
// lengths. Only the suite's FatalError may come out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/fatal_error.h"
#include "nec/nec_deck.h"
#include "programs/veecheck/pattern_design.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  try {
    sv::PatternDesign design = sv::ReadPatternDesign(content, "FUZZ.DAT");
    for (const auto& curve : design.gain_dbi) {
      if (curve.size() != 181) __builtin_trap();
    }
    for (int i = 0; i < 3; ++i) {
      try {
        if (sv::NecDeckText(sv::NecDesignOf(design, i), sv::kFineSegmentsPerWavelength).empty()) __builtin_trap();
      } catch (const sv::FatalError&) {
      }
    }
  } catch (const sv::FatalError&) {
  }
  return 0;
}
