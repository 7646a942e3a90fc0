// What terminfo and the environment's conventions make of a terminal. The
// entries are the tests' own (test_terminals.terminfo, compiled with tic
// into a folder that TERMINFO names), whatever terminfo packages the machine
// has.
#include "terminal/terminal_description.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sv {
namespace {

struct DescriptionCase {
  const char* name;
  TerminalEnvironment environment;
  TerminalDescription expected;
};

class TerminalDescriptions : public testing::TestWithParam<DescriptionCase> {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = testing::TempDir() + "terminfo-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    terminfo_ = new std::string(pattern);
    const std::string command =
        "tic -x -o '" + *terminfo_ + "' '" SV_TEST_TERMINFO_SOURCE "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() {
    if (terminfo_ == nullptr) return;
    std::filesystem::remove_all(*terminfo_);
    delete terminfo_;
    terminfo_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(terminfo_, nullptr);
    ::setenv("TERMINFO", terminfo_->c_str(), 1);
  }
  void TearDown() override { ::unsetenv("TERMINFO"); }

  static std::string* terminfo_;
};
std::string* TerminalDescriptions::terminfo_ = nullptr;

TEST_P(TerminalDescriptions, FromTerminfoAndTheEnvironment) {
  const DescriptionCase& c = GetParam();
  const TerminalDescription description = DescribeTerminal(c.environment);
  EXPECT_EQ(description.cursor_addressing, c.expected.cursor_addressing);
  EXPECT_EQ(static_cast<int>(description.colours), static_cast<int>(c.expected.colours));
}

using E = TerminalEnvironment;
using D = TerminalDescription;
constexpr TextColours kNone = TextColours::kNone;
constexpr TextColours kPalette = TextColours::kPalette;
constexpr TextColours kCube = TextColours::kCube256;
constexpr TextColours kTrue = TextColours::kTrueColour;

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalDescriptions,
    testing::Values(
        DescriptionCase{"Xterm", E{"xterm", {}, {}}, D{true, kPalette}},
        DescriptionCase{"Xterm256", E{"xterm-256color", {}, {}}, D{true, kCube}},
        DescriptionCase{"Tmux256", E{"tmux-256color", {}, {}}, D{true, kCube}},
        // 24-bit colour by terminfo: the RGB flag, tmux's Tc extension.
        DescriptionCase{"XtermDirect", E{"xterm-direct", {}, {}}, D{true, kTrue}},
        DescriptionCase{"KittyTc", E{"xterm-kitty", {}, {}}, D{true, kTrue}},
        DescriptionCase{"RgbNumber", E{"rgb-number", {}, {}}, D{true, kTrue}},
        DescriptionCase{"ColourCountAlone", E{"colours-only-direct", {}, {}}, D{true, kTrue}},
        // No cursor addressing: no full screen.
        DescriptionCase{"Dumb", E{"dumb", {}, {}}, D{false, kNone}},
        // Addressing but no colours.
        DescriptionCase{"Vt100", E{"vt100", {}, {}}, D{true, kNone}},
        // Not in terminfo, or no TERM: an ANSI terminal as most are.
        DescriptionCase{"Unknown", E{"no-such-terminal-here", {}, {}}, D{true, kPalette}},
        DescriptionCase{"NoTerm", E{{}, {}, {}}, D{true, kPalette}},
        DescriptionCase{"EmptyTerm", E{"", {}, {}}, D{true, kPalette}},
        // COLORTERM promises 24 bits, whatever terminfo knows.
        DescriptionCase{"ColortermTruecolor", E{"xterm", "truecolor", {}}, D{true, kTrue}},
        DescriptionCase{"Colorterm24bit", E{"xterm-256color", "24bit", {}}, D{true, kTrue}},
        DescriptionCase{"ColortermOther", E{"xterm", "yes", {}}, D{true, kPalette}},
        // NO_COLOR set and not empty: no colours, whatever else says.
        DescriptionCase{"NoColor", E{"xterm-256color", "truecolor", "1"}, D{true, kNone}},
        DescriptionCase{"NoColorEmpty", E{"xterm-256color", {}, ""}, D{true, kCube}},
        DescriptionCase{"NoColorOnDumb", E{"dumb", {}, "1"}, D{false, kNone}}),
    [](const testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv
