// Presenting a finished chart: one PNG snapshot, and one terminal picture in
// symbols and in sixels, of a 640 x 350 chart-like framebuffer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "graphics/chart_fixture.h"
#include "graphics/png_image.h"
#include "graphics/snapshots.h"
#include "graphics/terminal_image.h"

namespace {

// Drawn once, at the first call, and then shared by the benchmarks here, so that later iterations
// time the presenting and not the drawing.
const sv::Framebuffer& Chart() {
  static const sv::Framebuffer chart =
      sv::testing_support::ChartLikeFramebuffer(9, 640, 350, 16, 15, 1);
  return chart;
}

void BM_EncodePng(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sv::EncodePng(Chart()));
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

// The whole snapshot: encoding, the temporary file, its fsync and rename.
void BM_SnapshotFile(benchmark::State& state) {
  // The process id in the name keeps two runs at the same time apart, since each removes its whole
  // folder at the end.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("presenting_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    // The inner block ends the writer's life before its folder is removed.
    sv::SnapshotWriter writer("bench", folder.string());
    for (auto _ : state) benchmark::DoNotOptimize(writer.Write(Chart()));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SnapshotFile)->Unit(benchmark::kMillisecond);

void BM_TerminalImage(benchmark::State& state, sv::PixelMode mode) {
  // The room in cells, then in pixels at 8 x 16 per cell: 80 x 25 cells make 640 x 400 px, and 160
  // x 50 make 1280 x 800.
  const sv::TerminalArea area{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                              static_cast<int>(state.range(0)) * 8,
                              static_cast<int>(state.range(1)) * 16};
  for (auto _ : state) benchmark::DoNotOptimize(sv::TerminalImage(Chart(), mode, area));
}
BENCHMARK_CAPTURE(BM_TerminalImage, symbols, sv::PixelMode::kSymbols)
    ->Args({80, 25})->Args({160, 50})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TerminalImage, sixel, sv::PixelMode::kSixel)
    ->Args({80, 25})->Args({160, 50})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
