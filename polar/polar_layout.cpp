/*
 * Works out where a polar plot goes before anything is drawn. The pattern file's name picks the
 * variant, the variant and the screen size fix the centre, and the dB spans give separate
 * horizontal and vertical pixel scales. Captions are built in drawing order as padded strings,
 * with baselines at fractions of the screen height.
 */
#include "polar/polar_layout.h"

#include <algorithm>

#include "console/number_text.h"
#include "console/rounding.h"
#include "lettering/glyph_table.h"

namespace sv {
namespace {

// Blanks fill a shorter notice to this width, so kAnyKey starts at character 66 whatever the
// notice says.
constexpr size_t kFooterNoticeLength = 65;
constexpr std::string_view kAnyKey = "Any key ...";

constexpr bool LetteredOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || kGlyphCharacters.find(c) != std::string_view::npos; });
}
// Covers the built-in notice only; one passed in through PolarWording arrives at run time.
static_assert(kPolarFooterNotice.size() <= kFooterNoticeLength && LetteredOnly(kPolarFooterNotice));

std::string Padded(std::string_view text, size_t blanks) { return std::string(text) + std::string(blanks, ' '); }

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// round(fraction x height), the product taken in double precision.
int16_t RowAt(double fraction, int16_t screen_height) {
  const double row = fraction * screen_height;
  return RoundToInt16(row);
}

}  // namespace

PolarVariant PolarVariantOf(std::string_view file_name) {
  if (file_name == kElevationPatternFile) return PolarVariant::kElevation;
  if (file_name == kAzimuthPatternFile) return PolarVariant::kAzimuth;
  return PolarVariant::kOther;
}

PolarLayout PolarLayoutFor(PolarVariant variant, const HardwareConfig& config, const PolarScale& scale) {
  PolarLayout layout;
  if (variant == PolarVariant::kElevation) layout.centre_y = RowAt(0.62, config.screen_height);
  if (variant == PolarVariant::kAzimuth) layout.centre_y = RowAt(0.57, config.screen_height);
  // RowAt serves for the column too: a width of 640 gives 256. kOther keeps the centre (0, 0) but
  // still gets the pixel scales below.
  if (variant != PolarVariant::kOther) layout.centre_x = RowAt(0.4, config.screen_width);
  layout.px_per_db_x = config.screen_width / scale.x_span_db;
  layout.px_per_db_y = config.screen_height / scale.y_span_db;
  return layout;
}

std::string MaxGainText(double gain_max) { return WithoutBlanks(FormatFree(gain_max, 4)); }

std::vector<PolarCaption> PolarCaptions(PolarVariant variant, const PolarPattern& pattern,
                                        const PolarScale& scale, int16_t screen_height,
                                        const PolarWording* wording) {
  std::vector<PolarCaption> captions;
  // The blanks count in the centring, so 14 of them shift the title left by half their width.
  captions.push_back({Padded(pattern.header[14], 14), RowAt(0.05, screen_height), 1});
  captions.push_back({Padded(pattern.header[15], 10), RowAt(0.10, screen_height), 1});
  if (variant == PolarVariant::kElevation) {
    // A title from `wording` is not padded, so it is centred as it stands.
    captions.push_back({wording ? wording->plot_title : Padded("Elevation Pattern, Longest Element", 42),
                        RowAt(0.18, screen_height), 1.05});
  }
  if (variant == PolarVariant::kAzimuth) {
    captions.push_back({wording ? wording->plot_title : Padded("Azimuth Pattern, Longest Element", 44),
                        RowAt(0.18, screen_height), 1.05});
  }
  captions.push_back(
      {Padded("MAX GAIN = " + MaxGainText(pattern.gain_max) + " DBI", 46), RowAt(0.25, screen_height), 1.2});
  captions.push_back({Padded(WithoutBlanks(FormatFree(scale.db_per_div, kSingleDigits)) + " DB/DIV", 57),
                      RowAt(0.30, screen_height), 1.2});
  const std::string_view notice = wording ? std::string_view(wording->footer_notice) : kPolarFooterNotice;
  // The min keeps the unsigned subtraction from wrapping: 64 characters get one blank, 65 or more
  // get none, and a longer notice pushes kAnyKey to the right instead of being cut.
  std::string footer = Padded(notice, kFooterNoticeLength - std::min(notice.size(), kFooterNoticeLength));
  captions.push_back({footer + std::string(kAnyKey), RowAt(0.97, screen_height), 1});
  return captions;
}

}  // namespace sv
