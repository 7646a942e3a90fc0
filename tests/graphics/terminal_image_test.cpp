#include "graphics/terminal_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <set>

#include "console/fatal_error.h"
#include "graphics/chart_fixture.h"
#include "graphics/png_decode.h"
#include "graphics/painter.h"
#include "graphics/png_image.h"
#include "graphics/screen_modes.h"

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
        ChoiceCase{"ForcedCells", {"TERM=mlterm", "SLOPINGVEE_GRAPHICS=cells"}, P::kCells, C::k256},
        ChoiceCase{"ForcedNone", {"TERM=foot", "SLOPINGVEE_GRAPHICS=none"}, P::kNone, C::k256},
        ChoiceCase{"AnyCase", {"SLOPINGVEE_GRAPHICS=Sixel", "TERM=xterm-256color"}, P::kSixel, C::kTrueColour},
        // Empty is unset: the terminal is detected.
        ChoiceCase{"EmptyDetects", {"SLOPINGVEE_GRAPHICS=", "TERM=xterm-kitty"}, P::kKitty, C::kTrueColour},
        ChoiceCase{"KittyTerminal", {"TERM=xterm-kitty"}, P::kKitty, C::kTrueColour},
        ChoiceCase{"ItermByProgram", {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, P::kIterm, C::kTrueColour},
        ChoiceCase{"ItermByLcTerminal", {"TERM=xterm-256color", "LC_TERMINAL=iTerm2"}, P::kIterm, C::kTrueColour},
        ChoiceCase{"SixelTerminal", {"TERM=mlterm"}, P::kSixel, C::k256},
        ChoiceCase{"PlainXterm256", {"TERM=xterm-256color"}, P::kCells, C::kTrueColour},
        ChoiceCase{"Screen", {"TERM=screen"}, P::kCells, C::k256},
        ChoiceCase{"LinuxConsole", {"TERM=linux"}, P::kCells, C::k16},
        // The first entry of a name wins, as for getenv.
        ChoiceCase{"FirstEntryWins", {"SLOPINGVEE_GRAPHICS=none", "SLOPINGVEE_GRAPHICS=sixel", "TERM=linux"}, P::kNone, C::k16},
        // A name that only starts like the variable is another variable.
        ChoiceCase{"LongerNameIgnored", {"SLOPINGVEE_GRAPHICSX=sixel", "TERM=linux"}, P::kCells, C::k16}),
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

// --- What the terminal's answers decide -----------------------------------

struct AnswersCase {
  const char* name;
  TerminalAnswers answers;
  PixelMode detected;
  int columns;
  int rows;
  PixelMode mode;
  int cell_width_px;
  int cell_height_px;
  int max_sixel_width_px;
};

TerminalAnswers Answered(int attributes, bool sixels, bool kitty) {
  TerminalAnswers answers;
  answers.device_attribute_answers = attributes;
  answers.sixels = sixels;
  answers.kitty_images = kitty;
  return answers;
}

TEST(GraphicsFromAnswers, TheTerminalsAnswersDecideWhereItGaveThem) {
  TerminalAnswers xterm = Answered(5, true, false);
  xterm.max_sixel_width_px = 1000;
  xterm.max_sixel_height_px = 1000;
  xterm.sixel_area_width_px = 596;
  xterm.sixel_area_height_px = 396;
  TerminalAnswers xterm_cut = xterm;  // a window larger than the sixel limit
  xterm_cut.sixel_area_width_px = 1000;
  xterm_cut.sixel_area_height_px = 780;
  TerminalAnswers kitty = Answered(5, true, true);
  kitty.cell_width_px = 9;
  kitty.cell_height_px = 20;
  kitty.text_width_px = 639;
  kitty.text_height_px = 400;
  TerminalAnswers alacritty = Answered(5, false, false);
  alacritty.text_width_px = 792;
  alacritty.text_height_px = 588;
  TerminalAnswers tiny_cell = Answered(5, false, false);
  tiny_cell.cell_width_px = 1;
  tiny_cell.cell_height_px = 2;
  const AnswersCase cases[] = {
      {"silent: the environment's", TerminalAnswers{}, PixelMode::kSixel, 80, 25, PixelMode::kSixel, 0, 0, 0},
      {"xterm", xterm, PixelMode::kSymbols, 59, 19, PixelMode::kSixel, 10, 20, 1000},
      {"xterm, sixel area cut", xterm_cut, PixelMode::kSymbols, 150, 60, PixelMode::kSixel, 0, 0, 1000},
      {"kitty before sixels", kitty, PixelMode::kSymbols, 71, 20, PixelMode::kKitty, 9, 20, 0},
      {"alacritty: text area", alacritty, PixelMode::kKitty, 88, 28, PixelMode::kCells, 9, 21, 0},
      {"iTerm2 answers no query", Answered(1, false, false), PixelMode::kIterm, 80, 25, PixelMode::kIterm, 0, 0, 0},
      {"no font has such cells", tiny_cell, PixelMode::kSymbols, 80, 25, PixelMode::kCells, 0, 0, 0},
  };
  for (const AnswersCase& c : cases) {
    TerminalGraphics detected{c.detected, SymbolColours::k256};
    detected.ask_terminal = true;
    const TerminalGraphics got = GraphicsFromAnswers(c.answers, detected, c.columns, c.rows);
    EXPECT_EQ(PixelModeName(got.pixel_mode), PixelModeName(c.mode)) << c.name;
    EXPECT_EQ(got.cell_width_px, c.cell_width_px) << c.name;
    EXPECT_EQ(got.cell_height_px, c.cell_height_px) << c.name;
    EXPECT_EQ(got.max_sixel_width_px, c.max_sixel_width_px) << c.name;
    EXPECT_EQ(static_cast<int>(got.symbol_colours), static_cast<int>(SymbolColours::k256)) << c.name;
    EXPECT_FALSE(got.ask_terminal) << c.name;
  }
}

TEST(GraphicsChoice, OnlyAnUnsetVariableAsksTheTerminal) {
  EXPECT_TRUE(ChooseTerminalGraphics({"TERM=xterm"}).ask_terminal);
  EXPECT_TRUE(ChooseTerminalGraphics({"TERM=xterm", "SLOPINGVEE_GRAPHICS="}).ask_terminal);
  EXPECT_FALSE(ChooseTerminalGraphics({"TERM=xterm", "SLOPINGVEE_GRAPHICS=symbols"}).ask_terminal);
}

// --- Pictures within what the terminal told -------------------------------

TEST(FitPicture, SixelsWithinTheTerminalsLimitAndCells) {
  struct Case {
    const char* name;
    TerminalArea area;
    TerminalGraphics graphics;
    PictureCells picture;
  };
  TerminalGraphics xterm{PixelMode::kSixel};
  xterm.max_sixel_width_px = 1000;
  xterm.max_sixel_height_px = 1000;
  TerminalGraphics mlterm{PixelMode::kSixel};
  mlterm.cell_width_px = 10;
  mlterm.cell_height_px = 22;
  TerminalGraphics kitty = mlterm;
  kitty.pixel_mode = PixelMode::kKitty;
  TerminalGraphics small_limit = xterm;
  small_limit.max_sixel_width_px = 400;
  small_limit.max_sixel_height_px = 100;
  const Case cases[] = {
      // 1204 x 784 px, 150 x 60 cells of 8 x 13: 59 rows would be 1023 px
      // wide; 1000 px / 8 = 125 columns, and 4:3 of that 750 px = 58 rows.
      {"xterm 1200 x 784", {150, 60, 1204, 784}, xterm, {125, 58, 8, 13}},
      // 620 x 420 px of 18 rows: cells of 22 px, not 420 / 18 = 23.
      {"mlterm 620 x 420", {62, 18, 620, 420}, mlterm, {50, 17, 10, 22}},
      {"kitty in the same cells", {62, 18, 620, 420}, kitty, {50, 17, 10, 22}},
      // A limit lower than the window: within it both ways.
      {"low limit", {150, 60, 1204, 784}, small_limit, {15, 7, 8, 13}},
  };
  for (const Case& c : cases) {
    const PictureCells got = FitPicture(c.area, c.graphics);
    EXPECT_EQ(got, c.picture) << c.name << ": got " << got.columns << " x " << got.rows << " of "
                              << got.cell_width_px << " x " << got.cell_height_px;
    if (c.graphics.max_sixel_width_px > 0) {
      EXPECT_LE(got.columns * got.cell_width_px, c.graphics.max_sixel_width_px) << c.name;
      EXPECT_LE(got.rows * got.cell_height_px, c.graphics.max_sixel_height_px) << c.name;
    }
  }
  // The picture sent is that size.
  const Framebuffer chart = ChartLikeFramebuffer(9, 640, 350, 16, 15, 1);
  const std::string text = TerminalImage(chart, xterm, TerminalArea{150, 60, 1204, 784});
  EXPECT_EQ(SixelRaster(text), std::make_pair(1000, 750));
}

// Standard base64 (RFC 4648) back to bytes; stops at padding.
std::string FromBase64(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  uint32_t bits = 0;
  int bit_count = 0;
  for (char c : text) {
    if (c == '=') break;
    const size_t value = alphabet.find(c);
    if (value == std::string::npos) return "";
    bits = (bits << 6) | static_cast<uint32_t>(value);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      bytes.push_back(static_cast<char>((bits >> bit_count) & 0xff));
    }
  }
  return bytes;
}

// The kitty commands' payloads, in order, and each command's keys.
struct KittyCommand {
  std::string keys;
  std::string payload;
};

std::vector<KittyCommand> KittyCommands(const std::string& text) {
  std::vector<KittyCommand> commands;
  for (size_t at = text.find("\x1b_G"); at != std::string::npos; at = text.find("\x1b_G", at + 1)) {
    const size_t end = text.find("\x1b\\", at);
    const size_t separator = text.find(';', at);
    if (end == std::string::npos || separator > end) break;
    commands.push_back({text.substr(at + 3, separator - at - 3), text.substr(separator + 1, end - separator - 1)});
  }
  return commands;
}

// kitty is sent the picture at the size it shows: the chart scaled to the
// fitted cells' pixels by the suite, so that kitty never shrinks it (and
// drops thin strokes). In a window of 80 x 24 cells of 9 x 20 pixels, kitty
// at 80 x 24 (a 720 x 480 window), the picture is 64 x 23 cells, 576 x 460.
TEST_F(TerminalPicture, KittyIsTheChartsPngAtThePicturesSizeInChunks) {
  TerminalGraphics kitty{PixelMode::kKitty};
  kitty.cell_width_px = 9;
  kitty.cell_height_px = 20;
  const std::string text = TerminalImage(chart_, kitty, {80, 24, 720, 480});
  const std::vector<KittyCommand> commands = KittyCommands(text);
  ASSERT_GE(commands.size(), 2u) << "a chart's PNG takes more than one chunk";
  std::string payload;
  for (const KittyCommand& command : commands) payload += command.payload;
  const PictureCells cells = FitPicture({80, 24, 720, 480}, kitty);
  EXPECT_NE(commands[0].keys.find("c=" + std::to_string(cells.columns) + ",r=" + std::to_string(cells.rows)),
            std::string::npos);
  const auto image = testing_support::DecodePng(FromBase64(payload));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, cells.columns * 9);
  EXPECT_EQ(image->height, cells.rows * 20);
  EXPECT_LE(image->width, 720);
  EXPECT_LE(image->height, 460) << "all rows but the last";
}

// Scaling for a picture keeps every stroke: a one-pixel line of the chart
// stays a line when the picture is smaller, in the same colour; a picture
// of the chart's own size is the chart.
TEST(ScaledForPicture, KeepsThinLinesAndColours) {
  Framebuffer chart;
  SelectScreenMode(chart, 12);
  chart.SetBackground(1);
  chart.SetForeground(14);
  Painter painter(chart);
  painter.Line(0, 101, 639, 101);  // a horizontal line one pixel thin
  painter.Line(317, 0, 317, 479);  // and a vertical one
  const Framebuffer scaled = ScaledForPicture(chart, 576, 460);
  ASSERT_EQ(scaled.width(), 576);
  ASSERT_EQ(scaled.height(), 460);
  EXPECT_EQ(scaled.background(), 1);
  // One whole row and one whole column of the line's colour, and no more ink.
  int whole_rows = 0;
  int whole_columns = 0;
  int inked = 0;
  for (int y = 0; y < 460; ++y) {
    int across = 0;
    for (int x = 0; x < 576; ++x) across += scaled.At(x, y) == 14;
    whole_rows += across == 576;
    inked += across;
  }
  for (int x = 0; x < 576; ++x) {
    int down = 0;
    for (int y = 0; y < 460; ++y) down += scaled.At(x, y) == 14;
    whole_columns += down == 460;
  }
  EXPECT_EQ(whole_rows, 1);
  EXPECT_EQ(whole_columns, 1);
  EXPECT_EQ(inked, 576 + 460 - 1);
  EXPECT_EQ(ScaledForPicture(chart, 640, 480).pixels(), chart.pixels());
}

// kitty's picture, decoded, keeps every one-pixel line of a chart scaled
// down (612 x 460 from 640 x 480: a new row or column covers one or two of
// the chart's): lines three pixels apart, each phase of three in turn, are
// each a whole row (or column) of the line's colour, as many as were drawn.
TEST(KittyPicture, EveryOnePixelLineOfTheChartIsAWholeLineOfThePicture) {
  TerminalGraphics kitty{PixelMode::kKitty};
  kitty.cell_width_px = 9;
  kitty.cell_height_px = 20;
  const TerminalArea area{80, 24, 720, 480};
  const PictureCells cells = FitPicture(area, kitty);
  ASSERT_EQ(cells.columns * 9, 612);
  ASSERT_EQ(cells.rows * 20, 460);
  for (const bool across : {true, false}) {
    for (int phase = 0; phase < 3; ++phase) {
      Framebuffer chart;
      SelectScreenMode(chart, 12);
      chart.SetBackground(1);
      chart.SetForeground(14);
      Painter painter(chart);
      int lines = 0;
      for (int at = phase; at < (across ? 480 : 640); at += 3, ++lines) {
        if (across) {
          painter.Line(0, at, 639, at);
        } else {
          painter.Line(at, 0, at, 479);
        }
      }
      std::string payload;
      for (const KittyCommand& command : KittyCommands(TerminalImage(chart, kitty, area))) payload += command.payload;
      const auto image = testing_support::DecodePng(FromBase64(payload));
      ASSERT_TRUE(image.has_value());
      ASSERT_EQ(image->width, 612);
      ASSERT_EQ(image->height, 460);
      const auto yellow = [&](int x, int y) {
        const uint8_t* rgb = image->rgb.data() + 3 * (static_cast<size_t>(y) * image->width + x);
        return rgb[0] == 0xFF && rgb[1] == 0xFF && rgb[2] == 0x55;
      };
      int whole = 0;
      for (int i = 0; i < (across ? image->height : image->width); ++i) {
        bool all = true;
        for (int j = 0; j < (across ? image->width : image->height) && all; ++j) {
          all = across ? yellow(j, i) : yellow(i, j);
        }
        whole += all;
      }
      EXPECT_EQ(whole, lines) << (across ? "rows" : "columns") << " from " << phase;
    }
  }
}

// Each new pixel takes the colour most frequent among the chart's pixels it
// covers, counted afresh for each; of two as frequent, the first in reading
// order. Halving a 640 x 480 chart: pixel (i, 0) covers (2i..2i+1, 0..1).
TEST(ScaledForPicture, EachPixelTheMostFrequentColourOfItsOwnBlock) {
  struct Ink {
    int x;
    int y;
    uint8_t value;
  };
  struct Case {
    const char* name;
    std::vector<Ink> inks;
    std::vector<uint8_t> first_row;  // the first new pixels of row 0
  };
  const Case cases[] = {
      {"the most frequent", {{0, 0, 12}, {1, 0, 14}, {0, 1, 14}}, {14}},
      {"a tie: the first in reading order", {{0, 0, 12}, {1, 1, 14}}, {12}},
      {"a tie, the other way", {{1, 0, 14}, {0, 1, 12}}, {14}},
      {"one pixel of ink beats three of background", {{1, 1, 9}}, {9}},
      // Block 1's counts do not carry into block 2, where 14 leads 12.
      {"counted afresh", {{0, 0, 12}, {1, 0, 12}, {2, 0, 14}, {3, 0, 14}, {2, 1, 12}}, {12, 14}},
      {"counted afresh after a tie", {{0, 0, 12}, {1, 0, 14}, {2, 0, 14}, {3, 1, 12}}, {12, 14}},
  };
  for (const Case& c : cases) {
    Framebuffer chart;
    SelectScreenMode(chart, 12);
    for (const Ink& ink : c.inks) chart.Set(ink.x, ink.y, ink.value);
    const Framebuffer scaled = ScaledForPicture(chart, 320, 240);
    for (size_t x = 0; x < c.first_row.size(); ++x) {
      EXPECT_EQ(scaled.At(static_cast<int>(x), 0), c.first_row[x]) << c.name << ", pixel " << x;
    }
  }
}

TEST_F(TerminalPicture, KittyIsTheChartsPngInChunks) {
  const std::string text = TerminalImage(chart_, PixelMode::kKitty, {80, 25, 0, 0});
  const std::vector<KittyCommand> commands = KittyCommands(text);
  ASSERT_GE(commands.size(), 2u) << "a chart's PNG takes more than one chunk";
  std::string payload;
  for (size_t i = 0; i < commands.size(); ++i) {
    const KittyCommand& command = commands[i];
    EXPECT_LE(command.payload.size(), 4096u);
    if (i + 1 < commands.size()) {
      EXPECT_EQ(command.payload.size() % 4, 0u) << "chunk " << i;
    }
    const bool last = i + 1 == commands.size();
    EXPECT_NE(command.keys.find(last ? "m=0" : "m=1"), std::string::npos) << "chunk " << i;
    EXPECT_EQ(command.keys.find("f=100") != std::string::npos, i == 0) << "chunk " << i;
    payload += command.payload;
  }
  EXPECT_NE(commands[0].keys.find("a=T"), std::string::npos);
  EXPECT_NE(commands[0].keys.find("q=2"), std::string::npos) << "kitty would answer every picture";
  const std::string png = FromBase64(payload);
  // No cell size known: cells of 8 x 16, 64 x 24 of them for 4:3.
  EXPECT_TRUE(png == EncodePng(ScaledForPicture(chart_, 64 * 8, 24 * 16)));
  const auto image = testing_support::DecodePng(png);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 512);
  EXPECT_LT(text.size(), 100u * 1024) << "a chart in kitty should stay under 100 KB";
}

// A picture of 512 x 384 pixels, the size a kitty picture has in 80 x 25
// cells of 8 x 16 (64 x 24 of them at 4:3), so that it is sent as it is,
// whose PNG file is `png_bytes` long, give or take `slack` fewer: noise over
// its first pixels, as many as it takes (a PNG of noise grows by about half
// a byte a pixel). Empty when no count gives it.
std::optional<Framebuffer> PictureOfPngSize(size_t png_bytes, size_t slack) {
  constexpr int kWidth = 512;
  constexpr int kHeight = 384;
  Framebuffer framebuffer;
  auto png_size_with = [&](int noisy_pixels) {
    framebuffer.Reset(9, kWidth, kHeight, 16);
    uint32_t noise = 12345;
    for (int i = 0; i < noisy_pixels; ++i) {
      noise = noise * 1103515245u + 12345u;
      framebuffer.Set(i % kWidth, i / kWidth, static_cast<uint8_t>(noise >> 16 & 15));
    }
    return EncodePng(framebuffer).size();
  };
  int coarse = 0;
  while (coarse + 64 <= kWidth * kHeight && png_size_with(coarse + 64) < png_bytes - slack) coarse += 64;
  for (int pixels = coarse; pixels <= std::min(coarse + 128, kWidth * kHeight); ++pixels) {
    const size_t size = png_size_with(pixels);
    if (size + slack >= png_bytes && size <= png_bytes) return framebuffer;
    if (size > png_bytes) break;
  }
  return std::nullopt;
}

// A payload of a whole number of chunks ends on its last full chunk: that
// one says "m=0", or the terminal waits for more and never shows the chart.
TEST_F(TerminalPicture, KittyPayloadOfWholeChunksEndsOnTheLast) {
  struct Case {
    size_t base64_bytes;
    size_t commands;
  };
  for (Case c : {Case{4096, 1}, Case{8192, 2}, Case{4100, 2}}) {
    // 3 bytes to 4 characters; 4096 are 3070 to 3072 bytes.
    const size_t png_bytes = c.base64_bytes / 4 * 3;
    const std::optional<Framebuffer> picture = PictureOfPngSize(png_bytes, c.base64_bytes % 4096 == 0 ? 2 : 0);
    ASSERT_TRUE(picture.has_value()) << "no picture of a " << png_bytes << "-byte PNG";
    const std::vector<KittyCommand> commands =
        KittyCommands(TerminalImage(*picture, PixelMode::kKitty, {80, 25, 0, 0}));
    std::string payload;
    for (const KittyCommand& command : commands) payload += command.payload;
    ASSERT_EQ(payload.size(), c.base64_bytes);
    ASSERT_EQ(commands.size(), c.commands) << c.base64_bytes;
    for (size_t i = 0; i < commands.size(); ++i) {
      const bool last = i + 1 == commands.size();
      EXPECT_NE(commands[i].keys.find(last ? "m=0" : "m=1"), std::string::npos)
          << c.base64_bytes << " bytes, chunk " << i << ": " << commands[i].keys;
    }
    EXPECT_EQ(FromBase64(payload), EncodePng(*picture));
  }
}

// Every colour a symbols picture selects, as the SGR parameters after 38 or 48.
std::set<std::string> SelectedColours(const std::string& text) {
  std::set<std::string> colours;
  for (const Csi& csi : CsiSequences(text)) {
    if (csi.final != 'm') continue;
    const std::vector<int> numbers = Numbers(csi.params);
    for (size_t i = 0; i < numbers.size(); ++i) {
      if ((numbers[i] == 38 || numbers[i] == 48) && i + 1 < numbers.size()) {
        const size_t count = numbers[i + 1] == 2 ? 3 : 1;
        std::string colour = std::to_string(numbers[i + 1]);
        for (size_t k = 0; k < count && i + 2 + k < numbers.size(); ++k) {
          colour += ";" + std::to_string(numbers[i + 2 + k]);
        }
        colours.insert(colour);
        i += 1 + count;
      } else if (numbers[i] != 0) {
        colours.insert(std::to_string(numbers[i]));
      }
    }
  }
  return colours;
}

TEST_F(TerminalPicture, SymbolCellsOnlyInTheChartsColours) {
  // White lines on blue with a yellow curve over them: thin lines a blend
  // would turn into other colours.
  Framebuffer chart = ChartLikeFramebuffer(9, 640, 350, 16, 15, 1);
  for (int x = 0; x < 640; ++x) chart.Set(x, 100 + (x / 7) % 50, 14);
  struct Case {
    SymbolColours colours;
    // White, blue and yellow, each as foreground or background.
    std::vector<std::set<std::string>> allowed;
  };
  const Case cases[] = {
      {SymbolColours::kTrueColour, {{"2;255;255;255"}, {"2;0;0;170"}, {"2;255;255;85"}}},
      // The 6 x 6 x 6 cube: #FFFFFF, #0000AF, #FFFF5F.
      {SymbolColours::k256, {{"5;231"}, {"5;19"}, {"5;227"}}},
      {SymbolColours::k16, {{"97", "107"}, {"34", "44"}, {"93", "103"}}},
  };
  for (const Case& c : cases) {
    for (TerminalArea area : {TerminalArea{80, 25, 0, 0}, TerminalArea{160, 50, 0, 0}}) {
      const std::set<std::string> used =
          SelectedColours(TerminalImage(chart, PixelMode::kSymbols, area, c.colours));
      std::vector<bool> shown(c.allowed.size(), false);
      for (const std::string& colour : used) {
        bool known = false;
        for (size_t i = 0; i < c.allowed.size(); ++i) {
          if (c.allowed[i].count(colour)) known = shown[i] = true;
        }
        EXPECT_TRUE(known) << "colour " << colour << " is none of the chart's, at " << area.columns
                           << " columns";
      }
      for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(shown[i]) << "colour " << i << " of the chart not shown at " << area.columns;
      }
    }
  }
}

}  // namespace
}  // namespace sv
