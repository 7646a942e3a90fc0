// Arbitrary terminal sizes (as TIOCGWINSZ may report them), environment
// texts and framebuffer contents: the picture choice and fit must hold their
// bounds and the terminal picture must come out, or a FatalError for a
// SLOPINGVEE_GRAPHICS value that names no mode.
#include <chafa.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "console/framebuffer.h"
#include "graphics/terminal_image.h"

namespace {

int Word(const uint8_t* data, size_t size, size_t at) {
  if (at + 1 >= size) return 0;
  return static_cast<int16_t>(data[at] | data[at + 1] << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Worker threads cost more than they save on pictures this small.
  static const bool one_thread = (chafa_set_n_threads(1), true);
  (void)one_thread;
  const sv::TerminalArea raw{Word(data, size, 0), Word(data, size, 2), Word(data, size, 4),
                             Word(data, size, 6)};
  const sv::PictureCells fitted = sv::FitPicture(raw);
  if (fitted.columns < 1 || fitted.rows < 1 || fitted.columns > 1000 || fitted.rows > 500 ||
      fitted.columns * fitted.cell_width_px > 4096 || fitted.rows * fitted.cell_height_px > 3072) {
    __builtin_trap();
  }
  if (raw.columns > 0 && raw.rows > 0 && (fitted.columns > raw.columns || fitted.rows > raw.rows)) {
    __builtin_trap();
  }

  const std::string rest = size > 9 ? std::string(reinterpret_cast<const char*>(data) + 9, size - 9)
                                    : std::string();
  const size_t split = rest.find('\n');
  std::vector<std::string> environment = {"SLOPINGVEE_GRAPHICS=" + rest.substr(0, split),
                                          "TERM=" + (split == std::string::npos ? std::string()
                                                                                : rest.substr(split + 1))};
  try {
    sv::ChooseTerminalGraphics(environment);
  } catch (const sv::FatalError&) {
  }

  // A small screen with the input as pixels, in a small area (a terminal
  // picture of a large one costs milliseconds, too slow for many rounds).
  static const int kModes[][4] = {{1, 32, 20, 4}, {2, 64, 20, 2}, {9, 64, 35, 16}};
  const int* mode = kModes[size > 8 ? data[8] % 3 : 0];
  sv::Framebuffer framebuffer;
  framebuffer.Reset(mode[0], mode[1], mode[2], mode[3]);
  framebuffer.SetBackground(size > 9 ? data[9] : 0);
  for (size_t i = 0; i < rest.size() && i < framebuffer.pixels().size(); ++i) {
    framebuffer.Set(static_cast<int>(i % mode[1]), static_cast<int>(i / mode[1]),
                    static_cast<uint8_t>(rest[i]));
  }
  const sv::TerminalArea small{raw.columns % 41, raw.rows % 21, raw.width_px % 401,
                               raw.height_px % 401};
  const sv::PixelMode pixel_mode =
      size > 8 ? static_cast<sv::PixelMode>(data[8] / 3 % 6) : sv::PixelMode::kSymbols;
  const std::string picture = sv::TerminalImage(framebuffer, pixel_mode, small);
  if (pixel_mode != sv::PixelMode::kNone && picture.rfind("\x1b[H", 0) != 0) __builtin_trap();
  return 0;
}
