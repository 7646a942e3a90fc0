// A chart drawn in character cells: the worked example's elevation polar
// plot and XY chart (640 x 480), as the cell picture and, beside it, as the
// symbols picture of its pixels, at 80 x 24 and 160 x 50 (true colour).
#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/terminal_image.h"
#include "machines/test_machine.h"
#include "polar/polar_fixtures.h"
#include "xyplot/xy_plot.h"

namespace {

// The chart on a test machine's screen after its key (polar or XY).
std::unique_ptr<sv::TestMachine> DrawnChart(bool polar) {
  auto test = std::make_unique<sv::TestMachine>();
  sv::testing_support::PreparePlot(*test, "SV_ELPAT.DAT",
                                   sv::testing_support::WorkedExamplePatternText(sv::PatternKind::kElevation),
                                   "12,640,480\r\n");
  test->Type("k");
  test->Run([polar](sv::Machine& machine) {
    if (polar) {
      sv::PlotPolarPattern(machine, "SV_ELPAT.DAT");
    } else {
      sv::PlotXyFile(machine, "SV_ELPAT.DAT");
    }
  });
  return test;
}

void BM_ChartPicture(benchmark::State& state, sv::PixelMode mode, bool polar) {
  static const std::unique_ptr<sv::TestMachine> polar_chart = DrawnChart(true);
  static const std::unique_ptr<sv::TestMachine> xy_chart = DrawnChart(false);
  const sv::Framebuffer& chart = (polar ? polar_chart : xy_chart)->graphics();
  const sv::TerminalArea area{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                              static_cast<int>(state.range(0)) * 9, static_cast<int>(state.range(1)) * 20};
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string picture = sv::TerminalImage(chart, mode, area);
    bytes = picture.size();
    benchmark::DoNotOptimize(picture);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_ChartPicture, cells_polar, sv::PixelMode::kCells, true)
    ->Args({80, 24})->Args({160, 50})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPicture, cells_xy, sv::PixelMode::kCells, false)
    ->Args({80, 24})->Args({160, 50})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPicture, symbols_xy, sv::PixelMode::kSymbols, false)
    ->Args({80, 24})->Args({160, 50})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPicture, kitty_xy, sv::PixelMode::kKitty, false)
    ->Args({80, 24})->Args({160, 50})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
