/*
 * Composes the build sheet of one design as a list of text lines, and that one list serves both
 * the file and the screen. BuildSheetLines takes the geometry from the search's report and the
 * power, SWR and gain figures from the NEC-2 check; ShowBuildSheet writes the lines to the file
 * and then pages through them. The transmitter power is asked for separately and must already be
 * in the BuildSheetDesign. That struct holds references, so the problem, report and check must
 * outlive it. Results missing from the check become words in their rows and do not stop the sheet.
 */
#include "programs/bandopt/build_sheet.h"

#include <algorithm>
#include <cmath>

#include "bandcheck/balun.h"
#include "bandcheck/band_figures.h"
#include "bandcheck/wire_figures.h"
#include "console/entry_reason.h"
#include "console/prompt_loop.h"
#include "console/number_text.h"
#include "console/text_screen.h"
#include "graphics/screen_modes.h"
#include "nec/nec_deck.h"
#include "programs/bandopt/dialogue.h"
#include "programs/bandopt/nec_check_files.h"

namespace sv {
namespace {

// The upper end of the range the power prompt accepts, in watts.
constexpr long double kHighestTransmitterW = 100000;
// The inside of the plan; the indent and the two borders bring its lines to 64 characters, within
// the sheet's 80.
constexpr int kPlanColumns = 60;
// A page's lines on rows 1-21, its key line on row 23: a line ended on
// row 24 would scroll the screen and its first line away.
constexpr int kPageRows = 21;

std::string Masked(std::string_view mask, long double value) { return FormatMasked(mask, {value}); }
std::string Masked(std::string_view mask, std::initializer_list<long double> values) { return FormatMasked(mask, values); }

// Fewer decimals as the power grows: two below 10 W, one below 1000 W, none from there on. The
// first two masks have a spare digit before the point for a value that rounds up to 10 or 1000.
std::string Watts(double watts) {
  return watts < 10 ? Masked("##.##", watts) : watts < 1000 ? Masked("####.#", watts) : Masked("#######", watts);
}

std::string RatioText(double ratio) { return EntryNumber(ratio) + ":1"; }

// The yard seen from above: its edge, the legs dotted, the masts as their
// numbers; the feed mast in the middle of the yard's near half, the V
// centred along x as on the yard plan chart.
std::vector<std::string> YardPlan(double yard_length_m, double yard_width_m, double print_length_m,
                                  double print_width_m) {
  // The row count follows the yard's shape: 60 x 30 m gives 60 * 30 / 60 / 2 = 15 rows. It is held
  // between 5 and 17, so a 60 x 40 m yard, which would need 20, is drawn flatter than to scale.
  const int columns = kPlanColumns;
  // A character is about twice as tall as it is wide.
  const int rows = std::clamp(static_cast<int>(std::lround(columns * yard_width_m / yard_length_m / 2)), 5, 17);
  std::vector<std::string> grid(static_cast<size_t>(rows), std::string(static_cast<size_t>(columns), ' '));
  const double x0_m = (yard_length_m - print_length_m) / 2;  // the feed mast from the yard's near end
  // Scaled by columns - 1 so that the yard's two ends fall on the first and last column. In a 60 m
  // yard with a 40 m footprint the feed mast stands 10 m in: 10 / 60 * 59 = 9.8, column 10. The
  // clamp keeps the index inside the row even for a footprint larger than the yard.
  auto column = [&](double x_m) { return std::clamp(static_cast<int>(std::lround((x0_m + x_m) / yard_length_m * (columns - 1))), 0, columns - 1); };
  // Rows count downwards while y grows upwards, hence the subtraction: y at half the yard's width
  // is row 0, and y = 0 in a plan of 15 rows is row 7.
  auto row = [&](double y_m) {
    return std::clamp(static_cast<int>(std::lround((yard_width_m / 2 - y_m) / yard_width_m * (rows - 1))), 0, rows - 1);
  };
  auto put = [&](double x_m, double y_m, char c) { grid[static_cast<size_t>(row(y_m))][static_cast<size_t>(column(x_m))] = c; };
  // 201 points on each leg are more than three per column, so the dotted line has no gaps.
  for (int step = 0; step <= 200; ++step) {
    const double t = step / 200.0;
    put(t * print_length_m, t * print_width_m / 2, '.');
    put(t * print_length_m, -t * print_width_m / 2, '.');
  }
  // The masts go in after the dots, which would otherwise overwrite their numbers.
  put(0, 0, '1');
  put(print_length_m, print_width_m / 2, '2');
  put(print_length_m, -print_width_m / 2, '3');
  std::vector<std::string> plan;
  plan.push_back("  +" + std::string(static_cast<size_t>(columns), '-') + "+");
  for (const std::string& line : grid) plan.push_back("  |" + line + "|");
  plan.push_back("  +" + std::string(static_cast<size_t>(columns), '-') + "+");
  return plan;
}

}  // namespace

// Builds the sheet from top to bottom, each section adding its lines through `add`. The section on
// terminations runs over the check's bands, as do those on the feed and NEC-2, while the heading
// uses the problem's, so both must list the same bands in the same order.
std::vector<std::string> BuildSheetLines(const BuildSheetDesign& in) {
  const BandProblem& problem = in.problem;
  const Design& d = in.report.ranked.design;
  const double length_m = static_cast<double>(in.report.ranked.footprint.length_m);
  const double width_m = static_cast<double>(in.report.ranked.footprint.width_m);
  const double yard_length_m = static_cast<double>(problem.yard_length_m);
  const double yard_width_m = static_cast<double>(problem.yard_width_m);
  std::vector<std::string> lines;
  auto add = [&](std::string line) { lines.push_back(std::move(line)); };

  add("SLOPING V BUILD SHEET: design " + std::to_string(in.rank) + " of bandopt, checked by NEC-2 (nec2c)");
  std::string bands = "Bands:";
  for (size_t b = 0; b < problem.bands.size(); ++b) {
    bands += "  " + std::to_string(b + 1) + ": " + EntryNumber(problem.bands[b].low_mhz) + "-" +
             EntryNumber(problem.bands[b].high_mhz) + " MHz";
  }
  add(bands);
  add(Masked("Apex ###.# deg   legs ####.## m   feed point ###.## m   terminations ###.## m",
             {d.apex_deg, d.leg_m, d.feed_height_m, d.term_height_m}));
  add("Wire " + EntryNumber(problem.wire_diameter_cm) + " cm   ground Er " + EntryNumber(problem.ground_epsilon_r) +
      ", " + EntryNumber(problem.ground_sigma) + " S/m   azimuth of interest " + EntryNumber(problem.azimuth_deg) +
      " deg");
  add("");
  add("MASTS  in yard coordinates (m): the feed mast at the origin, x along the");
  add("       yard's length towards the open end of the V, y across it");
  add("  Mast  Stands at                 x (m)        y (m)      Height (m)");
  // The start texts are padded to the same 29 characters, which keeps the three number columns
  // under their headings.
  const auto mast = [&](const char* start, double x_m, double y_m, long double height_m) {
    add(start + Masked("  #####.##", x_m) + Masked("    ######.##", y_m) + Masked("     ########.##", height_m));
  };
  mast("   1    the feed point (apex)", 0, 0, d.feed_height_m);
  // The legs mirror each other about the x axis, so each end mast stands half the footprint's
  // width from it: 30 m across gives y = 15 and y = -15.
  mast("   2    the end of leg 1     ", length_m, width_m / 2, d.term_height_m);
  mast("   3    the end of leg 2     ", length_m, -width_m / 2, d.term_height_m);
  add(Masked("  Footprint: L cos(alpha) cos(phi0) = ####.## m along x,", length_m));
  add(Masked("             2 L cos(alpha) sin(phi0) = ####.## m across", width_m));
  // The yard in the masts' coordinates: with 60 m of yard and 40 m of footprint the near edge is
  // at x = -10 and the far one at x = 50. YardPlan places the V by the same sum, so the two must
  // change together.
  const double x0_m = (yard_length_m - length_m) / 2;
  add("  The yard, " + EntryNumber(yard_length_m) + " x " + EntryNumber(yard_width_m) + " m, from x = " +
      EntryNumber(std::round(-x0_m * 100) / 100) + " to " + EntryNumber(std::round((yard_length_m - x0_m) * 100) / 100) +
      " and y = -" + EntryNumber(yard_width_m / 2) + " to " + EntryNumber(yard_width_m / 2) + " (V centred)");
  add("");
  add("WIRES");
  add(Masked("  Legs 1 and 2, from mast 1 to masts 2 and 3            ####.## m each", d.leg_m));
  // At a termination height of 0 the legs end at the ground, so there is no down-lead to cut and
  // the text on the terminations changes as well.
  if (d.term_height_m > 0) {
    add(Masked("  Down-leads, from each leg's end to the ground         ####.## m each", d.term_height_m));
  }
  // The sheet gives one feed gap for the whole design, taken with the frequency raised to the
  // highest upper edge of the bands: for bands up to 7.3 and 14.35 MHz that is 14.35.
  NecDesign nec = NecDesignOf(problem, d, 0);
  for (const Band& band : problem.bands) nec.frequency_mhz = std::max(nec.frequency_mhz, static_cast<double>(band.high_mhz));
  add(Masked("  Feed gap across the apex, between the legs' ends      ####.## m", NecFeedWireM(nec)));
  add("");
  const std::string ohms = EntryNumber(in.termination_ohm);
  if (d.term_height_m > 0) {
    add("TERMINATIONS  " + ohms + " ohms, non-inductive, one at each leg's end: at the top");
    add("  of its down-lead, where the leg ends; the down-lead goes on to a ground rod");
  } else {
    add("TERMINATIONS  " + ohms + " ohms, non-inductive, one at each leg's end, at the");
    add("  ground: from the leg's end to a ground rod");
  }
  add("  At " + EntryNumber(in.transmitter_w) + " W into the feed, at the band's hottest NEC-2 frequency:");
  add("  Band        MHz   Term. 1 (W)   Term. 2 (W)   Rating to buy (2 x, rounded up)");
  // The same two resistors serve every band, so the largest rating counts: bands that need 200 W
  // and 500 W lead to 500 W.
  double buy_w = 0;
  bool power_known = true;
  for (size_t b = 0; b < in.check.bands.size(); ++b) {
    const BandCheck& band = in.check.bands[b];
    const std::optional<size_t> hottest = HottestTerminationFrequency(band);
    // One band without currents also withholds the final advice, because that band might be the
    // one that needs the largest rating. The other bands still get their rows.
    if (!hottest) {
      add(Masked("  ##", static_cast<long double>(b + 1)) + "   not known: NEC-2's currents of the band are missing");
      power_known = false;
      continue;
    }
    const FrequencyCheck& f = band.frequencies[*hottest];
    // Reads the wires without a test, relying on HottestTerminationFrequency to name only a
    // frequency that has them.
    const std::vector<double>& w_per_kw = f.wires->termination.w_per_kw;
    const double w1 = TerminationWatts(w_per_kw.at(0), in.transmitter_w);
    // When there is just one figure it stands for both terminations.
    const double w2 = TerminationWatts(w_per_kw.size() > 1 ? w_per_kw[1] : w_per_kw[0], in.transmitter_w);
    // Both resistors are bought alike, so the hotter one decides: 180 W and 150 W are rated as 180
    // W.
    const double rating = ResistorRatingW(std::max(w1, w2));
    buy_w = std::max(buy_w, rating);
    add(Masked("  ##   ####.###", {static_cast<long double>(b + 1), f.frequency_mhz}) + "      " + Watts(w1) +
        "        " + Watts(w2) + "        " + EntryNumber(rating) + " W each");
  }
  add(power_known ? "  Buy two " + ohms + " ohm non-inductive resistors of " + EntryNumber(buy_w) + " W or more."
                  : "  The rating to buy is not known while a band's currents are missing.");
  add("");
  // Without a balun choice the FEED line says so, and the 50 ohm column disappears from both the
  // heading and the rows.
  const std::optional<BalunChoice> balun = BestBalun(in.check);
  add("FEED  " + EntryNumber(problem.feed_line_ohm) + " ohm line" +
      (balun ? "; to 50 ohm coax, a " + RatioText(balun->ratio) + " balun at the feed point (lowest SWR)"
             : "; no balun chosen: NEC-2 failed at a frequency"));
  add("  Band   Worst SWR on the " + EntryNumber(problem.feed_line_ohm) + " ohm line" +
      (balun ? "   Worst SWR on 50 ohm through " + RatioText(balun->ratio) : ""));
  for (size_t b = 0; b < in.check.bands.size(); ++b) {
    const std::optional<double> swr = in.check.bands[b].WorstSwr();
    std::string row = Masked("  ##", static_cast<long double>(b + 1));
    row += swr ? Masked("           #####.##", *swr) : std::string("           failed");
    // One SWR per band in the check's order is expected; at() throws if the list is shorter.
    if (balun) row += Masked("                        #####.##", balun->worst_swr.at(b));
    add(row);
  }
  add("");
  add("NEC-2 PER BAND  (W, front/back: the worst of the band; take-off: at the centre)");
  add("  Band    W (dBi)   Take-off (deg)   Front/back (dB)");
  for (size_t b = 0; b < in.check.bands.size(); ++b) {
    const BandCheck& band = in.check.bands[b];
    const std::optional<double> w = band.WorstWantedGain();
    const std::optional<double> front_to_back = WorstFrontToBack(band);
    // A row is printed only when all three figures exist; otherwise it tells how many frequencies
    // failed. The test also guards the dereferences and the use of the centre's lobe below.
    if (!w || !front_to_back || !band.Centre().ok()) {
      add(Masked("  ##", static_cast<long double>(b + 1)) + "    NEC-2 failed at " + std::to_string(band.FailedCount()) +
          " of " + std::to_string(band.frequencies.size()) + " frequencies");
      continue;
    }
    add(Masked("  ##   ####.##        ##             ####.##",
               {static_cast<long double>(b + 1), *w, static_cast<long double>(band.Centre().lobe.TakeoffDeg()),
                *front_to_back}));
  }
  add("");
  add("YARD PLAN  from above, x to the right; 1: the feed mast, 2 and 3: the end masts");
  for (std::string& line : YardPlan(yard_length_m, yard_width_m, length_m, width_m)) add(std::move(line));
  // The limit of 80 columns is enforced here, last, for all the lines at once. Text beyond it is
  // dropped, not wrapped, in the file as well as on the screen.
  for (std::string& line : lines) {
    if (line.size() > kBuildSheetColumns) line = line.substr(0, kBuildSheetColumns);
  }
  return lines;
}

std::string BuildSheetText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The checker given to the prompt loop returns nothing to accept an entry and the reason to refuse
// it. Going back with Esc comes out as an empty result, which the caller must tell apart from a
// power.
std::optional<double> AskTransmitterPower(Machine& machine, int row, const std::function<void()>& redraw) {
  std::string text(kTransmitterPowerPrompt);
  // Cuts exactly two characters, so the constant must go on ending in "? ".
  text.resize(text.size() - 2);  // the prompt loop prints "? "
  Prompt prompt{row, 3, text, 1};
  // The prompt's text spells out 1000 by itself; a new default needs both constants changed.
  prompt.empty_line = EntryNumber(kDefaultTransmitterW);
  prompt.back_on_escape = true;
  const std::optional<PromptAnswer> answer = AskOrGoBack(
      machine, prompt,
      [](const PromptAnswer& typed) -> std::optional<std::string> {
        const long double watts = typed.values[0];
        const RangeEnd low{0, false}, high{kHighestTransmitterW, true};
        // Infinity and NaN are refused before the range is looked at.
        if (std::isfinite(watts) && WithinRange(watts, low, high)) return std::nullopt;
        return RangeReason("transmitter power", watts, low, high);
      },
      redraw);
  if (!answer) return std::nullopt;
  return static_cast<double>(answer->values[0]);
}

// The file is replaced before the first page appears, so the key line can say that it is written.
// If the writing throws, no page is shown.
void ShowBuildSheet(Machine& machine, const BuildSheetDesign& design) {
  const std::vector<std::string> lines = BuildSheetLines(design);
  machine.files.ReplaceFile(kBuildSheetFileName, BuildSheetText(lines));
  // Steps by whole pages: 50 lines make pages of 21, 21 and 8, and 42 lines make two with no empty
  // third.
  for (size_t first = 0; first < lines.size(); first += kPageRows) {
    SelectScreenMode(machine, kTextMode);
    machine.screen.SetColours(kBrightWhite, kBlue);
    machine.screen.Clear();
    for (size_t k = first; k < lines.size() && k < first + kPageRows; ++k) {
      // The screen shows one column less than the file holds, so a full line of 80 loses its last
      // character here only.
      PrintAt(machine, static_cast<int>(k - first) + 1, 1, lines[k].substr(0, 79));
    }
    // The comparison includes equality: with 42 lines the page that starts at index 21 is already
    // the last.
    const bool last = first + kPageRows >= lines.size();
    PrintAt(machine, kPageRows + 2, 1,
            std::string(kBuildSheetFileName) + " written.  " +
                (last ? "A key returns to the NEC-2 check." : "A key shows the next page."));
    WaitAndReadKey(machine);
  }
}

}  // namespace sv
