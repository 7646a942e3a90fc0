/*
 * Holds veecheck's help text as one string constant, which main passes to RunProgram. The adjacent
 * literals are joined into one string, so each line has to bring its own newline.
 */
#pragma once
// veecheck's part of its --help text (machines/program_arguments.h).
#include <string_view>

namespace sv {

// File names and exit statuses are typed out here, not taken from constants such as
// kElevationFileName and kComparisonChartName, so a change to those has to be repeated in this
// text.
inline constexpr std::string_view kVeecheckUsage =
    "Checks the elevation pattern of a veemodel run against the NEC-2 solver\n"
    "nec2c: one deck per leg length, solved, and a table of the take-off angle,\n"
    "the main lobe's gain and the feed point by both; after a key the six\n"
    "curves are written to GRAFIX7.DAT and veecheck hands over to grafix7.\n"
    "Run it in the folder of a veemodel run.\n"
    "\n"
    "Files, in the current folder:\n"
    "  SV_ELPAT.DAT                 read: the design and the model's pattern\n"
    "  SV_NEC1.NEC .. SV_NEC3.NEC   written: the NEC-2 decks\n"
    "  SV_NEC1.OUT .. SV_NEC3.OUT   written by nec2c: its reports\n"
    "  GRAFIX7.DAT                  written: the comparison chart\n"
    "\n"
    "Environment:\n"
    "  SLOPINGVEE_GRAPHICS   how a terminal is sent the chart: sixel, kitty,\n"
    "                        iterm, symbols or none (unset: what the terminal has)\n"
    "  SLOPINGVEE_SNAPSHOTS  a folder where the chart is saved as a PNG\n"
    "\n"
    "After the hand-over the exit status is grafix7's; a failed solve is 57,\n"
    "nec2c not installed 53.\n";

}  // namespace sv
