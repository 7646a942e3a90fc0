// Every glyph of the stroke font at scale 1 and 2, pixel by pixel, against
// the picture in glyph_sheet.h (looked over by eye once, kept as text so a
// change to a glyph shows in a diff). A stroke moved by a single unit, which
// no rule about extents or dots can see, changes the picture.
//
// To write the sheet afresh after a deliberate change of the font, run
//   SV_GLYPH_SHEET_OUT=/tmp/sheet.txt build/test-bin/test_lettering --gtest_filter='GlyphSheet.*'
// look at the result, and paste it into glyph_sheet.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/framebuffer.h"
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "lettering/glyph_table.h"
#include "lettering/lettering.h"
#include "glyph_sheet.h"
#include "support/pixel_art.h"

namespace sv {
namespace {

using testing_support::InkedPixels;
using testing_support::PixelArt;
using Art = std::vector<std::string>;

// Each glyph is drawn alone with its cell at (100, 100): both even, so the
// halves of the fractional points round the same way for every glyph.
constexpr int16_t kCellX = 100;
constexpr int16_t kBaseline = 100;
constexpr int kScales[] = {1, 2};

// The window of a glyph's picture: glyph units -2..8 across and 9 down to
// -5 up, one unit more than any glyph reaches on each side.
struct Window {
  int left, top, width, height;
};

Window WindowAt(int scale) { return {kCellX - 2 * scale, kBaseline - 9 * scale, 10 * scale + 1, 14 * scale + 1}; }

// Glyphs per band of the sheet: a band is about 110 characters wide.
int GlyphsPerBand(int scale) { return scale == 1 ? 10 : 5; }

struct Drawn {
  Art picture;
  size_t inked_pixels = 0;
};

Drawn DrawAlone(char character, int scale) {
  Framebuffer screen;
  SelectScreenMode(screen, 9);
  Painter painter(screen);
  DrawGlyph(painter, character, kCellX, kBaseline, scale);
  const Window w = WindowAt(scale);
  return {PixelArt(screen, w.left, w.top, w.width, w.height), InkedPixels(screen).size()};
}

size_t InkCount(const Art& art) {
  size_t count = 0;
  for (const std::string& row : art) {
    for (char c : row) count += c == '#' ? 1 : 0;
  }
  return count;
}

// The sheet as the font draws it now, in the format of glyph_sheet.h.
std::string RenderSheet() {
  std::ostringstream sheet;
  for (int scale : kScales) {
    sheet << "scale " << scale << "\n";
    const std::string_view all = kGlyphCharacters;
    for (size_t first = 0; first < all.size(); first += static_cast<size_t>(GlyphsPerBand(scale))) {
      const std::string_view band = all.substr(first, static_cast<size_t>(GlyphsPerBand(scale)));
      sheet << "glyphs";
      for (char c : band) sheet << ' ' << c;
      sheet << "\n";
      std::vector<Art> pictures;
      for (char c : band) pictures.push_back(DrawAlone(c, scale).picture);
      for (int row = 0; row < WindowAt(scale).height; ++row) {
        for (size_t i = 0; i < pictures.size(); ++i) {
          sheet << (i == 0 ? "" : " ") << pictures[i][static_cast<size_t>(row)];
        }
        sheet << "\n";
      }
    }
  }
  return sheet.str();
}

// The committed sheet, parsed: the picture of each (character, scale). A
// line out of place is a test failure naming it.
std::map<std::pair<char, int>, Art> ParseSheet(std::string_view text) {
  std::map<std::pair<char, int>, Art> pictures;
  std::istringstream lines{std::string(text)};
  std::string line;
  int scale = 0;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    if (line.rfind("scale ", 0) == 0) {
      scale = std::stoi(line.substr(6));
      continue;
    }
    if (line.rfind("glyphs ", 0) != 0 || scale == 0) {
      ADD_FAILURE() << "unexpected line in the glyph sheet: " << line;
      return pictures;
    }
    std::vector<char> band;
    for (size_t i = 7; i < line.size(); i += 2) band.push_back(line[i]);
    const Window w = WindowAt(scale);
    std::vector<Art> art(band.size());
    for (int row = 0; row < w.height; ++row) {
      if (!std::getline(lines, line) || line.size() != band.size() * static_cast<size_t>(w.width + 1) - 1) {
        ADD_FAILURE() << "short or missing row " << row << " of band " << std::string(band.begin(), band.end());
        return pictures;
      }
      for (size_t i = 0; i < band.size(); ++i) {
        art[i].push_back(line.substr(i * static_cast<size_t>(w.width + 1), static_cast<size_t>(w.width)));
      }
    }
    for (size_t i = 0; i < band.size(); ++i) {
      const bool fresh = pictures.emplace(std::make_pair(band[i], scale), art[i]).second;
      EXPECT_TRUE(fresh) << "glyph " << band[i] << " twice at scale " << scale;
    }
  }
  return pictures;
}

std::string Joined(const Art& art) {
  std::string text;
  for (const std::string& row : art) text += row + "\n";
  return text;
}

TEST(GlyphSheet, EveryGlyphAtScalesOneAndTwoIsThePicture) {
  if (const char* out = std::getenv("SV_GLYPH_SHEET_OUT")) {
    std::ofstream(out) << RenderSheet();
    GTEST_SKIP() << "wrote the glyph sheet to " << out << "; compare it by eye before committing it";
  }
  const std::map<std::pair<char, int>, Art> sheet = ParseSheet(kGlyphSheet);
  for (int scale : kScales) {
    for (char character : kGlyphCharacters) {
      const auto expected = sheet.find({character, scale});
      ASSERT_NE(expected, sheet.end()) << "no picture of " << character << " at scale " << scale;
      const Drawn drawn = DrawAlone(character, scale);
      EXPECT_EQ(Joined(drawn.picture), Joined(expected->second)) << "glyph " << character << " at scale " << scale;
      // Nothing drawn outside the window either.
      EXPECT_EQ(drawn.inked_pixels, InkCount(drawn.picture)) << "glyph " << character << " at scale " << scale;
    }
  }
  EXPECT_EQ(sheet.size(), 2 * kGlyphCharacters.size()) << "pictures of characters without a glyph in the sheet";
}

}  // namespace
}  // namespace sv
