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
#include "graphics/screen_modes.h"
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
      {{12, 640, 350}, true, 640, 480, 15, 1},  // the framebuffer has the mode's size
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

// A chart that does not fit its mode is not drawn: one larger than the mode
// would be clipped, one smaller than the smallest layout (and not the
// mode's own size) overlaps its labels. The notice names the file and the
// sizes that fit; the mode is not opened. Layouts within the mode from 640
// x 350 up, and every mode at its own size, are drawn.
TEST(OpenPlotScreen, AChartThatDoesNotFitItsModeIsANoticeOfWhatFits) {
  struct FitCase {
    HardwareConfig config;
    const char* failure;  // nullptr: it fits
    const char* advice;
  };
  const FitCase cases[] = {
      {{12, 1280, 960}, "HDWRE.CFG's 1280 x 960 is larger than mode 12",
       "Charts fit mode 12 from 640 x 350 to 640 x 480, for example 12,640,480"},
      {{12, 320, 240}, "HDWRE.CFG's 320 x 240 is too small for a chart",
       "Charts fit mode 12 from 640 x 350 to 640 x 480, for example 12,640,480"},
      {{9, 640, 480}, "HDWRE.CFG's 640 x 480 is larger than mode 9",
       "Charts fit mode 9 from 640 x 350 to 640 x 350, for example 9,640,350"},
      {{2, 640, 350}, "HDWRE.CFG's 640 x 350 is larger than mode 2",
       "Charts fit mode 2 only at its own size, 2,640,200; modes 9, 10, 11, 12 fit more"},
      {{1, 320, 100}, "HDWRE.CFG's 320 x 100 is too small for a chart",
       "Charts fit mode 1 only at its own size, 1,320,200; modes 9, 10, 11, 12 fit more"},
      {{12, 641, 480}, "HDWRE.CFG's 641 x 480 is larger than mode 12", nullptr},
      {{12, 640, 349}, "HDWRE.CFG's 640 x 349 is too small for a chart", nullptr},
      {{12, 640, 480}, nullptr, nullptr},
      {{12, 640, 350}, nullptr, nullptr},
      {{11, 640, 400}, nullptr, nullptr},
      {{2, 640, 200}, nullptr, nullptr},
      {{7, 320, 200}, nullptr, nullptr},
  };
  for (const FitCase& c : cases) {
    TestMachine test;
    std::optional<FatalError> error =
        test.Run([&](Machine& machine) { OpenPlotScreen(machine, c.config, true); });
    const std::string name = std::to_string(c.config.screen_mode) + "," + std::to_string(c.config.screen_width) +
                             "," + std::to_string(c.config.screen_height);
    ASSERT_EQ(error.has_value(), c.failure != nullptr) << name;
    if (!error) {
      EXPECT_EQ(test.graphics().mode(), c.config.screen_mode) << name;
      continue;
    }
    EXPECT_EQ(error->error_number(), kIllegalFunctionCall) << name;
    EXPECT_EQ(error->what_failed(), std::string("illegal function call: ") + c.failure) << name;
    if (c.advice != nullptr) {
      EXPECT_EQ(error->advice(), c.advice) << name;
    }
    EXPECT_LE(error->ReportText().size(), 80u) << name;
    EXPECT_LE(error->advice().size(), 80u) << name;
    EXPECT_FALSE(test.graphics().graphics_on()) << name << ": nothing is drawn";
  }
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
    // Each mode at its own size (a chart that fits it).
    const ScreenMode* listed = FindGraphicsMode(mode);
    const std::string size = listed != nullptr ? std::to_string(listed->width) + "," + std::to_string(listed->height)
                                               : std::string("640,480");
    test.files().ReplaceFile("HDWRE.CFG", std::to_string(mode) + "," + size + "\r\n");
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

  // A chart that would not fit is refused at the start too, with its own advice.
  TestMachine too_large;
  too_large.files().ReplaceFile("HDWRE.CFG", "12,1280,960\r\n");
  std::optional<FatalError> refused =
      too_large.Run([](Machine& machine) { CheckHardwareConfigForPlots(machine); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->what_failed(), "illegal function call: HDWRE.CFG's 1280 x 960 is larger than mode 12");
  EXPECT_EQ(refused->advice(), "Charts fit mode 12 from 640 x 350 to 640 x 480, for example 12,640,480");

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
