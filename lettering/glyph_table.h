#pragma once
// The stroke font: 71 glyphs drawn as straight strokes on a grid whose unit
// is one pixel at scale 1. A point (a, b) counts a to the right from the
// left edge of the character cell and b upward from the baseline. Every
// character advances the pen by kGlyphAdvance (8) units
// (console/chart_drawing.h); capitals and digits fill a box 4 wide and 8
// high, lower case has an x-height of 5 with ascenders to 8 and
// descenders to -3 (q to -4).
#include <span>
#include <string_view>
#include <vector>

#include "console/chart_drawing.h"

namespace sv {

struct GlyphPoint {
  double a = 0;
  double b = 0;
  bool operator==(const GlyphPoint&) const = default;
};

// A polyline of at least two points; each consecutive pair is one stroke,
// and two equal points are a dot.
using GlyphPolyline = std::vector<GlyphPoint>;

struct Glyph {
  char character = 0;
  std::vector<GlyphPolyline> polylines;
};

// The characters that have a glyph, in table order: a to z, A to Z,
// , / : ( ), 1 to 9, 0, then . - = +.
inline constexpr std::string_view kGlyphCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ,/:()1234567890.-=+";

// All 71 glyphs in table order.
std::span<const Glyph> GlyphTable();

// The glyph of one byte (an exact, case-sensitive match), or nullptr for a
// character without one (the space among them).
const Glyph* FindGlyph(char character);

}  // namespace sv
