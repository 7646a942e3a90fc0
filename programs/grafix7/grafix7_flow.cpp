#include "programs/grafix7/grafix7_flow.h"

#include "graphics/screen_modes.h"
#include "xyplot/xy_plot.h"

namespace sv {

void RunGrafix7(Machine& machine, std::string_view data_file_name) {
  const StartModeKeeper start_mode(machine);
  machine.screen.Clear();
  // The key that ends the chart's wait is the plotter's: read, so that a
  // caller the plotter returns to (veecheck) goes on after it.
  RunXyPlot(machine, XyPlotOptions{.file_name = data_file_name,
                                   .set_colours = false,
                                   .label_digits = kPlotterLabelDigits,
                                   .read_key_after_wait = true});
  // The finished chart is shown before the start mode comes back, also when
  // it did not wait for a key (a settings line ending in OFF): a transcript
  // gets its chart line.
  machine.display.Present();
}

}  // namespace sv
