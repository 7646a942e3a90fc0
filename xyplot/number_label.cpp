#include "xyplot/number_label.h"

#include <algorithm>
#include <cmath>

#include "console/number_text.h"
#include "console/rounding.h"
#include "lettering/lettering.h"

namespace sv {
namespace {

// 2^53: from here on every double is a whole number.
constexpr double kWholeFromHere = 9007199254740992.0;

bool Lettered(char character) {
  return (character >= '0' && character <= '9') || character == '.' || character == '-' || character == 'E';
}

}  // namespace

double RoundToDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  if (!(std::fabs(scaled) < kWholeFromHere)) return value;
  return std::nearbyint(scaled) / scale;
}

std::string LabelText(double value, int digit_count) { return FormatFree(value, digit_count); }

int WholePartLength(double value, int digit_count) {
  return static_cast<int>(LabelText(std::trunc(value), digit_count).size());
}

void DrawNumber(Painter& painter, double value, int& decimals, int16_t x, int16_t baseline, double size,
                int digit_count) {
  const std::string text = LabelText(RoundToDecimals(value, decimals), digit_count);
  const int length = static_cast<int>(text.size());
  const bool exponent_form = text.find('E') != std::string::npos;
  if (exponent_form) decimals = std::min(length, kMaxLabelDecimals);
  const size_t point = text.find('.');
  const int point_position = point == std::string::npos ? length : static_cast<int>(point) + 1;
  // A text in exponent form is shown whole: decimals of its full length
  // would show it all, and the cut to 18 must not cut off its exponent.
  const int shown = exponent_form ? length : std::min(length, point_position + decimals);
  // The label is one text for a picture in character cells (its blanks where
  // a cell is left empty); its glyphs are not kept apart.
  std::string label = text.substr(0, static_cast<size_t>(shown));
  for (char& character : label) {
    if (!Lettered(character)) character = ' ';
  }
  ChartDrawing& drawing = painter.framebuffer().drawing();
  drawing.AddText({std::move(label), static_cast<double>(x), static_cast<double>(baseline), size,
                   painter.framebuffer().foreground()});
  const ChartDrawing::LetteringScope glyphs(drawing);
  for (int k = 0; k < shown; ++k) {
    if (!Lettered(text[k])) continue;
    const int16_t cell_x = RoundToInt16(8.0 * k * size + x);
    DrawGlyph(painter, text[k], cell_x, baseline, size);
  }
}

}  // namespace sv
