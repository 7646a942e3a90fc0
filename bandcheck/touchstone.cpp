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
  if (!(reference_ohm > 0 && std::isfinite(reference_ohm))) {
    Fail(kIllegalFunctionCall, "a Touchstone file's reference impedance is not a positive number of ohms");
  }
  std::vector<const TouchstonePoint*> ordered;
  for (const TouchstonePoint& point : points) {
    if (!std::isfinite(point.frequency_mhz)) Fail(kIllegalFunctionCall, "a Touchstone frequency is not finite");
    ordered.push_back(&point);
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const TouchstonePoint* a, const TouchstonePoint* b) {
    return a->frequency_mhz < b->frequency_mhz;
  });

  std::string text;
  for (const std::string& comment : header_comments) text += "! " + comment + "\r\n";
  text += "# MHZ S RI R " + PlainNumber(reference_ohm) + "\r\n";
  std::optional<double> last_written_mhz;
  for (const TouchstonePoint* point : ordered) {
    const std::string frequency = PlainFrequency(point->frequency_mhz);
    if (!point->reflection) {
      text += "! " + frequency + " MHz left out: " + point->left_out_because + "\r\n";
      continue;
    }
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

std::string DesignTouchstoneText(const DesignCheck& design, int rank, const BandProblem& problem,
                                 double termination_ohm) {
  std::vector<TouchstonePoint> points;
  int failed = 0;
  for (const BandCheck& band : design.bands) {
    for (const FrequencyCheck& check : band.frequencies) {
      TouchstonePoint point;
      point.frequency_mhz = check.frequency_mhz;
      if (check.ok()) {
        point.reflection = ReflectionCoefficient({check.feed_r_ohm, check.feed_x_ohm}, CheckLineOhm(problem));
      } else {
        point.left_out_because = "NEC-2 failed (" + check.failure + ")";
        ++failed;
      }
      points.push_back(std::move(point));
    }
  }
  std::vector<std::string> comments{
      "Sloping V, design " + std::to_string(rank) + " of bandopt: feed-point reflection by NEC-2 (nec2c)",
      "reference: the feed line, " + PlainNumber(CheckLineOhm(problem)) + " ohms; terminations " +
          PlainNumber(termination_ohm) + " ohms; decks and reports SV_OPT" + std::to_string(rank) + "b.NEC/.OUT",
  };
  if (failed > 0) {
    comments.push_back(std::to_string(failed) + " frequenc" + (failed == 1 ? "y" : "ies") +
                       " where NEC-2 failed left out (comment lines below)");
  }
  return TouchstoneText(points, CheckLineOhm(problem), comments);
}

}  // namespace sv
