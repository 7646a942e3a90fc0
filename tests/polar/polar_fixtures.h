#pragma once
// Pattern files for the polar plot tests: made-up gains with empty title
// lines (so that nothing but the plot inks the top of the screen), and the
// worked example's two files as veemodel writes them.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "antenna/pattern_file.h"
#include "antenna/pattern_sweeps.h"
#include "antenna/worked_example_run.h"
#include "machines/test_machine.h"
#include "graphics/screen_modes.h"
#include "polar/polar_config.h"
#include "polar/polar_layout.h"
#include "polar/polar_pattern.h"
#include "polar/polar_plot.h"

namespace sv::testing_support {

// A pattern file with the third gain `g3(angle)` at the angles 0 to 180;
// the first two gains are 1 and 2 dBi everywhere.
inline std::string MadeUpPatternText(const std::function<double(int angle_deg)>& g3,
                                     std::string_view title = "", std::string_view parameters = "") {
  std::string text = ".65,.7,8,5,1,1,0,1,3,1,1,1,1,ON\r\n";
  text += std::string(title) + "\r\n" + std::string(parameters) + "\r\n";
  text += "FRONT  Angle  BACK\r\nPower Gain (dBi)\r\nEta   G1   G2   G3\r\n";
  for (int angle_deg = 0; angle_deg <= 180; ++angle_deg) {
    char line[80];
    std::snprintf(line, sizeof line, "%3d    1.0000    2.0000    %.4f\r\n", angle_deg, g3(angle_deg));
    text += line;
  }
  return text;
}

// The worked example's pattern file of `kind`, computed as veemodel does.
inline std::string WorkedExamplePatternText(PatternKind kind) {
  const PreparedRun run = Prepare(WorkedExampleInputs());
  GainTables tables;
  if (kind == PatternKind::kElevation) {
    ElevationSweep(run.inputs, run.values, run.constants, tables);
  } else {
    AzimuthSweep(run.inputs, run.values, run.constants, tables);
  }
  return PatternFileText(kind, run.inputs, run.values, tables);
}

// One plot on a test machine: "HDWRE.CFG" and the pattern file put in its
// folder, one key typed for the wait.
inline void PreparePlot(TestMachine& test, std::string_view file_name, std::string_view pattern_text,
                        std::string_view hardware_config = "9,640,350\r\n") {
  test.files().ReplaceFile("HDWRE.CFG", hardware_config);
  test.files().ReplaceFile(file_name, pattern_text);
}

inline std::optional<FatalError> Plot(TestMachine& test, std::string_view file_name) {
  return test.Run([file_name](Machine& machine) { PlotPolarPattern(machine, file_name); });
}

// The plot's drawing alone on a layout that HDWRE.CFG could not choose
// (one smaller than the smallest chart, in a larger mode: the plot itself
// refuses it), to see how the drawing places what it draws: the pattern
// file read, the mode opened in the plot colours, POL_PLOT.CFG written and
// read back, the plot drawn.
inline std::optional<FatalError> PlotOnLayout(TestMachine& test, std::string_view file_name,
                                              const HardwareConfig& layout) {
  return test.Run([&](Machine& machine) {
    const PolarPattern pattern = ReadPolarPattern(machine, file_name);
    SelectScreenMode(machine, layout.screen_mode);
    machine.graphics.SetForeground(15);
    machine.graphics.SetBackground(1);
    const PolarScale scale =
        WriteAndReadPolarConfig(machine.files, PolarScaleForGains(pattern.gain_min, pattern.gain_max));
    Painter painter(machine.graphics);
    DrawPolarPlot(painter, PolarVariantOf(file_name), pattern, scale, layout);
  });
}

}  // namespace sv::testing_support
