/*
 * Turns checked frequencies into Touchstone text in two steps. A shared helper first converts each
 * frequency's feed resistance and reactance to a reflection coefficient, or records why there is
 * none. The text writer then sorts the points, writes the header and option line, and puts comment
 * lines in place of the points it drops. The impedance used for the conversion must be the one
 * printed in the option line, or a reader would recover wrong impedances.
 */
#include "bandcheck/touchstone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bandcheck/feed_match.h"
#include "bandcheck/plain_number.h"
#include "console/fatal_error.h"

namespace sv {

std::string TouchstoneText(std::span<const TouchstonePoint> points, double reference_ohm,
                           std::span<const std::string> header_comments) {
  // Negated so that a NaN, which compares false with everything, is refused along with zero,
  // negatives and infinity.
  if (!(reference_ohm > 0 && std::isfinite(reference_ohm))) {
    Fail(kIllegalFunctionCall, "a Touchstone file's reference impedance is not a positive number of ohms");
  }
  std::vector<const TouchstonePoint*> ordered;
  for (const TouchstonePoint& point : points) {
    // Checked before the sort, because a NaN would break the strict weak ordering std::stable_sort
    // requires.
    if (!std::isfinite(point.frequency_mhz)) Fail(kIllegalFunctionCall, "a Touchstone frequency is not finite");
    ordered.push_back(&point);
  }
  // Stable, so of two points with the same frequency the caller's earlier one comes first and is
  // the one written.
  std::stable_sort(ordered.begin(), ordered.end(), [](const TouchstonePoint* a, const TouchstonePoint* b) {
    return a->frequency_mhz < b->frequency_mhz;
  });

  std::string text;
  for (const std::string& comment : header_comments) text += "! " + comment + "\r\n";
  text += "# MHZ S RI R " + PlainNumber(reference_ohm) + "\r\n";
  // Set only when a data line is written, so a failed point does not keep out a later good one of
  // the same frequency.
  std::optional<double> last_written_mhz;
  for (const TouchstonePoint* point : ordered) {
    const std::string frequency = PlainFrequency(point->frequency_mhz);
    if (!point->reflection) {
      text += "! " + frequency + " MHz left out: " + point->left_out_because + "\r\n";
      continue;
    }
    // Compared as printed, to 1 Hz: 7.03 and 7.0300000001 MHz both print as 7.03, so the second
    // becomes a comment and no frequency appears twice in the data lines.
    if (last_written_mhz && PlainFrequency(*last_written_mhz) == frequency) {
      text += "! " + frequency + " MHz left out: a second answer for a frequency already written\r\n";
      continue;
    }
    text += frequency + " " + PlainNumber(point->reflection->real()) + " " + PlainNumber(point->reflection->imag()) +
            "\r\n";
    last_written_mhz = point->frequency_mhz;
  }
  return text;
}

std::string DesignTouchstoneFileName(int rank) { return "SV_OPT" + std::to_string(rank) + ".S1P"; }

namespace {

// The points of `bands`' frequencies, failed ones left out with the reason;
// `failed` counts those.
std::vector<TouchstonePoint> TouchstonePointsOf(std::span<const BandCheck> bands, double line_ohm, int& failed) {
  std::vector<TouchstonePoint> points;
  for (const BandCheck& band : bands) {
    for (const FrequencyCheck& check : band.frequencies) {
      TouchstonePoint point;
      point.frequency_mhz = check.frequency_mhz;
      if (check.ok()) {
        point.reflection = ReflectionCoefficient({check.feed_r_ohm, check.feed_x_ohm}, line_ohm);
      } else {
        point.left_out_because = "NEC-2 failed (" + check.failure + ")";
        ++failed;
      }
      points.push_back(std::move(point));
    }
  }
  return points;
}

std::string TouchstoneOf(std::span<const BandCheck> bands, std::string first_comment, const std::string& reports,
                         const BandProblem& problem, double termination_ohm) {
  const double line_ohm = CheckLineOhm(problem);
  int failed = 0;
  // Must run before the comments are built: it fills in the count of failures, adding to the zero
  // set above.
  const std::vector<TouchstonePoint> points = TouchstonePointsOf(bands, line_ohm, failed);
  std::vector<std::string> comments{
      std::move(first_comment),
      "reference: the feed line, " + PlainNumber(line_ohm) + " ohms; terminations " + PlainNumber(termination_ohm) +
          " ohms; decks and reports " + reports,
  };
  if (failed > 0) {
    comments.push_back(std::to_string(failed) + " frequenc" + (failed == 1 ? "y" : "ies") +
                       " where NEC-2 failed left out (comment lines below)");
  }
  return TouchstoneText(points, line_ohm, comments);
}

}  // namespace

std::string DesignTouchstoneText(const DesignCheck& design, int rank, const BandProblem& problem,
                                 double termination_ohm) {
  return TouchstoneOf(design.bands,
                      "Sloping V, design " + std::to_string(rank) + " of bandopt: feed-point reflection by NEC-2 (nec2c)",
                      "SV_OPT" + std::to_string(rank) + "b.NEC/.OUT", problem, termination_ohm);
}

// Takes the line impedance from the caller and adds no reference comment of its own. The comments
// come by value so that the count can be appended without changing the caller's list.
std::string CheckTouchstoneText(const DesignCheck& design, double line_ohm, std::vector<std::string> comments) {
  int failed = 0;
  const std::vector<TouchstonePoint> points = TouchstonePointsOf(design.bands, line_ohm, failed);
  if (failed > 0) {
    comments.push_back(std::to_string(failed) + " frequenc" + (failed == 1 ? "y" : "ies") +
                       " where NEC-2 failed left out (comment lines below)");
  }
  return TouchstoneText(points, line_ohm, comments);
}

// Rank 2 on band 3 gives "SV_OPT23.S1P". With no separator, names stay distinct only while rank
// and band have one digit each.
std::string BandTouchstoneFileName(int rank, int band) {
  return "SV_OPT" + std::to_string(rank) + std::to_string(band) + ".S1P";
}

std::string BandTouchstoneText(const DesignCheck& design, int rank, int band, const BandProblem& problem,
                               double termination_ohm) {
  // Bands count from 1, the vector from 0; at() throws std::out_of_range for a band outside the
  // problem, 0 included.
  const Band& edges = problem.bands.at(static_cast<size_t>(band - 1));
  // A span of one element over the design's own band, so nothing is copied. The design's bands
  // must stand in the same order as the problem's, since one index serves both.
  return TouchstoneOf(std::span<const BandCheck>(&design.bands.at(static_cast<size_t>(band - 1)), 1),
                      "Sloping V, design " + std::to_string(rank) + " of bandopt on band " + std::to_string(band) + ", " +
                          PlainNumber(static_cast<double>(edges.low_mhz)) + "-" +
                          PlainNumber(static_cast<double>(edges.high_mhz)) + " MHz: feed-point reflection by NEC-2 (nec2c)",
                      BandDeckFileName(rank, band, false) + "/.OUT", problem, termination_ohm);
}

}  // namespace sv
