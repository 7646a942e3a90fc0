#include "graphics/cell_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/chart_drawing.h"
#include "graphics/cell_colours.h"
#include "terminal/ansi_renderer.h"

namespace sv {
namespace {

constexpr uint16_t kSolid = 0xFFFF;

// Arms of a box-drawing cell.
constexpr uint8_t kUp = 1;
constexpr uint8_t kDown = 2;
constexpr uint8_t kLeft = 4;
constexpr uint8_t kRight = 8;

// The light box-drawing character of each set of arms; one arm alone is the
// whole line through the cell (every font has it).
constexpr std::array<char32_t, 16> kBoxCharacters = {
    U' ',      U'\u2502', U'\u2502', U'\u2502',  // -, up, down, up+down
    U'\u2500', U'\u2518', U'\u2510', U'\u2524',  // left, +up, +down, +both
    U'\u2500', U'\u2514', U'\u250C', U'\u251C',  // right, +up, +down, +both
    U'\u2500', U'\u2534', U'\u252C', U'\u253C',  // left+right, +up, +down, +both
};
constexpr char32_t kDottedHorizontal = U'\u2508';
constexpr char32_t kDottedVertical = U'\u250A';

// A chart's curves 1-6 in cells: their dashes counted in Braille dots along
// the curve ('1' a dot, '0' none), every gap at least two dots (a cell's
// width) long, and periods of at most four cells whose first three (a
// legend's sample at 80 x 24) tell each from the others. The pixels' masks
// do not serve here: their runs of one or two cells read as the dots of a
// solid curve that steps from one dot row to the next, and curve 6's
// repeats curve 3's.
constexpr std::array<std::string_view, kCellCurveCount> kCurveDashes = {
    "1",         // solid
    "111100",    // dashes: two cells, a gap of one
    "1100",      // short dashes: one cell, a gap of one
    "110000",    // spaced dashes: one cell, a gap of two
    "100000",    // dots: one dot every three cells
    "11001000",  // dash and dot
};

struct Cell {
  uint8_t solid_arms = 0;
  uint8_t dotted_arms = 0;
  uint8_t line_colour = 0;
  uint8_t dots = 0;  // Braille dots of curves, U+2800's bits
  uint8_t point_dots = 0;  // of single pixels (a polar plot's rings)
  uint8_t dot_colour = 0;
  int8_t dot_curve = -1;  // the curve whose colour the dots take; -1: dot_colour's
  char letter = 0;  // lettering shown here; 0 = none
  bool lettered = false;  // a text's run (blanks within it included) covers the cell
  uint8_t letter_colour = 0;
  int8_t letter_curve = -1;  // a legend name: its curve's colour
};

// What a cell shows: its character and colour, a pixel value of the chart
// or, for a curve's dots and its legend, the curve's own colour.
struct ShownCell {
  char32_t character = U' ';
  uint8_t colour = 0;
  int curve = -1;
};

bool DotOn(const DrawnLine& line, uint32_t count) {
  if (line.curve >= 0) {
    const std::string_view dashes = kCurveDashes[static_cast<size_t>(line.curve) % kCurveDashes.size()];
    return dashes[count % dashes.size()] == '1';
  }
  return ((line.style >> (15 - (count & 15))) & 1) != 0;
}

// Bit of the Braille dot in column `x` (0-1) and row `y` (0-3) of a cell.
constexpr uint8_t kBrailleBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

class CellGrid {
 public:
  CellGrid(const Framebuffer& framebuffer, int columns, int rows)
      : width_px_(framebuffer.width()),
        height_px_(framebuffer.height()),
        columns_(columns),
        rows_(rows),
        cells_(static_cast<size_t>(columns) * rows) {}

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  Cell& At(int column, int row) { return cells_[static_cast<size_t>(row) * columns_ + column]; }
  const Cell& At(int column, int row) const { return cells_[static_cast<size_t>(row) * columns_ + column]; }

  int ColumnOf(int x) const { return static_cast<int>(static_cast<int64_t>(x) * columns_ / width_px_); }
  int RowOf(int y) const { return static_cast<int>(static_cast<int64_t>(y) * rows_ / height_px_); }

  double CellWidthPx() const { return static_cast<double>(width_px_) / columns_; }
  double CellHeightPx() const { return static_cast<double>(height_px_) / rows_; }

  // A horizontal or vertical line of the pixels as box-drawing arms: the
  // cells it runs through, its end cells with the arm toward the rest of it;
  // a line shorter than a cell (a tick mark) as a line through the cell of
  // its middle.
  void AddBoxLine(const DrawnLine& line) {
    const bool dotted = line.style != kSolid;
    if (line.y1 == line.y2) {
      if (line.y1 < 0 || line.y1 >= height_px_) return;
      const int low = std::min(line.x1, line.x2);
      const int high = std::max(line.x1, line.x2);
      if (high < 0 || low >= width_px_) return;
      const int row = RowOf(line.y1);
      int first = ColumnOf(std::max(low, 0));
      int last = ColumnOf(std::min(high, width_px_ - 1));
      if (high - low < CellWidthPx()) first = last = ColumnOf(std::clamp((low + high) / 2, 0, width_px_ - 1));
      for (int column = first; column <= last; ++column) {
        uint8_t arms = 0;
        if (column > first || first == last) arms |= kLeft;
        if (column < last || first == last) arms |= kRight;
        AddArms(At(column, row), arms, dotted, line.colour);
      }
    } else {
      if (line.x1 < 0 || line.x1 >= width_px_) return;
      const int low = std::min(line.y1, line.y2);
      const int high = std::max(line.y1, line.y2);
      if (high < 0 || low >= height_px_) return;
      const int column = ColumnOf(line.x1);
      int first = RowOf(std::max(low, 0));
      int last = RowOf(std::min(high, height_px_ - 1));
      if (high - low < CellHeightPx()) first = last = RowOf(std::clamp((low + high) / 2, 0, height_px_ - 1));
      for (int row = first; row <= last; ++row) {
        uint8_t arms = 0;
        if (row > first || first == last) arms |= kUp;
        if (row < last || first == last) arms |= kDown;
        AddArms(At(column, row), arms, dotted, line.colour);
      }
    }
  }

  // A line of the pixels as Braille dots, its style mask counted in dots
  // from `*dot_count` on; a line that continues a path leaves out its first
  // dot, the last of the line before.
  void AddDotLine(const DrawnLine& line, uint32_t* dot_count, bool single_point) {
    const int dots_across = 2 * columns_;
    const int dots_down = 4 * rows_;
    const auto dot_x = [&](int x) {
      return static_cast<int>(std::floor((x + 0.5) * dots_across / width_px_));
    };
    const auto dot_y = [&](int y) {
      return static_cast<int>(std::floor((y + 0.5) * dots_down / height_px_));
    };
    const int x1 = dot_x(line.x1);
    const int y1 = dot_y(line.y1);
    const int x2 = dot_x(line.x2);
    const int y2 = dot_y(line.y2);
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int step = line.continues_path ? 1 : 0; step <= steps; ++step) {
      const uint32_t count = (*dot_count)++;
      if (!DotOn(line, count)) continue;
      const double t = steps == 0 ? 0.0 : static_cast<double>(step) / steps;
      const int x = static_cast<int>(std::lround(x1 + t * (x2 - x1)));
      const int y = static_cast<int>(std::lround(y1 + t * (y2 - y1)));
      if (x < 0 || y < 0 || x >= dots_across || y >= dots_down) continue;
      Cell& cell = At(x / 2, y / 4);
      (single_point ? cell.point_dots : cell.dots) |= kBrailleBits[y % 4][x % 2];
      if (!single_point || cell.dots == 0) {
        cell.dot_colour = line.colour;
        cell.dot_curve = line.curve;
      }
    }
  }

  // A curve's legend sample on row `row`: the cells of its line, their
  // middle row of dots, the curve's dashes from their start, so that the
  // sample is the curve as drawn.
  void AddSample(const DrawnLine& line, int row) {
    const int first = ColumnOf(std::clamp<int>(std::min(line.x1, line.x2), 0, width_px_ - 1));
    const int last = ColumnOf(std::clamp<int>(std::max(line.x1, line.x2), 0, width_px_ - 1));
    for (int x = 2 * first; x <= 2 * last + 1; ++x) {
      if (!DotOn(line, static_cast<uint32_t>(x - 2 * first))) continue;
      Cell& cell = At(x / 2, row);
      cell.dots |= kBrailleBits[1][x % 2];
      cell.dot_colour = line.colour;
      cell.dot_curve = line.curve;
    }
  }

  // The legend name on the cells of row `row` from `start` takes the
  // colour of curve `curve`.
  void ColourName(int start, int length, int row, int curve) {
    for (int column = start; column < start + length && column < columns_; ++column) {
      At(column, row).letter_curve = static_cast<int8_t>(curve);
    }
  }

  // A run of `text` (its first and last characters visible), centred on
  // pixel column `centre_x`, on the row of pixel `middle_y`.
  // Returns the row it chose; `*start` is set to its first column.
  int AddText(const std::string& text, double centre_x, double middle_y, uint8_t colour, int* start_column) {
    const int length = std::min(static_cast<int>(text.size()), columns_);
    const int ideal = static_cast<int>(std::lround(centre_x * columns_ / width_px_ - length / 2.0));
    const int start = std::clamp(ideal, 0, columns_ - length);
    const double row_position = std::clamp(middle_y * rows_ / height_px_, 0.0, rows_ - 0.5);
    const int row = static_cast<int>(row_position);
    const int toward = row_position - row >= 0.5 ? 1 : -1;
    const int candidates[] = {row, row + toward, row - toward, row + 2 * toward, row - 2 * toward};
    int chosen = row;
    for (int candidate : candidates) {
      if (candidate >= 0 && candidate < rows_ && RunFree(candidate, start, length)) {
        chosen = candidate;
        break;
      }
    }
    for (int i = 0; i < length; ++i) {
      Cell& cell = At(start + i, chosen);
      cell.lettered = true;
      cell.letter = text[i] != ' ' ? text[i] : 0;
      cell.letter_colour = colour;
    }
    *start_column = start;
    return chosen;
  }

  // The pixel row in the middle of cell row `row`.
  int MiddlePxOfRow(int row) const { return static_cast<int>((row + 0.5) * CellHeightPx()); }

  // The character of a cell and the colour it is drawn in.
  static ShownCell Shown(const Cell& cell) {
    if (cell.lettered) {
      return {cell.letter != 0 ? static_cast<char32_t>(cell.letter) : U' ', cell.letter_colour, cell.letter_curve};
    }
    if (cell.dots != 0) return {U'\u2800' + (cell.dots | cell.point_dots), cell.dot_colour, cell.dot_curve};
    if (cell.solid_arms == 0 && cell.dotted_arms == 0 && cell.point_dots != 0) {
      return {U'\u2800' + cell.point_dots, cell.dot_colour, -1};
    }
    if (cell.solid_arms == 0 && cell.dotted_arms != 0) {
      if ((cell.dotted_arms & (kUp | kDown)) == 0) return {kDottedHorizontal, cell.line_colour};
      if ((cell.dotted_arms & (kLeft | kRight)) == 0) return {kDottedVertical, cell.line_colour};
    }
    return {kBoxCharacters[cell.solid_arms | cell.dotted_arms], cell.line_colour};
  }

 private:
  static void AddArms(Cell& cell, uint8_t arms, bool dotted, uint8_t colour) {
    (dotted ? cell.dotted_arms : cell.solid_arms) |= arms;
    if (!dotted || cell.solid_arms == 0) cell.line_colour = colour;
  }

  // No text on the run's cells nor on the cell either side of it.
  bool RunFree(int row, int start, int length) const {
    for (int column = std::max(start - 1, 0); column <= std::min(start + length, columns_ - 1); ++column) {
      if (At(column, row).lettered) return false;
    }
    return true;
  }

  int width_px_;
  int height_px_;
  int columns_;
  int rows_;
  std::vector<Cell> cells_;
};

// A text as the cells show it: its characters from the first to the last
// visible one, where they start and their size.
struct TextRun {
  std::string text;
  double left_px = 0;  // the cell of text[0]
  double baseline_px = 0;
  double scale = 1;
  uint8_t colour = 0;
  int index = 0;  // in the drawing's texts
};

std::vector<TextRun> TextRuns(const std::vector<DrawnText>& texts) {
  std::vector<TextRun> runs;
  for (const DrawnText& drawn : texts) {
    const size_t begin = drawn.text.find_first_not_of(' ');
    if (begin == std::string::npos) continue;
    const size_t end = drawn.text.find_last_not_of(' ') + 1;
    const double left = drawn.left_px + kGlyphAdvance * drawn.scale * static_cast<double>(begin);
    runs.push_back(TextRun{drawn.text.substr(begin, end - begin), left, drawn.baseline_px, drawn.scale, drawn.colour,
                           static_cast<int>(&drawn - texts.data())});
  }
  return runs;
}

CellGrid LayOut(const Framebuffer& framebuffer, int columns, int rows) {
  CellGrid grid(framebuffer, columns, rows);
  const ChartDrawing& drawing = framebuffer.drawing();
  uint32_t dot_count = 0;
  std::vector<const DrawnLine*> keys;  // placed after the texts, on their names' rows
  for (const DrawnLine& line : drawing.lines()) {
    if (line.key_of_text >= 0) {
      keys.push_back(&line);
      continue;
    }
    const bool straight = line.x1 == line.x2 || line.y1 == line.y2;
    const bool point = line.x1 == line.x2 && line.y1 == line.y2;
    if (!line.from_pen && straight && !point && line.curve < 0) {
      grid.AddBoxLine(line);
    } else {
      if (!line.continues_path) dot_count = 0;
      grid.AddDotLine(line, &dot_count, point && !line.from_pen && line.curve < 0);
    }
  }
  for (const TextRun& run : TextRuns(drawing.texts())) {
    const double advance = kGlyphAdvance * run.scale;
    const double centre_x = run.left_px + advance * static_cast<double>(run.text.size()) / 2.0;
    // The middle of a capital, 4 of its 8 units above the baseline.
    const double middle_y = run.baseline_px - 4.0 * run.scale;
    int start = 0;
    const int row = grid.AddText(run.text, centre_x, middle_y, run.colour, &start);
    // A legend's sample goes where its name went: a name moved to a free
    // row would otherwise stand beside another name's sample.
    for (const DrawnLine* key : keys) {
      if (key->key_of_text != run.index) continue;
      if (key->curve >= 0) {
        grid.AddSample(*key, row);
        grid.ColourName(start, static_cast<int>(run.text.size()), row, key->curve);
        continue;
      }
      DrawnLine on_row = *key;
      on_row.y1 = on_row.y2 = static_cast<int16_t>(grid.MiddlePxOfRow(row));
      grid.AddBoxLine(on_row);
    }
  }
  return grid;
}

bool Drawable(const Framebuffer& framebuffer, int columns, int rows) {
  return framebuffer.graphics_on() && framebuffer.width() > 0 && framebuffer.height() > 0 && columns > 0 &&
         rows > 0;
}

}  // namespace

std::vector<std::string> CellPictureRows(const Framebuffer& framebuffer, int columns, int rows) {
  std::vector<std::string> lines;
  if (!Drawable(framebuffer, columns, rows)) return lines;
  const CellGrid grid = LayOut(framebuffer, columns, rows);
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) AppendUtf8(line, CellGrid::Shown(grid.At(column, row)).character);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string CellPicture(const Framebuffer& framebuffer, int columns, int rows, SymbolColours colours) {
  std::string text;
  if (!Drawable(framebuffer, columns, rows)) return text;
  const CellGrid grid = LayOut(framebuffer, columns, rows);
  const std::array<uint8_t, 256> index_of = PaletteIndexOfValues(framebuffer);
  const uint8_t background = index_of[0];
  const TextColours text_colours = TextColoursOf(colours);
  int shown_foreground = -1;
  for (int row = 0; row < rows; ++row) {
    text += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int column = 0; column < columns; ++column) {
      const ShownCell shown = CellGrid::Shown(grid.At(column, row));
      const char32_t character = shown.character;
      const uint8_t own = index_of[shown.colour];
      const uint8_t colour = shown.curve >= 0 ? CellCurveColour(shown.curve, background, own) : own;
      // A blank shows no foreground: keep the one set.
      const int foreground = character == U' ' && shown_foreground >= 0 ? shown_foreground : colour;
      if (foreground != shown_foreground) {
        text += ColourSequence(text_colours, static_cast<uint8_t>(foreground), background);
        shown_foreground = foreground;
      }
      AppendUtf8(text, character);
    }
  }
  return text;
}

}  // namespace sv
