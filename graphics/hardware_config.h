#pragma once
// "HDWRE.CFG", the user's one settings file: the graphics mode the plots
// are drawn in and the pixel size they are laid out for; and the opening of
// the plot screen from it.
//
// The file holds three numbers in the field syntax of the suite's data
// files (separated by commas, blanks or line ends; each rounded to the
// nearest integer, halves to even, into 16 bits): the mode, the width and
// the height. Anything after the third number is ignored. The size is the
// layout the charts are drawn for; a chart is drawn only where it fits the
// mode (CheckChartFits).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/machine.h"
#include "graphics/painter.h"

namespace sv {

inline constexpr std::string_view kHardwareConfigFile = "HDWRE.CFG";

struct HardwareConfig {
  int16_t screen_mode = 0;
  int16_t screen_width = 0;
  int16_t screen_height = 0;
  bool operator==(const HardwareConfig&) const = default;
};

// The configuration in the text of the file. Fewer than three numbers is
// the fatal "input past end" naming the file; a number beyond 16 bits is the
// fatal "overflow".
HardwareConfig HardwareConfigFromText(std::string_view content);

// Reads "HDWRE.CFG" from the machine's working directory, afresh at every
// call; a missing file is the fatal "file not found" naming it. Every
// failure to read it (missing, short, unreadable) carries
// HardwareConfigAdvice() as its advice line.
HardwareConfig ReadHardwareConfig(Machine& machine);

// What failed when the configured mode cannot be drawn in, naming the file
// and the value: "illegal function call: HDWRE.CFG selects screen mode 0,
// the text mode", or, for a number the mode table does not list, "...
// selects screen mode 4, no such mode" (short enough that the report fits
// one screen row).
std::string ModeFailureText(int mode);

// The first part of the advice under a report about the file: what the
// file holds, with an example.
inline constexpr std::string_view kHardwareConfigAdvice =
    "HDWRE.CFG holds the charts' screen mode, width, height, for example 12,640,480";

// The advice under a report about the file: kHardwareConfigAdvice and where
// a file to copy stands. For a program of an installation that keeps its
// example (`installed_example`, PREFIX/share/doc/slopingvee/examples/
// HDWRE.CFG): "...; copy <that file> here"; otherwise (a build tree) where
// make run and make install put one.
std::string HardwareConfigAdviceFor(const std::optional<std::filesystem::path>& installed_example);
// The same for the running program's installation.
std::string HardwareConfigAdvice();

// The smallest layout whose lettering stays apart: the charts' caption
// lines are 80 characters of 8 pixels, and an XY chart's titles and X
// caption leave the screen or run into its notice line on fewer than about
// 300 rows (350 is the smallest such mode of the table).
inline constexpr int kSmallestChartWidth = 640;
inline constexpr int kSmallestChartHeight = 350;
// Whether a chart laid out for the file's width and height fits its mode:
// within the mode's pixels (else it is clipped), and either at least the
// smallest layout or the mode's own size (a smaller layout in a larger mode
// overlaps its labels for nothing; a mode smaller than the smallest layout
// still draws its charts at its own size, the best it has). A chart that
// does not fit is the fatal "illegal function call" naming the file and
// what is wrong ("HDWRE.CFG's 1280 x 960 is larger than mode 12", "...
// 320 x 240 is too small for a chart"), with the sizes that fit as its
// advice ("Charts fit mode 12 from 640 x 350 to 640 x 480, for example
// 12,640,480"; "Charts fit mode 2 only at its own size, 2,640,200; modes
// 9, 10, 11, 12 fit more"). Modes the table does not list, and mode
// 0, are left to the mode checks.
void CheckChartFits(const HardwareConfig& config);
// Reads "HDWRE.CFG" and checks that its mode is a graphics mode and that a
// chart fits it (CheckChartFits), opening nothing: the check of a program
// that shows charts later, at its start. A file that cannot be read, or a
// mode a plot could not draw in, is the fatal error the first plot would
// end with (ModeFailureText for the mode), with HardwareConfigAdvice() as
// its advice line (a chart that does not fit keeps its own advice).
HardwareConfig CheckHardwareConfigForPlots(Machine& machine);

// Switches the display to the configured mode, which clears the screen (a
// mode the graphics layer does not list is the fatal "illegal function
// call", ModeFailureText; a chart that does not fit the mode is
// CheckChartFits' failure, before anything is drawn; mode 0 opens the text mode, where the first line
// drawn fails). With `set_colours`, the plots draw in bright white (15) on blue
// (1), in every mode: in the 2- and 4-colour modes the framebuffer still
// keeps the colour numbers, and the presentation shows every non-zero pixel
// in an ink that stays visible on the background (graphics/palette.h).
// Without it, the mode's own default colours: its last colour on colour 0.
void OpenPlotScreen(Machine& machine, const HardwareConfig& config, bool set_colours);

// A painter on the plot screen opened for `config`: when the file chose the
// text mode, its first line fails with ModeFailureText(0).
Painter PlotPainter(Machine& machine, const HardwareConfig& config);

}  // namespace sv
