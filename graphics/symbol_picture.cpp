#include "graphics/symbol_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "terminal/ansi_renderer.h"
#include "graphics/cell_colours.h"
#include "graphics/palette.h"

namespace sv {
namespace {

// libchafa's symbols are matched on 8 x 8 points a cell.
constexpr int kPointsPerCellSide = 8;
constexpr int kPaletteSize = 16;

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

// Every cell's two colours.
std::vector<CellColours> CellColoursOf(const std::vector<uint8_t>& points, int columns, int rows) {
  const int points_across = columns * kPointsPerCellSide;
  std::vector<CellColours> cells(static_cast<size_t>(columns) * rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      std::array<int, kPaletteSize> counts{};
      for (int y = 0; y < kPointsPerCellSide; ++y) {
        const uint8_t* line = points.data() +
                              static_cast<size_t>(row * kPointsPerCellSide + y) * points_across +
                              column * kPointsPerCellSide;
        for (int x = 0; x < kPointsPerCellSide; ++x) ++counts[line[x]];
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
      cells[static_cast<size_t>(row) * columns + column] = colours;
    }
  }
  return cells;
}

// A symbol and which of the cell's colours its shape shows: the second
// (the ink), or with `swapped` the first.
struct Symbol {
  char32_t character = ' ';
  bool swapped = false;
};

// Block elements that are exact shapes on the 2 x 4 grid of a cell (bit
// row * 2 + column, row 0 at the top).
struct GridBlock {
  uint8_t grid;
  char32_t character;
};
constexpr GridBlock kGridBlocks[] = {
    {0x0F, U'\u2580'},  // upper half
    {0xF0, U'\u2584'},  // lower half
    {0x55, U'\u258C'},  // left half
    {0xAA, U'\u2590'},  // right half
    {0xC0, U'\u2582'},  // lower quarter
    {0xFC, U'\u2586'},  // lower three quarters
    {0x05, U'\u2598'},  // quadrants: upper left
    {0x0A, U'\u259D'},  // upper right
    {0x50, U'\u2596'},  // lower left
    {0xA0, U'\u2597'},  // lower right
    {0xA5, U'\u259A'},  // upper left and lower right
    {0x5A, U'\u259E'},  // upper right and lower left
    {0xF5, U'\u2599'},
    {0x5F, U'\u259B'},
    {0xAF, U'\u259C'},
    {0xFA, U'\u259F'},
    {0xFF, U'\u2588'},  // full
};

// The Braille pattern of a 2 x 4 grid: dots 1-3 and 7 down the left
// column, 4-6 and 8 down the right.
char32_t BrailleOf(uint8_t grid) {
  constexpr uint8_t kDotOfCell[8] = {0x01, 0x08, 0x02, 0x10, 0x04, 0x20, 0x40, 0x80};
  uint8_t dots = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (grid & (1u << bit)) dots |= kDotOfCell[bit];
  }
  return static_cast<char32_t>(0x2800 + dots);
}

// The symbol for a cell whose ink points (bit y * 8 + x) are `ink`:
// - a line one or two points thin across the cell: the one-eighth blocks
//   at the edges, the light box-drawing line in between (so chart lines
//   stay thin and unbroken);
// - otherwise the ink on the 2 x 4 grid (a part with any ink is ink): the
//   block element of that shape where there is one, else the Braille
//   pattern of the lesser of ink and background.
Symbol ChooseSymbol(uint64_t ink) {
  if (ink == 0) return Symbol{};
  int top = kPointsPerCellSide, bottom = -1, left = kPointsPerCellSide, right = -1;
  uint8_t grid = 0;
  for (int y = 0; y < kPointsPerCellSide; ++y) {
    for (int x = 0; x < kPointsPerCellSide; ++x) {
      if ((ink >> (y * kPointsPerCellSide + x) & 1) == 0) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
      grid |= static_cast<uint8_t>(1u << ((y / 2) * 2 + x / 4));
    }
  }
  const int height = bottom - top + 1;
  const int width = right - left + 1;
  if (height <= 2 && width >= 5) {
    const int middle2 = top + bottom;  // twice the line's middle
    return Symbol{middle2 < 4 ? U'\u2594' : middle2 >= 11 ? U'\u2581' : U'\u2500', false};
  }
  if (width <= 2 && height >= 5) {
    const int middle2 = left + right;
    return Symbol{middle2 < 4 ? U'\u258F' : middle2 >= 11 ? U'\u2595' : U'\u2502', false};
  }
  const uint8_t background_grid = static_cast<uint8_t>(~grid);
  for (const GridBlock& block : kGridBlocks) {
    if (block.grid == grid) return Symbol{block.character, false};
    if (block.grid == background_grid) return Symbol{block.character, true};
  }
  if (std::popcount(grid) > 4) return Symbol{BrailleOf(background_grid), true};
  return Symbol{BrailleOf(grid), false};
}

}  // namespace

std::string SymbolPicture(const Framebuffer& framebuffer, int columns, int rows,
                          SymbolColours colours) {
  const int points_across = columns * kPointsPerCellSide;
  const int points_down = rows * kPointsPerCellSide;
  const std::vector<uint8_t> points = SamplePoints(framebuffer, points_across, points_down);
  const std::vector<CellColours> cells = CellColoursOf(points, columns, rows);

  std::string text;
  text.reserve(static_cast<size_t>(columns) * rows * 8);
  int shown_foreground = -1;
  int shown_background = -1;
  for (int row = 0; row < rows; ++row) {
    text += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int column = 0; column < columns; ++column) {
      const CellColours& cell = cells[static_cast<size_t>(row) * columns + column];
      uint64_t ink = 0;
      if (cell.first != cell.second) {
        for (int y = 0; y < kPointsPerCellSide; ++y) {
          const uint8_t* line = points.data() +
                                static_cast<size_t>(row * kPointsPerCellSide + y) * points_across +
                                column * kPointsPerCellSide;
          for (int x = 0; x < kPointsPerCellSide; ++x) {
            const uint8_t point = line[x];
            if (point == cell.second || (point != cell.first && cell.Nearer(kEgaPalette[point]) == cell.second)) {
              ink |= uint64_t{1} << (y * kPointsPerCellSide + x);
            }
          }
        }
      }
      const Symbol symbol = ChooseSymbol(ink);
      int foreground = symbol.swapped ? cell.first : cell.second;
      const int background = symbol.swapped ? cell.second : cell.first;
      // A space shows no foreground: keep the one set.
      if (symbol.character == U' ' && shown_foreground >= 0) foreground = shown_foreground;
      if (foreground != shown_foreground || background != shown_background) {
        text += ColourSequence(TextColoursOf(colours), static_cast<uint8_t>(foreground & 15),
                               static_cast<uint8_t>(background & 15));
        shown_foreground = foreground;
        shown_background = background;
      }
      AppendUtf8(text, symbol.character);
    }
  }
  return text;
}

}  // namespace sv
