// One polar plot of the worked example's elevation pattern file on the test
// machine on 640 x 350: the whole call (reading the pattern file and
// "HDWRE.CFG", writing and reading back "POL_PLOT.CFG", drawing, the key
// wait), and the drawing alone into the framebuffer.
#include <benchmark/benchmark.h>

#include "graphics/hardware_config.h"
#include "graphics/painter.h"
#include "polar/polar_fixtures.h"
#include "polar/polar_plot.h"

namespace {

constexpr std::string_view kFile = "SV_ELPAT.DAT";

void BM_PlotPolarPatternOnTestMachine(benchmark::State& state) {
  sv::TestMachine test;
  sv::testing_support::PreparePlot(test, kFile, sv::testing_support::WorkedExamplePatternText(sv::PatternKind::kElevation));
  for (auto _ : state) {
    test.Type("k");
    std::optional<sv::FatalError> error = sv::testing_support::Plot(test, kFile);
    if (error) state.SkipWithError(error->ReportText().c_str());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlotPolarPatternOnTestMachine)->Unit(benchmark::kMicrosecond);

void BM_DrawPolarPlotIntoFramebuffer(benchmark::State& state) {
  sv::TestMachine test;
  sv::testing_support::PreparePlot(test, kFile, sv::testing_support::WorkedExamplePatternText(sv::PatternKind::kElevation));
  const std::string content = test.files().ReadWholeFile(kFile);
  const sv::PolarPattern pattern = sv::PolarPatternFromText(content, kFile, [](int) {});
  const sv::PolarScale scale = sv::PolarScaleForGains(pattern.gain_min, pattern.gain_max);
  const sv::HardwareConfig config{9, 640, 350};
  sv::OpenPlotScreen(test.machine(), config, true);
  for (auto _ : state) {
    sv::Painter painter(test.graphics());
    sv::DrawPolarPlot(painter, sv::PolarVariant::kElevation, pattern, scale, config);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawPolarPlotIntoFramebuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
