/*
 * Draws the best design on the plot screen, as polar elevation patterns or as a plan of the yard.
 * For the patterns, the gains at a band's centre become a PolarPattern, which the polar plot
 * draws; for the plan, DrawYardPlan works out one scale from metres to pixels and places the yard,
 * the legs and the dimension lines by it. Both Show functions read the configuration, open the
 * screen, draw and wait for a key, and keep nothing for the next chart.
 */
#include "programs/bandopt/best_charts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/chart_drawing.h"
#include "console/number_text.h"
#include "console/text_screen.h"
#include "lettering/lettering.h"
#include "polar/pattern_radii.h"
#include "polar/polar_config.h"
#include "polar/polar_layout.h"
#include "polar/polar_plot.h"
#include "programs/bandopt/chart_config.h"
#include "programs/bandopt/dialogue.h"
#include "search/grid.h"

namespace sv {
namespace {

constexpr uint16_t kDashes = 0xF0F0;

// The characters are all equally wide, so the length gives the width. It serves as the field of a
// label and to place labels that end at a given column.
double TextWidth(std::string_view text, double scale) {
  return kGlyphAdvance * scale * static_cast<double>(text.size());
}

// Text from column `left` (its own width as the field: not centred).
void Label(Painter& painter, std::string_view text, double left, double baseline, double scale) {
  const auto width = static_cast<int16_t>(std::lround(TextWidth(text, scale)));
  DrawText(painter, text, static_cast<int16_t>(std::lround(left)), static_cast<int16_t>(std::lround(baseline)), scale,
           width);
}

// A small square around (x, y): a down-lead seen from above.
void Marker(Painter& painter, double x, double y, double half) { painter.Rectangle(x - half, y - half, x + half, y + half); }

// One decimal: 12.34 becomes 123.4, rounds to 123 and is shown as 12.3.
std::string Metres(long double value) { return EntryNumber(std::round(value * 10) / 10) + " m"; }

}  // namespace

PolarPattern BestPolarPattern(const BandProblem& problem, const Design& design, long double frequency_mhz) {
  const std::vector<long double> gains = ElevationGains(problem, design, frequency_mhz);
  PolarPattern pattern;
  pattern.header[14] = FormatMasked("Sloping Vee   F=####.# Mhz   Azimuth=### deg   Apex Angle=##.# deg",
                                    {frequency_mhz, problem.azimuth_deg, design.apex_deg});
  // The title has three places for leg lengths; a design has one length, which fills all three.
  pattern.header[15] = FormatMasked("Er=## S=##.#####   Hf=###.# Ht=###.# L=###.#/###.#/###.# m  D=##.## cm",
                                    {problem.ground_epsilon_r, problem.ground_sigma, design.feed_height_m,
                                     design.term_height_m, design.leg_m, design.leg_m, design.leg_m,
                                     problem.wire_diameter_cm});
  SetPatternRadii<long double>(pattern, gains, 25);
  return pattern;
}

void ShowElevationPatterns(Machine& machine, const BandProblem& problem, const DesignReport& best) {
  const size_t count = std::min<size_t>(3, problem.bands.size());
  for (size_t b = 0; b < count; ++b) {
    const PolarPattern pattern = BestPolarPattern(problem, best.ranked.design, BandCentre(problem.bands[b]));
    const HardwareConfig config = BandoptChartConfig(machine);
    OpenPlotScreen(machine, config, true);
    Painter painter = PlotPainter(machine, config);
    // The scale comes from this pattern's own least and greatest gain, so the same radius can mean
    // different gains on the charts of two bands.
    DrawPolarPlot(painter, PolarVariant::kElevation, pattern, PolarScaleForGains(pattern.gain_min, pattern.gain_max),
                  config);
    WaitAndReadKey(machine);
  }
}

void DrawYardPlan(Painter& painter, const HardwareConfig& config, const BandProblem& problem,
                  const DesignReport& best) {
  const double width = config.screen_width;
  const double height = config.screen_height;
  // The tighter direction decides: 640 by 480 gives min(1, 1.37) = 1. The floor of 0.5 keeps the
  // lettering from shrinking further on small screens.
  const double text_scale = std::max(0.5, std::min(width / 640, height / 350));
  const Design& d = best.ranked.design;
  const double yard_length = static_cast<double>(problem.yard_length_m);
  const double yard_width = static_cast<double>(problem.yard_width_m);
  const double print_length = static_cast<double>(best.ranked.footprint.length_m);
  const double print_width = static_cast<double>(best.ranked.footprint.width_m);
  Framebuffer& screen = painter.framebuffer();
  const uint8_t white = kBrightWhite;

  // Titles.
  screen.SetForeground(white);
  // The field is the whole screen width, so the titles are centred, unlike the texts drawn by
  // Label.
  DrawText(painter, "Plan of the yard, the best design seen from above", 1,
           static_cast<int16_t>(std::lround(0.06 * height)), text_scale, static_cast<int16_t>(width));
  DrawText(painter,
           FormatMasked("Apex ###.# deg   legs ####.# m   feed point ###.# m   terminations ###.# m",
                        {d.apex_deg, d.leg_m, d.feed_height_m, d.term_height_m}),
           1, static_cast<int16_t>(std::lround(0.11 * height)), text_scale * 0.8, static_cast<int16_t>(width));

  // The drawing area, metres equally long both ways on a 4:3 screen.
  const double left = 0.10 * width, right = 0.86 * width;
  const double top = 0.20 * height, bottom = 0.84 * height;
  // At 640 by 480 this is 1; at 640 by 350 it is 0.73, as the pixels there are taller than they
  // are wide.
  const double aspect = 4 * height / (3 * width);  // y pixels per x pixel of one metre
  // The smaller fit wins, so the yard stays inside the area both ways. At 640 by 480 a yard of 100
  // m by 80 m could have 486.4 / 100 = 4.86 pixels per metre across but only 307.2 / 80 = 3.84
  // down, so 3.84 is taken. Both yard sizes are divisors and must be above zero.
  const double scale_x = std::min((right - left) / yard_length, (bottom - top) / (yard_width * aspect));
  const double scale_y = scale_x * aspect;
  // The room left over is shared between both sides: in that example the yard is 384 pixels long,
  // so it starts at 64 + 102.4 / 2 = 115.2.
  const double x0 = left + ((right - left) - yard_length * scale_x) / 2;
  const double centre_y = (top + bottom) / 2;
  const double y0 = centre_y - yard_width * scale_y / 2;

  // The yard.
  screen.SetForeground(kLightGreen);
  painter.Rectangle(x0, y0, x0 + yard_length * scale_x, y0 + yard_width * scale_y);
  Label(painter, "yard " + Metres(problem.yard_length_m) + " x " + Metres(problem.yard_width_m), x0,
        y0 - 0.02 * height, text_scale * 0.8);

  // The V, its footprint centred in the yard.
  const double apex_x = x0 + (yard_length - print_length) / 2 * scale_x;
  const double end_x = apex_x + print_length * scale_x;
  const double end_y1 = centre_y - print_width / 2 * scale_y;
  const double end_y2 = centre_y + print_width / 2 * scale_y;
  screen.SetForeground(kYellow);
  painter.Line(apex_x, centre_y, end_x, end_y1);
  painter.Line(apex_x, centre_y, end_x, end_y2);
  // Down-leads: the feed line at the apex and a wire to ground at each end.
  screen.SetForeground(kLightRed);
  // At least two pixels: a width of 640 gives 3.84, while 320 would give 1.92 and is raised to 2.
  // The gaps beside the labels and the ticks of the dimension lines grow with it.
  const double half = std::max(2.0, 0.006 * width);
  Marker(painter, apex_x, centre_y, half);
  Marker(painter, end_x, end_y1, half);
  Marker(painter, end_x, end_y2, half);
  screen.SetForeground(white);
  // The masts numbered as on the build sheet (SV_BUILD.TXT): 1 the feed
  // mast, 2 the end of the leg drawn above (+y), 3 the other.
  Label(painter, "2", end_x + 2 * half, end_y1 + 4 * text_scale, text_scale * 0.8);
  Label(painter, "3", end_x + 2 * half, end_y2 + 4 * text_scale, text_scale * 0.8);
  const std::string feed = "1 feed " + Metres(d.feed_height_m);
  // Set so that the text ends just left of the apex marker. The scale given to TextWidth has to be
  // the one Label draws with, or the text would run into the marker or stand away from it.
  Label(painter, feed, apex_x - TextWidth(feed, text_scale * 0.8) - 2 * half, centre_y + 4 * text_scale,
        text_scale * 0.8);
  // Both ends have the one termination height: its label stands in the
  // open end of the V, between the legs, where nothing else is drawn.
  const std::string term = "ends " + Metres(d.term_height_m);
  Label(painter, term, end_x - TextWidth(term, text_scale * 0.8) - 3 * half, centre_y + 4 * text_scale,
        text_scale * 0.8);

  // The footprint's length under the yard and its width at the right.
  screen.SetForeground(kLightCyan);
  // Measured from the yard's lower edge, not from the screen, so the line stays clear of a yard of
  // any shape.
  const double dim_y = y0 + yard_width * scale_y + 0.05 * height;
  painter.Line(apex_x, dim_y, end_x, dim_y, kDashes);
  painter.Line(apex_x, dim_y - half, apex_x, dim_y + half);
  painter.Line(end_x, dim_y - half, end_x, dim_y + half);
  const std::string length_text = "footprint length " + Metres(best.ranked.footprint.length_m);
  // The field is the footprint's drawn length, which centres the text under its dimension line.
  DrawText(painter, length_text, static_cast<int16_t>(std::lround(apex_x)),
           static_cast<int16_t>(std::lround(dim_y + 0.045 * height)), text_scale * 0.8,
           static_cast<int16_t>(std::lround(end_x - apex_x)));
  // The yard ends at 0.86 of the screen width at most, so this line comes at 0.89 at the latest
  // and leaves the rest for its two labels.
  const double dim_x = x0 + yard_length * scale_x + 0.03 * width;
  painter.Line(dim_x, end_y1, dim_x, end_y2, kDashes);
  painter.Line(dim_x - half, end_y1, dim_x + half, end_y1);
  painter.Line(dim_x - half, end_y2, dim_x + half, end_y2);
  Label(painter, "width", dim_x + half, centre_y - 2 * text_scale, text_scale * 0.8);
  Label(painter, Metres(best.ranked.footprint.width_m), dim_x + half, centre_y + 10 * text_scale, text_scale * 0.8);

  screen.SetForeground(white);
  DrawText(painter, "yellow: legs   red: masts 1-3 (feed line, terminations)   Any key ...", 1,
           static_cast<int16_t>(std::lround(0.97 * height)), text_scale * 0.8, static_cast<int16_t>(width));
}

void ShowYardPlan(Machine& machine, const BandProblem& problem, const DesignReport& best) {
  const HardwareConfig config = BandoptChartConfig(machine);
  OpenPlotScreen(machine, config, true);
  Painter painter = PlotPainter(machine, config);
  DrawYardPlan(painter, config, problem, best);
  WaitAndReadKey(machine);
}

}  // namespace sv
