// The symbol chosen for one cell of a symbols picture: thin lines by their
// thickness and place, other shapes on the cell's 2 x 4 grid as a block
// element or a Braille pattern of the lesser of ink and background.
#include "graphics/symbol_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sv {
namespace {

constexpr uint8_t kInk = 15;  // white on the black of pixel value 0

// A picture of one cell, 8 x 8 pixels (one pixel a point), with ink where
// `inked(x, y)` says.
template <typename Inked>
std::string OneCell(Inked inked) {
  Framebuffer framebuffer;
  framebuffer.Reset(9, 8, 8, 16);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (inked(x, y)) framebuffer.Set(x, y, kInk);
    }
  }
  return SymbolPicture(framebuffer, 1, 1, SymbolColours::kTrueColour);
}

// The last character of a text, decoded from UTF-8.
char32_t LastCharacter(const std::string& text) {
  size_t at = text.size();
  while (at > 0 && (static_cast<unsigned char>(text[at - 1]) & 0xC0) == 0x80) --at;
  if (at == 0) return 0;
  --at;
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  char32_t character = lead < 0x80 ? lead : lead < 0xE0 ? lead & 0x1F : lead & 0x0F;
  for (size_t i = at + 1; i < text.size(); ++i) character = character << 6 | (text[i] & 0x3F);
  return character;
}

struct LineCase {
  const char* name;
  bool across;  // a line across the cell, else one down it
  int first, last;  // its rows (across) or columns (down), 0-7
  int from, to;     // where it runs along the cell
  char32_t symbol;
};

// One-eighth blocks at the edges (a line in the outer quarter of the cell),
// the light line in between; a line of three points is no thin line, nor
// one of four points' length.
TEST(SymbolPicture, ThinLinesByTheirThicknessAndPlace) {
  const LineCase cases[] = {
      {"row 0", true, 0, 0, 0, 7, U'\u2594'},
      {"rows 1-2", true, 1, 2, 0, 7, U'\u2594'},
      {"row 2", true, 2, 2, 0, 7, U'\u2500'},
      {"rows 3-4", true, 3, 4, 0, 7, U'\u2500'},
      {"row 5", true, 5, 5, 0, 7, U'\u2500'},
      {"rows 5-6", true, 5, 6, 0, 7, U'\u2581'},
      {"row 7", true, 7, 7, 0, 7, U'\u2581'},
      {"rows 3-5: three points thick", true, 3, 5, 0, 7, U'\u2836'},
      {"rows 3-4, five points long", true, 3, 4, 0, 4, U'\u2500'},
      {"rows 3-4, four points long", true, 3, 4, 0, 3, U'\u2806'},
      {"column 0", false, 0, 0, 0, 7, U'\u258F'},
      {"columns 1-2", false, 1, 2, 0, 7, U'\u258F'},
      {"column 2", false, 2, 2, 0, 7, U'\u2502'},
      {"columns 3-4", false, 3, 4, 0, 7, U'\u2502'},
      {"column 5", false, 5, 5, 0, 7, U'\u2502'},
      {"columns 5-6", false, 5, 6, 0, 7, U'\u2595'},
      {"column 7", false, 7, 7, 0, 7, U'\u2595'},
      {"columns 3-5: three points thick", false, 3, 5, 0, 7, U'\u2588'},
      {"columns 3-4, five points long", false, 3, 4, 3, 7, U'\u2502'},
      {"columns 3-4, four points long", false, 3, 4, 0, 3, U'\u2580'},
  };
  for (const LineCase& c : cases) {
    const std::string text = OneCell([&](int x, int y) {
      const int across = c.across ? y : x;
      const int along = c.across ? x : y;
      return across >= c.first && across <= c.last && along >= c.from && along <= c.to;
    });
    EXPECT_EQ(static_cast<uint32_t>(LastCharacter(text)), static_cast<uint32_t>(c.symbol)) << c.name;
  }
}

struct GridCase {
  const char* name;
  uint8_t grid;  // inked parts of the 2 x 4 grid, bit row * 2 + column
  char32_t symbol;
  bool ink_in_front;  // the symbol's shape is the white (else the black)
  bool one_point_a_part = false;  // else every point of the part inked
};

// Shapes of no block element: the Braille pattern of the ink when it is at
// most four of the eight parts, else of the background with the colours
// swapped.
TEST(SymbolPicture, BraillePatternOfTheLesserOfInkAndBackground) {
  const GridCase cases[] = {
      {"three parts", 0x68, U'\u2870', true},
      {"four parts", 0x33, U'\u282D', true},
      {"four parts, the other four", 0xCC, U'\u28D2', true},
      {"five parts", 0x97, U'\u2870', false},
      // A part with any ink is ink: five of one point each are five parts.
      {"five parts of a point each", 0x97, U'\u2870', false, true},
      {"four parts of a point each", 0x33, U'\u282D', true, true},
  };
  for (const GridCase& c : cases) {
    const std::string text = OneCell([&](int x, int y) {
      if (c.one_point_a_part && (x % 4 != 1 || y % 2 != 0)) return false;
      return (c.grid >> ((y / 2) * 2 + x / 4) & 1) != 0;
    });
    EXPECT_EQ(static_cast<uint32_t>(LastCharacter(text)), static_cast<uint32_t>(c.symbol)) << c.name;
    const std::string white = ";2;255;255;255";
    EXPECT_NE(text.find((c.ink_in_front ? "38" : "48") + white), std::string::npos) << c.name << ": " << text.substr(1);
  }
}

}  // namespace
}  // namespace sv
