#include "graphics/terminal_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "console/fatal_error.h"
#include "graphics/chart_fixture.h"

namespace sv {
namespace {

using testing_support::ChartLikeFramebuffer;

// One control sequence ESC [ params final in a text.
struct Csi {
  size_t begin = 0;
  size_t end = 0;  // one past the final byte
  std::string params;
  char final = 0;
};

std::vector<Csi> CsiSequences(const std::string& text) {
  std::vector<Csi> found;
  for (size_t at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ';')) ++end;
    if (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) {
      found.push_back({at, end + 1, text.substr(at + 2, end - at - 2), text[end]});
    }
  }
  return found;
}

// The numbers of a parameter text "1;22;3".
std::vector<int> Numbers(const std::string& params) {
  std::vector<int> numbers;
  size_t at = 0;
  while (at <= params.size()) {
    size_t end = params.find(';', at);
    if (end == std::string::npos) end = params.size();
    numbers.push_back(end > at ? std::stoi(params.substr(at, end - at)) : 0);
    at = end + 1;
  }
  return numbers;
}

// A colour selection "38;2;..." / "48;5;..." in any SGR of the text.
bool HasSgrColour(const std::string& text, int kind) {
  for (const Csi& csi : CsiSequences(text)) {
    if (csi.final != 'm') continue;
    const std::vector<int> numbers = Numbers(csi.params);
    for (size_t i = 0; i + 1 < numbers.size(); ++i) {
      if ((numbers[i] == 38 || numbers[i] == 48) && numbers[i + 1] == kind) return true;
    }
  }
  return false;
}

bool HasSgrParameter(const std::string& text, int parameter) {
  for (const Csi& csi : CsiSequences(text)) {
    if (csi.final != 'm') continue;
    const std::vector<int> numbers = Numbers(csi.params);
    if (std::find(numbers.begin(), numbers.end(), parameter) != numbers.end()) return true;
  }
  return false;
}

// The width and height of a sixel picture's raster attributes "1;1;W;H.
std::pair<int, int> SixelRaster(const std::string& text) {
  const size_t at = text.find("q\"1;1;");
  if (at == std::string::npos) return {0, 0};
  size_t end = at + 6;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ';')) ++end;
  const std::vector<int> numbers = Numbers(text.substr(at + 6, end - at - 6));
  if (numbers.size() < 2) return {0, 0};
  return {numbers[0], numbers[1]};
}

// --- Choosing the pixel mode ---------------------------------------------

struct ChoiceCase {
  const char* name;
  std::vector<std::string> environment;
  PixelMode mode;
  SymbolColours colours;
};

class GraphicsChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(GraphicsChoice, FromTheVariableOrTheTerminal) {
  const ChoiceCase& c = GetParam();
  const TerminalGraphics graphics = ChooseTerminalGraphics(c.environment);
  EXPECT_EQ(PixelModeName(graphics.pixel_mode), PixelModeName(c.mode));
  EXPECT_EQ(static_cast<int>(graphics.symbol_colours), static_cast<int>(c.colours));
}

using P = PixelMode;
using C = SymbolColours;
INSTANTIATE_TEST_SUITE_P(
    Environments, GraphicsChoice,
    testing::Values(
        // The variable decides the pixel mode; the colours still come from TERM.
        ChoiceCase{"ForcedSixel", {"TERM=xterm-256color", "SLOPINGVEE_GRAPHICS=sixel"}, P::kSixel, C::kTrueColour},
        ChoiceCase{"ForcedKitty", {"SLOPINGVEE_GRAPHICS=kitty", "TERM=linux"}, P::kKitty, C::k16},
        ChoiceCase{"ForcedIterm", {"SLOPINGVEE_GRAPHICS=iterm", "TERM=xterm-256color"}, P::kIterm, C::kTrueColour},
        ChoiceCase{"ForcedSymbolsOverKitty", {"TERM=xterm-kitty", "SLOPINGVEE_GRAPHICS=symbols"}, P::kSymbols, C::kTrueColour},
        ChoiceCase{"ForcedNone", {"TERM=foot", "SLOPINGVEE_GRAPHICS=none"}, P::kNone, C::k256},
        ChoiceCase{"AnyCase", {"SLOPINGVEE_GRAPHICS=Sixel", "TERM=xterm-256color"}, P::kSixel, C::kTrueColour},
        // Empty is unset: the terminal is detected.
        ChoiceCase{"EmptyDetects", {"SLOPINGVEE_GRAPHICS=", "TERM=xterm-kitty"}, P::kKitty, C::kTrueColour},
        ChoiceCase{"KittyTerminal", {"TERM=xterm-kitty"}, P::kKitty, C::kTrueColour},
        ChoiceCase{"ItermByProgram", {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, P::kIterm, C::kTrueColour},
        ChoiceCase{"ItermByLcTerminal", {"TERM=xterm-256color", "LC_TERMINAL=iTerm2"}, P::kIterm, C::kTrueColour},
        ChoiceCase{"SixelTerminal", {"TERM=mlterm"}, P::kSixel, C::k256},
        ChoiceCase{"PlainXterm256", {"TERM=xterm-256color"}, P::kSymbols, C::kTrueColour},
        ChoiceCase{"Screen", {"TERM=screen"}, P::kSymbols, C::k256},
        ChoiceCase{"LinuxConsole", {"TERM=linux"}, P::kSymbols, C::k16},
        // The first entry of a name wins, as for getenv.
        ChoiceCase{"FirstEntryWins", {"SLOPINGVEE_GRAPHICS=none", "SLOPINGVEE_GRAPHICS=sixel", "TERM=linux"}, P::kNone, C::k16},
        // A name that only starts like the variable is another variable.
        ChoiceCase{"LongerNameIgnored", {"SLOPINGVEE_GRAPHICSX=sixel", "TERM=linux"}, P::kSymbols, C::k16}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(GraphicsChoice, UnknownValueIsAClearFatalError) {
  for (const char* value : {"sixels", "blocks", "1", " sixel"}) {
    try {
      ChooseTerminalGraphics({std::string("SLOPINGVEE_GRAPHICS=") + value, "TERM=xterm"});
      ADD_FAILURE() << "accepted " << value;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.error_number(), kIllegalFunctionCall);
      EXPECT_NE(error.what_failed().find("SLOPINGVEE_GRAPHICS"), std::string::npos);
      EXPECT_NE(error.what_failed().find(value), std::string::npos);
      EXPECT_NE(error.what_failed().find("symbols"), std::string::npos);
    }
  }
}

TEST(GraphicsChoice, NamesReadBackAsTheirModes) {
  for (PixelMode mode : {P::kSixel, P::kKitty, P::kIterm, P::kSymbols, P::kNone}) {
    std::optional<PixelMode> named = PixelModeNamed(PixelModeName(mode));
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(*named, mode);
  }
}

// --- Fitting the 4:3 picture ---------------------------------------------

struct FitCase {
  TerminalArea area;
  PictureCells picture;
};

TEST(FitPicture, LargestFourToThreeInWholeCells) {
  const FitCase cases[] = {
      // Unknown pixels: 8 x 16 cells. 25 rows = 400 px high, 533 px wide.
      {{80, 25, 0, 0}, {67, 25, 8, 16}},
      {{80, 24, 0, 0}, {64, 24, 8, 16}},
      {{160, 50, 0, 0}, {133, 50, 8, 16}},
      // Narrow and tall: the width limits, rows rounded (320 px -> 240 px).
      {{40, 50, 0, 0}, {40, 15, 8, 16}},
      // Known pixels: cells of 1920 / 240 x 1080 / 60 = 8 x 18.
      {{240, 60, 1920, 1080}, {180, 60, 8, 18}},
      // Square cells: 100 x 30 cells of 10 x 10 -> 40 columns for 30 rows.
      {{100, 30, 1000, 300}, {40, 30, 10, 10}},
      // Only one pixel size known counts as unknown.
      {{80, 25, 640, 0}, {67, 25, 8, 16}},
      // Cells smaller than any font are not believed.
      {{3, 2, 3, 2}, {3, 1, 8, 16}},
      {{80, 25, 240, 100}, {67, 25, 8, 16}},
      {{80, 25, 320, 150}, {50, 25, 4, 6}},
      // An area of no cells counts as 80 x 25.
      {{0, 0, 0, 0}, {67, 25, 8, 16}},
      {{-3, 25, 0, 0}, {67, 25, 8, 16}},
      // A single cell stays one cell.
      {{1, 1, 0, 0}, {1, 1, 8, 16}},
      // Garbage sizes are held to a 4096 x 3072 picture.
      {{30000, 30000, 0, 0}, {512, 192, 8, 16}},
      // ... and a cell larger than that picture is no font's.
      {{2, 2, 65535, 65535}, {2, 1, 8, 16}},
      // Leftover pixels below and beside the cells (a 596 x 396 text area
      // of 59 x 19 cells of 10 x 20): the smallest cell that fills the area
      // to less than a cell, never one the leftover pixels enlarge.
      {{59, 19, 596, 396}, {51, 19, 10, 20}},
      {{80, 24, 484, 316}, {69, 24, 6, 13}},
  };
  for (const FitCase& c : cases) {
    const PictureCells fitted = FitPicture(c.area);
    EXPECT_EQ(fitted, c.picture) << c.area.columns << " x " << c.area.rows << " cells, "
                                 << c.area.width_px << " x " << c.area.height_px << " px: got "
                                 << fitted.columns << " x " << fitted.rows << " of "
                                 << fitted.cell_width_px << " x " << fitted.cell_height_px;
  }
}

TEST(FitPicture, StaysWithinOneCellOfFourToThree) {
  for (int columns : {20, 57, 80, 132, 211}) {
    for (int rows : {10, 25, 43, 60}) {
      const PictureCells fitted = FitPicture({columns, rows, 0, 0});
      ASSERT_LE(fitted.columns, columns);
      ASSERT_LE(fitted.rows, rows);
      EXPECT_TRUE(fitted.columns == columns || fitted.rows == rows) << columns << "x" << rows;
      const double width_px = fitted.columns * 8.0;
      const double height_px = fitted.rows * 16.0;
      // One more or one fewer cell on the rounded side would be further off.
      EXPECT_LE(std::abs(width_px * 3 - height_px * 4), 4 * 16.0 / 2 + 3 * 8.0 / 2)
          << columns << " x " << rows << " -> " << fitted.columns << " x " << fitted.rows;
    }
  }
}

// --- The bytes sent ------------------------------------------------------

class TerminalPicture : public testing::Test {
 protected:
  Framebuffer chart_ = ChartLikeFramebuffer(9, 640, 350, 16, 15, 1);
};

// The text after the opening cursor home, attribute reset and clear, which
// must hold nothing but control sequences.
std::string AfterPositioning(const std::string& text) {
  EXPECT_EQ(text.rfind("\x1b[H", 0), 0u) << "no cursor home first";
  size_t end = 0;
  for (const Csi& csi : CsiSequences(text)) {
    if (csi.begin != end) break;
    end = csi.end;
  }
  return text.substr(end);
}

TEST_F(TerminalPicture, SixelIsOneDeviceControlStringOfTheFittedSize) {
  const std::string text = TerminalImage(chart_, PixelMode::kSixel, {80, 25, 0, 0});
  const std::string picture = AfterPositioning(text);
  ASSERT_EQ(picture.rfind("\x1bP", 0), 0u) << "no DCS introducer";
  // Raster attributes: aspect 1:1, then width and height in pixels. All rows
  // but the last: 24 rows of 16 px = 384 px, and 4:3 of that is 512 px.
  EXPECT_EQ(SixelRaster(picture), std::make_pair(512, 384));
  EXPECT_NE(picture.find("\x1b\\"), std::string::npos) << "no string terminator";
}

TEST_F(TerminalPicture, SixelUsesTheTerminalsOwnCellSize) {
  // 1600 x 900 px over 160 x 45 cells: 10 x 20 px cells, 44 rows = 880 px,
  // 4:3 of that 117 cells = 1170 px. The encoder ends the picture on a whole
  // sixel band (6 px): 876 px.
  const std::string text = TerminalImage(chart_, PixelMode::kSixel, {160, 45, 1600, 900});
  EXPECT_EQ(SixelRaster(text), std::make_pair(1170, 876));
}

TEST_F(TerminalPicture, KittyIsGraphicsCommandsOverAllRowsButTheLast) {
  const std::string picture = AfterPositioning(TerminalImage(chart_, PixelMode::kKitty, {80, 25, 0, 0}));
  ASSERT_EQ(picture.rfind("\x1b_G", 0), 0u) << "no APC G";
  EXPECT_NE(picture.find("c=64,r=24"), std::string::npos);
}

TEST_F(TerminalPicture, ItermIsAnInlineFileOsc) {
  const std::string picture = AfterPositioning(TerminalImage(chart_, PixelMode::kIterm, {80, 25, 0, 0}));
  EXPECT_EQ(picture.rfind("\x1b]1337;File=", 0), 0u);
}

// The symbols picture's rows: each starts with a move to (row, 1).
struct SymbolRows {
  std::vector<int> row_numbers;
  std::vector<std::string> visible;  // each row without its SGR sequences
};

SymbolRows RowsOf(const std::string& text) {
  SymbolRows rows;
  const std::vector<Csi> sequences = CsiSequences(text);
  size_t last_end = 0;
  for (const Csi& csi : sequences) {
    if (!rows.visible.empty()) rows.visible.back() += text.substr(last_end, csi.begin - last_end);
    if (csi.final == 'H' && csi.params.size() > 2 &&
        csi.params.compare(csi.params.size() - 2, 2, ";1") == 0) {
      rows.row_numbers.push_back(Numbers(csi.params)[0]);
      rows.visible.emplace_back();
    }
    last_end = csi.end;
  }
  if (!rows.visible.empty()) rows.visible.back() += text.substr(last_end);
  return rows;
}

size_t Utf8Characters(const std::string& text) {
  size_t count = 0;
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

TEST_F(TerminalPicture, SymbolsSpanTheFittedRowsAndNoMore) {
  for (TerminalArea area : {TerminalArea{80, 25, 0, 0}, TerminalArea{160, 50, 0, 0},
                            TerminalArea{40, 50, 0, 0}}) {
    const PictureCells fitted = FitPicture(area);
    const std::string text = TerminalImage(chart_, PixelMode::kSymbols, area);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "rows must be placed, not line-fed";
    const SymbolRows rows = RowsOf(text);
    ASSERT_EQ(rows.row_numbers.size(), static_cast<size_t>(fitted.rows)) << area.columns;
    for (int row = 0; row < fitted.rows; ++row) {
      EXPECT_EQ(rows.row_numbers[row], row + 1);
      EXPECT_EQ(Utf8Characters(rows.visible[row]), static_cast<size_t>(fitted.columns))
          << "row " << row + 1 << " of " << area.columns << " x " << area.rows;
    }
  }
}

TEST_F(TerminalPicture, SymbolsShowTheChartsLines) {
  // The horizontal axis crosses the whole picture at 62% of its height:
  // its row is mostly line symbols, an empty row above the rings is spaces.
  const SymbolRows rows = RowsOf(TerminalImage(chart_, PixelMode::kSymbols, {80, 25, 0, 0}));
  ASSERT_EQ(rows.visible.size(), 25u);
  auto blanks = [](const std::string& row) { return std::count(row.begin(), row.end(), ' '); };
  const size_t axis_row = static_cast<size_t>(0.62 * 25);
  EXPECT_LT(blanks(rows.visible[axis_row]), 10) << rows.visible[axis_row];
  EXPECT_GT(blanks(rows.visible[3]), 50) << rows.visible[3];
}

TEST_F(TerminalPicture, SymbolColoursFollowTheTerminal) {
  const TerminalArea area{80, 25, 0, 0};
  const std::string true_colour = TerminalImage(chart_, PixelMode::kSymbols, area, SymbolColours::kTrueColour);
  const std::string indexed_256 = TerminalImage(chart_, PixelMode::kSymbols, area, SymbolColours::k256);
  const std::string sixteen = TerminalImage(chart_, PixelMode::kSymbols, area, SymbolColours::k16);
  constexpr int kDirect = 2;
  constexpr int kIndexed = 5;
  EXPECT_TRUE(HasSgrColour(true_colour, kDirect));
  EXPECT_TRUE(HasSgrColour(indexed_256, kIndexed));
  EXPECT_FALSE(HasSgrColour(indexed_256, kDirect));
  EXPECT_FALSE(HasSgrColour(sixteen, kDirect));
  EXPECT_FALSE(HasSgrColour(sixteen, kIndexed));
  // The blue background in the 16 terminal colours.
  EXPECT_TRUE(HasSgrParameter(sixteen, 44) || HasSgrParameter(sixteen, 104));
}

TEST_F(TerminalPicture, NothingToSendWithoutAPicture) {
  EXPECT_EQ(TerminalImage(chart_, PixelMode::kNone, {80, 25, 0, 0}), "");
  Framebuffer text_mode;
  EXPECT_EQ(TerminalImage(text_mode, PixelMode::kSymbols, {80, 25, 0, 0}), "");
}

TEST_F(TerminalPicture, GarbageAreasGiveBoundedPictures) {
  for (TerminalArea area : {TerminalArea{0, 0, 0, 0}, TerminalArea{1, 1, 0, 0},
                            TerminalArea{65535, 65535, 65535, 65535}, TerminalArea{3, 2, 1, 1},
                            TerminalArea{3, 2, 12, 12}, TerminalArea{1, 2, 4, 12}}) {
    for (PixelMode mode : {PixelMode::kSymbols, PixelMode::kSixel}) {
      const std::string text = TerminalImage(chart_, mode, area);
      EXPECT_FALSE(text.empty());
      EXPECT_LT(text.size(), 64u << 20) << PixelModeName(mode) << " " << area.columns;
    }
  }
}

}  // namespace
}  // namespace sv
