#pragma once
// grafix7's part of its --help text (machines/program_arguments.h).
#include <string_view>

namespace sv {

inline constexpr std::string_view kGrafix7Usage =
    "The plotter: draws the chart held in GRAFIX7.DAT and ends; a chart whose\n"
    "settings line ends in ON waits for a key first. apexopt, rinfreq and\n"
    "veecheck start it with their chart; started alone it shows the last one.\n"
    "\n"
    "Files, in the current folder:\n"
    "  HDWRE.CFG     read: screen mode, width and height, for example 12,640,480\n"
    "  GRAFIX7.DAT   read: the chart (settings line, five text lines, data)\n"
    "\n"
    "Environment:\n"
    "  SLOPINGVEE_GRAPHICS   how a terminal is sent the chart: sixel, kitty,\n"
    "                        iterm, symbols or none (unset: what the terminal has)\n"
    "  SLOPINGVEE_SNAPSHOTS  a folder where the chart is saved as a PNG\n"
    "  SLOPINGVEE_PIPE_KEYS  set by the program that hands over, never by hand\n";

}  // namespace sv
