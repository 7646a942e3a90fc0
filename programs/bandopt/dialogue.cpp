#include "programs/bandopt/dialogue.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>

#include "antenna/run_inputs.h"
#include "console/line_input.h"
#include "console/number_text.h"
#include "search/grid.h"

namespace sv {
namespace {

using Values = std::vector<long double>;
using Fault = std::optional<std::string>;

constexpr int kColumn = 3;
constexpr int kTitleRow = 1;
constexpr int kBandsHeadingRow = 3;
constexpr int kFirstBandRow = 4;
constexpr int kTakeoffRow = 11;
constexpr int kGroundRow = 12;
constexpr int kHeightsRow = 13;
constexpr int kYardRow = 14;
constexpr int kGridNoteRow = 16;
constexpr int kGridRow = 17;
constexpr int kFeedLineRow = 18;

constexpr long double kHighestFrequencyMhz = 9999;

bool Finite(const Values& v) {
  for (long double x : v) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

bool Within(long double value, long double low, long double high) { return value >= low && value <= high; }

bool WholeNumber(long double value) { return value == std::floor(value); }

void PrintAt(Machine& machine, int row, std::string_view text) {
  machine.screen.Locate(row, kColumn);
  machine.screen.PrintLine(text);
}

void ShowTitle(Machine& machine) {
  PrintAt(machine, kTitleRow, "BANDOPT   the best sloping V for your bands and yard, by exhaustive search");
}

// The reason of a refused entry leaves once the entry is taken.
void ClearReason(Machine& machine) {
  machine.screen.Locate(kReasonRow, 1);
  machine.screen.Print(std::string(kScreenColumns - 1, ' '));
}

// One step: `draw` shows what the step shows before its prompt (the
// title, and for the bands those accepted so far), then the prompt at
// `row` reads a line, until `fault` accepts its values. An empty line
// gives `empty_line` instead, when there is one.
Values AskStep(Machine& machine, int row, std::string_view prompt, size_t count,
               const std::function<Fault(const Values&)>& fault, const std::function<void()>& draw,
               std::optional<std::string_view> empty_line = std::nullopt) {
  bool reason_shown = false;
  for (;;) {
    machine.screen.Locate(row, kColumn);
    machine.screen.Print(prompt);
    machine.screen.Print("? ");
    std::string line = ReadLine(machine);
    bool blank = line.find_first_not_of(" \t") == std::string::npos;
    if (blank && empty_line) line = std::string(*empty_line);
    Fault why = LineFault(line, count);
    Values values = ParseNumbers(line, count);
    if (!why) why = fault(values);
    if (!why) {
      if (reason_shown) ClearReason(machine);
      return values;
    }
    reason_shown = true;
    Beep(machine);
    machine.screen.Clear();
    draw();
    PrintAt(machine, kReasonRow, *why);
  }
}

// The number syntax of the line reader at `at`: sign, digits with a point,
// an exponent, or a radix prefix; true when a number stands there.
bool SkipNumber(std::string_view line, size_t& at) {
  size_t i = at;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  if (i + 1 < line.size() && line[i] == '&') {
    const char radix = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i + 1])));
    if (radix == 'H' || radix == 'O' || radix == 'Q' || radix == 'B') {
      size_t j = i + 2;
      while (j < line.size() && std::isxdigit(static_cast<unsigned char>(line[j]))) ++j;
      if (j == i + 2) return false;
      at = j;
      return true;
    }
  }
  size_t digits = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i, ++digits;
  if (i < line.size() && line[i] == '.') {
    ++i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < line.size() && std::strchr("EeDd", line[i]) != nullptr) {
    size_t j = i + 1;
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
    size_t exponent_digits = 0;
    while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j, ++exponent_digits;
    if (exponent_digits > 0) i = j;
  }
  at = i;
  return true;
}

std::string Quoted(std::string_view text) {
  std::string shown;
  for (char c : text) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  if (shown.size() > 30) shown = shown.substr(0, 27) + "...";
  return "\"" + shown + "\"";
}


}  // namespace

std::string NumberText(long double value) {
  std::string text = FormatFree(value, kDoubleDigits);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

Fault LineFault(std::string_view line, size_t count) {
  // Fields between commas; blank fields read as 0 and are fine, and blank
  // fields at the end are not counted as typed.
  size_t fields = 0;
  size_t typed = 0;
  size_t start = 0;
  for (;;) {
    size_t end = line.find(',', start);
    if (end == std::string_view::npos) end = line.size();
    std::string_view field = line.substr(start, end - start);
    const size_t first = field.find_first_not_of(" \t");
    ++fields;
    if (first != std::string_view::npos) {
      field = field.substr(first, field.find_last_not_of(" \t") - first + 1);
      size_t at = 0;
      if (!SkipNumber(field, at) || at != field.size()) return "not a number: " + Quoted(field);
      typed = fields;
    }
    if (end == line.size()) break;
    start = end + 1;
  }
  if (typed > count) {
    return NumberText(count) + (count == 1 ? " value" : " values") + " asked, " + NumberText(typed) +
           " typed (a decimal comma? use a point)";
  }
  return std::nullopt;
}

Fault BandFault(const Values& v, size_t band_number) {
  const std::string band = "band " + NumberText(band_number) + " " + NumberText(v[0]) + "," + NumberText(v[1]) + ": ";
  if (!Finite(v)) return band + "not a number";
  if (!(v[0] > 0)) return band + "low must be above 0 MHz";
  if (!(v[1] <= kHighestFrequencyMhz)) return band + "high must be at most 9999 MHz";
  if (!(v[0] <= v[1])) return band + "low must not be above high";
  return std::nullopt;
}

Fault TakeoffFault(const Values& v) {
  if (!Finite(v)) return "take-off: not a number";
  const std::string angles = "take-off " + NumberText(v[0]) + "," + NumberText(v[1]) + ": ";
  if (!WholeNumber(v[0]) || !WholeNumber(v[1]) || !Within(v[0], 1, 89) || !Within(v[1], 1, 89)) {
    return angles + "whole degrees from 1 to 89";
  }
  if (v[0] > v[1]) return angles + "lowest must not be above highest";
  if (!Within(v[2], -90, 90)) return "azimuth " + NumberText(v[2]) + ": must be from -90 to 90";
  return std::nullopt;
}

Fault GroundFault(const Values& v) {
  if (!Finite(v)) return "ground: not a number";
  if (!Within(v[0], 1, 99)) return "dielectric constant " + NumberText(v[0]) + ": must be from 1 to 99";
  if (!Within(v[1], 0, 99)) return "conductivity " + NumberText(v[1]) + ": must be from 0 to 99";
  if (!(v[2] > 0 && v[2] <= 100)) return "wire diameter " + NumberText(v[2]) + ": must be above 0 and at most 100";
  return std::nullopt;
}

Fault HeightsFault(const Values& v) {
  if (!Finite(v)) return "heights: not a number";
  const char* names[] = {"feed low", "feed high", "termination low", "termination high"};
  for (size_t i = 0; i < 4; ++i) {
    if (!Within(v[i], 0, 999)) return std::string(names[i]) + " " + NumberText(v[i]) + ": must be from 0 to 999";
  }
  if (v[0] > v[1]) return "feed heights " + NumberText(v[0]) + "," + NumberText(v[1]) + ": low must not be above high";
  if (v[2] > v[3]) {
    return "termination heights " + NumberText(v[2]) + "," + NumberText(v[3]) + ": low must not be above high";
  }
  return std::nullopt;
}

Fault YardFault(const Values& v, const BandProblem& problem) {
  if (!Finite(v)) return "yard: not a number";
  const char* names[] = {"longest leg", "yard length", "yard width"};
  for (size_t i = 0; i < 3; ++i) {
    if (!(v[i] > 0)) return std::string(names[i]) + " " + NumberText(v[i]) + ": must be above 0";
  }
  long double highest_mhz = 0;
  for (const Band& band : problem.bands) highest_mhz = std::max(highest_mhz, band.high_mhz);
  RunInputs inputs;
  inputs.frequency_mhz = highest_mhz;
  inputs.apex_deg = 90;
  RunValues values;
  DeriveWaveValues(inputs, ComputeModelConstants(), values);
  if (!LegPhaseComputable(values, v[0])) {
    return "longest leg " + NumberText(v[0]) + ": too many wavelengths for the model at " + NumberText(highest_mhz) +
           " MHz";
  }
  return std::nullopt;
}

Fault GridFault(const Values& v, const BandProblem& problem) {
  if (!Finite(v)) return "grid: not a number";
  if (!(v[0] > 0 && v[0] <= 180)) return "apex low " + NumberText(v[0]) + ": must be above 0 and at most 180";
  if (!(v[1] > 0 && v[1] <= 180)) return "apex high " + NumberText(v[1]) + ": must be above 0 and at most 180";
  if (v[0] > v[1]) return "apex " + NumberText(v[0]) + "," + NumberText(v[1]) + ": low must not be above high";
  const char* steps[] = {"apex step", "leg step", "height step"};
  for (size_t i = 0; i < 3; ++i) {
    if (!(v[2 + i] > 0)) return std::string(steps[i]) + " " + NumberText(v[2 + i]) + ": must be above 0";
  }
  const DesignGrid& g = problem.grid;
  if (v[3] > g.longest_leg_m + kGridBoundSlack) {
    return "leg step " + NumberText(v[3]) + ": must not be above the longest leg " + NumberText(g.longest_leg_m);
  }
  const double feeds = AxisCount(g.feed_low_m, g.feed_high_m, v[4]);
  const double terms = AxisCount(g.term_low_m, g.term_high_m, v[4]);
  if (feeds > kMaxHeightsPerRange || terms > kMaxHeightsPerRange) {
    return "height step " + NumberText(v[4]) + ": at most 1000 heights per range, this gives " +
           NumberText(std::max(feeds, terms));
  }
  const double designs =
      AxisCount(v[0], v[1], v[2]) * AxisCount(v[3], g.longest_leg_m, v[3]) * feeds * terms;
  if (designs > kMaxGridDesigns) {
    return "grid of " + NumberText(designs) + " designs: at most 200000000; take larger steps";
  }
  return std::nullopt;
}

Fault FeedLineFault(const Values& v) {
  if (!Finite(v) || !(v[0] > 0 && v[0] <= 99999)) {
    return "feed line " + NumberText(v[0]) + ": must be above 0 and at most 99999 ohms";
  }
  return std::nullopt;
}

namespace {

void DrawBands(Machine& machine, const std::vector<Band>& bands) {
  ShowTitle(machine);
  PrintAt(machine, kBandsHeadingRow, "Bands (MHz), one per line as low,high; an empty line ends the list.");
  for (size_t i = 0; i < bands.size(); ++i) {
    PrintAt(machine, kFirstBandRow + static_cast<int>(i),
            "Band " + NumberText(i + 1) + " (low,high)? " + NumberText(bands[i].low_mhz) + "," +
                NumberText(bands[i].high_mhz));
  }
}

void AskBands(Machine& machine, BandProblem& problem) {
  problem.bands.clear();
  DrawBands(machine, problem.bands);
  while (problem.bands.size() < kMaxBands) {
    const size_t number = problem.bands.size() + 1;
    const int row = kFirstBandRow + static_cast<int>(problem.bands.size());
    bool ended = false;
    bool reason_shown = false;
    for (;;) {
      machine.screen.Locate(row, kColumn);
      machine.screen.Print("Band " + NumberText(number) + " (low,high)? ");
      const std::string line = ReadLine(machine);
      Fault why;
      if (line.find_first_not_of(" \t") == std::string::npos) {
        if (!problem.bands.empty()) {
          ended = true;
          break;
        }
        why = "at least one band: type low,high in MHz, for example 7.0,7.3";
      }
      if (!why) why = LineFault(line, 2);
      const Values values = ParseNumbers(line, 2);
      if (!why) why = BandFault(values, number);
      if (!why) {
        if (reason_shown) ClearReason(machine);
        problem.bands.push_back({values[0], values[1]});
        break;
      }
      reason_shown = true;
      Beep(machine);
      machine.screen.Clear();
      DrawBands(machine, problem.bands);
      PrintAt(machine, kReasonRow, *why);
    }
    if (ended) break;
  }
}

void AskTakeoff(Machine& machine, BandProblem& problem) {
  const Values v = AskStep(machine, kTakeoffRow, "Take-off angles lowest,highest and azimuth (deg)", 3, TakeoffFault,
                           [&] { ShowTitle(machine); });
  problem.lowest_takeoff_deg = static_cast<int>(v[0]);
  problem.highest_takeoff_deg = static_cast<int>(v[1]);
  problem.azimuth_deg = v[2];
}

void AskGround(Machine& machine, BandProblem& problem) {
  const Values v = AskStep(machine, kGroundRow, "Ground er,sigma (mhos/m) and wire diameter (cm)", 3, GroundFault,
                           [&] { ShowTitle(machine); });
  problem.ground_epsilon_r = v[0];
  problem.ground_sigma = v[1];
  problem.wire_diameter_cm = v[2];
}

void AskHeights(Machine& machine, BandProblem& problem) {
  const Values v = AskStep(machine, kHeightsRow, "Heights (m) feed low,high and termination low,high", 4,
                           HeightsFault, [&] { ShowTitle(machine); });
  problem.grid.feed_low_m = v[0];
  problem.grid.feed_high_m = v[1];
  problem.grid.term_low_m = v[2];
  problem.grid.term_high_m = v[3];
}

void AskYard(Machine& machine, BandProblem& problem) {
  const Values v = AskStep(machine, kYardRow, "Longest leg, yard length, yard width (m)", 3,
                           [&](const Values& values) { return YardFault(values, problem); },
                           [&] { ShowTitle(machine); });
  problem.grid.longest_leg_m = v[0];
  problem.yard_length_m = v[1];
  problem.yard_width_m = v[2];
}

void DrawGridNote(Machine& machine) {
  ShowTitle(machine);
  PrintAt(machine, kGridNoteRow, "Grid: apex low,high,step (deg), leg step, height step (m); Enter: " +
                                     std::string(kDefaultGridLine));
}

void AskGrid(Machine& machine, BandProblem& problem) {
  DrawGridNote(machine);
  const Values v = AskStep(machine, kGridRow, "Grid", 5, [&](const Values& values) { return GridFault(values, problem); },
                           [&] { DrawGridNote(machine); }, kDefaultGridLine);
  problem.grid.apex_low_deg = v[0];
  problem.grid.apex_high_deg = v[1];
  problem.grid.apex_step_deg = v[2];
  problem.grid.leg_step_m = v[3];
  problem.grid.height_step_m = v[4];
}

void AskFeedLine(Machine& machine, BandProblem& problem) {
  problem.feed_line_ohm = AskStep(machine, kFeedLineRow, "Feed line impedance for the SWR (ohms; Enter: 600)", 1,
                                  FeedLineFault, [&] { ShowTitle(machine); }, "600")[0];
}

}  // namespace

BandProblem AskBandProblem(Machine& machine) {
  BandProblem problem;
  machine.screen.Clear();
  AskBands(machine, problem);
  AskTakeoff(machine, problem);
  AskGround(machine, problem);
  AskHeightsToFeedLine(machine, problem);
  return problem;
}

void AskHeightsToFeedLine(Machine& machine, BandProblem& problem) {
  AskHeights(machine, problem);
  AskYard(machine, problem);
  AskGridAndFeedLine(machine, problem);
}

void AskGridAndFeedLine(Machine& machine, BandProblem& problem) {
  AskGrid(machine, problem);
  AskFeedLine(machine, problem);
}

}  // namespace sv
