/*
 * Turns one design's NEC-2 results into a Smith chart, an azimuth polar plot and rows of text. The
 * two functions that draw follow one course: read the chart configuration, open the plot screen,
 * get a painter for it, draw, then wait for a key. What they draw is made by SmithTracesOf and
 * AzimuthPolarPattern, which touch no screen. NecFigureRows draws nothing either and returns its
 * headings and rows to the caller. Design and band numbers in the texts start at 1, while the
 * vectors are indexed from 0.
 */
#include "programs/bandopt/nec_views.h"

#include <algorithm>
#include <cmath>

#include "bandcheck/band_figures.h"
#include "bandcheck/feed_match.h"
#include "console/entry_reason.h"
#include "console/fatal_error.h"
#include "console/number_text.h"
#include "graphics/hardware_config.h"
#include "polar/pattern_radii.h"
#include "polar/polar_config.h"
#include "polar/polar_layout.h"
#include "polar/polar_plot.h"
#include "programs/bandopt/chart_config.h"
#include "programs/bandopt/dialogue.h"

namespace sv {
namespace {

// With a strongest direction of 12 dBi the floor lies at -13 dBi, and weaker directions are drawn
// as if they had that gain.
constexpr double kPatternFloorDb = 25;

std::string Masked(std::string_view mask, long double value) { return FormatMasked(mask, {value}); }

std::string BandName(const Band& band, int number) {
  return "band " + std::to_string(number) + " " + EntryNumber(band.low_mhz) + "-" + EntryNumber(band.high_mhz) + " MHz";
}

}  // namespace

std::vector<SmithTrace> SmithTracesOf(const BandProblem& problem, const DesignCheck& check) {
  std::vector<SmithTrace> traces;
  // Stops at the shorter of the two lists, so a check with fewer bands than the problem gives
  // fewer traces.
  for (size_t b = 0; b < check.bands.size() && b < problem.bands.size(); ++b) {
    SmithTrace trace;
    trace.name = BandName(problem.bands[b], static_cast<int>(b) + 1);
    for (const FrequencyCheck& f : check.bands[b].frequencies) {
      trace.frequency_mhz.push_back(f.frequency_mhz);
      // A failed solve still adds an empty entry, which keeps both vectors the same length, so one
      // index means the same frequency in each. For a solved one, 100 ohms without reactance on a
      // 50 ohm line gives (100 - 50) / (100 + 50) = 0.33.
      trace.reflection.push_back(
          f.ok() ? std::optional(ReflectionCoefficient({f.feed_r_ohm, f.feed_x_ohm},
                                                       static_cast<double>(problem.feed_line_ohm)))
                 : std::nullopt);
    }
    traces.push_back(std::move(trace));
  }
  return traces;
}

void ShowSmithChart(Machine& machine, const BandProblem& problem, const DesignReport& report,
                    const DesignCheck& check, int rank, int band, double termination_ohm) {
  const HardwareConfig config = BandoptChartConfig(machine);
  OpenPlotScreen(machine, config, true);
  Painter painter = PlotPainter(machine, config);
  const Design& d = report.ranked.design;
  SmithChartText text;
  text.title = "Design " + std::to_string(rank) + ": feed-point reflection by NEC-2, " +
               EntryNumber(problem.feed_line_ohm) + " ohm line";
  text.subtitle = FormatMasked("apex ###.# deg  legs ####.# m  feed ###.# m  ends ###.# m",
                               {d.apex_deg, d.leg_m, d.feed_height_m, d.term_height_m}) +
                  "  " + EntryNumber(termination_ohm) + " ohm loads";
  // `band` counts from 1 and the traces from 0, so band 1 picks trace 0; a `band` of 0 would wrap
  // to a huge index.
  DrawSmithChart(painter, config.screen_width, config.screen_height, text, SmithTracesOf(problem, check),
                 static_cast<size_t>(band - 1));
  WaitAndReadKey(machine);
}

PolarPattern AzimuthPolarPattern(const BandProblem& problem, const Design& design, const AzimuthCut& cut,
                                 double termination_ohm) {
  PolarPattern pattern;
  pattern.header[14] = FormatMasked("NEC-2   F=####.### MHz   take-off ## deg   Apex Angle=###.# deg",
                                    {cut.frequency_mhz, static_cast<long double>(cut.takeoff_deg), design.apex_deg});
  pattern.header[15] = FormatMasked("Er=## S=##.#####   Hf=###.# Ht=###.# L=####.# m  D=##.## cm  R=",
                                    {problem.ground_epsilon_r, problem.ground_sigma, design.feed_height_m,
                                     design.term_height_m, design.leg_m, problem.wire_diameter_cm}) +
                       EntryNumber(termination_ohm);
  // A cut with too few directions is refused before SetPatternRadii gets it; a longer one passes.
  if (cut.gain_dbi.size() < static_cast<size_t>(kPolarRecordCount)) {
    Fail(kIllegalFunctionCall, "an azimuth cut of fewer than " + std::to_string(kPolarRecordCount) + " directions");
  }
  SetPatternRadii<double>(pattern, cut.gain_dbi, kPatternFloorDb);
  return pattern;
}

void ShowAzimuthPattern(Machine& machine, const BandProblem& problem, const Design& design, const AzimuthCut& cut,
                        double termination_ohm) {
  // Made before the plot screen opens, so that a cut that is too short is refused before the
  // screen changes.
  const PolarPattern pattern = AzimuthPolarPattern(problem, design, cut, termination_ohm);
  const HardwareConfig config = BandoptChartConfig(machine);
  OpenPlotScreen(machine, config, true);
  Painter painter = PlotPainter(machine, config);
  const PolarWording wording{"Azimuth Pattern by NEC-2 at the Take-off Angle",
                             "NEC-2 (nec2c), rings: dB above the weakest direction"};
  DrawPolarPlot(painter, PolarVariant::kAzimuth, pattern, PolarScaleForGains(pattern.gain_min, pattern.gain_max),
                config, &wording);
  WaitAndReadKey(machine);
}

std::vector<std::string> NecFigureRows(const BandProblem& problem, const std::vector<DesignCheck>& checks,
                                       size_t first_band, size_t band_count) {
  std::vector<std::string> rows{
      "        Front/back     Hottest load  Both loads                 Leg current",
      " D   B   worst dB        MHz   W/kW  % of input  Efficiency %      max/min",
  };
  for (size_t b = first_band; b < problem.bands.size() && b < first_band + band_count; ++b) {
    // The inner loop runs over the designs, so the rows of all designs for one band stand together
    // before the next band begins.
    for (size_t d = 0; d < checks.size(); ++d) {
      // Unlike SmithTracesOf, this throws when a check holds fewer bands than the problem.
      const BandCheck& band = checks[d].bands.at(b);
      std::string row = Masked(" #", static_cast<long double>(d + 1)) + Masked("   #", static_cast<long double>(b + 1));
      const std::optional<double> front_to_back = WorstFrontToBack(band);
      row += front_to_back ? Masked("    ####.##", *front_to_back) : "     failed";
      const std::optional<size_t> hottest = HottestTerminationFrequency(band);
      const std::optional<double> ratio = WorstLegCurrentRatio(band);
      // Front-to-back was added on its own above, so a row can show that figure and still end in a
      // reason instead of the current figures.
      if (!hottest || !ratio) {
        std::string why = "no currents";
        for (const FrequencyCheck& f : band.frequencies) {
          if (f.ok() && !f.wires) {
            // The row names the design and band: the report need not be named.
            why = f.wires_failure;
            // Cuts through the end of the 8-character mark, so "X.OUT at 7.1 MHz: reason" becomes
            // "7.1 MHz: reason". A text without the mark stays whole.
            if (const size_t at = why.find(".OUT at "); at != std::string::npos) why.erase(0, at + 8);
            break;
          }
        }
        // Comes after the loop so that failed solves outrank unread currents: two failures give
        // "NEC-2 failed at 2 frequencies" whatever the loop found.
        if (band.FailedCount() > 0) why = "NEC-2 failed at " + std::to_string(band.FailedCount()) + " frequencies";
        row += "   " + why;
      } else {
        // The MHz, W/kW and both percentages belong to this one frequency, while front-to-back and
        // the ratio are the band's worst. `wires` must be set at this index, since it is
        // dereferenced below.
        const FrequencyCheck& f = band.frequencies[*hottest];
        row += Masked("   ####.###", f.frequency_mhz) + Masked("  #####", f.wires->termination.HotterWPerKw()) +
               Masked("       ###.#", f.wires->termination.loss_percent) +
               Masked("         ###.#", f.wires->termination.efficiency_percent) + Masked("      ###.##", *ratio);
      }
      // 76 characters and three dots make the 79 allowed.
      if (row.size() > 79) row = row.substr(0, 76) + "...";
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace sv
