/*
 * Holds the help text as one compile-time string, which main hands to RunProgram along with
 * RunVeemodel.
 */
#pragma once
// veemodel's part of its --help text (machines/program_arguments.h).
#include <string_view>

namespace sv {

// The adjacent literals join into one string, so every line carries its own \n. The file list has
// to follow the flow: RunVeemodel checks HDWRE.CFG before the title screen, and ModelOneRun writes
// the elevation file before the take-off prompt and the azimuth file after it.
inline constexpr std::string_view kVeemodelUsage =
    "The sloping-V antenna model: asks for a design (frequency, apex angle, wire,\n"
    "ground, heights, three leg lengths), shows its input resistance and its\n"
    "elevation and azimuth patterns, each as a polar plot and as an XY chart.\n"
    "Without arguments the dialogue runs, in the terminal or from a pipe.\n"
    "\n"
    "Files, in the current folder:\n"
    "  HDWRE.CFG     read first: screen mode, width and height of the charts,\n"
    "                for example 12,640,480 (the run ends at once without it)\n"
    "  SV_ELPAT.DAT  written: the elevation pattern of the three lengths\n"
    "  SV_AZPAT.DAT  written: the azimuth pattern at the take-off angle\n"
    "  POL_PLOT.CFG  written and read back: the scale of each polar plot\n"
    "\n"
    "Environment:\n"
    "  SLOPINGVEE_GRAPHICS   how a terminal is sent the charts: sixel, kitty,\n"
    "                        iterm, cells, symbols or none (unset: what the\n"
    "                        terminal has)\n"
    "  SLOPINGVEE_SNAPSHOTS  a folder where every chart is saved as a PNG\n";

}  // namespace sv
