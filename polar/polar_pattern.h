#pragma once
// The pattern a polar plot shows, read back from a pattern data file: the
// 19 header fields (the 14 fields of the settings line and the five text
// lines), then 181 records of an angle and three gains, of which the angle
// and the third gain (the longest element) are kept.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "console/machine.h"

namespace sv {

inline constexpr int kPolarHeaderFields = 19;
inline constexpr int kPolarRecordCount = 181;

struct PolarPattern {
  // header[14] is field 15 (the title line), header[15] field 16 (the
  // parameter line); the others are read and not used.
  std::array<std::string, kPolarHeaderFields> header;
  std::array<double, kPolarRecordCount> angle_deg{};
  // The third gain less gain_min: dB above the weakest direction.
  std::array<double, kPolarRecordCount> radius_db{};
  double gain_min = 0;  // smallest and largest third gain, dBi
  double gain_max = 0;
};

// Told the number of records read after each record.
using ShowRecordCount = std::function<void(int record_count)>;

// The pattern in the text of a file, in the field syntax of the suite's
// files. A file that ends before 19 fields and 181 records is the fatal
// "input past end" naming it; anything after the last record is ignored.
PolarPattern PolarPatternFromText(std::string_view content, std::string_view file_name,
                                  const ShowRecordCount& show_count);

// The pattern file of the working directory (a missing file is the fatal
// "file not found"), with the count of records read shown at row 1, column
// 1 of the text screen as a console number.
PolarPattern ReadPolarPattern(Machine& machine, std::string_view file_name);

}  // namespace sv
