// "HDWRE.CFG": its number syntax, short and missing files, and the plot
// screen it opens.
#include "graphics/hardware_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/fatal_error.h"
#include "graphics/painter.h"
#include "machines/test_machine.h"
#include "support/fatal_of.h"
#include "support/pixel_art.h"
#include "files/files.h"
#include "files/installation.h"

namespace sv {
namespace {

using testing_support::FatalOf;
using testing_support::InkedPixels;

TEST(HardwareConfigFromText, ReadsModeWidthAndHeightInTheFileSyntax) {
  struct ConfigCase {
    std::string content;
    HardwareConfig config;
  };
  const ConfigCase cases[] = {
      {"9,640,350", {9, 640, 350}},
      {"9\r\n640\r\n350\r\n", {9, 640, 350}},
      {"9\n640\n350", {9, 640, 350}},
      {"  12 , 640 , 480 ,", {12, 640, 480}},
      {"12 640 480", {12, 640, 480}},
      {"2,640,350", {2, 640, 350}},             // not checked against the mode
      {"9.5,639.5,350.5\r\n", {10, 640, 350}},  // halves to even
      {"1.4999,320.2,2e2", {1, 320, 200}},
      {"9,640,350,7,extra text\r\n", {9, 640, 350}},
      {"9,640,350\x1a" "garbage", {9, 640, 350}},
      {"0,0,0", {0, 0, 0}},
      {"9,,350", {9, 0, 350}},  // an empty field between two numbers reads as 0
      {"9\r\n\r\n640\r\n", {9, 0, 640}},  // and so does an empty line between them
      {"-1,-640,-350", {-1, -640, -350}},
      {"mode,640,350", {0, 640, 350}},  // a field that is no number reads as 0
  };
  for (const ConfigCase& c : cases) {
    EXPECT_EQ(HardwareConfigFromText(c.content), c.config) << c.content;
  }
}

TEST(HardwareConfigFromText, FewerThanThreeNumbersIsInputPastEnd) {
  for (const char* content : {"", "   \r\n", "9", "9,640", "9,640,", "9,640,\r\n", "9 640  \r\n\r\n", "9,640\x1a" "350"}) {
    std::optional<FatalError> error = FatalOf([&] { HardwareConfigFromText(content); });
    ASSERT_TRUE(error) << content;
    EXPECT_EQ(error->error_number(), kInputPastEnd) << content;
    EXPECT_NE(error->what_failed().find("HDWRE.CFG"), std::string::npos);
  }
}

TEST(HardwareConfigFromText, NumbersBeyondSixteenBitsAreAnOverflow) {
  for (const char* content : {"9,640,32768", "9,-32769,350", "1e10,640,350", "9,640,1e999"}) {
    std::optional<FatalError> error = FatalOf([&] { HardwareConfigFromText(content); });
    ASSERT_TRUE(error) << content;
    EXPECT_EQ(error->error_number(), kOverflow) << content;
  }
  EXPECT_EQ(HardwareConfigFromText("9,-32768,32767"), (HardwareConfig{9, -32768, 32767}));
}

TEST(ReadHardwareConfig, ReadsTheFileAfreshAtEveryCall) {
  TestMachine test;
  test.files().ReplaceFile("HDWRE.CFG", "9,640,350\r\n");
  EXPECT_EQ(ReadHardwareConfig(test.machine()), (HardwareConfig{9, 640, 350}));
  test.files().ReplaceFile("HDWRE.CFG", "12\r\n640\r\n480\r\n");
  EXPECT_EQ(ReadHardwareConfig(test.machine()), (HardwareConfig{12, 640, 480}));
}

TEST(ReadHardwareConfig, MissingOrShortFileIsFatal) {
  TestMachine test;
  std::optional<FatalError> missing = test.Run([](Machine& machine) { ReadHardwareConfig(machine); });
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->error_number(), kFileNotFound);
  EXPECT_NE(missing->what_failed().find("HDWRE.CFG"), std::string::npos);
  EXPECT_FALSE(test.graphics().graphics_on());

  test.files().ReplaceFile("HDWRE.CFG", "9,640\r\n");
  std::optional<FatalError> short_file = test.Run([](Machine& machine) { ReadHardwareConfig(machine); });
  ASSERT_TRUE(short_file);
  EXPECT_EQ(short_file->error_number(), kInputPastEnd);
  // Each says what the file holds.
  EXPECT_EQ(missing->advice(), HardwareConfigAdvice());
  EXPECT_EQ(short_file->advice(), HardwareConfigAdvice());
}

TEST(OpenPlotScreen, SelectsTheModeWithThePlotColoursOrTheModeDefaults) {
  struct OpenCase {
    HardwareConfig config;
    bool set_colours;
    int width, height;
    uint8_t foreground, background;
  };
  const OpenCase cases[] = {
      {{9, 640, 350}, true, 640, 350, 15, 1},
      {{9, 640, 350}, false, 640, 350, 15, 0},
      {{12, 640, 480}, true, 640, 480, 15, 1},
      {{2, 640, 350}, true, 640, 200, 15, 1},  // the framebuffer has the mode's size
      {{2, 640, 200}, false, 640, 200, 1, 0},
      {{1, 320, 200}, false, 320, 200, 3, 0},
      {{10, 640, 350}, false, 640, 350, 1, 0},
  };
  for (const OpenCase& c : cases) {
    TestMachine test;
    OpenPlotScreen(test.machine(), c.config, c.set_colours);
    const Framebuffer& screen = test.graphics();
    EXPECT_EQ(screen.mode(), c.config.screen_mode);
    EXPECT_EQ(screen.width(), c.width);
    EXPECT_EQ(screen.height(), c.height);
    EXPECT_EQ(screen.foreground(), c.foreground) << c.config.screen_mode << " " << c.set_colours;
    EXPECT_EQ(screen.background(), c.background) << c.config.screen_mode << " " << c.set_colours;
  }
}

TEST(OpenPlotScreen, AChartLaidOutForMoreRowsIsClippedToTheMode) {
  TestMachine test;
  test.files().ReplaceFile("HDWRE.CFG", "2,640,350\r\n");
  HardwareConfig config = ReadHardwareConfig(test.machine());
  OpenPlotScreen(test.machine(), config, true);
  Painter painter(test.graphics());
  // A frame around the configured surface: only its top and the upper parts
  // of its sides are on the 200-row screen.
  painter.Rectangle(0, 0, config.screen_width - 1, config.screen_height - 1);
  EXPECT_EQ(InkedPixels(test.graphics()).size(), 640u + 2u * 199u);
}

TEST(OpenPlotScreen, ARejectedModeFailsAfterTheFileWasRead) {
  TestMachine test;
  test.files().ReplaceFile("HDWRE.CFG", "3,720,348\r\n");
  bool read = false;
  std::optional<FatalError> error = test.Run([&](Machine& machine) {
    HardwareConfig config = ReadHardwareConfig(machine);
    read = true;
    OpenPlotScreen(machine, config, true);
  });
  EXPECT_TRUE(read);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  EXPECT_EQ(error->what_failed(), "illegal function call: HDWRE.CFG selects screen mode 3, no such mode");
  EXPECT_FALSE(test.graphics().graphics_on());
}

// The check at a program's start reads the file and opens nothing; what it
// rejects is what a plot would fail with, with the line on the file under
// it. Every graphics mode of the table passes, and nothing around them.
TEST(CheckHardwareConfigForPlots, PassesTheGraphicsModesAndNamesAnyOther) {
  for (int mode = -2; mode <= 14; ++mode) {
    TestMachine test;
    test.files().ReplaceFile("HDWRE.CFG", std::to_string(mode) + ",640,480\r\n");
    std::optional<FatalError> error = test.Run([](Machine& machine) { CheckHardwareConfigForPlots(machine); });
    const bool graphics = mode == 1 || mode == 2 || (mode >= 7 && mode <= 12);
    EXPECT_EQ(error.has_value(), !graphics) << mode;
    EXPECT_EQ(test.graphics().mode(), 0) << mode;
    if (!error) continue;
    EXPECT_EQ(error->error_number(), kIllegalFunctionCall) << mode;
    EXPECT_EQ(error->what_failed(), ModeFailureText(mode)) << mode;
    EXPECT_EQ(error->advice(), HardwareConfigAdvice()) << mode;
  }
  EXPECT_EQ(ModeFailureText(0), "illegal function call: HDWRE.CFG selects screen mode 0, the text mode");
  EXPECT_EQ(ModeFailureText(6), "illegal function call: HDWRE.CFG selects screen mode 6, no such mode");

  TestMachine missing;
  std::optional<FatalError> error = missing.Run([](Machine& machine) { CheckHardwareConfigForPlots(machine); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ReportText(), "Error 53 (file not found: HDWRE.CFG)");
  EXPECT_EQ(error->advice(), HardwareConfigAdvice());
}

// The advice names the example an installation keeps, or, from a build
// tree, where make run and make install put one.
TEST(HardwareConfigAdvice, NamesTheExampleToCopy) {
  EXPECT_EQ(HardwareConfigAdviceFor(std::filesystem::path("/usr/share/doc/slopingvee/examples/HDWRE.CFG")),
            "HDWRE.CFG holds the charts' screen mode, width, height, for example 12,640,480; "
            "copy /usr/share/doc/slopingvee/examples/HDWRE.CFG here");
  EXPECT_EQ(HardwareConfigAdviceFor(std::nullopt),
            "HDWRE.CFG holds the charts' screen mode, width, height, for example 12,640,480 "
            "(make run keeps one in work/, make install puts one in PREFIX/share/doc/slopingvee/examples/)");
  // The test programs stand in a build tree, which keeps no examples.
  EXPECT_EQ(HardwareConfigAdvice(), HardwareConfigAdviceFor(std::nullopt));

  TestMachine prefix;
  const std::filesystem::path bin = prefix.folder() / "bin";
  const std::filesystem::path examples = prefix.folder() / "share/doc/slopingvee/examples";
  std::filesystem::create_directories(bin);
  EXPECT_FALSE(InstalledExample(bin, "HDWRE.CFG"));
  std::filesystem::create_directories(examples / "HDWRE.CFG");  // a folder is no example
  EXPECT_FALSE(InstalledExample(bin, "HDWRE.CFG"));
  std::filesystem::remove(examples / "HDWRE.CFG");
  std::ofstream(examples / "HDWRE.CFG") << "12,640,480\r\n";
  EXPECT_EQ(InstalledExample(bin, "HDWRE.CFG"), examples / "HDWRE.CFG");
}

TEST(OpenPlotScreen, ModeZeroGivesTheTextModeWhereDrawingFails) {
  TestMachine test;
  test.machine().screen.PrintLine("old text");
  OpenPlotScreen(test.machine(), HardwareConfig{0, 640, 350}, true);
  EXPECT_FALSE(test.graphics().graphics_on());
  EXPECT_TRUE(test.NonEmptyRows().empty());
  Painter painter = PlotPainter(test.machine(), HardwareConfig{0, 640, 350});
  std::optional<FatalError> error = FatalOf([&] { painter.Line(0, 0, 5, 5); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  EXPECT_EQ(error->what_failed(), "illegal function call: HDWRE.CFG selects screen mode 0, the text mode");
}

}  // namespace
}  // namespace sv
