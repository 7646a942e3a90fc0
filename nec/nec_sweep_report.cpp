/*
 * Splits the text of a swept run into one piece per printed frequency, pairs the pieces with the
 * frequencies asked for, and turns each pair into a solve or a reason for its failure.
 * NecSweepBlocks does the pairing in one forward pass; ReadNecSweepReport then parses and judges
 * each piece by itself. Both results hold one entry per requested frequency, at the same index.
 * The pieces are views into the caller's text, which must outlive them.
 */
#include "nec/nec_sweep_report.h"

#include <charconv>
#include <cmath>

#include "console/fatal_error.h"
#include "nec/nec_deck.h"

namespace sv {
namespace {

constexpr std::string_view kFrequencyLabel = "FREQUENCY :";
// The report prints a frequency with five significant digits: a block
// answers a frequency within half a unit of the fifth digit (and a little
// more for the rounding of the print itself).
constexpr double kPrintedRelativeTolerance = 5.01e-5;

struct Block {
  double printed_mhz = 0;
  std::string_view text;
};

// The number after the label, as "%11.4E" wrote it; nothing if there is none.
std::optional<double> PrintedFrequency(std::string_view line) {
  const size_t label = line.find(kFrequencyLabel);
  if (label == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(label + kFrequencyLabel.size());
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(start);
  double value = 0;
  const std::from_chars_result result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  // from_chars also accepts "inf" and "nan", hence the tests beyond its error code. Whatever
  // follows the number, such as the unit, is ignored.
  if (result.ec != std::errc() || !std::isfinite(value) || !(value > 0)) return std::nullopt;
  return value;
}

// The report cut at each line that opens a frequency's block.
std::vector<Block> Blocks(std::string_view text) {
  std::vector<Block> blocks;
  size_t position = 0;
  while (position < text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    if (std::optional<double> frequency = PrintedFrequency(text.substr(position, end - position))) {
      // A block is first stored running to the end of the report and cut back here once the next
      // one opens. The last block therefore keeps all the remaining text, and lines before the
      // first belong to none.
      if (!blocks.empty()) {
        const char* begin = blocks.back().text.data();
        blocks.back().text = std::string_view(begin, static_cast<size_t>(text.data() + position - begin));
      }
      blocks.push_back(Block{*frequency, text.substr(position)});
    }
    position = end + 1;
  }
  return blocks;
}

// The relative limit is tightest for leading digits near 1: 10.0005 may print as 1.0000E+01, which
// is off by 0.0005, and the limit there is about 0.000501.
bool Answers(double printed_mhz, double frequency_mhz) {
  return std::abs(printed_mhz - frequency_mhz) <= kPrintedRelativeTolerance * frequency_mhz;
}

}  // namespace

std::vector<std::optional<std::string_view>> NecSweepBlocks(std::string_view text,
                                                           std::span<const double> frequencies_mhz) {
  const std::vector<Block> blocks = Blocks(text);
  std::vector<std::optional<std::string_view>> found_blocks;
  size_t next_block = 0;
  for (double frequency_mhz : frequencies_mhz) {
    // A miss leaves next_block where it was. With 14.0, 14.1 and 14.2 asked for and blocks for
    // 14.0 and 14.2, the search for 14.1 runs to the end, yet 14.2 still finds the second block.
    // The frequencies must come in the report's order.
    size_t found = next_block;
    while (found < blocks.size() && !Answers(blocks[found].printed_mhz, frequency_mhz)) ++found;
    if (found == blocks.size()) {
      found_blocks.emplace_back();
    } else {
      next_block = found + 1;
      found_blocks.emplace_back(blocks[found].text);
    }
  }
  return found_blocks;
}

std::vector<NecFrequencySolve> ReadNecSweepReport(std::string_view text, std::string_view report_name,
                                                  std::span<const double> frequencies_mhz, double azimuth_deg) {
  const std::vector<std::optional<std::string_view>> blocks = NecSweepBlocks(text, frequencies_mhz);
  std::vector<NecFrequencySolve> solves;
  for (size_t k = 0; k < frequencies_mhz.size(); ++k) {
    const double frequency_mhz = frequencies_mhz[k];
    NecFrequencySolve answer;
    answer.frequency_mhz = frequency_mhz;
    if (!blocks[k]) {
      answer.failure = "not in the report";
      answer.failure_kind = NecFrequencyFailure::kNotInReport;
    } else {
      const std::string where = std::string(report_name) + " at " + NecCardNumber(frequency_mhz) + " MHz";
      // The try sits inside the loop so that a FatalError from one block fails that frequency
      // alone.
      try {
        NecSolve solve = NecSolveOf(ReadNecReport(*blocks[k], where), azimuth_deg, where);
        answer.failure = solve.FailureReason();
        // An empty reason means the solve is physical; only then is it kept, so ok() stays false
        // for a rejected one.
        if (answer.failure.empty()) {
          answer.solve = std::move(solve);
        } else {
          answer.failure_kind = NecFrequencyFailure::kNotPhysical;
        }
      } catch (const FatalError& error) {
        answer.failure = error.what_failed();
        answer.failure_kind = NecFrequencyFailure::kUnreadable;
      }
    }
    solves.push_back(std::move(answer));
  }
  return solves;
}

}  // namespace sv
