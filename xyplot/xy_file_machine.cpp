// The two passes over a file of the working directory, with the running
// group count on the text screen.
#include <string>

#include "console/number_text.h"
#include "xyplot/xy_file.h"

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

XyScan ScanXyFile(Machine& machine, std::string_view file_name) {
  std::string content = machine.files.ReadWholeFile(file_name);
  return ScanXyText(content, file_name, RunningCountOn(machine.screen));
}

XyDataSet LoadXyFile(Machine& machine, std::string_view file_name, const XyScan& scan) {
  std::string content = machine.files.ReadWholeFile(file_name);
  return LoadXyText(content, file_name, scan, RunningCountOn(machine.screen));
}

}  // namespace sv
