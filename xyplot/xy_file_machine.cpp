// The two passes over a file of the working directory, with the running
// group count on the text screen.
#include <string>

#include "console/number_text.h"
#include "xyplot/xy_file.h"
#include "files/files.h"

namespace sv {
namespace {

// The count as a console number (blank, digits, blank) and one more blank.
ShowGroupCount RunningCountOn(TextScreen& screen) {
  return [&screen](int group_count) {
    screen.Locate(1, 1);
    screen.Print(ConsoleNumber(group_count, kSingleDigits) + " ");
  };
}

}  // namespace

// Each pass ends by showing the count it reached as a finished row, so that
// a transcript holds the count of both passes.
XyScan ScanXyFile(Machine& machine, std::string_view file_name) {
  std::string content = machine.files.ReadNamedFile(file_name);
  XyScan scan = ScanXyText(content, file_name, RunningCountOn(machine.screen));
  machine.screen.FlushPendingRow();
  return scan;
}

XyDataSet LoadXyFile(Machine& machine, std::string_view file_name, const XyScan& scan) {
  std::string content = machine.files.ReadNamedFile(file_name);
  XyDataSet data = LoadXyText(content, file_name, scan, RunningCountOn(machine.screen));
  machine.screen.FlushPendingRow();
  return data;
}

}  // namespace sv
