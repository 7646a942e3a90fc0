// Arbitrary bytes as "POL_PLOT.CFG", and the polar plot drawn from the scale
// they give: only the suite's FatalError may come out, never a hang (tick
// rounds that never leave the screen end in "overflow"), and the screen keeps
// its mode and size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/fatal_error.h"
#include "console/framebuffer.h"
#include "graphics/hardware_config.h"
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "polar/polar_config.h"
#include "polar/polar_plot.h"

namespace {

// A lobed pattern with 20 dB of range, titles of the usual lengths.
sv::PolarPattern LobedPattern() {
  sv::PolarPattern pattern;
  pattern.header[14] = "Sloping Vee   F=  28.0 Mhz   Azimuth=  0 deg   Apex Angle=40.0 deg";
  pattern.header[15] = "Er=13 S= .00500   Hf= 10.0 Ht= 10.0 L= 20.0/ 30.0/ 40.0 m  D= 0.20 cm";
  pattern.gain_min = -12.3;
  pattern.gain_max = 7.7;
  for (int i = 0; i < sv::kPolarRecordCount; ++i) {
    pattern.angle_deg[i] = i;
    pattern.radius_db[i] = 10 + 10 * std::cos(i * 3.14159265358979 / 30);
  }
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  static const sv::PolarPattern pattern = LobedPattern();
  static sv::Framebuffer screen;
  try {
    const sv::PolarScale scale = sv::PolarConfigFromText(content);
    sv::SelectScreenMode(screen, 9);
    sv::Painter painter(screen);
    const sv::PolarVariant variant = size % 2 == 0 ? sv::PolarVariant::kElevation : sv::PolarVariant::kAzimuth;
    sv::DrawPolarPlot(painter, variant, pattern, scale, sv::HardwareConfig{9, 640, 350});
    if (screen.mode() != 9 || screen.width() != 640 || screen.height() != 350) __builtin_trap();
  } catch (const sv::FatalError&) {
  }
  return 0;
}
