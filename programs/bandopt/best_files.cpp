/*
 * Turns the reported designs into the texts of the result files and replaces those files.
 * WriteBestFiles makes the table and the keys itself and gives each band's chart to a thread,
 * where BandChartText starts one more thread per curve; only when all texts are ready does a
 * second set of threads write them. The reports are taken in the order given, the first as the
 * best, so at least one report and one band are needed. The threads share no locks: each fills a
 * slot of its own in a vector sized beforehand.
 */
#include "programs/bandopt/best_files.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <thread>

#include "antenna/leg_geometry.h"
#include "console/fatal_error.h"
#include "console/number_text.h"
#include "programs/bandopt/dialogue.h"
#include "search/exact_model.h"
#include "search/grid.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

// Nine decimals whatever the value, so 21.25 becomes 21.250000000; a text beyond 63 characters
// would be cut.
std::string Decimal(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9Lf", value);
  return text;
}

std::string Integer(long long value) { return std::to_string(value); }

// A short text of a design for a chart's title line (no commas).
std::string DesignCaption(const Design& d) {
  // The order is that of the words "apex/leg/feed/end" which BandChartText puts before the
  // captions; change both together.
  auto tenth = [](long double v) { return EntryNumber(std::round(v * 10) / 10); };
  return tenth(d.apex_deg) + "/" + tenth(d.leg_m) + "/" + tenth(d.feed_height_m) + "/" + tenth(d.term_height_m);
}

std::string KeyNumber(long double value) { return EntryNumber(value); }

// Whether veemodel can build a leg of `leg_m` at the design's heights and
// apex (else it would show its slope warning).
bool Buildable(const BandProblem& problem, const Design& design, long double leg_m) {
  const ModelConstants constants = ComputeModelConstants();
  // The model takes only the apex from the design, so the heights are set before the geometry is
  // computed.
  FrequencyModel model = MakeFrequencyModel(problem, problem.bands.front().low_mhz, design.apex_deg, constants);
  model.inputs.feed_height_m = design.feed_height_m;
  model.inputs.term_height_m = design.term_height_m;
  const LegGeometry geometry = ComputeLegGeometry(leg_m, model.inputs, model.values, constants);
  // BuildLeftOut gets the design and the geometry together, so both must have the leg length under
  // test, not the design's own.
  Design shorter = design;
  shorter.leg_m = leg_m;
  return !BuildLeftOut(shorter, geometry);
}

}  // namespace

// Numbers count from 1, while band indexes count from 0, so callers add one: index 0 is
// SV_BAND1.DAT. The names checked at the start, plotted and written all come from here.
std::string BandChartName(size_t band_number) { return "SV_BAND" + std::to_string(band_number) + ".DAT"; }

// One row for each design and frequency, with the design's columns repeated: ten designs at six
// frequencies give 60 rows under the heading. A report without frequencies adds no row.
std::string BestCsvText(const std::vector<DesignReport>& reports) {
  std::string text =
      "rank,apex_deg,leg_m,feed_height_m,term_height_m,footprint_length_m,footprint_width_m,merit_dbi,"
      "frequency_mhz,wanted_gain_dbi,takeoff_deg,input_resistance_ohm,swr\r\n";
  for (const DesignReport& report : reports) {
    const RankedDesign& r = report.ranked;
    const std::string design = Integer(r.rank) + "," + Decimal(r.design.apex_deg) + "," + Decimal(r.design.leg_m) +
                               "," + Decimal(r.design.feed_height_m) + "," + Decimal(r.design.term_height_m) + "," +
                               Decimal(r.footprint.length_m) + "," + Decimal(r.footprint.width_m) + "," +
                               Decimal(r.merit_dbi);
    for (const FrequencyReport& f : report.frequencies) {
      text += design + "," + Decimal(f.frequency_mhz) + "," + Decimal(f.wanted_gain_dbi) + "," +
              Integer(f.takeoff_deg) + "," + Decimal(f.input_resistance_ohm) + "," + Decimal(f.swr) + "\r\n";
    }
  }
  return text;
}

// The answers stand in the order in which they are asked, so one left out or added would move all
// later ones to the wrong prompt.
std::string BestKeysText(const BandProblem& problem, const DesignReport& best) {
  const Design& d = best.ranked.design;
  const long double centre_mhz = BandCentre(problem.bands.front());
  const long double step = problem.grid.leg_step_m;
  // A leg of 100 m with a step of 5 m gives the lengths 95, 100 and 105. When the shorter one is
  // not above zero or cannot be built, the design's own length takes its place: 100, 100, 105. The
  // test for zero comes first, so Buildable never gets a length of zero or less.
  const long double shorter = d.leg_m - step > 0 && Buildable(problem, d, d.leg_m - step) ? d.leg_m - step : d.leg_m;
  const std::string end = "\r\n";
  std::string text = "x";  // the title screen's key
  text += KeyNumber(centre_mhz) + "," + KeyNumber(d.apex_deg) + "," + KeyNumber(problem.wire_diameter_cm) + end;
  text += KeyNumber(problem.ground_epsilon_r) + "," + KeyNumber(problem.ground_sigma) + end;
  text += KeyNumber(problem.azimuth_deg) + end;
  text += KeyNumber(d.feed_height_m) + end;
  text += KeyNumber(d.term_height_m) + end;
  text += KeyNumber(shorter) + "," + KeyNumber(d.leg_m) + "," + KeyNumber(d.leg_m + step) + end;
  // The elevation pattern's polar plot and XY chart, the take-off angle,
  // the azimuth pattern's two charts, and no other run.
  text += "kk" + KeyNumber(problem.lowest_takeoff_deg) + end;
  text += "kkn" + end;
  return text;
}

// Evenly spaced from edge to edge, both included; kBandChartPoints must be at least 2, as one less
// is the divisor. A band at 14.2 MHz alone is charted from 14.129 to 14.271, since equal edges
// would give the same point over and over.
std::vector<long double> BandChartFrequencies(const Band& band) {
  long double low = band.low_mhz, high = band.high_mhz;
  if (low == high) {
    // One frequency: the chart shows half a per cent either side of it.
    low = band.low_mhz * 0.995L;
    high = band.low_mhz * 1.005L;
  }
  std::vector<long double> frequencies;
  for (int i = 0; i < kBandChartPoints; ++i) {
    // The last point is `high` itself, so rounding in the division cannot move it off the band's
    // edge.
    frequencies.push_back(i == kBandChartPoints - 1 ? high : low + (high - low) * i / (kBandChartPoints - 1));
  }
  return frequencies;
}

std::string BandChartText(const BandProblem& problem, const std::vector<DesignReport>& reports, size_t band_index) {
  const Band& band = problem.bands.at(band_index);
  const size_t curves = std::min<size_t>(3, reports.size());
  const std::vector<long double> frequencies = BandChartFrequencies(band);
  // The curves side by side, a thread each.
  std::vector<std::vector<long double>> gains(curves);
  std::vector<std::thread> threads;
  for (size_t k = 0; k < curves; ++k) {
    // `k` is copied because the loop goes on changing it, and the rest is by reference, which
    // holds as the threads are joined before these locals are read or go away.
    threads.emplace_back([&, k] { gains[k] = WantedGainCurve(problem, reports[k].ranked.design, frequencies); });
  }
  for (std::thread& thread : threads) thread.join();
  std::string designs = "apex/leg/feed/end ";
  for (size_t k = 0; k < curves; ++k) {
    designs += (k ? "  " : "") + std::to_string(k + 1) + ": " + DesignCaption(reports[k].ranked.design);
  }
  XyTextLines text{"Band " + std::to_string(band_index + 1) + " " + EntryNumber(band.low_mhz) + "-" +
                       EntryNumber(band.high_mhz) + " MHz   take-off " + std::to_string(problem.lowest_takeoff_deg) +
                       "-" + std::to_string(problem.highest_takeoff_deg) + " deg   azimuth " +
                       EntryNumber(problem.azimuth_deg) + " deg",
                   designs, "Frequency (MHz)", "Wanted-angle gain (dBi)", "Freq (MHz)"};
  // The heading names the curves by rank, which draws the chart's legend.
  for (size_t k = 0; k < curves; ++k) text.column_heading += " | rank " + std::to_string(k + 1);
  std::vector<std::string> lines;
  std::string mask = "####.#####";
  // One field per curve after the frequency, to match the values collected for each line below:
  // three curves make four fields.
  for (size_t k = 0; k < curves; ++k) mask += "    ####.####";
  for (size_t i = 0; i < frequencies.size(); ++i) {
    std::vector<long double> values{frequencies[i]};
    for (size_t k = 0; k < curves; ++k) values.push_back(gains[k][i]);
    lines.push_back(FormatMasked(mask, values));
  }
  // The number of curves in the settings must agree with the gain columns in the lines.
  const std::string settings = ".65,.7,8,5,1,1,2,1," + std::to_string(curves) + ",1,1,1,1,ON";
  return XyFileText(settings, text, lines);
}

void WriteBestFiles(const WorkingDirectory& files, const BandProblem& problem,
                    const std::vector<DesignReport>& reports) {
  // Every text is made before the first file is replaced.
  const std::string csv = BestCsvText(reports);
  const std::string keys = BestKeysText(problem, reports.front());
  std::vector<std::string> charts(problem.bands.size());
  std::vector<std::thread> threads;
  for (size_t b = 0; b < charts.size(); ++b) {
    threads.emplace_back([&, b] { charts[b] = BandChartText(problem, reports, b); });
  }
  for (std::thread& thread : threads) thread.join();
  // Each file is replaced whole on its own (temporary file, sync, rename),
  // so the replacements run side by side; the first failure is reported
  // once all have ended.
  std::vector<std::pair<std::string, const std::string*>> writes{{std::string(kBestCsvName), &csv},
                                                                 {std::string(kBestKeysName), &keys}};
  // The list holds pointers to the texts, so `csv`, `keys` and `charts` must stay unchanged until
  // the writing threads are joined.
  for (size_t b = 0; b < charts.size(); ++b) writes.push_back({BandChartName(b + 1), &charts[b]});
  std::vector<std::optional<FatalError>> failures(writes.size());
  // The threads in the vector are already joined, and joining them a second time would throw.
  threads.clear();
  for (size_t i = 0; i < writes.size(); ++i) {
    threads.emplace_back([&, i] {
      // An exception that leaves a thread's function ends the whole program, so the error is kept
      // here and thrown again on the calling thread.
      try {
        files.ReplaceFile(writes[i].first, *writes[i].second);
      } catch (const FatalError& error) {
        failures[i] = error;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // First in the order of the list, not in time: the table, the keys, then the charts by band.
  // Files that were replaced stay so, and further failures are not reported.
  for (const std::optional<FatalError>& failure : failures) {
    if (failure) throw *failure;
  }
}

}  // namespace sv
