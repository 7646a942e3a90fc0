/*
 * Builds veecheck's help text from three pieces: an introduction, the list of the table's keys and
 * a fixed block on files, environment and exit statuses. The introduction ends with the heading of
 * the key list and the fixed block begins with that list's last entry, so the pieces only read
 * properly when joined in the order VeecheckUsage uses.
 */
#include "programs/veecheck/usage.h"

#include <string_view>

#include "nec/nec_deck.h"
#include "programs/veecheck/veecheck_flow.h"

namespace sv {
namespace {

// A function rather than a constant, because the convergence limits and the segment limit are put
// in at run time from the values the check itself uses. A change of either limit thus reaches the
// help by itself, while the 1/40 and 1/20 wavelength are plain text and have to be edited along
// with the segmentation.
std::string About() {
  return
    "Checks the elevation pattern of a veemodel run against the NEC-2 solver\n"
    "nec2c; run it in the folder of a veemodel run. Each leg length is solved\n"
    "with wires cut into segments of at most 1/40 and of at most 1/20\n"
    "wavelength. A table shows, by the model and by the finer solve, the main\n"
    "lobe's take-off angle and gain and the feed point. Marks in a row:\n"
    "  b              after a take-off angle: the main lobe is at the back\n"
    "  *              at the end: the coarser solve failed or differs by more\n"
    "                 than " + ConvergenceLimitsText("degree") + " (NEC-2 has not converged there)\n" +
    "  NEC-2 failed   the solve's power budget is impossible (feed R, radiated\n"
    "                 power or efficiency) or its cut has no field; its numbers\n"
    "                 are not shown\n"
    "  not checked    the length would need more than " + std::to_string(kMaxTotalSegments) + " segments: no deck,\n" +
    "                 no solve\n"
    "\n"
    "Keys at the table:\n";
}

// Its first line closes the key list, so it keeps that list's indentation. File names and statuses
// are literal text here: whoever renames a file or changes an error number in the code must change
// them here too.
constexpr std::string_view kBeepAndFiles =
    "  other     a beep\n"
    "\n"
    "Files, in the current folder:\n"
    "  SV_ELPAT.DAT                  read: the design and the model's pattern\n"
    "  HDWRE.CFG                     read at each chart and at G: the screen mode\n"
    "  SV_NEC1.NEC .. SV_NEC3.NEC    written: the decks, 1/40 wave segments\n"
    "  SV_NEC1C.NEC .. SV_NEC3C.NEC  written: the decks, 1/20 wave segments\n"
    "  SV_NEC1.OUT .. SV_NEC3.OUT    written: nec2c's reports of the first\n"
    "                                three, whose numbers the table shows\n"
    "  SV_NEC1C.OUT .. SV_NEC3C.OUT  written: nec2c's reports of the coarse ones\n"
    "  SV_CMP1.DAT .. SV_CMP3.DAT    written: one chart per length, the model\n"
    "                                solid and NEC-2 dashed, with a legend\n"
    "  GRAFIX7.DAT                   written: the overview, all six curves,\n"
    "                                with a legend (grafix7 FILE shows one again)\n"
    "\n"
    "The solver: ../libexec/slopingvee/nec2c from veecheck's own folder (the\n"
    "suite's, Debian's nec2c with a fix of its ground), else nec2c in PATH's\n"
    "absolute folders. It first solves a ground-fault deck in a temporary\n"
    "folder; a solver that shows the fault is refused (57).\n"
    "\n"
    "Environment:\n"
    "  SLOPINGVEE_GRAPHICS   how a terminal is sent the chart: sixel, kitty,\n"
    "                        iterm, cells, symbols or none (unset: what the\n"
    "                        terminal has)\n"
    "  SLOPINGVEE_SNAPSHOTS  a folder where each chart is saved as a PNG\n"
    "  PATH                  where nec2c is looked for without the suite's\n"
    "  TMPDIR                where the solver's check runs (unset: /tmp)\n"
    "\n"
    "53: no SV_ELPAT.DAT, or no solver (the decks are still written); 57: a\n"
    "solver with the ground fault, or a solve that fails, is killed, takes\n"
    "over 120 s or leaves no readable report; 5: a file that is not veemodel's\n"
    "elevation pattern, or a design NEC-2 cannot model; 62: a pattern file\n"
    "that ends too soon.\n";

}  // namespace

// The middle piece comes from the same table that handles the keys, so a key added there shows up
// in the help without an edit here.
std::string VeecheckUsage() { return About() + TableKeyUsage() + std::string(kBeepAndFiles); }

}  // namespace sv
