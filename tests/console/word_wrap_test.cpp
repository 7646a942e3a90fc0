/*
 * Compares the lines WrapWords makes of a text with exact lists, and for one long report also
 * checks rules that must hold at several widths. The cases go from breaks between words, through
 * blanks kept or dropped, to words longer than a whole line.
 */
#include "console/word_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv {
namespace {

using Lines = std::vector<std::string>;

// Reports as the programs end with them, at the screen's 80 columns and at
// a terminal of 60: every line within the width, no word or number split,
// and the words in their order.
TEST(WrapWords, BreaksReportsBetweenWordsAt80And60Columns) {
  const std::string segments =
      "Error 5 (illegal function call: the longest leg needs 1571 segments, more than the 1500 nec2c takes; "
      "use fewer wavelengths)";
  // The first line has 78 characters, and " the" would make it 82. At 60 columns it ends after
  // "1571" with 58.
  EXPECT_EQ(WrapWords(segments, 80),
            (Lines{"Error 5 (illegal function call: the longest leg needs 1571 segments, more than",
                   "the 1500 nec2c takes; use fewer wavelengths)"}));
  EXPECT_EQ(WrapWords(segments, 60),
            (Lines{"Error 5 (illegal function call: the longest leg needs 1571", "segments, more than the 1500 nec2c takes; use fewer",
                   "wavelengths)"}));
  // At 23 columns the longest word still fits, so no word may be cut and joining the lines with
  // single blanks must restore the text.
  for (size_t width : {80u, 60u, 23u}) {
    std::string joined;
    for (const std::string& line : WrapWords(segments, width)) {
      EXPECT_LE(line.size(), width) << line;
      EXPECT_FALSE(line.starts_with(" ") || line.ends_with(" ")) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, segments) << width;
  }
}

TEST(WrapWords, KeepsShortTextAndInnerBlanksAndDropsBlanksAtTheBreak) {
  EXPECT_EQ(WrapWords("Error 62 (input past end)", 80), Lines{"Error 62 (input past end)"});
  // Text without a word gives no line at all, not one empty line.
  EXPECT_EQ(WrapWords("", 80), Lines{});
  EXPECT_EQ(WrapWords("   ", 80), Lines{});
  EXPECT_EQ(WrapWords("a  b", 80), Lines{"a  b"});
  // All three blanks go, although the first would still fit within the 4 columns.
  EXPECT_EQ(WrapWords("abc   def", 4), (Lines{"abc", "def"}));
  // Exactly the width fits.
  EXPECT_EQ(WrapWords("abcd efgh", 9), Lines{"abcd efgh"});
  EXPECT_EQ(WrapWords("abcd efgh", 8), (Lines{"abcd", "efgh"}));
}

TEST(WrapWords, ALongPathBreaksAfterASlashAndOnlyAWordWithoutOneIsCut) {
  // The path has 41 characters, so it starts on a new line and breaks after the last slash that
  // fits, at 23 of 24.
  EXPECT_EQ(WrapWords("cannot write /home/someone/antennas/forty/SV_ELPAT.DAT now", 24),
            (Lines{"cannot write", "/home/someone/antennas/", "forty/SV_ELPAT.DAT now"}));
  // The long word does not fill the room left after "x"; it is cut from a fresh line into 4, 4 and
  // 2 characters.
  EXPECT_EQ(WrapWords("x abcdefghij", 4), (Lines{"x", "abcd", "efgh", "ij"}));
  EXPECT_EQ(WrapWords("abc", 1), (Lines{"a", "b", "c"}));
}

}  // namespace
}  // namespace sv
