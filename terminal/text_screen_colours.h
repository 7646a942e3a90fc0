#pragma once
// The 16 colours of the text screen as a terminal is given them: their RGB
// values (the PC's, the same as the graphics palette's 16 colours), the
// nearest colour of the 256-colour table's 6 x 6 x 6 cube, and which cells a
// terminal without colours shows in reverse video.
#include <cstdint>

namespace sv {

struct TextRgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const TextRgb&) const = default;
};

// The RGB value of PC colour 0-15 (blue 1 is #0000AA, brown 6 #AA5500).
TextRgb PcColourRgb(uint8_t pc_colour);

// The index (16-231) of the cube colour nearest to `colour`: per channel
// the nearest of the levels 0, 95, 135, 175, 215, 255.
int NearestCubeColour(TextRgb colour);

// In the terminal's own colours a cell keeps the distinction between text
// and background only by reverse video: it is drawn reversed when its
// background is lighter than its text (black on light grey), not when its
// text is the lighter (bright white on blue).
bool ReversedWithoutColours(uint8_t foreground, uint8_t background);

}  // namespace sv
