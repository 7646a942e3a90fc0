// A chart in a terminal, end to end on a pseudo-terminal: from the key that
// changes the chart to the last byte of its picture read at the terminal's
// side, for each kind of picture at 80 x 25 and 160 x 50 cells of 9 x 20 px
// (the bytes per chart as a counter); and the question to the terminal at
// start, answered at once or by a terminal that never answers.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "terminal/terminal_probe.h"
#include "files/files.h"
#include "graphics/chart_fixture.h"
#include "graphics/screen_modes.h"
#include "graphics/terminal_image.h"
#include "machines/terminal_machine.h"

namespace {

constexpr int kCellWidthPx = 9;
constexpr int kCellHeightPx = 20;
// What the terminal machine writes after every picture.
constexpr std::string_view kPictureEnd = "\x1b[?25l";

struct Pty {
  int master = -1;
  int slave = -1;
  Pty(int columns, int rows) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    grantpt(master);
    unlockpt(master);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                 static_cast<unsigned short>(columns * kCellWidthPx),
                 static_cast<unsigned short>(rows * kCellHeightPx)};
    ioctl(master, TIOCSWINSZ, &size);
  }
  ~Pty() {
    close(slave);
    close(master);
  }
  // Reads until `end` has come after the start of this call; the bytes read.
  size_t ReadUntil(std::string_view end) const {
    std::string tail;
    size_t total = 0;
    char buffer[65536];
    for (;;) {
      pollfd entry{master, POLLIN, 0};
      if (poll(&entry, 1, 10000) <= 0) return total;
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count <= 0) return total;
      total += static_cast<size_t>(count);
      tail.append(buffer, static_cast<size_t>(count));
      if (tail.find(end) != std::string::npos) return total;
      if (tail.size() > end.size()) tail.erase(0, tail.size() - end.size());
    }
  }
  void Drain() const {
    char buffer[4096];
    pollfd entry{master, POLLIN, 0};
    while (poll(&entry, 1, 0) > 0 && read(master, buffer, sizeof buffer) > 0) {
    }
  }
};

void BM_KeyToPicture(benchmark::State& state, sv::PixelMode mode) {
  Pty pty(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  sv::TerminalGraphics graphics{mode, sv::SymbolColours::kTrueColour};
  graphics.cell_width_px = kCellWidthPx;
  graphics.cell_height_px = kCellHeightPx;
  const sv::Framebuffer chart = sv::testing_support::ChartLikeFramebuffer(9, 640, 350, 16, 15, 1);
  std::thread program([&] {
    sv::TerminalMachine host(pty.slave, pty.slave, sv::WorkingDirectory("."), graphics);
    sv::Machine& machine = host.machine();
    sv::SelectScreenMode(machine, 9);
    for (int y = 0; y < chart.height(); ++y) {
      for (int x = 0; x < chart.width(); ++x) machine.graphics.Set(x, y, chart.At(x, y));
    }
    uint8_t corner = 15;
    // Each key changes the chart: the next wait sends the picture again.
    while (sv::WaitAndReadKey(machine).character != 'q') {
      corner ^= 14;
      machine.graphics.Set(0, 0, corner);
    }
    host.Finish();
  });
  pty.ReadUntil(kPictureEnd);
  size_t bytes = 0;
  for (auto _ : state) {
    if (write(pty.master, "k", 1) != 1) state.SkipWithError("cannot type");
    bytes = pty.ReadUntil(kPictureEnd);
  }
  state.counters["bytes_per_chart"] = static_cast<double>(bytes);
  if (write(pty.master, "q", 1) != 1) state.SkipWithError("cannot type");
  program.join();
  pty.Drain();
}
BENCHMARK_CAPTURE(BM_KeyToPicture, symbols, sv::PixelMode::kSymbols)
    ->Args({80, 25})->Args({160, 50})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_KeyToPicture, sixel, sv::PixelMode::kSixel)
    ->Args({80, 25})->Args({160, 50})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_KeyToPicture, kitty, sv::PixelMode::kKitty)
    ->Args({80, 25})->Args({160, 50})->Unit(benchmark::kMillisecond)->UseRealTime();

// The exchange at start: with every answer already there (it ends at the
// last DA1 answer), and with a terminal that never answers (the deadline).
void BM_AskTerminal(benchmark::State& state, bool answering) {
  Pty pty(80, 25);
  std::string answers;
  for (int i = 0; i < sv::kProbeDeviceAttributeQueries; ++i) answers += "\x1b[?62;4c";
  for (auto _ : state) {
    if (answering && write(pty.master, answers.data(), answers.size()) < 0) state.SkipWithError("cannot type");
    benchmark::DoNotOptimize(sv::ProbeTerminal(pty.slave, pty.slave));
    pty.Drain();
  }
}
BENCHMARK_CAPTURE(BM_AskTerminal, answering, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_AskTerminal, silent, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
