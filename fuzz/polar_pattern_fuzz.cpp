// Arbitrary bytes as a pattern data file read back by the polar plot, then
// plotted: only the suite's FatalError may come out; a pattern that reads has
// its radii at or above the weakest direction.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/fatal_error.h"
#include "console/framebuffer.h"
#include "graphics/hardware_config.h"
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "polar/polar_config.h"
#include "polar/polar_pattern.h"
#include "polar/polar_plot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  static sv::Framebuffer screen;
  try {
    int counted = 0;
    const sv::PolarPattern pattern =
        sv::PolarPatternFromText(content, "SV_AZPAT.DAT", [&counted](int count) { counted = count; });
    if (counted != sv::kPolarRecordCount || pattern.gain_min > pattern.gain_max) __builtin_trap();
    for (double radius : pattern.radius_db) {
      if (!(radius >= 0)) __builtin_trap();
    }
    const sv::PolarScale scale = sv::PolarScaleForGains(pattern.gain_min, pattern.gain_max);
    sv::SelectScreenMode(screen, 12);
    sv::Painter painter(screen);
    const sv::PolarVariant variant = size % 2 == 0 ? sv::PolarVariant::kElevation : sv::PolarVariant::kAzimuth;
    sv::DrawPolarPlot(painter, variant, pattern, scale, sv::HardwareConfig{12, 640, 480});
  } catch (const sv::FatalError&) {
  }
  return 0;
}
