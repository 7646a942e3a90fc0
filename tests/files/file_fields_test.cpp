// The field syntax of the XY data file: number texts, number and text
// fields, line ends, Ctrl-Z and reading past the end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "files/file_fields.h"

namespace sv {
namespace {

// Checks how number texts are parsed and how file content is split into fields, mostly with tables
// of inputs and expected results. The helper here runs an action and returns a copy of the
// FatalError it throws, or nullopt when it returns normally, so a test can look at the error
// number and message. The field tests build a new FieldReader for each content and read until
// OnlyBlankRest() holds, so a field too many or too few shows up as a list of the wrong length.
std::optional<FatalError> FatalOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error;
  }
  return std::nullopt;
}

struct NumberTextCase {
  std::string text;
  double value;
};

TEST(NumberFromText, ReadsTheLongestNumberPrefix) {
  // An exponent counts only when digits follow its letter, so "1e+" stays 1. One leading percent
  // sign is skipped: "%1000.000" gives 1000, but the second sign in "%%5" stops the number before
  // it starts, giving 0. A value too small for a double, such as "1e-999", becomes 0 without an
  // error.
  const NumberTextCase cases[] = {
      {"12", 12},           {"-1.5", -1.5},        {"+2", 2},          {".65", 0.65},
      {"-.5", -0.5},        {"7.", 7},             {"1e3", 1000},      {"1E3", 1000},
      {"1D3", 1000},        {"1d-2", 0.01},        {"2.5E+1", 25},     {"12abc", 12},
      {"1.2.3", 1.2},       {"1e", 1},             {"1e+", 1},         {"3-4", 3},
      {"abc", 0},           {"", 0},               {"-", 0},           {".", 0},
      {"-.e5", 0},          {"E5", 0},             {"1e-999", 0},      {"0001.2500", 1.25},
      {"%1000.000", 1000},  {"%-12.5", -12.5},     {"%%5", 0},         {"5%", 5},
      {"1e0000000000000000000002", 100},
      {"1e-4294967297", 0},  // an exponent past any int: still the underflow it is
  };
  for (const NumberTextCase& c : cases) {
    // The comparison is exact, so "1d-2" must give the same double as the literal 0.01.
    EXPECT_EQ(NumberFromText(c.text, "T.DAT"), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(NumberFromText, NegativeZeroReadsAsPlainZero) {
  // The sign bit is tested because -0.0 == 0.0 holds and EXPECT_EQ would miss the difference. The
  // second text reaches zero by underflow instead of by its digits.
  EXPECT_FALSE(std::signbit(NumberFromText("-0.0", "T.DAT")));
  EXPECT_FALSE(std::signbit(NumberFromText("-1e-999", "T.DAT")));
}

TEST(NumberFromText, ValuesBeyondTheDoubleRangeAreAnOverflow) {
  // Exponents past any int (2^32 + 2, 2^32 - 1) are no smaller for it.
  for (const char* text : {"1e999", "-1e309", "123456789e99999999999", "%1e400", "4.8E4294967298", "1e4294967295"}) {
    std::optional<FatalError> error = FatalOf([&] { NumberFromText(text, "BIG.DAT"); });
    // ASSERT leaves the test here when nothing was thrown, before the empty optional is
    // dereferenced.
    ASSERT_TRUE(error) << text;
    EXPECT_EQ(error->error_number(), kOverflow) << text;
    EXPECT_NE(error->what_failed().find("BIG.DAT"), std::string::npos);
  }
  // Close below the largest double, about 1.797e308, so it must still be read as a value.
  EXPECT_EQ(NumberFromText("1.7e308", "T.DAT"), 1.7e308);
}

// Reads number fields until only blanks are left.
std::vector<double> AllNumbers(std::string_view content) {
  FieldReader reader(content, "T.DAT");
  std::vector<double> values;
  while (!reader.OnlyBlankRest()) values.push_back(reader.ReadNumber());
  return values;
}

struct NumberFieldsCase {
  std::string name;
  std::string content;
  std::vector<double> values;
};

TEST(FieldReader, SplitsNumberFieldsAsTheSyntaxSays) {
  // 256 characters: the first 255 read as 1e254, and the "5" left over becomes a field of its own.
  const std::string long_field = "1" + std::string(254, '0') + "5";
  // Blanks after a number are skipped together with one comma or line end behind them, so "1 \t
  // ,2" has no empty field. A CR takes all LFs after it, while each lone LF ends a line: "1\n\n2"
  // yields a 0 in the middle, "1\r\n\n\n2" does not. In "1\t2 3" the first field is "1\t2", whose
  // number stops at the tab.
  const NumberFieldsCase cases[] = {
      {"commas", "1,2,3", {1, 2, 3}},
      {"runs of blanks", "   1    2  3   ", {1, 2, 3}},
      {"blanks and tabs after a field", "1 \t ,2 \t\r\n3", {1, 2, 3}},
      {"CR LF line ends", "1\r\n2\r\n3\r\n", {1, 2, 3}},
      {"CR followed by several LFs is one line end", "1\r\n\n\n2", {1, 2}},
      {"lone LF line ends", "1\n2\n3\n", {1, 2, 3}},
      {"empty field between commas", "1,,2", {1, 0, 2}},
      {"empty line inside the data", "1\r\n\r\n2", {1, 0, 2}},
      {"empty LF line inside the data", "1\n\n2", {1, 0, 2}},
      {"a tab does not end a field", "1\t2 3", {1, 3}},
      {"trailing junk of a field", "12abc 5x,6", {12, 5, 6}},
      {"overflow marker", "%1000.000 %-2.5,3", {1000, -2.5, 3}},
      {"field cut after 255 characters", long_field, {1e254, 5}},
      {"no line end after the last field", "1 2", {1, 2}},
  };
  for (const NumberFieldsCase& c : cases) EXPECT_EQ(AllNumbers(c.content), c.values) << c.name;
}

struct TextFieldsCase {
  std::string name;
  std::string content;
  std::vector<std::string> texts;
};

TEST(FieldReader, SplitsTextFieldsAsTheSyntaxSays) {
  // Blanks inside or after an unquoted text belong to it; only leading ones are dropped. When a
  // quoted text is cut at 255 characters, the remainder is read as unquoted, so its closing quote
  // becomes part of the text.
  const TextFieldsCase cases[] = {
      {"lines", "  Title one\r\nTitle two\r\n", {"Title one", "Title two"}},
      {"LF lines", "a b\nc d\n", {"a b", "c d"}},
      {"a comma splits a line", "Gain, dBi\r\nnext\r\n", {"Gain", "dBi", "next"}},
      {"quoted text keeps its comma", "\"Gain, dBi\",next", {"Gain, dBi", "next"}},
      {"text after the closing quote starts a field", "\"ab\"  cd\r\n", {"ab", "cd"}},
      {"empty line", "\r\nx\r\n", {"", "x"}},
      {"trailing blanks are kept", "ON  \r\n", {"ON  "}},
      {"field cut after 255 characters", std::string(300, 'A'), {std::string(255, 'A'), std::string(45, 'A')}},
      {"quoted field cut after 255 characters", "\"" + std::string(260, 'B') + "\"",
       {std::string(255, 'B'), std::string(5, 'B') + "\""}},
  };
  for (const TextFieldsCase& c : cases) {
    FieldReader reader(c.content, "T.DAT");
    std::vector<std::string> texts;
    while (!reader.OnlyBlankRest()) texts.push_back(reader.ReadText());
    EXPECT_EQ(texts, c.texts) << c.name;
  }
}

TEST(FieldReader, CtrlZEndsTheFile) {
  // The line end before the mark closes the second field and does not open an empty third one.
  EXPECT_EQ(AllNumbers("1,2\r\n\x1a"), (std::vector<double>{1, 2}));
  EXPECT_EQ(AllNumbers("1,2\x1a,3,4"), (std::vector<double>{1, 2}));
  // The mark also works inside quotes: the text before it is returned without an error, and the
  // closing quote is never reached.
  FieldReader reader("\"quoted \x1a text\"\r\n", "T.DAT");
  EXPECT_EQ(reader.ReadText(), "quoted ");
  EXPECT_TRUE(reader.OnlyBlankRest());
}

TEST(FieldReader, ReadingAFieldAtTheEndIsInputPastEnd) {
  const std::function<void(FieldReader&)> reads[] = {
      [](FieldReader& reader) { reader.ReadNumber(); },
      [](FieldReader& reader) { reader.SkipNumber(); },
      [](FieldReader& reader) { reader.ReadInteger(); },
      [](FieldReader& reader) { reader.ReadText(); },
  };
  for (const char* content : {"", "   ", "\x1a 5"}) {
    for (const auto& read : reads) {
      // A new reader for each pair, so that every kind of read meets the end as its first action.
      FieldReader reader(content, "SHORT.DAT");
      std::optional<FatalError> error = FatalOf([&] { read(reader); });
      ASSERT_TRUE(error) << "content \"" << content << "\"";
      EXPECT_EQ(error->error_number(), kInputPastEnd);
      EXPECT_EQ(error->what_failed(), "input past end: SHORT.DAT");
    }
  }
  // A line end is a field of its own, not the end of the input.
  FieldReader reader("1\r\n", "T.DAT");
  EXPECT_EQ(reader.ReadNumber(), 1);
  EXPECT_TRUE(reader.OnlyBlankRest());
  std::optional<FatalError> error = FatalOf([&] { reader.ReadNumber(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kInputPastEnd);
}

TEST(FieldReader, IntegerFieldsRoundHalvesToEvenInto16Bits) {
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The last field, 32767.6, rounds to
  // 32768, one more than 16 bits hold.
  FieldReader reader("2.5,3.5,-2.5,-3.5,2.49,32767,-32768,32767.6", "T.DAT");
  std::vector<int> values;
  // Stops after seven of the eight fields, leaving the overflowing one for the read that must
  // fail.
  for (int i = 0; i < 7; ++i) values.push_back(reader.ReadInteger());
  EXPECT_EQ(values, (std::vector<int>{2, 4, -2, -4, 2, 32767, -32768}));
  std::optional<FatalError> error = FatalOf([&] { reader.ReadInteger(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kOverflow);
}

}  // namespace
}  // namespace sv
