// Drawing into the framebuffer: the few thousand short segments of a chart's
// curves (solid and dashed, continuing), long lines that are mostly clipped,
// and a screen of lettered captions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "console/framebuffer.h"
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "lettering/lettering.h"

namespace {

constexpr int kSegments = 3 * 181;

// Three closed polar-like curves of 181 segments each on 640 x 350.
void BM_CurveSegments(benchmark::State& state) {
  const auto style = static_cast<uint16_t>(state.range(0));
  sv::Framebuffer screen;
  sv::SelectScreenMode(screen, 9);
  for (auto _ : state) {
    sv::Painter painter(screen);
    for (int curve = 0; curve < 3; ++curve) {
      const double radius = 60.0 + 40.0 * curve;
      painter.MoveTo(256 + radius, 200);
      for (int i = 1; i <= 181; ++i) {
        const double angle = i * 3.14159265358979 / 90.0;
        const double r = radius * (0.6 + 0.4 * std::cos(3 * angle));
        painter.LineTo(256 + r * std::cos(angle), 200 - r * std::sin(angle), style);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_CurveSegments)->Arg(0xFFFF)->Arg(0xF0F0)->Unit(benchmark::kMicrosecond);

// Lines from far outside through the screen: the clipping is computed, not
// stepped, so the cost is the visible part.
void BM_FarLinesClipped(benchmark::State& state) {
  sv::Framebuffer screen;
  sv::SelectScreenMode(screen, 12);
  for (auto _ : state) {
    sv::Painter painter(screen);
    for (int i = 0; i < 100; ++i) painter.Line(-30000, -30000 + 7 * i, 30000, 30000 - 5 * i, 0xAAAA);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FarLinesClipped)->Unit(benchmark::kMicrosecond);

// Six 76-character captions at scale 1.05, as on a polar plot.
void BM_Captions(benchmark::State& state) {
  sv::Framebuffer screen;
  sv::SelectScreenMode(screen, 9);
  const std::string caption =
      "SLOPING VEE ELEVATION PATTERN (dBi) AT 28.0 MHz, APEX 40 DEG, LEGS 30/45/60 M";
  for (auto _ : state) {
    sv::Painter painter(screen);
    for (int line = 0; line < 6; ++line) sv::DrawText(painter, caption, 1, static_cast<int16_t>(18 + 17 * line), 1.05, 640);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 6 * static_cast<int64_t>(caption.size()));
}
BENCHMARK(BM_Captions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
