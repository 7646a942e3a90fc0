#include "polar/polar_pattern.h"

#include <string>

#include "console/fatal_error.h"
#include "files/file_fields.h"
#include "console/number_text.h"
#include "files/files.h"

namespace sv {
namespace {

// The field reader reads an empty field before a line end as 0; a record
// that only blank lines stand for is missing, so that a file cut short
// after a line end fails like one cut anywhere else.
FieldReader& RequireNumber(FieldReader& reader, std::string_view file_name) {
  if (reader.OnlyBlankRest()) Fail(kInputPastEnd, "input past end: " + std::string(file_name));
  return reader;
}

}  // namespace

PolarPattern PolarPatternFromText(std::string_view content, std::string_view file_name,
                                  const ShowRecordCount& show_count) {
  FieldReader reader(content, file_name);
  PolarPattern pattern;
  for (std::string& field : pattern.header) field = reader.ReadText();
  pattern.gain_min = 99999;
  pattern.gain_max = -99999;
  for (int i = 0; i < kPolarRecordCount; ++i) {
    pattern.angle_deg[i] = RequireNumber(reader, file_name).ReadNumber();
    RequireNumber(reader, file_name).SkipNumber();  // the two shorter elements
    RequireNumber(reader, file_name).SkipNumber();
    const double gain_db = RequireNumber(reader, file_name).ReadNumber();
    pattern.radius_db[i] = gain_db;
    if (gain_db <= pattern.gain_min) pattern.gain_min = gain_db;
    if (gain_db >= pattern.gain_max) pattern.gain_max = gain_db;
    show_count(i + 1);
  }
  for (double& radius : pattern.radius_db) radius -= pattern.gain_min;
  return pattern;
}

PolarPattern ReadPolarPattern(Machine& machine, std::string_view file_name) {
  const std::string content = machine.files.ReadWholeFile(file_name);
  return PolarPatternFromText(content, file_name, [&machine](int record_count) {
    machine.screen.Locate(1, 1);
    machine.screen.Print(ConsoleNumber(record_count, kSingleDigits));
  });
}

}  // namespace sv
