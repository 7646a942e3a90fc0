#pragma once
// The graphics screen's memory, as the text screen model is the text
// screen's: the pixels of the selected mode as palette indices, the
// current foreground and background colours, and the same drawing as lines
// and texts (chart_drawing.h). Mode 0 is the text mode and
// has no pixels. The mode table, the drawing and the showing of the pixels
// live in graphics/; this record only stores them, so that every machine
// can own one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/chart_drawing.h"

namespace sv {

class Framebuffer {
 public:
  // Switch to `mode` with the given pixel size and colour count (2, 4 or
  // 16); every pixel takes the background colour 0 and the colours return to
  // the mode's defaults (foreground the last colour of the mode, background
  // 0). Mode 0 with size 0 x 0 is the text mode.
  void Reset(int mode, int width, int height, int colour_count);

  int mode() const { return mode_; }
  bool graphics_on() const { return mode_ != 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  int colour_count() const { return colour_count_; }

  uint8_t foreground() const { return foreground_; }
  uint8_t background() const { return background_; }
  void SetForeground(uint8_t colour) { foreground_ = colour; ++change_count_; }
  void SetBackground(uint8_t colour) { background_ = colour; ++change_count_; }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // The palette index of a pixel inside the screen.
  uint8_t At(int x, int y) const { return pixels_[Index(x, y)]; }
  // Set a pixel inside the screen (callers clip).
  void Set(int x, int y, uint8_t colour) {
    pixels_[Index(x, y)] = colour;
    ++change_count_;
  }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // The lines and texts drawn since the mode was last selected.
  ChartDrawing& drawing() { return drawing_; }
  const ChartDrawing& drawing() const { return drawing_; }

  // Grows on every change, so that a presenter can tell when to show again.
  uint64_t change_count() const { return change_count_; }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int mode_ = 0;
  int width_ = 0;
  int height_ = 0;
  int colour_count_ = 16;
  uint8_t foreground_ = 15;
  uint8_t background_ = 0;
  std::vector<uint8_t> pixels_;
  ChartDrawing drawing_;
  uint64_t change_count_ = 0;
};

}  // namespace sv
