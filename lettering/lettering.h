#pragma once
// Lettering on the graphics screen with the stroke font (glyph_table.h):
// every text of a chart is drawn with solid lines of the painter, in the
// framebuffer's current foreground colour; nothing else of the screen is
// read or changed. Every position is rounded to the nearest pixel, halves to
// even, into 16 bits (a text so wide that a position leaves 16 bits is the
// fatal "overflow"); strokes off the screen are clipped. Each text (each
// glyph drawn alone) is also kept in the framebuffer's drawing as a text
// (console/chart_drawing.h), its strokes not as lines, so that a picture in
// character cells shows it as terminal text.
#include <cstdint>
#include <string_view>

#include "graphics/painter.h"

namespace sv {

// The glyph of `character` in the cell whose left edge is column x, on row
// `baseline`, at `scale` pixels per glyph unit: the point (a, b) of the
// glyph lands at (x + a scale, baseline - b scale). A character without a
// glyph draws nothing.
void DrawGlyph(Painter& painter, char character, int16_t x, int16_t baseline, double scale);

// `text` centred in the field of `field_width` pixels that starts at column
// `left`: with n characters, width = round(8 n scale), start =
// round((field_width - width) / 2 + left), and character i (from 1) in the
// cell at round(8 (i - 1) scale + start). The whole text, blanks included,
// is centred, so trailing blanks move the visible part to the left; a text
// wider than its field starts left of `left`.
void DrawText(Painter& painter, std::string_view text, int16_t left, int16_t baseline, double scale,
              int16_t field_width);

}  // namespace sv
