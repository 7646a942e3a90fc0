/*
 * Derives a plot's scale from its gain range, writes it as one line of text and parses that line
 * again. The order of the five values in PolarConfigText and PolarConfigFromText must stay the
 * same, since nothing in the text names them.
 */
#include "polar/polar_config.h"

#include <cmath>

#include "console/fatal_error.h"
#include "files/file_fields.h"
#include "console/number_text.h"
#include "console/rounding.h"

namespace sv {
namespace {

constexpr double kDbPerDivision = 5;
constexpr int16_t kTickHalfPixels = 3;
constexpr double kRingStepDeg = 10;

// The next number of the file; a number that only blank lines stand for is
// missing, as in the other one-line settings files.
FieldReader& RequireNumber(FieldReader& reader) {
  if (reader.OnlyBlankRest()) Fail(kInputPastEnd, "input past end: " + std::string(kPolarConfigFile));
  return reader;
}

}  // namespace

PolarScale PolarScaleForGains(double gain_min, double gain_max) {
  PolarScale scale;
  scale.x_span_db = 5 + 5 * IntegerDivide(2 * std::abs(gain_max - gain_min), 5);
  scale.y_span_db = 5 + 5 * IntegerDivide(scale.x_span_db * 5 / 7, 5);
  scale.db_per_div = kDbPerDivision;
  scale.tick_half_px = kTickHalfPixels;
  scale.ring_step_deg = kRingStepDeg;
  return scale;
}

std::string PolarConfigText(const PolarScale& scale) {
  const double values[] = {scale.x_span_db, scale.y_span_db, scale.db_per_div,
                           static_cast<double>(scale.tick_half_px), scale.ring_step_deg};
  std::string text;
  for (double value : values) {
    if (!text.empty()) text += ",";
    text += ConsoleNumber(value, kSingleDigits);
  }
  return text + "\r\n";
}

PolarScale PolarConfigFromText(std::string_view content) {
  FieldReader reader(content, kPolarConfigFile);
  PolarScale scale;
  scale.x_span_db = RequireNumber(reader).ReadNumber();
  scale.y_span_db = RequireNumber(reader).ReadNumber();
  scale.db_per_div = RequireNumber(reader).ReadNumber();
  scale.tick_half_px = static_cast<int16_t>(RequireNumber(reader).ReadInteger());
  scale.ring_step_deg = RequireNumber(reader).ReadNumber();
  return scale;
}

PolarScale WriteAndReadPolarConfig(const WorkingDirectory& files, const PolarScale& scale) {
  files.ReplaceFile(kPolarConfigFile, PolarConfigText(scale));
  // The caller gets what the text kept, so a value that kSingleDigits shortened comes back
  // shortened.
  const std::string content = files.ReadWholeFile(kPolarConfigFile);
  return PolarConfigFromText(content);
}

}  // namespace sv
