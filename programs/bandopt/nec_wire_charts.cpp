/*
 * Builds the text of two charts from one band's NEC-2 results: feed resistance and reactance
 * against frequency, and wire current against distance. WireChartText picks the band and hands it
 * to one of two builders. Both collect masked data lines, fill in titles, captions and a legend
 * heading, and pass them with a settings line to XyFileText. A builder returns nothing when its
 * data cannot make a chart, so the caller must test the result before writing a file.
 */
#include "programs/bandopt/nec_wire_charts.h"

#include <cmath>

#include "console/entry_reason.h"
#include "console/number_text.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

// R and X: two curves, the X labels with three decimals of MHz.
constexpr std::string_view kImpedanceSettingsLine = ".65,.7,4,5,1,1,3,0,2,1,1,1,1,ON";
constexpr std::string_view kImpedanceDataMask = "####.######    ######.###    ######.###";
// The current at up to three frequencies against the distance in metres.
constexpr std::string_view kCurrentSettingsLine = ".65,.7,5,5,1,1,0,2,%,1,1,1,1,ON";

// A legend's name: the frequency in MHz (the caption says so), short enough
// for the legend's room beside the frame.
std::string MhzText(double frequency_mhz) { return EntryNumber(std::round(frequency_mhz * 1000) / 1000); }

std::optional<std::string> ImpedanceChartText(const BandProblem& problem, const DesignReport& report, int rank,
                                              int band, const BandCheck& nec) {
  std::vector<std::string> lines;
  for (const FrequencyCheck& f : nec.frequencies) {
    if (!f.ok()) continue;
    lines.push_back(FormatMasked(kImpedanceDataMask, {static_cast<long double>(f.frequency_mhz),
                                                      static_cast<long double>(f.feed_r_ohm),
                                                      static_cast<long double>(f.feed_x_ohm)}));
  }
  // Failed frequencies were skipped above, so a band with many steps but one solved point ends
  // here: a curve needs two points.
  if (lines.size() < 2) return std::nullopt;
  XyTextLines text;
  text.title1 = NecChartTitle(problem, report, rank, band);
  text.title2 = "NEC-2 feed impedance at every solved frequency";
  if (const int failed = nec.FailedCount(); failed > 0) {
    text.title2 += "   failed at " + std::to_string(failed) + " (left out)";
  }
  text.x_caption = "Frequency (MHz)";
  text.y_caption = "Feed impedance (ohms)   solid: R   dashed: X";
  text.column_heading = LegendHeading("Freq (MHz)", {"R (ohms)", "X (ohms)"});
  return XyFileText(kImpedanceSettingsLine, text, lines);
}

std::optional<std::string> CurrentChartText(const BandProblem& problem, const DesignReport& report, int rank,
                                            int band, const BandCheck& nec) {
  // The band's edges and centre, those whose currents were read.
  std::vector<const FrequencyCheck*> shown;
  const size_t count = nec.frequencies.size();
  // Five frequencies give indices 0, 2 and 4; two give 0, 1 and 1, and the test below drops the
  // repeat. With none, count - 1 wraps round, but the count == 0 test comes before any indexing.
  for (size_t k : {size_t{0}, count / 2, count - 1}) {
    if (count == 0 || (!shown.empty() && shown.back() == &nec.frequencies[k])) continue;
    const FrequencyCheck& f = nec.frequencies[k];
    // The power must be above 0 because CurrentAtOneKilowatt divides by it.
    if (f.ok() && f.wires && !f.wires->leg_profile.empty() && f.wires->input_power_w > 0) shown.push_back(&f);
  }
  if (shown.empty()) return std::nullopt;
  const std::vector<CurrentPoint>& along = shown.front()->wires->leg_profile;
  // The first curve's distances serve for all, and its size bounds the index into the other
  // profiles. Profiles of different lengths therefore give no chart.
  for (const FrequencyCheck* f : shown) {
    if (f->wires->leg_profile.size() != along.size()) return std::nullopt;
  }
  std::vector<std::string> lines;
  std::string mask = "#####.##";
  // One current column per curve, so the mask has as many fields as each line has values: the
  // distance plus one to three currents.
  for (size_t c = 0; c < shown.size(); ++c) mask += "    ###.####";
  for (size_t k = 0; k < along.size(); ++k) {
    std::vector<long double> values{static_cast<long double>(along[k].distance_m)};
    for (const FrequencyCheck* f : shown) {
      values.push_back(CurrentAtOneKilowatt(f->wires->leg_profile[k].magnitude_a, f->wires->input_power_w));
    }
    lines.push_back(FormatMasked(mask, values));
  }
  std::vector<std::string> names;
  for (const FrequencyCheck* f : shown) names.push_back(MhzText(f->frequency_mhz));
  const Design& d = report.ranked.design;
  XyTextLines text;
  text.title1 = NecChartTitle(problem, report, rank, band);
  text.title2 = "NEC-2 current at 1 kW along the leg and down the down-lead from " + EntryNumber(std::round(d.leg_m * 10) / 10) +
                " m";
  text.x_caption = "Distance along the wire from the feed (m)";
  text.y_caption = "Current (A) at 1 kW into the feed   legend: MHz";
  text.column_heading = LegendHeading("Distance (m)", names);
  std::string settings(kCurrentSettingsLine);
  // The curve count takes the place of the "%", so three curves turn "0,2,%,1" into "0,2,3,1". The
  // settings line must keep its "%", or replace() throws.
  settings.replace(settings.find('%'), 1, std::to_string(shown.size()));
  return XyFileText(settings, text, lines);
}

}  // namespace

// With 0.001 W into the feed the factor is sqrt(1000 / 0.001) = 1000, so 0.002 A becomes 2 A. The
// power must be above 0.
double CurrentAtOneKilowatt(double magnitude_a, double input_power_w) {
  return magnitude_a * std::sqrt(1000 / input_power_w);
}

std::optional<std::string> WireChartText(const BandProblem& problem, const DesignReport& report, int rank, int band,
                                         const DesignCheck& check, NecChart chart) {
  // `band` counts from 1; at() throws for a band the check does not hold.
  const BandCheck& nec = check.bands.at(static_cast<size_t>(band - 1));
  // Any chart other than kImpedance gets the current chart, so callers must pass just the two
  // kinds drawn here.
  return chart == NecChart::kImpedance ? ImpedanceChartText(problem, report, rank, band, nec)
                                       : CurrentChartText(problem, report, rank, band, nec);
}

}  // namespace sv
