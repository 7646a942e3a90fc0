// Where a polar plot goes: the centre, the pixels per dB and the captions.
#include <gtest/gtest.h>

#include <vector>

#include "polar/polar_layout.h"

namespace sv {
namespace {

// Checks the arithmetic that places a polar plot, without drawing anything. The file name selects
// a variant, the variant and screen size give the centre, and the scale gives the pixels per dB.
// The caption tests build a pattern with filler titles and compare text, baseline and size of each
// caption. Trailing blanks are part of the expected text, since the captions are centred with
// their padding.
constexpr HardwareConfig kEgaScreen{9, 640, 350};
const PolarScale kScale20Db{45, 35, 5, 3, 10};

// The centre lies at 0.4 of the width, 256 of 640, and at 0.62 of the height for elevation, 217 of
// 350. Pixels per dB are the screen size over the span, vertically 350 / 35 = 10.
TEST(PolarLayout, CentresOfTheTwoPlotsOn640By350) {
  PolarLayout elevation = PolarLayoutFor(PolarVariant::kElevation, kEgaScreen, kScale20Db);
  EXPECT_EQ(elevation.centre_x, 256);
  EXPECT_EQ(elevation.centre_y, 217);
  // 0.57 x 350 comes out just below 199.5.
  PolarLayout azimuth = PolarLayoutFor(PolarVariant::kAzimuth, kEgaScreen, kScale20Db);
  EXPECT_EQ(azimuth.centre_x, 256);
  EXPECT_EQ(azimuth.centre_y, 199);
  EXPECT_DOUBLE_EQ(azimuth.px_per_db_x, 640.0 / 45);
  EXPECT_DOUBLE_EQ(azimuth.px_per_db_y, 10);
  PolarLayout other = PolarLayoutFor(PolarVariant::kOther, kEgaScreen, kScale20Db);
  EXPECT_EQ(other.centre_x, 0);
  EXPECT_EQ(other.centre_y, 0);
}

// Case and trailing blanks count, so a near miss gets the plain variant and not an error.
TEST(PolarLayout, VariantIsAnExactMatchOfTheFileName) {
  EXPECT_EQ(PolarVariantOf("SV_ELPAT.DAT"), PolarVariant::kElevation);
  EXPECT_EQ(PolarVariantOf("SV_AZPAT.DAT"), PolarVariant::kAzimuth);
  EXPECT_EQ(PolarVariantOf("sv_elpat.dat"), PolarVariant::kOther);
  EXPECT_EQ(PolarVariantOf("SV_ELPAT.DAT "), PolarVariant::kOther);
  EXPECT_EQ(PolarVariantOf("GRAFIX7.DAT"), PolarVariant::kOther);
}

// Four significant digits are kept. 12345 has five before the point, so it turns to exponent form
// with 1.2345 rounded to 1.235.
TEST(PolarCaptionText, MaxGainHasFourDigitsAndNoBlanks) {
  EXPECT_EQ(MaxGainText(7.8649), "7.865");
  EXPECT_EQ(MaxGainText(0.5), ".5");
  EXPECT_EQ(MaxGainText(-3.14159), "-3.142");
  EXPECT_EQ(MaxGainText(12345), "1.235E+4");
}

// Entries 14 and 15 are the two title lines. Both are shorter than 80 characters, so the padding
// shows.
PolarPattern PatternWithTitles(double gain_max) {
  PolarPattern pattern;
  pattern.header[14] = std::string(66, 'T');
  pattern.header[15] = std::string(70, 'P');
  pattern.gain_max = gain_max;
  return pattern;
}

TEST(PolarCaptions, ElevationPlotOn640By350) {
  std::vector<PolarCaption> captions =
      PolarCaptions(PolarVariant::kElevation, PatternWithTitles(7.8649), kScale20Db, 350);
  // The gain and DB/DIV lines get a fixed number of blanks, 46 and 57, whatever the length of the
  // number. The footer notice must not exceed 65 characters, or the unsigned subtraction here
  // wraps.
  std::vector<PolarCaption> expected = {
      {std::string(66, 'T') + std::string(14, ' '), 18, 1},
      {std::string(70, 'P') + std::string(10, ' '), 35, 1},
      {"Elevation Pattern, Longest Element" + std::string(42, ' '), 63, 1.05},
      {"MAX GAIN = 7.865 DBI" + std::string(46, ' '), 88, 1.2},
      {"5 DB/DIV" + std::string(57, ' '), 105, 1.2},
      {std::string(kPolarFooterNotice) + std::string(65 - kPolarFooterNotice.size(), ' ') + "Any key ...",
       340, 1},
  };
  EXPECT_EQ(captions, expected);
  // The title lines fill 80 cells, the plot title and the footer 76.
  EXPECT_EQ(captions[0].text.size(), 80u);
  EXPECT_EQ(captions[2].text.size(), 76u);
  EXPECT_EQ(captions[5].text.size(), 76u);
}

TEST(PolarCaptions, AzimuthPlotHasItsOwnTitleAndOtherNamesNone) {
  std::vector<PolarCaption> azimuth =
      PolarCaptions(PolarVariant::kAzimuth, PatternWithTitles(.5), kScale20Db, 350);
  ASSERT_EQ(azimuth.size(), 6u);
  EXPECT_EQ(azimuth[2], (PolarCaption{"Azimuth Pattern, Longest Element" + std::string(44, ' '), 63, 1.05}));
  EXPECT_EQ(azimuth[3].text, "MAX GAIN = .5 DBI" + std::string(46, ' '));

  std::vector<PolarCaption> other = PolarCaptions(PolarVariant::kOther, PatternWithTitles(.5), kScale20Db, 350);
  // Without a plot title the later captions move up one index but keep their baselines.
  ASSERT_EQ(other.size(), 5u);
  EXPECT_EQ(other[2].baseline, 88);
  EXPECT_EQ(other[3].baseline, 105);
}

// Index 3 is the DB/DIV line because this variant has no plot title. Its baseline is 0.3 of the
// height: 144 of 480, as 105 of 350.
TEST(PolarCaptions, DbPerDivisionIsTheValueReadBack) {
  PolarScale scale = kScale20Db;
  scale.db_per_div = 2.5;
  EXPECT_EQ(PolarCaptions(PolarVariant::kOther, PatternWithTitles(0), scale, 480)[3],
            (PolarCaption{"2.5 DB/DIV" + std::string(57, ' '), 144, 1.2}));
}

}  // namespace
}  // namespace sv
