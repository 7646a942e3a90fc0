#pragma once
// "HDWRE.CFG", the user's one settings file: the graphics mode the plots
// are drawn in and the pixel size they are laid out for; and the opening of
// the plot screen from it.
//
// The file holds three numbers in the field syntax of the suite's data
// files (separated by commas, blanks or line ends; each rounded to the
// nearest integer, halves to even, into 16 bits): the mode, the width and
// the height. Anything after the third number is ignored. The numbers are
// not compared with one another or with the mode table: a size that does
// not match the mode lays the chart out for that size, and what falls off
// the real screen is clipped.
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

// Reads "HDWRE.CFG" and checks that its mode is a graphics mode, opening
// nothing: the check of a program that shows charts later, at its start. A
// file that cannot be read, or a mode a plot could not draw in, is the
// fatal error the first plot would end with (ModeFailureText for the mode),
// with HardwareConfigAdvice() as its advice line.
HardwareConfig CheckHardwareConfigForPlots(Machine& machine);

// Switches the display to the configured mode, which clears the screen (a
// mode the graphics layer does not list is the fatal "illegal function
// call", ModeFailureText; mode 0 opens the text mode, where the first line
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
