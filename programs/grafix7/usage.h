/*
 * Supplies the plotter's help as one string of adjacent literals, fixed at compile time.
 */
#pragma once
// grafix7's part of its --help text (machines/program_arguments.h).
#include <string_view>

namespace sv {

// GRAFIX7.DAT is typed out here rather than taken from kPlotterDataFile, so a new default name has
// to be changed in both places. The ON that makes a chart wait is the last field of its settings
// line, as in bandopt's ".65,.7,4,5,1,1,3,1,2,1,1,1,1,ON".
inline constexpr std::string_view kGrafix7Usage =
    "The plotter: draws the chart held in FILE (GRAFIX7.DAT when none is given)\n"
    "and ends; a chart whose settings line ends in ON waits for a key first.\n"
    "apexopt, rinfreq and veecheck start it with their chart; started alone it\n"
    "shows the last one. FILE may be any XY data file of the suite: a pattern\n"
    "file of veemodel (SV_ELPAT.DAT, SV_AZPAT.DAT) or a chart of veecheck\n"
    "(SV_CMP1.DAT ..). A FILE whose name starts with - is given as ./-name.\n"
    "\n"
    "Files, in the current folder:\n"
    "  HDWRE.CFG     read: screen mode, width and height, for example 12,640,480\n"
    "  GRAFIX7.DAT   read (or FILE): the chart (settings line, five text lines,\n"
    "                data)\n"
    "\n"
    "Environment:\n"
    "  SLOPINGVEE_GRAPHICS   how a terminal is sent the chart: sixel, kitty,\n"
    "                        iterm, symbols or none (unset: what the terminal has)\n"
    "  SLOPINGVEE_SNAPSHOTS  a folder where the chart is saved as a PNG\n"
    "  SLOPINGVEE_PIPE_KEYS  set by the program that hands over, never by hand\n";

}  // namespace sv
