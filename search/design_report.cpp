/*
 * Works out the figures shown for ranked designs from fresh exact models. W is the exception:
 * ReportDesign copies it from the ranking and models only the take-off angle and resistance anew.
 * It fills one flat list over all frequencies, then cuts that list into bands with a running
 * offset, so EvaluationFrequencies has to list the bands' frequencies in band order, as many as
 * BandFrequencies gives for each.
 */
#include "search/design_report.h"

#include <algorithm>
#include <cmath>

#include "search/grid.h"
#include "search/work_pool.h"

namespace sv {

long double StandingWaveRatio(long double resistance_ohm, long double line_ohm) {
  // 100 ohm and 25 ohm on a 50 ohm line both give 2, a match gives 1. Both arguments must be above
  // 0.
  return std::max(resistance_ohm / line_ohm, line_ohm / resistance_ohm);
}

int MainLobeTakeoffDeg(const BandProblem& problem, const Design& design, long double frequency_mhz) {
  const ModelConstants constants = ComputeModelConstants();
  const FrequencyModel model = MakeFrequencyModel(problem, frequency_mhz, design.apex_deg, constants);
  const std::vector<long double> gains = DesignGains(model, design, constants, 0, 90);
  // The index is the angle itself because the gains start at 0 degrees in steps of one;
  // max_element returns the first of equal gains.
  return static_cast<int>(std::max_element(gains.begin(), gains.end()) - gains.begin());
}

DesignReport ReportDesign(const BandProblem& problem, const RankedDesign& ranked) {
  const ModelConstants constants = ComputeModelConstants();
  DesignReport report;
  report.ranked = ranked;
  const std::vector<long double> frequencies = EvaluationFrequencies(problem.bands);
  for (size_t i = 0; i < frequencies.size(); ++i) {
    FrequencyReport f;
    f.frequency_mhz = frequencies[i];
    // at() throws if the design carries fewer gains than the problem has frequencies, so it must
    // have been ranked for this same problem.
    f.wanted_gain_dbi = ranked.wanted_gain_dbi.at(i);
    f.takeoff_deg = MainLobeTakeoffDeg(problem, ranked.design, frequencies[i]);
    f.input_resistance_ohm =
        MakeFrequencyModel(problem, frequencies[i], ranked.design.apex_deg, constants).values.input_resistance_ohm;
    f.swr = StandingWaveRatio(f.input_resistance_ohm, problem.feed_line_ohm);
    report.frequencies.push_back(f);
  }
  size_t at = 0;
  for (const Band& band : problem.bands) {
    const size_t count = BandFrequencies(band).size();
    BandReport b;
    b.band = band;
    // Five frequencies give index 2, the middle one; four also give 2, the upper of the middle
    // pair. A band needs at least one frequency.
    const FrequencyReport& centre = report.frequencies[at + count / 2];
    b.centre_takeoff_deg = centre.takeoff_deg;
    b.centre_resistance_ohm = centre.input_resistance_ohm;
    // The worst values start from the band's first frequency, since a start of 0 would win over
    // gains that are all positive.
    b.worst_wanted_gain_dbi = report.frequencies[at].wanted_gain_dbi;
    b.worst_swr = report.frequencies[at].swr;
    for (size_t k = at; k < at + count; ++k) {
      b.worst_wanted_gain_dbi = std::min(b.worst_wanted_gain_dbi, report.frequencies[k].wanted_gain_dbi);
      b.worst_swr = std::max(b.worst_swr, report.frequencies[k].swr);
    }
    report.bands.push_back(b);
    at += count;
  }
  return report;
}

std::vector<DesignReport> ReportDesigns(const BandProblem& problem, const std::vector<RankedDesign>& best) {
  std::vector<DesignReport> reports(best.size());
  const unsigned threads = std::min(WorkerThreadCount(0), static_cast<unsigned>(std::max<size_t>(best.size(), 1)));
  // Every item writes only its own slot of the presized vector, so no lock is needed and the order
  // of `best` is kept.
  RunWorkItems(best.size(), threads, [](uint64_t) { return true; }, [&](uint64_t i, const WorkerContext&) -> uint64_t {
    reports[i] = ReportDesign(problem, best[i]);
    return 1;
  });
  return reports;
}

std::vector<long double> WantedGainCurve(const BandProblem& problem, const Design& design,
                                         const std::vector<long double>& frequencies_mhz) {
  const ModelConstants constants = ComputeModelConstants();
  std::vector<long double> gains;
  for (long double f : frequencies_mhz) {
    const FrequencyModel model = MakeFrequencyModel(problem, f, design.apex_deg, constants);
    gains.push_back(WantedAngleGain(model, design, constants, problem.lowest_takeoff_deg, problem.highest_takeoff_deg));
  }
  return gains;
}

std::vector<long double> ElevationGains(const BandProblem& problem, const Design& design, long double frequency_mhz) {
  const ModelConstants constants = ComputeModelConstants();
  FrequencyModel front = MakeFrequencyModel(problem, frequency_mhz, design.apex_deg, constants);
  // The back half looks the opposite way: the azimuth plus 180 degrees.
  FrequencyModel back = front;
  back.inputs.pattern_azimuth_deg += 180;
  std::vector<long double> gains = DesignGains(front, design, constants, 0, 90);
  // The zenith comes from the front half alone: 91 front gains and 90 back gains make 181.
  const std::vector<long double> back_gains = DesignGains(back, design, constants, 0, 89);
  gains.insert(gains.end(), back_gains.rbegin(), back_gains.rend());  // Eta 91..180
  return gains;
}

}  // namespace sv
