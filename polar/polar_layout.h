#pragma once
// Where a polar plot goes on the screen: the variant chosen by the pattern
// file's name, the plot centre and the pixels per dB, and the captions with
// their baselines and letter sizes. Everything is laid out for the size in
// "HDWRE.CFG"; what falls off the real screen is clipped when drawn.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/hardware_config.h"
#include "polar/polar_config.h"
#include "polar/polar_pattern.h"

namespace sv {

inline constexpr std::string_view kElevationPatternFile = "SV_ELPAT.DAT";
inline constexpr std::string_view kAzimuthPatternFile = "SV_AZPAT.DAT";

// Elevation and azimuth plots differ in the centre row, the title caption
// and the mirrored lower half (azimuth only). Any other file name gets the
// centre (0, 0), no title caption and no mirrored half.
enum class PolarVariant { kElevation, kAzimuth, kOther };

// An exact, case-sensitive comparison with the two pattern file names.
PolarVariant PolarVariantOf(std::string_view file_name);

struct PolarLayout {
  int16_t centre_x = 0;
  int16_t centre_y = 0;
  double px_per_db_x = 0;  // screen width / x span
  double px_per_db_y = 0;  // screen height / y span
};

// centre_x = round(0.4 width); centre_y = round(0.62 height) for the
// elevation plot, round(0.57 height) for the azimuth plot (0.57 as a double,
// slightly below it, so 0.57 x 350 rounds to 199).
PolarLayout PolarLayoutFor(PolarVariant variant, const HardwareConfig& config, const PolarScale& scale);

// One caption, centred by DrawText in the field from column 1 that is the
// screen width wide; trailing blanks move its visible part to the left.
struct PolarCaption {
  std::string text;
  int16_t baseline = 0;
  double scale = 1;
  bool operator==(const PolarCaption&) const = default;
};

// The notice at the start of the footer: letters of the stroke font only.
inline constexpr std::string_view kPolarFooterNotice =
    "Sloping Vee antenna model, rings: dB above the weakest direction";

// What a plot of another source says instead of the model's plot title
// and footer notice (letters of the stroke font only): NEC-2's pattern is
// not the model's.
struct PolarWording {
  std::string plot_title;
  std::string footer_notice;  // at most 65 characters
};

// The maximum gain as the caption shows it: free format with 4 significant
// digits, blanks removed (7.8649 gives "7.865", 0.5 gives ".5").
std::string MaxGainText(double gain_max);

// The captions in drawing order: the title and parameter lines of the file,
// the plot's title (elevation and azimuth only), the maximum gain, the dB
// per division and the footer, at baselines 0.05, 0.10, 0.18, 0.25, 0.30 and
// 0.97 of the screen height.
// `wording`, when given, replaces the plot's title (elevation and azimuth)
// and the footer's notice.
std::vector<PolarCaption> PolarCaptions(PolarVariant variant, const PolarPattern& pattern,
                                        const PolarScale& scale, int16_t screen_height,
                                        const PolarWording* wording = nullptr);

}  // namespace sv
