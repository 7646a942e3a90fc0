#pragma once
// A one-port Touchstone 1.1 file (.S1P): the option line
// "# MHZ S RI R <ohms>", then one line per frequency, ascending: the
// frequency in MHz and the real and imaginary parts of the reflection
// coefficient against the reference impedance. Comment lines start with "!".
#include <complex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bandcheck/band_judge.h"
#include "bandproblem/band_problem.h"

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

// "SV_OPT1.S1P" .. of NEC-2's check (band_check.h), by the design's rank.
std::string DesignTouchstoneFileName(int rank);

// "SV_OPTd.S1P" of one design: the reflection coefficient against the feed
// line at every NEC-2 frequency of its bands, failed ones left out.
std::string DesignTouchstoneText(const DesignCheck& design, int rank, const BandProblem& problem,
                                 double termination_ohm);

// The Touchstone text of any checked design: `comments` first, then a
// line counting the failed frequencies when there are any.
std::string CheckTouchstoneText(const DesignCheck& design, double line_ohm, std::vector<std::string> comments);

// "SV_OPTdb.S1P" of one design's band b (from 1): the same for that band's
// frequencies alone, so that a chart of it has one trace per band.
std::string BandTouchstoneFileName(int rank, int band);
std::string BandTouchstoneText(const DesignCheck& design, int rank, int band, const BandProblem& problem,
                               double termination_ohm);

}  // namespace sv
