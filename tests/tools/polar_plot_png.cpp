// Draws the polar plot of a pattern file on the test machine and writes the
// framebuffer as a PNG, for pictures of a chart before the programs save
// their own. Usage: polar_plot_png FOLDER PATTERN_FILE OUTPUT.png, where
// FOLDER holds "HDWRE.CFG" and the pattern file (and gets "POL_PLOT.CFG").
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "graphics/png_image.h"
#include "machines/test_machine.h"
#include "polar/polar_plot.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: polar_plot_png FOLDER PATTERN_FILE OUTPUT.png\n";
    return 2;
  }
  const std::string file_name = argv[2];
  sv::TestMachine test{std::filesystem::path(argv[1])};
  test.Type("k");
  std::optional<sv::FatalError> error =
      test.Run([&file_name](sv::Machine& machine) { sv::PlotPolarPattern(machine, file_name); });
  if (error) {
    std::cerr << error->ReportText() << "\n";
    return error->error_number();
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << sv::EncodePng(test.graphics());
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
