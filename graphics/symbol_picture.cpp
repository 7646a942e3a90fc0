#include "graphics/symbol_picture.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/palette.h"

namespace sv {
namespace {

// libchafa's symbols are matched on 8 x 8 points a cell.
constexpr int kPointsPerCellSide = 8;
constexpr int kPaletteSize = 16;

struct CanvasConfigRef {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  ~CanvasConfigRef() { chafa_canvas_config_unref(config); }
};
struct SymbolMapRef {
  ChafaSymbolMap* map = chafa_symbol_map_new();
  ~SymbolMapRef() { chafa_symbol_map_unref(map); }
};
struct CanvasRef {
  ChafaCanvas* canvas;
  ~CanvasRef() { chafa_canvas_unref(canvas); }
};

int DistanceSquared(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

Rgb Unpacked(gint packed) {
  return Rgb{static_cast<uint8_t>((packed >> 16) & 0xff), static_cast<uint8_t>((packed >> 8) & 0xff),
             static_cast<uint8_t>(packed & 0xff)};
}

// The palette index of each pixel value as shown (every shown colour is one
// of the palette's; the nearest, should one not be).
std::array<uint8_t, 256> PaletteIndexOfValues(const Framebuffer& framebuffer) {
  const ShownColours shown = ShownPalette(framebuffer);
  std::array<uint8_t, 256> index_of{};
  for (size_t value = 0; value < shown.size(); ++value) {
    int best = 0;
    for (int index = 1; index < kPaletteSize; ++index) {
      if (DistanceSquared(shown[value], kEgaPalette[index]) <
          DistanceSquared(shown[value], kEgaPalette[best])) {
        best = index;
      }
    }
    index_of[value] = static_cast<uint8_t>(best);
  }
  return index_of;
}

// The first source pixel of each of `points` points over `pixels` pixels,
// and one past the last at the end.
std::vector<int> PointEdges(int points, int pixels) {
  std::vector<int> edges(static_cast<size_t>(points) + 1);
  for (int point = 0; point <= points; ++point) {
    edges[point] = static_cast<int>(static_cast<int64_t>(point) * pixels / points);
  }
  return edges;
}

// The palette index of every point: the most frequent colour under it that
// is not the background, else the background.
std::vector<uint8_t> SamplePoints(const Framebuffer& framebuffer, int points_across,
                                  int points_down) {
  const std::array<uint8_t, 256> index_of = PaletteIndexOfValues(framebuffer);
  const uint8_t background = index_of[0];
  const std::vector<int> x_edges = PointEdges(points_across, framebuffer.width());
  const std::vector<int> y_edges = PointEdges(points_down, framebuffer.height());
  const std::vector<uint8_t>& pixels = framebuffer.pixels();
  std::vector<uint8_t> points(static_cast<size_t>(points_across) * points_down);
  for (int py = 0; py < points_down; ++py) {
    const int y0 = y_edges[py];
    const int y1 = std::max(y_edges[py + 1], y0 + 1);
    for (int px = 0; px < points_across; ++px) {
      const int x0 = x_edges[px];
      const int x1 = std::max(x_edges[px + 1], x0 + 1);
      std::array<int, kPaletteSize> counts{};
      for (int y = y0; y < y1; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * framebuffer.width();
        for (int x = x0; x < x1; ++x) ++counts[index_of[row[x]]];
      }
      uint8_t chosen = background;
      int most = 0;
      for (int index = 0; index < kPaletteSize; ++index) {
        if (index != background && counts[index] > most) {
          most = counts[index];
          chosen = static_cast<uint8_t>(index);
        }
      }
      points[static_cast<size_t>(py) * points_across + px] = chosen;
    }
  }
  return points;
}

// The two colours of one cell: the most frequent and the next (the same
// when the cell holds one colour).
struct CellColours {
  uint8_t first = 0;
  uint8_t second = 0;
  uint8_t Nearer(Rgb colour) const {
    return DistanceSquared(colour, kEgaPalette[first]) <= DistanceSquared(colour, kEgaPalette[second])
               ? first
               : second;
  }
};

// Every cell's two colours, and the points reduced to them as RGB for
// libchafa.
std::vector<CellColours> ReduceCells(std::vector<uint8_t>& points, int columns, int rows,
                                     std::vector<uint8_t>& rgb) {
  const int points_across = columns * kPointsPerCellSide;
  std::vector<CellColours> cells(static_cast<size_t>(columns) * rows);
  rgb.resize(points.size() * 3);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      auto point_at = [&](int x, int y) -> uint8_t& {
        return points[static_cast<size_t>(row * kPointsPerCellSide + y) * points_across +
                      column * kPointsPerCellSide + x];
      };
      std::array<int, kPaletteSize> counts{};
      for (int y = 0; y < kPointsPerCellSide; ++y) {
        for (int x = 0; x < kPointsPerCellSide; ++x) ++counts[point_at(x, y)];
      }
      CellColours colours;
      for (int index = 1; index < kPaletteSize; ++index) {
        if (counts[index] > counts[colours.first]) colours.first = static_cast<uint8_t>(index);
      }
      colours.second = colours.first;
      for (int index = 0; index < kPaletteSize; ++index) {
        if (index == colours.first || counts[index] == 0) continue;
        if (colours.second == colours.first || counts[index] > counts[colours.second]) {
          colours.second = static_cast<uint8_t>(index);
        }
      }
      for (int y = 0; y < kPointsPerCellSide; ++y) {
        for (int x = 0; x < kPointsPerCellSide; ++x) {
          uint8_t& point = point_at(x, y);
          if (point != colours.first && point != colours.second) {
            point = colours.Nearer(kEgaPalette[point]);
          }
          const size_t at = (static_cast<size_t>(row * kPointsPerCellSide + y) * points_across +
                             column * kPointsPerCellSide + x) * 3;
          const Rgb& shown = kEgaPalette[point];
          rgb[at] = shown.red;
          rgb[at + 1] = shown.green;
          rgb[at + 2] = shown.blue;
        }
      }
      cells[static_cast<size_t>(row) * columns + column] = colours;
    }
  }
  return cells;
}

// The PC palette's index as the terminal colour of the same name: the
// palette counts blue, green, red from the lowest bit, the terminal red,
// green, blue; bit 3 is bright in both.
int TerminalColourOf(int index) {
  return ((index & 1) << 2) | (index & 2) | ((index & 4) >> 2);
}

int CubeLevel(uint8_t value) {
  if (value < 48) return 0;
  if (value < 115) return 1;
  return (value - 35) / 40;
}

void AppendUtf8(std::string& text, gunichar character) {
  gchar bytes[8];
  const gint length = g_unichar_to_utf8(character, bytes);
  text.append(bytes, static_cast<size_t>(length));
}

}  // namespace

std::string PaletteColourParameters(int index, bool foreground, SymbolColours colours) {
  const Rgb& colour = kEgaPalette[index & 15];
  switch (colours) {
    case SymbolColours::kTrueColour:
      return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(colour.red) + ";" +
             std::to_string(colour.green) + ";" + std::to_string(colour.blue);
    case SymbolColours::k256: {
      const int cube = 16 + 36 * CubeLevel(colour.red) + 6 * CubeLevel(colour.green) +
                       CubeLevel(colour.blue);
      return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(cube);
    }
    case SymbolColours::k16:
      break;
  }
  const bool bright = (index & 8) != 0;
  const int base = foreground ? (bright ? 90 : 30) : (bright ? 100 : 40);
  return std::to_string(base + TerminalColourOf(index));
}

std::string SymbolPicture(const Framebuffer& framebuffer, int columns, int rows,
                          SymbolColours colours) {
  const int points_across = columns * kPointsPerCellSide;
  const int points_down = rows * kPointsPerCellSide;
  std::vector<uint8_t> points = SamplePoints(framebuffer, points_across, points_down);
  std::vector<uint8_t> rgb;
  const std::vector<CellColours> cells = ReduceCells(points, columns, rows, rgb);

  CanvasConfigRef config;
  chafa_canvas_config_set_geometry(config.config, columns, rows);
  chafa_canvas_config_set_pixel_mode(config.config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(config.config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config.config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_color_extractor(config.config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
  SymbolMapRef symbols;
  chafa_symbol_map_add_by_tags(
      symbols.map, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_BRAILLE));
  chafa_symbol_map_remove_by_tags(symbols.map, CHAFA_SYMBOL_TAG_WIDE);
  chafa_canvas_config_set_symbol_map(config.config, symbols.map);
  CanvasRef canvas{chafa_canvas_new(config.config)};
  chafa_canvas_draw_all_pixels(canvas.canvas, CHAFA_PIXEL_RGB8, rgb.data(), points_across,
                               points_down, points_across * 3);

  std::string text;
  text.reserve(static_cast<size_t>(columns) * rows * 8);
  int shown_foreground = -1;
  int shown_background = -1;
  for (int row = 0; row < rows; ++row) {
    text += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int column = 0; column < columns; ++column) {
      const CellColours& cell = cells[static_cast<size_t>(row) * columns + column];
      gint packed_foreground = 0;
      gint packed_background = 0;
      chafa_canvas_get_colors_at(canvas.canvas, column, row, &packed_foreground, &packed_background);
      const Rgb drawn_foreground = Unpacked(packed_foreground);
      const Rgb drawn_background = Unpacked(packed_background);
      int foreground = cell.Nearer(drawn_foreground);
      int background = cell.Nearer(drawn_background);
      if (foreground == background && cell.first != cell.second &&
          !(drawn_foreground == drawn_background)) {
        // libchafa drew two colours, both nearer one of the cell's: the side
        // further from it shows the cell's other colour.
        const int other = foreground == cell.first ? cell.second : cell.first;
        if (DistanceSquared(drawn_foreground, kEgaPalette[foreground]) >
            DistanceSquared(drawn_background, kEgaPalette[background])) {
          foreground = other;
        } else {
          background = other;
        }
      }
      if (foreground != shown_foreground || background != shown_background) {
        text += "\x1b[" + PaletteColourParameters(foreground, true, colours) + ";" +
                PaletteColourParameters(background, false, colours) + "m";
        shown_foreground = foreground;
        shown_background = background;
      }
      gunichar character = chafa_canvas_get_char_at(canvas.canvas, column, row);
      if (character == 0) character = ' ';
      AppendUtf8(text, character);
    }
  }
  return text;
}

}  // namespace sv
