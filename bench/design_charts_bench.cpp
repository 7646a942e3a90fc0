// The computations of one design chart: the 303 optimum apex angle searches
// of an apexopt chart (101 lengths x 3 frequencies, 0 to 998.9 m at 7, 14
// and 31 MHz) and the 303 input resistances of a rinfreq chart (101
// frequencies x 3 apex angles); then each chart's whole sweep with its
// progress row and data lines, on the test machine.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "charts/apex_model.h"
#include "machines/test_machine.h"
#include "programs/apexopt/apexopt_flow.h"
#include "programs/rinfreq/rinfreq_flow.h"

namespace {

const sv::ApexChartInputs kApexChart{sv::ApexChart::kAgainstLength, 0.000001f, 998.9, {7, 14, 31}};
const sv::RinChartInputs kRinChart{0.2, {30, 60, 90}, 3, 30};

void BM_ApexChartSearches(benchmark::State& state) {
  const sv::ApexTable table = sv::LoadApexTable();
  const double step = 0.01f * (kApexChart.sweep_stop - kApexChart.sweep_start);
  for (auto _ : state) {
    for (int point = 0; point < 101; ++point) {
      const double length_m = step * point + kApexChart.sweep_start;
      for (double frequency_mhz : kApexChart.curve_values) {
        benchmark::DoNotOptimize(sv::OptimumApexAngle(table, length_m / (299.8f / frequency_mhz)));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 303);
}
BENCHMARK(BM_ApexChartSearches)->Unit(benchmark::kMicrosecond);

void BM_RinChartResistances(benchmark::State& state) {
  const double circumference_m = 4 * std::atan(1.0) * 2 * (0.005f * kRinChart.wire_diameter_cm);
  const double step = 0.01f * (kRinChart.stop_frequency_mhz - kRinChart.start_frequency_mhz);
  for (auto _ : state) {
    for (int point = 0; point < 101; ++point) {
      const double wavelength_m = 299.8f / (point * step + kRinChart.start_frequency_mhz);
      for (double apex_deg : kRinChart.apex_angles_deg) {
        benchmark::DoNotOptimize(sv::ChartInputResistance(apex_deg, wavelength_m, circumference_m));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 303);
}
BENCHMARK(BM_RinChartResistances)->Unit(benchmark::kMicrosecond);

void BM_ApexChartSweepWithDataLines(benchmark::State& state) {
  sv::TestMachine test;
  const sv::ApexTable table = sv::LoadApexTable();
  for (auto _ : state) {
    benchmark::DoNotOptimize(sv::SweepApexChart(test.machine(), kApexChart, table));
  }
}
BENCHMARK(BM_ApexChartSweepWithDataLines)->Unit(benchmark::kMicrosecond);

void BM_RinChartSweepWithDataLines(benchmark::State& state) {
  sv::TestMachine test;
  for (auto _ : state) benchmark::DoNotOptimize(sv::SweepRinChart(test.machine(), kRinChart));
}
BENCHMARK(BM_RinChartSweepWithDataLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
