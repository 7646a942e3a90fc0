/*
 * Turns finished gain tables into the text of a plot data file and stores it. WritePatternFile has
 * CheckFiniteResults reject infinities and NaNs first, then passes the text from PatternFileText
 * to the directory object under the name from PatternFileName. The pattern kind selects the
 * titles, captions, file name and the mapping from table index to written angle. That mapping
 * appears both where data lines are built and where a bad gain is reported, so the two must change
 * together.
 */
#include "antenna/pattern_file.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "console/fatal_error.h"
#include "console/number_text.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

// The fields of each mask stand in the same order as the value list passed with it in
// PatternFileText; a reordered mask needs a reordered list.
constexpr std::string_view kElevationTitleMask =
    "Sloping Vee   F=####.# Mhz   Azimuth=### deg   Apex Angle=##.# deg";
constexpr std::string_view kAzimuthTitleMask =
    "Sloping Vee   F=####.# Mhz   TakeOff=### deg   Apex Angle=##.# deg";
constexpr std::string_view kGeometryTitleMask =
    "Er=## S=##.#####   Hf=###.# Ht=###.# L=###.#/###.#/###.# m  D=##.## cm";
constexpr std::string_view kElevationXCaption =
    "FRONT           Take-Off Angle (degrees)           BACK";
constexpr std::string_view kAzimuthXCaption =
    "FRONT            Azimuth Angle (degrees)           BACK";
constexpr std::string_view kYCaption = "Power Gain (dBi)";
constexpr std::string_view kElevationHeading = "Eta(deg)   G1           G2           G3";
constexpr std::string_view kAzimuthHeading = "AZ(deg)    G1           G2           G3";
constexpr std::string_view kDataMask = "###    ####.####    ####.####    ####.####";

// One data line: the angle written in the first column and the three gains
// at `index` of the tables.
std::string DataLine(int angle_deg, int index, const GainTables& tables) {
  // Angle and index are separate arguments because in the front half of an elevation pattern one
  // rises while the other falls.
  return FormatMasked(kDataMask, {static_cast<long double>(angle_deg), tables.g1[index],
                                  tables.g2[index], tables.g3[index]});
}

}  // namespace

std::string PatternFileName(PatternKind kind) {
  return kind == PatternKind::kElevation ? "SV_ELPAT.DAT" : "SV_AZPAT.DAT";
}

std::string PatternFileText(PatternKind kind, const RunInputs& inputs, const RunValues& values,
                            const GainTables& tables) {
  const bool elevation = kind == PatternKind::kElevation;
  XyTextLines text;
  // The second field is the quantity held fixed during the sweep: the azimuth for an elevation
  // pattern, the take-off angle for an azimuth pattern.
  text.title1 =
      FormatMasked(elevation ? kElevationTitleMask : kAzimuthTitleMask,
                   {inputs.frequency_mhz,
                    elevation ? inputs.pattern_azimuth_deg : inputs.takeoff_deg, inputs.apex_deg});
  // The diameter as the model used it, recomputed from the radius.
  constexpr long double kMetresPerCentimetre = 0.01f;
  // The divisor is the same single-precision 0.01f that DeriveWaveValues multiplied by, so the
  // conversion cancels apart from rounding.
  const long double diameter_cm = (values.wire_radius_m * 2) / kMetresPerCentimetre;
  text.title2 = FormatMasked(
      kGeometryTitleMask,
      {inputs.ground_epsilon_r, inputs.ground_sigma, inputs.feed_height_m, inputs.term_height_m,
       inputs.element_length[0], inputs.element_length[1], inputs.element_length[2], diameter_cm});
  text.x_caption = elevation ? kElevationXCaption : kAzimuthXCaption;
  text.y_caption = kYCaption;
  text.column_heading = elevation ? kElevationHeading : kAzimuthHeading;

  std::vector<std::string> data_lines;
  // Both kinds give 181 lines: 91 + 90 for elevation, 0..180 for azimuth.
  data_lines.reserve(181);
  if (elevation) {
    // Eta runs from the horizon in front over the zenith to the horizon at
    // the back: front half from index 91 down to 1, then back half 92..181.
    for (int eta_deg = 0; eta_deg <= 90; ++eta_deg)
      data_lines.push_back(DataLine(eta_deg, 91 - eta_deg, tables));
    // Back index 92 holds zenith angle 1, which is Eta 91, hence the offset of 1. The zenith
    // itself, Eta 90, comes from front index 1.
    for (int eta_deg = 91; eta_deg <= 180; ++eta_deg)
      data_lines.push_back(DataLine(eta_deg, eta_deg + 1, tables));
  } else {
    for (int azimuth_deg = 0; azimuth_deg <= 180; ++azimuth_deg) {
      data_lines.push_back(DataLine(azimuth_deg, azimuth_deg + 1, tables));
    }
  }
  return XyFileText(kPatternSettingsLine, text, data_lines);
}

void CheckFiniteResults(PatternKind kind, const RunValues& values, const GainTables& tables) {
  // Both parts of the refractive index carry the same name, so the message does not tell which of
  // them overflowed.
  const std::pair<const char*, long double> run_values[] = {
      {"wavelength", values.wavelength_m},
      {"wave number", values.wave_number},
      {"half apex angle", values.half_apex_rad},
      {"wire radius", values.wire_radius_m},
      {"ground refractive index", values.index_n_re},
      {"ground refractive index", values.index_n_im},
      {"input resistance", values.input_resistance_ohm},
  };
  for (const auto& [name, value] : run_values) {
    if (!std::isfinite(value)) Fail(kOverflow, std::string("overflow: ") + name + " is not a finite number");
  }
  const bool elevation = kind == PatternKind::kElevation;
  const std::pair<const char*, const std::array<long double, 182>*> gains[] = {
      {"G1", &tables.g1}, {"G2", &tables.g2}, {"G3", &tables.g3}};
  // Starts at 1 because the sweeps leave index 0 unfilled. The search follows the index, so in an
  // elevation table a bad gain at the zenith is reported before one at the front horizon.
  for (int index = 1; index <= 181; ++index) {
    for (const auto& [name, table] : gains) {
      if (std::isfinite((*table)[index])) continue;
      // The angle as the file would write it.
      const int angle_deg = !elevation ? index - 1 : index <= 91 ? 91 - index : index - 1;
      Fail(kOverflow, std::string("overflow: gain ") + name + " at " + (elevation ? "Eta " : "AZ ") +
                          std::to_string(angle_deg) + " deg is not a finite number");
    }
  }
}

void WritePatternFile(const WorkingDirectory& directory, PatternKind kind, const RunInputs& inputs,
                      const RunValues& values, const GainTables& tables) {
  CheckFiniteResults(kind, values, tables);
  directory.ReplaceFile(PatternFileName(kind), PatternFileText(kind, inputs, values, tables));
}

}  // namespace sv
