/*
 * Holds the help text as one compile-time constant, which main hands to RunProgram.
 */
#pragma once
// apexopt's part of its --help text (machines/program_arguments.h).
#include <string_view>

namespace sv {

// The adjacent literals join into one string, so every printed line needs its own \n. The file and
// program names are repeated here by hand: a change of GRAFIX7.DAT or grafix7 in RunApexopt has to
// be made here too.
inline constexpr std::string_view kApexoptUsage =
    "The optimum apex angle chart: against the element length for three\n"
    "frequencies (menu 1) or against the frequency for three element lengths\n"
    "(menu 2). The chart is written to GRAFIX7.DAT, then apexopt hands over to\n"
    "the grafix7 beside its own executable, which draws it.\n"
    "\n"
    "Files, in the current folder:\n"
    "  GRAFIX7.DAT   written: the chart; grafix7 then reads it and HDWRE.CFG\n"
    "\n"
    "Environment:\n"
    "  SLOPINGVEE_GRAPHICS   how a terminal is sent the chart: sixel, kitty,\n"
    "                        iterm, cells, symbols or none (unset: what the\n"
    "                        terminal has)\n"
    "  SLOPINGVEE_SNAPSHOTS  a folder where the chart is saved as a PNG\n"
    "\n"
    "After the hand-over the exit status is grafix7's.\n";

}  // namespace sv
