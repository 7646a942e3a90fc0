#pragma once
// The model against NEC-2 for each leg length: the main lobe of each
// elevation cut, the feed-point values, whether NEC-2's solve means
// anything (its power budget) and whether it has converged (a coarser
// solve beside it), and the chart files: one chart per length with the
// model and NEC-2, and the overview of all six curves.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "nec/nec_cut.h"
#include "nec/nec_report.h"
#include "programs/veecheck/pattern_design.h"

namespace sv {

inline constexpr std::string_view kComparisonChartName = "GRAFIX7.DAT";

struct LengthCheck {
  double element_length_m = 0;
  MainLobe model;
  double model_resistance_ohm = 0;
  NecSolve nec;     // the fine solve, whose numbers the table shows
  NecSolve coarse;  // the coarse solve, to see whether they agree
  // Not solved at all: the segments its fine deck would need, more than a
  // run here allows (kMaxTotalSegments); 0 for a length that was solved.
  int unsolved_segments = 0;

  bool Solved() const { return unsolved_segments == 0; }
  // NEC-2's take-off angle minus the model's (see TakeoffDifferenceDeg).
  int TakeoffDifferenceDeg() const { return sv::TakeoffDifferenceDeg(model, nec.lobe); }
  double GainDifferenceDb() const { return nec.lobe.gain_dbi - model.gain_dbi; }
  // Solved, and the solve means something.
  bool NecSolutionPhysical() const { return Solved() && nec.Physical(); }
  // The two solves agree: both physical, the main lobe's gains within
  // kConvergedGainDb and its take-off angles within kConvergedTakeoffDeg.
  bool NecConverged() const;
};

// The model's input resistance of the design as read (from its rounded
// frequency, diameter and apex angle).
double ModelInputResistance(const PatternDesign& design);

// One length's comparison from the design and NEC-2's fine and coarse
// solves of that length.
LengthCheck CompareLength(const PatternDesign& design, int length_index, NecSolve fine, NecSolve coarse);
// A length that was not solved: its fine deck needs `segments`, more than a
// run allows. The model's side only.
LengthCheck UnsolvedLength(const PatternDesign& design, int length_index, int segments);

// "SV_CMP1.DAT" .. "SV_CMP3.DAT": the chart of one length.
std::string LengthChartFileName(int length_number);

// The chart of length L(length_index + 1): the model's curve (curve 1, drawn solid) and
// NEC-2's (curve 2, dashed) against Eta, floored 25 dB below the larger of
// the two, the length in the first title, a legend naming both ("model",
// "NEC-2"). A solve that is not physical lies
// on the floor and the caption says that it failed (or, for a length not
// solved, that it was not checked).
std::string LengthChartText(const PatternDesign& design, int length_index, const LengthCheck& check);

// "GRAFIX7.DAT", the overview: the model's three curves then NEC-2's three
// against Eta, all floored 25 dB below the largest of the six, as the
// pattern files are, 60 % of the screen wide with a legend of the six
// ("model 20 m" .. "NEC-2 40 m"). The curve of a length whose solve is not physical (or
// that was not solved) lies on the floor.
std::string ComparisonChartText(const PatternDesign& design, const std::array<LengthCheck, 3>& checks);

}  // namespace sv
