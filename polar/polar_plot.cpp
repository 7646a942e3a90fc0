/*
 * Draws a polar pattern as captions, curve, dashed axes and dotted rings, in that order.
 * PolarLayoutFor gives one centre and two pixel scales that curve, ticks and rings share, so they
 * line up. The horizontal axis decides how many rings follow, so it has to come before them.
 * PlotPolarPattern adds the file reading, the plot screen and the wait for a key.
 */
#include "polar/polar_plot.h"

#include <cmath>
#include <string>

#include "console/fatal_error.h"
#include "console/rounding.h"
#include "lettering/lettering.h"

namespace sv {
namespace {

constexpr uint16_t kAxisDashes = 0xAAAA;
// atan(1) is pi / 4, so a 45th of it is pi / 180.
const double kDegToRad = std::atan(1.0) / 45;

// The next tick round, counted as a 16-bit integer.
int NextRound(int round) {
  // Tested before the addition. With db_per_div 0 the ticks would stay on the centre for ever;
  // this ends the loop after round 32767.
  if (round == 32767) Fail(kOverflow, "overflow: polar plot tick rounds");
  return round + 1;
}

// The curve from record 1 to 181 as one path; `below` mirrors it under the
// horizontal axis.
void DrawCurve(Painter& painter, const PolarLayout& layout, const PolarPattern& pattern, bool below) {
  for (int i = 0; i < kPolarRecordCount; ++i) {
    const double t = pattern.angle_deg[i] * kDegToRad;
    // Offsets are rounded before the centre is applied, so the mirrored half keeps the same pixel
    // distances as the upper one. Radius 0, the weakest direction, lands on the centre.
    const int px = RoundToInt16(layout.px_per_db_x * pattern.radius_db[i] * std::cos(t));
    const int py = RoundToInt16(layout.px_per_db_y * pattern.radius_db[i] * std::sin(t));
    const double x = layout.centre_x + px;
    if (i == 0) {
      // Both halves start at the first record's point above the axis.
      if (below) {
        // No `continue` here: the LineTo below joins this point to its mirror image. At angle 0
        // the two coincide.
        painter.MoveTo(x, layout.centre_y - py);
      } else {
        painter.Point(x, layout.centre_y - py);
        continue;
      }
    }
    painter.LineTo(x, below ? layout.centre_y + py : layout.centre_y - py);
  }
}

// The horizontal axis and its ticks; returns the number of rings (the last
// tick round drawn).
int DrawHorizontalAxis(Painter& painter, const PolarLayout& layout, const PolarScale& scale,
                       int16_t screen_width) {
  const int centre_y = layout.centre_y;
  painter.Line(1, centre_y, screen_width, centre_y, kAxisDashes);
  for (int k = 0;; k = NextRound(k)) {
    const int right = RoundToInt16(scale.db_per_div * k * layout.px_per_db_x + layout.centre_x);
    const int left = RoundToInt16(layout.centre_x - scale.db_per_div * k * layout.px_per_db_x);
    painter.Line(right, centre_y - scale.tick_half_px, right, centre_y + scale.tick_half_px);
    painter.Line(left, centre_y - scale.tick_half_px, left, centre_y + scale.tick_half_px);
    // Tested after drawing, so the round that passes an edge counts. With width 640, centre 256
    // and a 45 dB span, 5 dB is 71.1 pixels: the left tick is at 43 in round 3 and at -28 in round
    // 4, so 4 is returned. A centre of 0 ends it in round 0, which leaves no rings.
    if (right > screen_width || left < 1) return k;
  }
}

void DrawVerticalAxis(Painter& painter, const PolarLayout& layout, const PolarScale& scale,
                      int16_t screen_height) {
  const int centre_x = layout.centre_x;
  painter.Line(centre_x, 1, centre_x, screen_height, kAxisDashes);
  for (int k = 0;; k = NextRound(k)) {
    const int down = RoundToInt16(scale.db_per_div * k * layout.px_per_db_y + layout.centre_y);
    const int up = RoundToInt16(layout.centre_y - scale.db_per_div * k * layout.px_per_db_y);
    painter.Line(centre_x - scale.tick_half_px, down, centre_x + scale.tick_half_px, down);
    painter.Line(centre_x - scale.tick_half_px, up, centre_x + scale.tick_half_px, up);
    // This axis stops at its own edges; its rounds do not change the ring count.
    if (down > screen_height || up < 1) return;
  }
}

// Ring j is an ellipse of dots at j db_per_div dB, one every ring_step_deg.
void DrawRings(Painter& painter, const PolarLayout& layout, const PolarScale& scale, int rings) {
  for (int j = 1; j <= rings; ++j) {
    // A step of 10 gives 36 dots, at 10 to 360 degrees; starting from 1 avoids a second dot at 0.
    const int dot_count = IntegerDivide(360, scale.ring_step_deg);
    for (int m = 1; m <= dot_count; ++m) {
      const double t = m * scale.ring_step_deg * kDegToRad;
      const int px = RoundToInt16(scale.db_per_div * j * layout.px_per_db_x * std::cos(t));
      const int py = RoundToInt16(scale.db_per_div * j * layout.px_per_db_y * std::sin(t));
      painter.Point(layout.centre_x + px, layout.centre_y - py);
    }
  }
}

}  // namespace

void DrawPolarPlot(Painter& painter, PolarVariant variant, const PolarPattern& pattern,
                   const PolarScale& scale, const HardwareConfig& config, const PolarWording* wording) {
  const PolarLayout layout = PolarLayoutFor(variant, config, scale);
  for (const PolarCaption& caption : PolarCaptions(variant, pattern, scale, config.screen_height, wording)) {
    DrawText(painter, caption.text, 1, caption.baseline, caption.scale, config.screen_width);
  }
  DrawCurve(painter, layout, pattern, false);
  if (variant == PolarVariant::kAzimuth) DrawCurve(painter, layout, pattern, true);
  const int rings = DrawHorizontalAxis(painter, layout, scale, config.screen_width);
  DrawVerticalAxis(painter, layout, scale, config.screen_height);
  DrawRings(painter, layout, scale, rings);
}

void PlotPolarPattern(Machine& machine, std::string_view file_name) {
  // Read first: a missing or short file then fails before the plot screen opens, and the scale
  // needs the gain range.
  const PolarPattern pattern = ReadPolarPattern(machine, file_name);
  const HardwareConfig config = ReadHardwareConfig(machine);
  OpenPlotScreen(machine, config, true);
  const PolarScale scale =
      WriteAndReadPolarConfig(machine.files, PolarScaleForGains(pattern.gain_min, pattern.gain_max));
  Painter painter = PlotPainter(machine, config);
  DrawPolarPlot(painter, PolarVariantOf(file_name), pattern, scale, config);
  WaitAndReadKey(machine);
}

}  // namespace sv
