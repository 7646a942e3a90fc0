#pragma once
// Pictures of framebuffer regions for pixel-exact checks: one string per
// row, '#' for a pixel that is not the background (value 0), '.' for one
// that is; pixels outside the screen read as '.'.
#include <string>
#include <utility>
#include <vector>

#include "console/framebuffer.h"

namespace sv::testing_support {

inline std::vector<std::string> PixelArt(const Framebuffer& framebuffer, int left, int top, int width,
                                         int height) {
  std::vector<std::string> rows;
  for (int y = top; y < top + height; ++y) {
    std::string row;
    for (int x = left; x < left + width; ++x) {
      row.push_back(framebuffer.Contains(x, y) && framebuffer.At(x, y) != 0 ? '#' : '.');
    }
    rows.push_back(row);
  }
  return rows;
}

// Every pixel that is not the background, as (x, y), row by row.
inline std::vector<std::pair<int, int>> InkedPixels(const Framebuffer& framebuffer) {
  std::vector<std::pair<int, int>> pixels;
  for (int y = 0; y < framebuffer.height(); ++y) {
    for (int x = 0; x < framebuffer.width(); ++x) {
      if (framebuffer.At(x, y) != 0) pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

}  // namespace sv::testing_support
