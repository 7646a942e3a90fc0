/*
 * Turns a settings line, five text lines and any number of data lines into one string, and hands
 * that string to the working directory to replace a file. Each line is checked before the first is
 * appended, so bad input ends in Fail with no partial text. Heading text for a legend is built
 * separately and held to the same text line rules, so it can serve as the column heading.
 */
#include "xyplot/xy_file_write.h"

#include "console/fatal_error.h"
#include "files/file_fields.h"

namespace sv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void CheckLine(std::string_view line) {
  if (line.find_first_of(std::string_view("\r\n\x1a", 3)) != std::string_view::npos) {
    Fail(kIllegalFunctionCall, "XY data file line holds a line end or Ctrl-Z: " + std::string(line));
  }
}

// Stricter than CheckLine, which alone guards the settings and data lines because those may hold
// commas. A line of 255 characters passes and one of 256 fails.
void CheckTextLine(std::string_view line) {
  CheckLine(line);
  if (line.find(',') != std::string_view::npos) {
    Fail(kIllegalFunctionCall, "XY data file text line holds a comma: " + std::string(line));
  }
  if (line.size() > kMaxFieldLength) {
    Fail(kIllegalFunctionCall, "XY data file text line longer than 255 characters: " + std::string(line));
  }
}

void AppendLine(std::string& file_text, std::string_view line) {
  file_text.append(line);
  file_text.append(kLineEnd);
}

}  // namespace

std::string XyFileText(std::string_view settings_line, const XyTextLines& text,
                       const std::vector<std::string>& data_lines) {
  const std::string_view text_lines[] = {text.title1, text.title2, text.x_caption, text.y_caption,
                                         text.column_heading};
  CheckLine(settings_line);
  for (std::string_view line : text_lines) CheckTextLine(line);
  for (const std::string& line : data_lines) CheckLine(line);

  std::string file_text;
  AppendLine(file_text, settings_line);
  for (std::string_view line : text_lines) AppendLine(file_text, line);
  for (const std::string& line : data_lines) AppendLine(file_text, line);
  return file_text;
}

// For "X" with curves "A" and "B" the result is "X | A | B"; with no curves it is the x name
// alone. Blanks at either end of a name are refused because they would merge with those around the
// bar.
std::string LegendHeading(std::string_view x_name, const std::vector<std::string>& curve_names) {
  std::string heading(x_name);
  auto check = [](std::string_view name) {
    CheckTextLine(name);
    // A heading that starts with a quote would be read as a quoted text.
    if (name.empty() || name.find('|') != std::string_view::npos || name.front() == ' ' || name.back() == ' ' ||
        name.front() == '"') {
      Fail(kIllegalFunctionCall, "not a legend name: \"" + std::string(name) + "\"");
    }
  };
  check(x_name);
  for (const std::string& name : curve_names) {
    check(name);
    heading += " | " + name;
  }
  // Names that pass singly can still be too long together: two of 200 characters join to 403.
  CheckTextLine(heading);
  return heading;
}

void WriteXyFile(const WorkingDirectory& files, std::string_view file_name, std::string_view settings_line,
                 const XyTextLines& text, const std::vector<std::string>& data_lines) {
  // The text is complete before ReplaceFile is called, so a refused line leaves the existing file
  // untouched.
  files.ReplaceFile(file_name, XyFileText(settings_line, text, data_lines));
}

}  // namespace sv
