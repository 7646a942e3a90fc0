#pragma once
// A one-port Touchstone 1.1 file (.S1P): the option line
// "# MHZ S RI R <ohms>", then one line per frequency, ascending: the
// frequency in MHz and the real and imaginary parts of the reflection
// coefficient against the reference impedance. Comment lines start with "!".
#include <complex>
#include <optional>
#include <span>
#include <string>

namespace sv {

struct TouchstonePoint {
  double frequency_mhz = 0;
  // Nothing for a frequency that is left out; `left_out_because` says why.
  std::optional<std::complex<double>> reflection;
  std::string left_out_because;
};

// The file's text, lines ended by CR LF: `header_comments` as comment
// lines, the option line, then the points in ascending order of frequency.
// A point without a reflection coefficient is left out with a comment line
// where it would have stood, saying why; so is a second point of a
// frequency already written. Fatal ("illegal function call") for a
// reference that is not a positive finite number and for a frequency or
// coefficient that is not finite.
std::string TouchstoneText(std::span<const TouchstonePoint> points, double reference_ohm,
                           std::span<const std::string> header_comments);

}  // namespace sv
