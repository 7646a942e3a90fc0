// The XY chart of a design chart's 107-line data file (settings, five text
// lines, 101 groups of three curves): the drawing alone into the
// framebuffer, and the plotter's whole flow on the test machine (both
// passes over the file, the check, the drawing and the wait).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/framebuffer.h"
#include "console/number_text.h"
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "machines/test_machine.h"
#include "programs/grafix7/grafix7_flow.h"
#include "xyplot/xy_chart.h"
#include "xyplot/xy_file.h"
#include "xyplot/xy_plot.h"

namespace {

// Resistance-like curves from 3 to 30 MHz in the design charts' layout.
std::string DesignChartFile() {
  std::string text =
      ".65,.7,8,5,1,1,2,1,3,1,1,1,1,ON\r\nSloping Vee Antenna - Rin vs Frequency\r\n"
      "Diameter =  .2 cm   Apex Angles:  30/ 60/ 90 degrees\r\nFrequency (MHz)\r\n"
      "Input Resistance (Ohms)\r\nFreq (MHz)    Rin (Ohms)\r\n";
  for (int i = 0; i <= 100; ++i) {
    const long double f = 3 + 0.27L * i;
    text += sv::FormatMasked("###.###     ####.##     ####.##     ####.##",
                             {f, 600 + 50 * std::sin(f / 3), 700 + 40 * std::cos(f / 5), 760 + 0.5L * f}) +
            "\r\n";
  }
  return text;
}

void NoCount(int) {}

void BM_XyChartDrawing(benchmark::State& state) {
  const std::string file = DesignChartFile();
  const sv::XyScan scan = sv::ScanXyText(file, "GRAFIX7.DAT", NoCount);
  const sv::XyDataSet data = sv::LoadXyText(file, "GRAFIX7.DAT", scan, NoCount);
  sv::Framebuffer screen;
  for (auto _ : state) {
    sv::SelectScreenMode(screen, 9);
    sv::Painter painter(screen);
    sv::DrawXyChart(painter, 640, 350, data, scan.text, sv::kPlotterLabelDigits);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_XyChartDrawing)->Unit(benchmark::kMicrosecond);

void BM_Grafix7Flow(benchmark::State& state) {
  sv::TestMachine machine;
  machine.files().ReplaceFile("HDWRE.CFG", "9,640,350\r\n");
  machine.files().ReplaceFile("GRAFIX7.DAT", DesignChartFile());
  for (auto _ : state) {
    machine.Type("q");
    // The plotter reads the key that ends its chart.
    if (machine.Run([](sv::Machine& m) { sv::RunGrafix7(m); })) state.SkipWithError("the plotter failed");
  }
}
BENCHMARK(BM_Grafix7Flow)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
