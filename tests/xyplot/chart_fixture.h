#pragma once
// Charts for the plot engine's tests: a data file built from a settings
// line and data lines, "HDWRE.CFG", a test machine to run the plot on, and
// pictures of framebuffer regions to compare with glyphs drawn on their own.
#include <string>
#include <utility>
#include <vector>

#include "console/framebuffer.h"
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "lettering/lettering.h"
#include "machines/test_machine.h"
#include "support/pixel_art.h"
#include "files/files.h"

namespace sv::testing_support {

inline constexpr char kChartFile[] = "CHART.DAT";

// The suite's pattern settings with the given grid lines, decimals, curve
// count and settings word.
struct ChartSettings {
  int x_grid_lines = 8;
  int y_grid_lines = 5;
  int x_label_decimals = 0;
  int y_label_decimals = 1;
  int curve_count = 1;
  std::string wait_switch = "ON";

  std::string Line() const {
    return ".65,.7," + std::to_string(x_grid_lines) + "," + std::to_string(y_grid_lines) + ",1,1," +
           std::to_string(x_label_decimals) + "," + std::to_string(y_label_decimals) + "," +
           std::to_string(curve_count) + ",1,1,1,1," + wait_switch;
  }
};

inline std::string ChartFileText(const ChartSettings& settings, const std::vector<std::string>& data_lines,
                                 const std::string& title1 = "Title one", const std::string& title2 = "Title two",
                                 const std::string& x_caption = "X caption", const std::string& y_caption = "Gain") {
  std::string text = settings.Line() + "\r\n" + title1 + "\r\n" + title2 + "\r\n" + x_caption + "\r\n" +
                     y_caption + "\r\nheading\r\n";
  for (const std::string& line : data_lines) text += line + "\r\n";
  return text;
}

// A test machine with "HDWRE.CFG" for `mode` at its own size (or the size
// given) and the chart file written.
inline void PrepareChart(TestMachine& machine, const std::string& file_text, const std::string& hardware = "9,640,350") {
  machine.files().ReplaceFile("HDWRE.CFG", hardware + "\r\n");
  machine.files().ReplaceFile(kChartFile, file_text);
}

// Glyphs drawn on their own on a blank screen of `mode`: (character, cell x)
// on one baseline at scale 1.
inline Framebuffer GlyphsAlone(int mode, const std::vector<std::pair<char, int>>& cells, int baseline) {
  Framebuffer screen;
  SelectScreenMode(screen, mode);
  Painter painter(screen);
  for (const auto& [character, x] : cells) {
    DrawGlyph(painter, character, static_cast<int16_t>(x), static_cast<int16_t>(baseline), 1.0);
  }
  return screen;
}

// Whether a pixel inside the screen has been drawn (as in PixelArt).
inline bool Inked(const Framebuffer& screen, int x, int y) { return screen.Contains(x, y) && screen.At(x, y) != 0; }

}  // namespace sv::testing_support
