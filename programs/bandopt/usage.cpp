/*
 * Assembles bandopt's usage text from three parts: a description of the program and its dialogue,
 * the table's keys, and a fixed list of files and environment variables. The key part is generated
 * from the key tables, and several defaults and limits in the description are inserted from the
 * constants and functions that hold them. The rest is plain text that must be edited by hand when
 * prompts, file names or variables change.
 */
#include "programs/bandopt/usage.h"

#include <cmath>

#include "bandproblem/band_problem.h"
#include "console/entry_reason.h"
#include "programs/bandopt/bandopt_flow.h"
#include "programs/bandopt/dialogue.h"
#include "programs/bandopt/match_search.h"
#include "programs/bandopt/nec_check.h"
#include "search/grid.h"

namespace sv {
namespace {

// A limit such as 2e8 as the usage writes it: the leading digits and the
// power of ten.
std::string PowerOfTenText(double value) {
  // For 2e8, log10 is 8.3 and floor gives 8, so the text is "2" + "e8". Rounding down also suits
  // values below 1: 0.05 gives -2 and "5e-2". The value must be above 0, as the logarithm has no
  // finite result otherwise.
  const int exponent = static_cast<int>(std::floor(std::log10(value)));
  return EntryNumber(value / std::pow(10.0, exponent)) + "e" + std::to_string(exponent);
}

std::string About() {
  // Neighbouring literals join at compile time, but an inserted value needs a + on both sides and
  // must be a std::string, because two literals cannot be added. The text ends with the heading
  // for the keys, so the key list has to follow it directly.
  return
    "Finds the best sloping V for your bands, ground and yard: every design of\n"
    "a grid (apex angle, leg length, feed and termination heights) is evaluated\n"
    "with the suite's model, and the ten with the highest merit are shown. The\n"
    "merit is the worst, over each band's low edge, centre and high edge, of\n"
    "the mean power gain over the wanted take-off angles in the azimuth of\n"
    "interest. Without arguments the dialogue runs, in the terminal or from a\n"
    "pipe, one line per step (Esc on an empty entry: back one prompt):\n"
    "  bands, one per line as low,high (MHz), an empty line ends the list\n"
    "  lowest,highest,azimuth   wanted take-off angles (whole deg), azimuth\n"
    "  er,sigma,diameter        the ground and the wire (cm)\n"
    "  feed_low,feed_high,term_low,term_high   the height ranges (m)\n"
    "  longest_leg,yard_length,yard_width      (m): the V must fit the yard\n"
    "  apex_low,apex_high,apex_step,leg_step,height_step (empty: " + DefaultGridLine() + ")\n" +
    "  the feed line's impedance for the SWR (empty: " + EntryNumber(kDefaultFeedLineOhm) + " ohms)\n" +
    "A line with fewer or more values than asked is refused, and so are\n"
    "heights at or below 0. With FILE the answers are read from it, one line\n"
    "per step as typed (SV_BEST.PRB of an earlier run is such a file), then\n"
    "the table runs in the terminal; a FILE that does not answer every prompt\n"
    "is refused (5) with the line number and the reason.\n"
    "Designs that cannot be built, leave the yard or have an input resistance\n"
    "at or below 0 ohms are left out and counted. A grid of more than " + PowerOfTenText(kMaxGridDesigns) + "\n" +
    "designs is refused. Esc during a long search stops it. The table's SWR\n"
    "is the model's, from its input resistance alone (SWR (model R only)):\n"
    "NEC-2's feed impedance differs, the down-leads and feed wires not being\n"
    "in the model.\n"
    "\n"
    "Keys at the table:\n";
}

// The leading newline leaves a blank line after the key list that BandoptUsage puts before this
// text. In the file names, d and b stand for digits: design 2 on band 3 gives SV_OPT23.NEC. Names
// are typed out here, so a change to a name in the code does not reach this list.
constexpr std::string_view kFilesAndEnvironment =
    "\n"
    "Files, in the current folder:\n"
    "  HDWRE.CFG                    read first and at each chart when there is\n"
    "                               one: the screen mode (none: 12,640,480)\n"
    "  SV_BEST.CSV                  written: the ten best at every frequency\n"
    "  SV_BEST.KEY                  written: keys for veemodel < SV_BEST.KEY\n"
    "  SV_BEST.PRB                  written: the answers, for bandopt SV_BEST.PRB\n"
    "  SV_BAND1.DAT .. SV_BAND6.DAT written: the chart of each band\n"
    "  GRAFIX7.DAT                  written at G: the band chart handed over\n"
    "  SV_OPTdb.NEC/.OUT, SV_OPTdbC.NEC/.OUT, SV_OPTdbA.NEC/.OUT\n"
    "                               written at N: decks and reports (d the\n"
    "                               design 1-3, b the band; C: coarse, A: azimuth)\n"
    "  SV_OPT1.S1P .. SV_OPT3.S1P   written at N: feed reflection, Touchstone 1.1\n"
    "  SV_OPTdb.S1P                 written at N: the same for band b alone\n"
    "  SV_OPT.CSV                   written at N: NEC-2 at every frequency\n"
    "  SV_OPTdbW/S/Z/I.DAT          written at N: gain, SWR, R and X, current charts\n"
    "  SV_BUILD.TXT                 written at K on the N screen: the build sheet\n"
    "  SV_Mnnnb.NEC/.OUT            written at M: every solve's deck and report,\n"
    "                               removed once the answer is judged\n"
    "  SV_MATCH.CSV                 written at M: one row per design solved\n"
    "  SV_MATCHb.NEC/.OUT/.S1P      written at M: the recommended design, band b\n"
    "  SV_MATCHbW.DAT/S.DAT, SV_MATCHC.DAT   written at M: its charts, the front\n"
    "\n"
    "Environment:\n"
    "  SLOPINGVEE_GRAPHICS   how a terminal is sent the charts: sixel, kitty,\n"
    "                        iterm, cells, symbols or none (unset: what the\n"
    "                        terminal has)\n"
    "  SLOPINGVEE_SNAPSHOTS  a folder where every chart is saved as a PNG\n";

}  // namespace

std::string BandoptUsage() {
  // A local table, so the two keys added below extend the usage without changing what
  // BandoptTableKeys returns elsewhere. N and M come from their own functions and would be absent
  // from the usage if they were not appended here; their order here is the order handed to
  // KeyUsage.
  KeyTable<TableScreen> keys = BandoptTableKeys();
  keys.push_back(NecCheckTableKey());
  keys.push_back(MatchSearchTableKey());
  // The string_view is copied into a std::string because it is being joined to one with +.
  return About() + KeyUsage(keys) + std::string(kFilesAndEnvironment);
}

}  // namespace sv
