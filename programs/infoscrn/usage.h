/*
 * Holds the information page's help text as a compile-time string.
 */
#pragma once
// infoscrn's part of its --help text (machines/program_arguments.h).
#include <string_view>

namespace sv {

// The 15 seconds are kInfoWaitTicks, 273 ticks at 18.2 a second; a change there has to be repeated
// here.
inline constexpr std::string_view kInfoscrnUsage =
    "One page about the suite, shown for 15 seconds; keys do not end it sooner.\n"
    "\n"
    "Files: none read, none written.\n"
    "\n"
    "Environment:\n"
    "  SLOPINGVEE_GRAPHICS   checked as by every program of the suite (sixel,\n"
    "                        kitty, iterm, cells, symbols or none); infoscrn draws\n"
    "                        no chart\n"
    "  SLOPINGVEE_SNAPSHOTS  checked likewise: a folder that must exist\n";

}  // namespace sv
