/*
 * Parses a fixed table of point text into glyphs at the first lookup, then serves them as a list
 * or by single byte. TheFont builds the glyph vector in table order and afterwards fills a
 * 256-entry index of pointers into it, so the index holds only while that vector keeps its
 * storage. Both public functions read this one shared object, which is constant once built. A
 * malformed row aborts the program during that build, whichever character was asked for, so no
 * partly parsed font is ever handed out.
 */
#include "lettering/glyph_table.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace sv {
namespace {

struct GlyphSource {
  char character;
  // Polylines separated by ";", each a list of points "(a,b)".
  std::string_view polylines;
};

// The font as drawn: points as (a, b), a semicolon between polylines. The
// "a" draws its upper right part on a vertical scale of 0.85 (4.25 = 5 x
// 0.85, 5.1 = 6 x 0.85); the "s" is designed on an 8-unit vertical grid
// compressed by 1 / 1.6.
constexpr std::array<GlyphSource, 71> kGlyphSources = {{
    {'a', "(1,0) (3,0) (4,1) (4,4.25) (3,5.1) (1,5.1); (4,3) (3,4) (1,4) (0,3) (0,1) (1,0); (4,1) (5,0)"},
    {'b', "(1,0) (3,0) (4,1) (4,4) (3,5) (1,5) (0,4); (0,8) (0,0); (0,1) (1,0)"},
    {'c', "(4,1) (3,0) (1,0) (0,1) (0,4) (1,5) (3,5) (4,4)"},
    {'d', "(0,1) (1,0) (3,0) (4,1) (4,8); (4,0) (4,1); (4,4) (3,5) (1,5) (0,4) (0,1) (1,0)"},
    {'e', "(4,1) (3,0) (1,0) (0,1) (0,4) (1,5) (3,5) (4,4) (4,3) (0,3)"},
    {'f', "(0,0) (0,7) (1,8) (3,8) (4,7) (4,6); (-1,3) (2,3)"},
    {'g', "(4,1) (3,0) (1,0) (0,1) (0,4) (1,5) (3,5) (4,4); (4,5) (4,-2) (3,-3) (1,-3) (0,-2)"},
    {'h', "(0,0) (0,8); (0,4) (1,5) (3,5) (4,4) (4,0)"},
    {'i', "(2,0) (2,5); (2,7) (2,7)"},
    {'j', "(4,6) (4,6); (4,5) (4,-2) (3,-3) (2,-3) (1,-2)"},
    {'k', "(0,0) (0,8); (0,2) (4,4); (0,2) (4,0)"},
    {'l', "(2,0) (2,8); (1,0) (3,0); (2,8) (1,8)"},
    {'m', "(0,0) (0,4) (1,5) (2,4) (2,2) (2,4) (3,5) (4,4) (4,0)"},
    {'n', "(0,0) (0,5); (0,4) (1,5) (3,5) (4,4) (4,0)"},
    {'o', "(0,1) (0,4) (1,5) (3,5) (4,4) (4,1) (3,0) (1,0) (0,1)"},
    {'p', "(0,1) (0,4) (1,5) (3,5) (4,4) (4,1) (3,0) (1,0) (0,1); (0,5) (0,-3)"},
    {'q', "(0,1) (0,4) (1,5) (3,5) (4,4) (4,1) (3,0) (1,0) (0,1); (4,1) (4,-3) (5,-4) (6,-4) (7,-3)"},
    {'r', "(0,0) (0,5) (0,4) (1,5) (3,5) (4,4) (4,3)"},
    {'s', "(0,0.625) (1,0) (3,0) (4,0.625) (4,1.875) (3,2.5) (1,2.5) (0,3.125) (0,4.375) (1,5) (3,5) (4,4.375)"},
    {'t', "(0,8) (0,1) (1,0) (2,0) (3,1); (-1,5) (2,5)"},
    {'u', "(0,5) (0,1) (1,0) (3,0) (4,1) (4,5)"},
    {'v', "(0,5) (2,0) (4,5)"},
    {'w', "(0,5) (1,0) (2,4) (3,0) (4,5)"},
    {'x', "(0,5) (4,0); (0,0) (4,5)"},
    {'y', "(0,5) (2,0); (4,5) (1,-3)"},
    {'z', "(0,5) (4,5) (0,0) (4,0)"},
    {'A', "(0,0) (0,5) (2,8) (4,5) (4,0); (0,4) (4,4)"},
    {'B', "(0,0) (0,8) (3,8) (4,7) (4,5) (3,4) (4,3) (4,2) (4,1) (3,0) (0,0); (0,4) (3,4)"},
    {'C', "(4,2) (4,1) (3,0) (1,0) (0,1) (0,7) (1,8) (3,8) (4,7) (4,6)"},
    {'D', "(4,6) (4,1) (3,0) (0,0) (0,8) (3,8) (4,7) (4,6)"},
    {'E', "(4,0) (0,0) (0,8) (4,8); (0,4) (3,4)"},
    {'F', "(0,0) (0,8) (4,8); (0,4) (3,4)"},
    {'G', "(2,4) (4,4) (4,1) (3,0) (1,0) (0,1) (0,7) (1,8) (3,8) (4,7) (4,6)"},
    {'H', "(0,0) (0,8); (4,0) (4,8); (0,4) (4,4)"},
    {'I', "(2,0) (2,8); (1,8) (3,8); (1,0) (3,0)"},
    {'J', "(4,8) (2,8); (3,8) (3,1) (2,0) (1,0) (0,1) (0,2)"},
    {'K', "(0,0) (0,8); (0,3) (4,8); (0,3) (4,0)"},
    {'L', "(4,1) (4,0) (0,0) (0,8)"},
    {'M', "(0,0) (0,8) (2,4) (4,8) (4,0)"},
    {'N', "(0,0) (0,8) (4,0) (4,8)"},
    {'O', "(4,6) (4,1) (3,0) (1,0) (0,1) (0,7) (1,8) (3,8) (4,7) (4,6)"},
    {'P', "(0,0) (0,8) (3,8) (4,7) (4,5) (3,4) (0,4)"},
    {'Q', "(4,6) (4,1) (3,0) (1,0) (0,1) (0,7) (1,8) (3,8) (4,7) (4,6); (3,1) (5,-1)"},
    {'R', "(0,0) (0,8) (3,8) (4,7) (4,5) (3,4) (0,4); (2,4) (4,0)"},
    {'S', "(0,1) (1,0) (3,0) (4,1) (4,3) (3,4) (1,4) (0,5) (0,7) (1,8) (3,8) (4,7)"},
    {'T', "(0,7) (0,8) (4,8) (4,7); (2,8) (2,0)"},
    {'U', "(0,8) (0,1) (1,0) (3,0) (4,1) (4,8)"},
    {'V', "(0,8) (2,0) (4,8)"},
    {'W', "(0,8) (1,0) (2,4) (3,0) (4,8)"},
    {'X', "(0,0) (4,8); (0,8) (4,0)"},
    {'Y', "(0,8) (2,4) (4,8); (2,4) (2,0)"},
    {'Z', "(0,7) (0,8) (4,8) (0,0) (4,0) (4,1)"},
    {',', "(1,0) (1,1) (3,1) (3,0) (1,0); (3,0) (3,-1) (2,-2)"},
    {'/', "(1,1) (3,7)"},
    {':', "(2,4) (2,4); (2,2) (2,2)"},
    {'(', "(2,0) (1,1) (1,7) (2,8)"},
    {')', "(2,8) (3,7) (3,1) (2,0)"},
    {'1', "(0,0) (4,0); (2,0) (2,8) (0.5,7)"},
    {'2', "(4,1) (4,0) (0,0) (0,1) (4,5) (4,7) (3,8) (1,8) (0,7) (0,6)"},
    {'3', "(0,1) (1,0) (3,0) (4,1) (4,3) (3,4) (4,5) (4,7) (3,8) (1,8) (0,7); (1,4) (3,4)"},
    {'4', "(3,0) (3,8); (4,4) (0,4) (0,8)"},
    {'5', "(0,0) (3,0) (4,1) (4,3) (3,4) (0,4) (0,8) (4,8)"},
    {'6', "(0,1) (1,0) (3,0) (4,1) (4,3) (3,4) (0,4); (0,1) (0,7) (1,8) (2,8)"},
    {'7', "(0,0) (4,8) (0,8)"},
    {'8', "(1,0) (3,0) (4,1) (4,3) (3,4) (4,5) (4,7) (3,8) (1,8) (0,7) (0,5) (1,4) (0,3) (0,1) (1,0); (1,4) (3,4)"},
    {'9', "(2,0) (3,0) (4,1) (4,7) (3,8) (1,8) (0,7) (0,5) (1,4) (4,4)"},
    {'0', "(1,0) (3,0) (4,1) (4,7) (3,8) (1,8) (0,7) (0,1) (1,0)"},
    {'.', "(2,0) (2,0)"},
    {'-', "(0,4) (4,4)"},
    {'=', "(0,5) (4,5); (0,3) (4,3)"},
    {'+', "(2.5,0) (2.5,5); (0,2.5) (5,2.5)"},
}};

// Reads one number of a point; the table above is fixed, so a fault here is
// a fault of the table and stops the program at its first use.
double ReadCoordinate(std::string_view text, size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  double value = 0;
  // from_chars skips no leading blanks, hence the loop above. It takes a minus sign, which
  // descenders need, and ignores the locale, so "4.25" reads the same everywhere.
  std::from_chars_result result = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (result.ec != std::errc()) std::abort();
  // Moves to the first character that is not part of the number: after the 4.25 of "(4,4.25)" that
  // is the ")", which the caller's next Expect consumes.
  at = static_cast<size_t>(result.ptr - text.data());
  return value;
}

void Expect(std::string_view text, size_t& at, char wanted) {
  while (at < text.size() && text[at] == ' ') ++at;
  // The length is tested first, so a text that ends inside a point aborts instead of being read
  // past its end.
  if (at >= text.size() || text[at] != wanted) std::abort();
  ++at;
}

// Each pass of the loop handles either one whole point or the end of one polyline. "(2,0) (2,5);
// (2,7) (2,7)" gives two polylines of two points each, the second being a dot.
Glyph ParseGlyph(const GlyphSource& source) {
  Glyph glyph;
  glyph.character = source.character;
  std::string_view text = source.polylines;
  size_t at = 0;
  GlyphPolyline polyline;
  for (;;) {
    while (at < text.size() && text[at] == ' ') ++at;
    // The end of the text closes a polyline just as ";" does, so the last one carries no
    // semicolon. A trailing ";" would open an empty polyline and abort at the next check.
    if (at >= text.size() || text[at] == ';') {
      // A stroke needs a pair of points, so a dot has to be written as the same point twice; a
      // lone point would draw nothing.
      if (polyline.size() < 2) std::abort();
      glyph.polylines.push_back(std::move(polyline));
      // A moved-from vector has unspecified contents; clearing it guarantees that the next
      // polyline starts empty.
      polyline.clear();
      if (at >= text.size()) break;
      ++at;
      continue;
    }
    GlyphPoint point;
    Expect(text, at, '(');
    point.a = ReadCoordinate(text, at);
    Expect(text, at, ',');
    point.b = ReadCoordinate(text, at);
    Expect(text, at, ')');
    polyline.push_back(point);
  }
  return glyph;
}

// by_byte points into the heap storage of glyphs. Moving a Font keeps those addresses valid, but a
// copy would still point into the vector of the original.
struct Font {
  std::vector<Glyph> glyphs;
  // Value-initialised to null, which is what FindGlyph returns for a byte without a glyph.
  std::array<const Glyph*, 256> by_byte{};
};

const Font& TheFont() {
  // A function-local static is initialised exactly once, even when several threads make the first
  // call together.
  static const Font font = [] {
    Font built;
    built.glyphs.reserve(kGlyphSources.size());
    for (const GlyphSource& source : kGlyphSources) built.glyphs.push_back(ParseGlyph(source));
    // Runs only after the last push_back, because a growing vector would move its glyphs and leave
    // earlier pointers dangling. The cast keeps bytes from 0x80 up at indexes 128 to 255 where
    // char is signed. Were a character listed twice, the later row would win here while GlyphTable
    // showed both.
    for (const Glyph& glyph : built.glyphs) built.by_byte[static_cast<unsigned char>(glyph.character)] = &glyph;
    return built;
  }();
  return font;
}

}  // namespace

// The span refers to the static font, so it and the pointers from FindGlyph stay usable until
// static objects are destroyed at exit.
std::span<const Glyph> GlyphTable() { return TheFont().glyphs; }

const Glyph* FindGlyph(char character) { return TheFont().by_byte[static_cast<unsigned char>(character)]; }

}  // namespace sv
