// A small graphics program for the end-to-end tests of the charts: a title
// in text mode and a key, then a chart (mode 12: a frame and a diagonal)
// and a key, the same chart with a second diagonal and a key, then text
// mode again with "BACK IN TEXT" and a last key. With a first key "e" it
// ends right after drawing the first chart, in graphics mode, without a
// wait.
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "machines/program_runner.h"

int main() {
  return sv::RunProgram("chartprobe", [](sv::Machine& machine) {
    machine.screen.SetColours(sv::kBrightWhite, sv::kBlue);
    machine.screen.Clear();
    machine.screen.Locate(9, 30);
    machine.screen.Print("CHART PROBE");
    const sv::Key first = sv::WaitAndReadKey(machine);
    sv::SelectScreenMode(machine, 12);
    sv::Painter painter(machine.graphics);
    painter.Rectangle(0, 0, 639, 479);
    painter.Line(0, 0, 639, 479);
    if (first.character == 'e') return;
    sv::WaitAndReadKey(machine);
    painter.Line(0, 479, 639, 0);
    sv::WaitAndReadKey(machine);
    sv::SelectScreenMode(machine, 0);
    machine.screen.Locate(9, 30);
    machine.screen.Print("BACK IN TEXT");
    sv::WaitAndReadKey(machine);
  });
}
