// Arbitrary bytes as an XY data file: both passes over the text, as the plot
// engine runs them, and the legend its column heading may ask for. Only the
// suite's FatalError may come out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/fatal_error.h"
#include "files/file_fields.h"
#include "xyplot/chart_legend.h"
#include "xyplot/xy_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  int shown = 0;
  sv::ShowGroupCount count = [&shown](int group_count) { shown = group_count; };
  try {
    sv::XyScan scan = sv::ScanXyText(content, "FUZZ.DAT", count);
    sv::XyDataSet loaded = sv::LoadXyText(content, "FUZZ.DAT", scan, count);
    // The second pass over the same text must agree with the first.
    if (loaded.point_count != scan.point_count || shown != scan.point_count ||
        loaded.settings.curve_count != scan.curve_count ||
        loaded.y.size() != static_cast<size_t>(scan.curve_count)) {
      __builtin_trap();
    }
    for (int j = 0; j < loaded.point_count; ++j) {
      if (loaded.x[j] < scan.x_min || loaded.x[j] > scan.x_max) __builtin_trap();
    }
    // A legend names every curve, or there is none.
    const auto names = sv::LegendNames(scan.text.column_heading, scan.curve_count);
    if (names && names->size() != static_cast<size_t>(scan.curve_count)) __builtin_trap();
  } catch (const sv::FatalError&) {
  }
  // The field reader on its own, driven to the end of the input: every call
  // consumes at least one byte or fails, so this loop ends.
  try {
    sv::FieldReader reader(content, "FUZZ.DAT");
    for (size_t field = 0; !reader.OnlyBlankRest(); ++field) {
      if (field % 2 == 0) {
        reader.ReadNumber();
      } else {
        reader.ReadText();
      }
    }
  } catch (const sv::FatalError&) {
  }
  return 0;
}
