// Arbitrary bytes as "HDWRE.CFG", and the plot screen it opens: only the
// suite's FatalError may come out, and an opened screen has the mode's size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/fatal_error.h"
#include "graphics/hardware_config.h"
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "machines/test_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  static sv::TestMachine machine_for_all_inputs;
  sv::TestMachine* test = &machine_for_all_inputs;
  try {
    sv::HardwareConfig config = sv::HardwareConfigFromText(content);
    sv::OpenPlotScreen(test->machine(), config, size % 2 == 0);
    const sv::ScreenMode* mode = sv::FindGraphicsMode(config.screen_mode);
    sv::Framebuffer& screen = test->graphics();
    if (mode == nullptr ? screen.graphics_on() : (screen.width() != mode->width || screen.height() != mode->height)) {
      __builtin_trap();
    }
    // A frame and a diagonal laid out for the configured size, as a chart
    // would draw them, clipped to the real one.
    sv::Painter painter(screen);
    painter.Rectangle(0, 0, config.screen_width - 1, config.screen_height - 1);
    painter.Line(0, 0, config.screen_width - 1, config.screen_height - 1, 0xF0F0);
  } catch (const sv::FatalError&) {
  }
  return 0;
}
