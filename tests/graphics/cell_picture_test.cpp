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
