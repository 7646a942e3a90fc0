/*
 * Turns the NEC-2 results of the checked designs, with the model's figures beside them, into the
 * texts of the check's files and writes them. ModelAtFrequencies must run first: it evaluates the
 * model at the frequencies NEC-2 was given, in the same nesting of design, band and frequency, so
 * that the charts and the CSV can pair the two by index alone. Ranks and bands count from 1 in
 * file names, titles and rows, but from 0 in the vectors. WriteNecCheckFiles gathers the texts and
 * hands them to the working directory.
 */
#include "programs/bandopt/nec_check_files.h"

#include <algorithm>

#include "bandcheck/opt_csv.h"
#include "console/number_text.h"
#include "programs/bandopt/dialogue.h"
#include "programs/bandopt/nec_wire_charts.h"
#include "search/exact_model.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

// Two curves: 1 (solid) the model, 2 (dashed) NEC-2; the X labels with
// three decimals of MHz (a band may be 50 kHz wide), five intervals so
// that they do not run into each other.
constexpr std::string_view kChartSettingsLine = ".65,.7,4,5,1,1,3,1,2,1,1,1,1,ON";
// One data line: the frequency, the model's value and NEC-2's, in the order of the two curves.
constexpr std::string_view kChartDataMask = "####.######    #####.####    #####.####";

}  // namespace

// Failed frequencies get model values too. Leaving them out would shift the later entries, and the
// readers look up index k of a band here and in the check alike.
ModelAtNecFrequencies ModelAtFrequencies(const BandProblem& problem, const Design& design, const DesignCheck& check) {
  const ModelConstants constants = ComputeModelConstants();
  ModelAtNecFrequencies model;
  for (const BandCheck& band : check.bands) {
    std::vector<long double> frequencies, swr;
    for (const FrequencyCheck& frequency : band.frequencies) {
      frequencies.push_back(frequency.frequency_mhz);
      // Of the design only the apex angle enters this model, and only its input resistance is
      // taken. The model's SWR therefore knows no reactance, while NEC-2's comes from an
      // impedance; the SWR chart's caption says so.
      const long double resistance_ohm =
          MakeFrequencyModel(problem, frequency.frequency_mhz, design.apex_deg, constants).values.input_resistance_ohm;
      swr.push_back(StandingWaveRatio(resistance_ohm, problem.feed_line_ohm));
    }
    model.wanted_gain_dbi.push_back(WantedGainCurve(problem, design, frequencies));
    model.swr.push_back(std::move(swr));
  }
  return model;
}

// Rank and band stand side by side without a separator: rank 1, band 2 and the SWR chart give
// SV_OPT12S.DAT. The name reads one way only while the rank has a single digit.
std::string NecChartFileName(int rank, int band, NecChart chart) {
  const char* letter = chart == NecChart::kWantedGain ? "W"
                       : chart == NecChart::kSwr      ? "S"
                       : chart == NecChart::kImpedance ? "Z"
                                                       : "I";
  return "SV_OPT" + std::to_string(rank) + std::to_string(band) + letter + ".DAT";
}

std::string NecChartTitle(const BandProblem& problem, const DesignReport& report, int rank, int band) {
  // The band counts from 1; a number outside the problem's bands makes at() throw.
  const Band& edges = problem.bands.at(static_cast<size_t>(band - 1));
  const Design& d = report.ranked.design;
  return "Design " + std::to_string(rank) + " band " + std::to_string(band) + " " + EntryNumber(edges.low_mhz) + "-" +
         EntryNumber(edges.high_mhz) + " MHz   " +
         FormatMasked("###.# deg ####.# m ###.#/###.# m", {d.apex_deg, d.leg_m, d.feed_height_m, d.term_height_m});
}

// Returns nothing when there is no curve to draw, and the caller then writes no file.
// ChartOfScreen in nec_check.cpp repeats these conditions before it names a file to show, so a
// change to one needs the same change in the other.
std::optional<std::string> NecChartText(const BandProblem& problem, const DesignReport& report, int rank, int band,
                                        const DesignCheck& check, const ModelAtNecFrequencies& model, NecChart chart) {
  if (chart == NecChart::kImpedance || chart == NecChart::kCurrents) {
    return WireChartText(problem, report, rank, band, check, chart);
  }
  const size_t b = static_cast<size_t>(band - 1);
  const BandCheck& nec = check.bands.at(b);
  // The wire charts have returned above, so whatever is not the gain chart here is the SWR chart.
  const std::vector<long double>& model_values = chart == NecChart::kWantedGain ? model.wanted_gain_dbi.at(b)
                                                                                 : model.swr.at(b);
  std::vector<std::string> lines;
  for (size_t k = 0; k < nec.frequencies.size(); ++k) {
    const FrequencyCheck& f = nec.frequencies[k];
    // Skipping the line but not k keeps the model's value at its own frequency: if index 1 of 0 to
    // 2 failed, the two lines use model values 0 and 2.
    if (!f.ok()) continue;
    const double nec_value = chart == NecChart::kWantedGain ? f.wanted_gain_dbi : f.swr;
    lines.push_back(FormatMasked(kChartDataMask, {static_cast<long double>(f.frequency_mhz), model_values.at(k),
                                                  static_cast<long double>(nec_value)}));
  }
  // A curve needs two points: a band of five frequencies with four failed leaves one line and gets
  // no chart.
  if (lines.size() < 2) return std::nullopt;
  XyTextLines text;
  text.title1 = NecChartTitle(problem, report, rank, band);
  const int failed = nec.FailedCount();
  text.title2 = chart == NecChart::kWantedGain
                    ? "take-off " + std::to_string(problem.lowest_takeoff_deg) + "-" +
                          std::to_string(problem.highest_takeoff_deg) + " deg   azimuth " +
                          EntryNumber(problem.azimuth_deg) + " deg"
                    : "feed line " + EntryNumber(problem.feed_line_ohm) + " ohms";
  if (failed > 0) text.title2 += "   NEC-2 failed at " + std::to_string(failed) + " frequencies (left out)";
  text.x_caption = "Frequency (MHz)";
  text.y_caption = chart == NecChart::kWantedGain ? "Wanted-angle gain (dBi)   solid: model   dashed: NEC-2"
                                                  : "SWR   solid: model (resistance)   dashed: NEC-2 (impedance)";
  text.column_heading = chart == NecChart::kWantedGain ? "Freq (MHz)    Model (dBi)  NEC-2 (dBi)"
                                                       : "Freq (MHz)    Model SWR    NEC-2 SWR";
  return XyFileText(kChartSettingsLine, text, lines);
}

// One row per design, band and frequency, failed ones included; those carry ok as false, so a gap
// in the solve stays visible as a row.
std::string OptCsvTextOf(const std::vector<DesignCheck>& checks, const std::vector<ModelAtNecFrequencies>& model) {
  std::vector<OptCsvRow> rows;
  for (size_t d = 0; d < checks.size(); ++d) {
    for (size_t b = 0; b < checks[d].bands.size(); ++b) {
      const std::vector<FrequencyCheck>& frequencies = checks[d].bands[b].frequencies;
      for (size_t k = 0; k < frequencies.size(); ++k) {
        const FrequencyCheck& f = frequencies[k];
        OptCsvRow row;
        row.rank = static_cast<int>(d) + 1;
        row.band = static_cast<int>(b) + 1;
        row.frequency_mhz = f.frequency_mhz;
        row.ok = f.ok();
        row.feed_r_ohm = f.feed_r_ohm;
        row.feed_x_ohm = f.feed_x_ohm;
        row.swr = f.swr;
        row.wanted_gain_dbi = f.wanted_gain_dbi;
        row.takeoff_deg = f.lobe.TakeoffDeg();
        row.model_wanted_gain_dbi = static_cast<double>(model.at(d).wanted_gain_dbi.at(b).at(k));
        row.front_to_back_db = f.front_to_back_db;
        // The wire figures are optional even at a solved frequency, so they are read only when
        // present; otherwise the row keeps its defaults for them.
        if (f.ok() && f.wires) {
          row.wires = true;
          row.termination_w_per_kw = f.wires->termination.HotterWPerKw();
          row.termination_loss_percent = f.wires->termination.loss_percent;
          row.efficiency_percent = f.wires->termination.efficiency_percent;
          row.leg_current_ratio = f.wires->leg_current_ratio;
        }
        rows.push_back(row);
      }
    }
  }
  return OptCsvText(rows);
}

void WriteNecCheckFiles(const WorkingDirectory& files, const BandProblem& problem,
                        const std::vector<DesignReport>& reports, const std::vector<DesignCheck>& checks,
                        const std::vector<ModelAtNecFrequencies>& model, double termination_ohm) {
  // The texts are all built before the first file is replaced, so an exception while building one
  // leaves the files on disk untouched.
  std::vector<std::pair<std::string, std::string>> texts;
  for (size_t d = 0; d < checks.size(); ++d) {
    const int rank = static_cast<int>(d) + 1;
    texts.emplace_back(DesignTouchstoneFileName(rank),
                       DesignTouchstoneText(checks[d], rank, problem, termination_ohm));
    for (size_t b = 0; b < checks[d].bands.size(); ++b) {
      const int band = static_cast<int>(b) + 1;
      texts.emplace_back(BandTouchstoneFileName(rank, band),
                         BandTouchstoneText(checks[d], rank, band, problem, termination_ohm));
    }
  }
  texts.emplace_back(std::string(kOptCsvFileName), OptCsvTextOf(checks, model));
  for (size_t d = 0; d < checks.size(); ++d) {
    for (size_t b = 0; b < checks[d].bands.size(); ++b) {
      const int rank = static_cast<int>(d) + 1, band = static_cast<int>(b) + 1;
      for (NecChart chart : {NecChart::kWantedGain, NecChart::kSwr, NecChart::kImpedance, NecChart::kCurrents}) {
        // model[d] is not bounds-checked: the caller passes one model entry per check, in the same
        // order.
        if (std::optional<std::string> text = NecChartText(problem, reports.at(d), rank, band, checks[d], model[d], chart)) {
          texts.emplace_back(NecChartFileName(rank, band, chart), std::move(*text));
        }
      }
    }
  }
  for (const auto& [name, text] : texts) files.ReplaceFile(name, text);
}

}  // namespace sv
