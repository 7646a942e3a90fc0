// Arbitrary bytes as the data file of a plot, on the test machine: both
// passes, the data check with its warnings and the drawing of the chart into
// the framebuffer, with either program's options and a screen size that may
// not match the mode, and the chart drawn again in character cells. Only
// the suite's FatalError, or the normal end of a warning, may come out of a
// plot; the cell picture has its rows whatever the data's texts and sizes.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/cell_picture.h"
#include "machines/test_machine.h"
#include "xyplot/xy_plot.h"
#include "files/files.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "xy-plot-fuzz-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) __builtin_trap();
    return std::filesystem::path(buffer.data());
  }();
  return folder;
}

// Layouts of the modes' own sizes and one smaller than its mode; "2,640,480"
// (larger than its mode) is refused before drawing.
constexpr std::array<std::string_view, 5> kHardware = {"9,640,350", "2,640,200", "1,320,200", "12,640,350",
                                                       "2,640,480"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  sv::TestMachine machine(Folder());
  machine.files().ReplaceFile("HDWRE.CFG", kHardware[size % kHardware.size()]);
  machine.files().ReplaceFile("PLOT.DAT", content);
  machine.Type("k");
  const bool model = size % 2 == 1;
  std::optional<sv::FatalError> error = machine.Run([&](sv::Machine& m) {
    if (model) {
      sv::PlotXyFile(m, "PLOT.DAT");
    } else {
      sv::RunXyPlot(m, sv::XyPlotOptions{.file_name = "PLOT.DAT"});
    }
  });
  // A plot that returned has its chart on the screen; one that warned ended
  // in the text mode.
  if (!error && !machine.program_ended() && !machine.graphics().graphics_on()) __builtin_trap();
  if (machine.program_ended() && machine.graphics().graphics_on()) __builtin_trap();
  if (machine.graphics().graphics_on()) {
    const int columns = 40 + static_cast<int>(size % 161);
    const int rows = 10 + static_cast<int>(size % 51);
    if (sv::CellPictureRows(machine.graphics(), columns, rows).size() != static_cast<size_t>(rows)) __builtin_trap();
  }
  return 0;
}
