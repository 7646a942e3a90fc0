/*
 * Centres a text in its field, records it in the chart drawing and draws it glyph by glyph as
 * painter lines. A LetteringScope is held while the strokes are drawn, and it is opened after the
 * text is recorded.
 */
#include "lettering/lettering.h"

#include <string>

#include "console/rounding.h"
#include "lettering/glyph_table.h"

namespace sv {

void DrawGlyph(Painter& painter, char character, int16_t x, int16_t baseline, double scale) {
  const Glyph* glyph = FindGlyph(character);
  if (glyph == nullptr) return;
  ChartDrawing& drawing = painter.framebuffer().drawing();
  drawing.AddText({std::string(1, character), static_cast<double>(x), static_cast<double>(baseline), scale,
                   painter.framebuffer().foreground()});
  const ChartDrawing::LetteringScope strokes(drawing);
  for (const GlyphPolyline& polyline : glyph->polylines) {
    for (size_t point = 1; point < polyline.size(); ++point) {
      const GlyphPoint& from = polyline[point - 1];
      const GlyphPoint& to = polyline[point];
      // b grows upward but rows grow downward, hence the subtraction: at scale 2 on baseline 100,
      // b = 8 lands on row 84.
      painter.Line(x + from.a * scale, baseline - from.b * scale, x + to.a * scale, baseline - to.b * scale);
    }
  }
}

void DrawText(Painter& painter, std::string_view text, int16_t left, int16_t baseline, double scale,
              int16_t field_width) {
  const double count = static_cast<double>(text.size());
  const int16_t width = RoundToInt16(kGlyphAdvance * count * scale);
  const int16_t start = RoundToInt16((field_width - width) / 2.0 + left);
  ChartDrawing& drawing = painter.framebuffer().drawing();
  std::string shown(text);
  for (char& character : shown) {
    if (FindGlyph(character) == nullptr) character = ' ';
  }
  drawing.AddText({std::move(shown), static_cast<double>(start), static_cast<double>(baseline), scale,
                   painter.framebuffer().foreground()});
  const ChartDrawing::LetteringScope glyphs(drawing);
  for (size_t i = 0; i < text.size(); ++i) {
    // Computed from start each time, so rounding errors do not add up: at scale 0.8 the offsets
    // are 0, 6, 13, 19, not 0, 6, 12, 18.
    const int16_t x = RoundToInt16(kGlyphAdvance * static_cast<double>(i) * scale + start);
    DrawGlyph(painter, text[i], x, baseline, scale);
  }
}

}  // namespace sv
