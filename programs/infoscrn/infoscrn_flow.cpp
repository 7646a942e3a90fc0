#include "programs/infoscrn/infoscrn_flow.h"

namespace sv {

// Three paragraphs (indented by 5), the project's address block (by 23) and
// a closing line, with an empty line between the blocks. No line is longer
// than 77 characters, so none wraps.
const std::array<std::string_view, 21> kInfoPage = {
    "     This suite designs a terminated sloping-V wire antenna over real ground:",
    "     veemodel computes its input resistance and patterns, apexopt and rinfreq",
    "     chart the optimum apex angle and the input resistance, grafix7 draws.",
    "",
    "     The suite is free software: you may use, study, share and change it.",
    "     Every program works in the current folder, reads plain text files and",
    "     can be scripted through a pipe. The README beside the sources tells",
    "     each program's inputs and files and shows an example session.",
    "",
    "     Contributions are welcome: reports of a fault, a clearer text, a test",
    "     that catches a mistake, or a new chart. Please open an issue or send",
    "     a change to the project, together with a short note of what it does",
    "     and why. Checks of the results against measured antennas or other",
    "     models are especially useful.",
    "",
    "                       The Sloping-V antenna suite",
    "                       A free software project",
    "                       Sources, issues and documentation:",
    "                       the project's repository (see the README)",
    "",
    "     Thank you for using the suite, and good listening!",
};

void RunInfoscrn(Machine& machine) {
  TextScreen& screen = machine.screen;
  screen.Clear();
  screen.Locate(kInfoFirstRow, 1);
  screen.SetCursorVisible(false);
  // The last line goes on row 24 without a line end, which would scroll
  // the page up by one row.
  for (size_t i = 0; i + 1 < kInfoPage.size(); ++i) screen.PrintLine(kInfoPage[i]);
  screen.Print(kInfoPage.back());
  // A sleep, not a loop over the keyboard: keys do not shorten the page.
  machine.clock.SleepUntilTick(machine.clock.Ticks() + kInfoWaitTicks);
  // The keys typed meanwhile were for the page: dropped, so that none
  // reaches whatever reads the keyboard next (the shell).
  machine.keyboard.DropTypedKeys();
}

}  // namespace sv
