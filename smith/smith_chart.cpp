#include "smith/smith_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "console/number_text.h"
#include "console/text_screen.h"
#include "lettering/lettering.h"
#include "xyplot/xy_chart.h"

namespace sv {
namespace {

constexpr int kArcSteps = 96;
constexpr double kLetterWidth = 8;

int16_t Px(double value) { return static_cast<int16_t>(std::lround(value)); }

// Text from column `left` (its own width as the field: not centred).
void Label(Painter& painter, std::string_view text, double left, double baseline, double scale) {
  DrawText(painter, text, Px(left), Px(baseline), scale, Px(kLetterWidth * scale * static_cast<double>(text.size())));
}

double TextWidth(std::string_view text, double scale) { return kLetterWidth * scale * static_cast<double>(text.size()); }

// A curve through the Gamma of z(t) for t from 0 to 1, as one path.
template <typename Impedance>
void GridCurve(Painter& painter, const SmithLayout& layout, Impedance z_of, uint16_t style) {
  for (int step = 0; step <= kArcSteps; ++step) {
    const SmithPixel at = SmithPixelOf(layout, NormalisedReflection(z_of(static_cast<double>(step) / kArcSteps)));
    if (step == 0) {
      painter.MoveTo(at.x, at.y);
    } else {
      painter.LineTo(at.x, at.y, style);
    }
  }
}

// The reactance (or resistance) running from 0 to nearly infinite with t:
// tan(t pi / 2), the last step a large value standing for infinity.
double Unbounded(double t) { return t >= 1 ? 1e6 : std::tan(t * std::numbers::pi / 2); }

std::string MhzText(double frequency_mhz) { return EntryNumber(std::round(frequency_mhz * 1000) / 1000); }

void DrawGrid(Painter& painter, const SmithLayout& layout, double text_scale) {
  Framebuffer& screen = painter.framebuffer();
  screen.SetForeground(kLightCyan);
  // The rim (r = 0) solid, the real axis dotted as the grid.
  for (int step = 0; step <= kArcSteps; ++step) {
    const double angle = 2 * std::numbers::pi * step / kArcSteps;
    const SmithPixel at = SmithPixelOf(layout, std::polar(1.0, angle));
    if (step == 0) {
      painter.MoveTo(at.x, at.y);
    } else {
      painter.LineTo(at.x, at.y);
    }
  }
  const SmithPixel left = SmithPixelOf(layout, -1), right = SmithPixelOf(layout, 1);
  painter.Line(left.x, left.y, right.x, right.y, kGridStyle);
  for (double r : kSmithGridValues) {
    // Constant R: x from -infinity to +infinity.
    GridCurve(
        painter, layout,
        [r](double t) { return std::complex<double>(r, t < 0.5 ? -Unbounded(1 - 2 * t) : Unbounded(2 * t - 1)); },
        kGridStyle);
    // Constant X, both signs: r from 0 to infinity.
    for (double sign : {1.0, -1.0}) {
      GridCurve(painter, layout, [r, sign](double t) { return std::complex<double>(Unbounded(t), sign * r); }, kGridStyle);
    }
  }
  // The values: resistances just above the real axis, reactances outside
  // the rim.
  screen.SetForeground(kLightGray);
  const double letter_height = 8 * text_scale;
  for (double r : kSmithGridValues) {
    const SmithPixel at = SmithPixelOf(layout, NormalisedReflection(r));
    const std::string text = EntryNumber(r);
    Label(painter, text, at.x + 2, at.y - 3, text_scale);
  }
  for (double x : kSmithGridValues) {
    for (double sign : {1.0, -1.0}) {
      const std::complex<double> gamma = NormalisedReflection(std::complex<double>(0, sign * x));
      const SmithPixel at = SmithPixelOf(layout, gamma * 1.04);
      const std::string text = (sign > 0 ? "+j" : "-j") + EntryNumber(x);
      // Left of the rim's left half, right of its right half, centred at the top and bottom.
      const double width = TextWidth(text, text_scale);
      const double left = gamma.real() < -0.05 ? at.x - width : gamma.real() > 0.05 ? at.x : at.x - width / 2;
      Label(painter, text, left, sign > 0 ? at.y : at.y + letter_height, text_scale);
    }
  }
  Label(painter, "0", left.x - TextWidth("0", text_scale) - 4, left.y + letter_height / 2, text_scale);
  Label(painter, "inf", right.x + 4, right.y + letter_height / 2, text_scale);
}

void DrawTrace(Painter& painter, const SmithLayout& layout, const SmithTrace& trace, uint16_t style) {
  bool in_path = false;
  for (const std::optional<std::complex<double>>& gamma : trace.reflection) {
    if (!gamma) {
      in_path = false;
      continue;
    }
    const SmithPixel at = SmithPixelOf(layout, *gamma);
    if (in_path) {
      painter.LineTo(at.x, at.y, style);
    } else {
      painter.Point(at.x, at.y);
      painter.MoveTo(at.x, at.y);
      in_path = true;
    }
  }
}

// The first and last solved points of the trace lettered with their
// frequencies: the low edge to the left of its point and above it, the high
// edge to the right and below, so that the two never cover each other
// however close the points lie.
void LabelEdges(Painter& painter, const SmithLayout& layout, const SmithTrace& trace, double text_scale) {
  std::optional<size_t> first, last;
  for (size_t k = 0; k < trace.reflection.size() && k < trace.frequency_mhz.size(); ++k) {
    if (!trace.reflection[k]) continue;
    if (!first) first = k;
    last = k;
  }
  if (!first) return;
  const auto label = [&](size_t k, bool low) {
    const SmithPixel at = SmithPixelOf(layout, *trace.reflection[k]);
    const std::string text = MhzText(trace.frequency_mhz[k]) + " MHz";
    const double left = low ? at.x - TextWidth(text, text_scale) - 4 : at.x + 4;
    const double baseline = low ? at.y - 3 : at.y + 8 * text_scale + 3;
    Label(painter, text, left, baseline, text_scale);
  };
  label(*first, true);
  if (*last != *first) label(*last, false);
}

}  // namespace

SmithLayout SmithLayoutFor(int width, int height) {
  SmithLayout layout;
  // On a 4:3 screen one unit is 4 h / (3 w) times as many pixels down as across.
  const double aspect = 4.0 * height / (3.0 * width);
  layout.centre_y = 0.55 * height;
  layout.radius_y = 0.34 * height;
  layout.radius_x = layout.radius_y / aspect;
  layout.centre_x = 0.06 * width + layout.radius_x + 4 * 8;
  return layout;
}

SmithPixel SmithPixelOf(const SmithLayout& layout, std::complex<double> reflection) {
  return SmithPixel{layout.centre_x + reflection.real() * layout.radius_x,
                    layout.centre_y - reflection.imag() * layout.radius_y};
}

std::complex<double> NormalisedReflection(std::complex<double> z) { return (z - 1.0) / (z + 1.0); }

void DrawSmithChart(Painter& painter, int width, int height, const SmithChartText& text,
                    std::span<const SmithTrace> traces, size_t labelled) {
  const double text_scale = std::max(0.5, std::min(width / 640.0, height / 350.0));
  const SmithLayout layout = SmithLayoutFor(width, height);
  Framebuffer& screen = painter.framebuffer();
  screen.SetForeground(kBrightWhite);
  DrawText(painter, text.title, 1, Px(0.05 * height), text_scale, static_cast<int16_t>(width));
  DrawText(painter, text.subtitle, 1, Px(0.10 * height), text_scale * 0.8, static_cast<int16_t>(width));
  DrawGrid(painter, layout, text_scale * 0.8);

  // The traces, then the legend at the right: one row per band, its line
  // in the trace's style.
  const double legend_left = layout.centre_x + layout.radius_x + 0.08 * width;
  double baseline = layout.centre_y - layout.radius_y + 8 * text_scale;
  for (size_t k = 0; k < traces.size() && k < kCurveStyles.size(); ++k) {
    screen.SetForeground(k == labelled ? kYellow : kLightGreen);
    DrawTrace(painter, layout, traces[k], kCurveStyles[k]);
    const double line_y = baseline - 3;
    painter.Line(legend_left, line_y, legend_left + 16 * text_scale, line_y, kCurveStyles[k]);
    screen.drawing().KeyLastLineToNextText();
    Label(painter, traces[k].name, legend_left + 24 * text_scale, baseline, text_scale * 0.8);
    baseline += 16 * text_scale;
  }
  if (labelled < traces.size()) {
    screen.SetForeground(kYellow);
    LabelEdges(painter, layout, traces[labelled], text_scale * 0.8);
  }
  screen.SetForeground(kBrightWhite);
  DrawText(painter, "centre: the line impedance   rim: pure reactance, inductive above", 1,
           Px(0.97 * height), text_scale * 0.8, static_cast<int16_t>(width));
}

}  // namespace sv
