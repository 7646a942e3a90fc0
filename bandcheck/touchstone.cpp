/*
 * Sorts reflection points by frequency and writes them as text, turning each point it cannot use
 * into a comment line.
 */
#include "bandcheck/touchstone.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    // Checked before the sort, because a NaN would break the ordering that stable_sort needs.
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
    // A point left out here does not update last_written_mhz, so a later good answer for the same
    // frequency is still written.
    if (!point->reflection) {
      text += "! " + frequency + " MHz left out: " + point->left_out_because + "\r\n";
      continue;
    }
    // Compares the frequencies as printed, not as doubles: 7.029999999999999 and 7.03 both print
    // as "7.03" and would otherwise give two lines of one frequency. The first usable point in
    // sorted order wins.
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

}  // namespace sv
