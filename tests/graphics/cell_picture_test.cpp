// Charts drawn in character cells from the framebuffer's drawing: box lines
// joined where they meet, curves as Braille dots with their dashes kept
// apart, texts as text at their nearest cells (moved off another text),
// each in its own colour on the chart's background.
#include "graphics/cell_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "support/cell_picture_check.h"

namespace sv {
namespace {

using Rows = std::vector<std::string>;

Framebuffer Chart() {
  Framebuffer chart;
  SelectScreenMode(chart, 12);  // 640 x 480
  return chart;
}

// Cells 80 x 60 pixels: 8 x 8 cells over the chart.
Rows Cells(const Framebuffer& chart) { return CellPictureRows(chart, 8, 8); }

TEST(CellPicture, BoxLinesJoinAtCornersTeesAndCrosses) {
  Framebuffer chart = Chart();
  Painter painter(chart);
  painter.Rectangle(40, 30, 600, 425);            // the frame, inside the edge cells
  painter.Line(360, 30, 360, 425, 0xAAAA);        // a dotted grid line from top to bottom (column 4)
  painter.Line(40, 270, 600, 270, 0xAAAA);        // and across
  // Ticks shorter than a cell, in the cell of their middle even where they
  // reach into the next: across the bottom (rows 6 and 7), the left side.
  painter.Line(200, 419, 200, 431);
  painter.Line(37, 150, 43, 150);
  EXPECT_EQ(Cells(chart), (Rows{
                              "┌───┬──┐",
                              "│   ┊  │",
                              "┼   ┊  │",
                              "│   ┊  │",
                              "├┈┈┈┼┈┈┤",
                              "│   ┊  │",
                              "│   ┊  │",
                              "└─┼─┴──┘",
                          }));
}

// A line a whole cell long is no tick: it runs from the cell of one end to
// the cell of the other; a pixel shorter, it is a tick in its middle's cell.
TEST(CellPicture, ALineOneCellLongIsDrawnEndToEnd) {
  Framebuffer chart = Chart();
  Painter painter(chart);
  painter.Line(200, 150, 280, 150);
  painter.Line(200, 330, 279, 330);
  painter.Line(520, 60, 520, 120);
  painter.Line(600, 60, 600, 119);
  EXPECT_EQ(Cells(chart), (Rows{
                              "        ",
                              "      ││",
                              "  ──  │ ",
                              "        ",
                              "        ",
                              "  ─     ",
                              "        ",
                              "        ",
                          }));
}

// Each curve style's dashes are counted in Braille dots (two across a
// cell), so that on a line across the chart solid fills every cell and the
// dashed styles leave their own gaps.
TEST(CellPicture, CurveStylesStayApartInBrailleDots) {
  struct StyleCase {
    uint16_t style;
    const char* row;
  };
  const StyleCase cases[] = {
      {0xFFFF, "⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉"},
      {0xF0F0, "⠉⠉  ⠉⠉  ⠉⠉  ⠉⠉  "},
      {0xFF00, "⠉⠉⠉⠉    ⠉⠉⠉⠉    "},
      {0xCCCC, "⠉ ⠉ ⠉ ⠉ ⠉ ⠉ ⠉ ⠉ "},
      {0x2492, " ⠁⠈ ⠁⠈ ⠁ ⠁⠈ ⠁⠈ ⠁"},  // every third dot, from the third
  };
  for (const StyleCase& c : cases) {
    Framebuffer chart = Chart();
    Painter painter(chart);
    painter.MoveTo(0, 0);
    // A path of several pieces: its dashes run on from piece to piece.
    for (int x = 100; x <= 700; x += 100) painter.LineTo(std::min(x, 639), 0, c.style);
    EXPECT_EQ(CellPictureRows(chart, 16, 4)[0], c.row) << std::hex << c.style;
  }
  // A slanted line drawn alone is a curve too; single pixels are dots.
  Framebuffer chart = Chart();
  Painter painter(chart);
  painter.Line(0, 0, 639, 479);
  painter.Point(639, 0);
  EXPECT_EQ(CellPictureRows(chart, 4, 4), (Rows{"⢣  ⠈", " ⢣  ", "  ⢣ ", "   ⢣"}));
}

// A chart's curves, numbered in the drawing, have dashes of their own in
// cells whatever their pixels' mask (curves 3 and 6 share one): every gap
// at least a cell's width long, so that a curve that steps from one row of
// dots to the next still reads as the one it is.
TEST(CellPicture, EachCurveHasDashesOfItsOwn) {
  const char* rows[] = {
      "⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉",  // solid
      "⠉⠉ ⠉⠉ ⠉⠉ ⠉⠉ ⠉⠉ ⠉",  // dashes
      "⠉ ⠉ ⠉ ⠉ ⠉ ⠉ ⠉ ⠉ ",  // short dashes
      "⠉  ⠉  ⠉  ⠉  ⠉  ⠉",  // spaced dashes
      "⠁  ⠁  ⠁  ⠁  ⠁  ⠁",  // dots
      "⠉ ⠁ ⠉ ⠁ ⠉ ⠁ ⠉ ⠁ ",  // dash and dot
  };
  for (int curve = 0; curve < 6; ++curve) {
    Framebuffer chart = Chart();
    Painter painter(chart);
    const ChartDrawing::CurveScope scope(chart.drawing(), curve);
    painter.Point(0, 0);
    // A path of several pieces: its dashes run on from piece to piece.
    for (int x = 100; x <= 700; x += 100) painter.LineTo(std::min(x, 639), 0, 0xFF00);
    EXPECT_EQ(CellPictureRows(chart, 16, 4)[0], rows[curve]) << "curve " << curve + 1;
  }
}

// The SGR sequence in force where `needle` starts in `picture`.
std::string ColourAt(const std::string& picture, const std::string& needle) {
  const size_t at = picture.find(needle);
  if (at == std::string::npos) return "(" + needle + " not drawn)";
  const size_t sequence_end = picture.rfind('m', at);
  const size_t sequence_start = picture.rfind("\x1b[", sequence_end);
  return picture.substr(sequence_start + 2, sequence_end - sequence_start - 2);
}

// In colours each curve and its legend (the sample and the name) take the
// curve's colour of the fixed list, not the chart's one colour; a colour of
// the list that is the chart's background gives way to the chart's own.
TEST(CellPicture, EachCurveAndItsLegendInTheCurvesColour) {
  // Bright white, yellow, light cyan, light green, light magenta, light red.
  const char* foregrounds[] = {"97", "93", "96", "92", "95", "91"};
  Framebuffer chart = Chart();
  chart.SetBackground(1);
  chart.SetForeground(15);
  Painter painter(chart);
  const std::string names[] = {"one", "two", "three", "four", "five", "six"};
  for (int curve = 0; curve < 6; ++curve) {
    const int y = 15 + 60 * curve;  // on cell row `curve`, its second row of dots
    const ChartDrawing::CurveScope scope(chart.drawing(), curve);
    painter.Line(0, y, 400, y);  // a curve drawn as one straight line
    painter.Line(480, y, 520, y, 0xF0F0);
    chart.drawing().KeyLastLineToNextText();
    chart.drawing().AddText({names[curve], 560, y + 4.0, 1, 15});
  }
  // Cells of 20 x 60 pixels: the sample has three, the name starts after them.
  const std::string picture = CellPicture(chart, 32, 8, SymbolColours::k16);
  for (int curve = 0; curve < 6; ++curve) {
    const std::string expected = std::string(foregrounds[curve]) + ";44";
    const std::string row_start = "\x1b[" + std::to_string(curve + 1) + ";1H\x1b[" + expected + "m";
    EXPECT_NE(picture.find(row_start), std::string::npos) << "curve " << curve + 1 << " in\n" << picture;
    EXPECT_EQ(ColourAt(picture, names[curve]), expected) << names[curve];
  }
  // The samples show their curves' dashes, on their names' rows.
  const std::vector<std::string> rows = CellPictureRows(chart, 32, 8);
  const char* samples[] = {"⠒⠒⠒one", "⠒⠒ two", "⠒ ⠒three", "⠒  four", "⠂  five", "⠒ ⠂six"};
  for (int curve = 0; curve < 6; ++curve) {
    EXPECT_NE(rows[static_cast<size_t>(curve)].find(samples[curve]), std::string::npos)
        << samples[curve] << " in\n" << rows[static_cast<size_t>(curve)];
  }

  Framebuffer on_yellow = Chart();
  on_yellow.SetBackground(14);
  on_yellow.SetForeground(15);
  Painter yellow_painter(on_yellow);
  {
    const ChartDrawing::CurveScope scope(on_yellow.drawing(), 1);
    yellow_painter.Line(0, 15, 639, 15);
  }
  EXPECT_NE(CellPicture(on_yellow, 16, 8, SymbolColours::k16).find("\x1b[97;103m\u2812"), std::string::npos)
      << "curve 2 on yellow, in the chart's white";
}

TEST(CellPicture, TextsStandAtTheirNearestCellsAndMoveOffEachOther) {
  Framebuffer chart = Chart();
  Painter painter(chart);
  painter.Line(0, 240, 639, 240);  // a line through row 4
  ChartDrawing& drawing = chart.drawing();
  // "Title" centred on pixel 320, its capitals' middle on row 0.
  drawing.AddText({"Title", 300, 38, 1, 15});
  // A second text on the same row, overlapping the first: it moves down.
  drawing.AddText({"Other", 320, 34, 1, 15});
  // A text with blanks around it and within: its visible part only counts,
  // and it stays inside the picture; over a line, the text shows.
  drawing.AddText({"  a b  ", 0, 250, 1, 15});
  // A text past the right edge stays inside the picture, whole.
  drawing.AddText({"EDGE", 630, 440, 1, 15});
  EXPECT_EQ(CellPictureRows(chart, 16, 8), (Rows{
                                               "      Title     ",
                                               "      Other     ",
                                               "                ",
                                               "                ",
                                               "a b─────────────",
                                               "                ",
                                               "                ",
                                               "            EDGE",
                                           }));
}

// A text that would stand on another's row goes to the free row nearest
// the middle of its capitals: down from the lower half of its row, up from
// the upper half; and a text touching another (no blank cell between) is
// as crowded as one over it, while one cell between is enough.
TEST(CellPicture, ACrowdedTextMovesToTheNearerFreeRowAndKeepsACellApart) {
  struct Case {
    const char* name;
    double left_px;  // of "BB", on the blocker's row
    double middle_y_px;
    int row;  // where "BB" goes
  };
  // Cells 40 x 60 pixels, a glyph 8: "AAAA" centred on pixel 240 stands on
  // columns 4-7 of row 3 (its capitals' middle at 210, row 3.5).
  const Case cases[] = {
      {"over it, lower half: down", 232, 225, 4},
      {"over it, upper half: up", 232, 195, 2},
      {"touching its right end: down", 352, 225, 4},
      {"touching its left end: up", 112, 195, 2},
      {"one cell to its right: stays", 392, 225, 3},
      {"one cell to its left: stays", 72, 195, 3},
  };
  for (const Case& c : cases) {
    Framebuffer chart = Chart();
    chart.drawing().AddText({"AAAA", 224, 214, 1, 15});
    chart.drawing().AddText({"BB", c.left_px, c.middle_y_px + 4, 1, 15});
    const Rows rows = CellPictureRows(chart, 16, 8);
    int found = -1;
    for (int row = 0; row < 8; ++row) {
      if (rows[static_cast<size_t>(row)].find("BB") != std::string::npos) found = row;
    }
    EXPECT_EQ(found, c.row) << c.name << ":\n" << testing_support::Joined(rows);
    EXPECT_NE(rows[3].find("AAAA"), std::string::npos) << c.name;
  }
}

// Where a dotted line crosses a solid one, the cell keeps the solid line's
// colour, whichever was drawn last.
TEST(CellPicture, ADottedLineLeavesASolidLinesColour) {
  for (const bool dotted_first : {false, true}) {
    Framebuffer chart = Chart();
    chart.SetBackground(1);
    Painter painter(chart);
    const auto solid = [&] {
      chart.SetForeground(14);
      painter.Line(0, 270, 639, 270);  // across row 4
    };
    const auto dotted = [&] {
      chart.SetForeground(7);
      painter.Line(360, 0, 360, 479, 0xAAAA);  // down column 4
    };
    if (dotted_first) {
      dotted();
      solid();
    } else {
      solid();
      dotted();
    }
    const std::string picture = CellPicture(chart, 8, 8, SymbolColours::k16);
    const size_t row_start = picture.find("\x1b[5;1H");
    const std::string row = picture.substr(row_start, picture.find("\x1b[6;1H") - row_start);
    EXPECT_NE(row.find("\u253C"), std::string::npos) << "the crossing";
    EXPECT_EQ(row.find("\x1b[37;"), std::string::npos) << "grey in the yellow line's row: " << row;
  }
}

TEST(CellPicture, CellsInTheirShapesColoursOnTheBackground) {
  Framebuffer chart = Chart();
  chart.SetBackground(1);
  chart.SetForeground(14);
  Painter painter(chart);
  painter.Line(0, 100, 639, 100);
  chart.drawing().AddText({"Hi", 300, 400, 1, 12});
  const std::string picture = CellPicture(chart, 8, 8, SymbolColours::k16);
  // Yellow lines (93) and a light red text (91), both on blue (44); no other colour.
  EXPECT_NE(picture.find("\x1b[93;44m─"), std::string::npos) << picture;
  EXPECT_NE(picture.find("\x1b[91;44mHi"), std::string::npos) << picture;
  EXPECT_EQ(picture.find("40m"), std::string::npos);
  EXPECT_EQ(picture.rfind("\x1b[8;1H", std::string::npos) != std::string::npos, true);
  // Nothing for the text mode.
  Framebuffer text;
  EXPECT_TRUE(CellPictureRows(text, 80, 24).empty());
  EXPECT_TRUE(CellPicture(text, 80, 24, SymbolColours::kTrueColour).empty());
}

}  // namespace
}  // namespace sv
