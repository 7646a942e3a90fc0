#pragma once
// The tick labels of an XY chart: a number rounded to a count of decimals,
// its free-format text, and its lettering one character per cell.
#include <cstdint>
#include <string>

#include "graphics/painter.h"

namespace sv {

// The decimals a label may have; more are cut to this many.
inline constexpr int kMaxLabelDecimals = 18;

// The nearest of value x 10^decimals to a whole number (halves to even),
// divided by 10^decimals; decimals 0 to 18. A value so large that this many
// decimals lie beyond its precision (value x 10^decimals of 2^53 or more)
// has nothing to round and is returned as it is.
double RoundToDecimals(double value, int decimals);

// The label text of a value: the free format with `digit_count` significant
// digits (a blank or "-" first, no "0" before the point, exponent form when
// the digits cannot show the value plainly).
std::string LabelText(double value, int digit_count);

// The length of the label text of the value's whole part (truncated toward
// zero), its sign position included: where a label's point would stand.
int WholePartLength(double value, int digit_count);

// Letters the label of `value` whose first cell starts at column x on row
// `baseline`, each cell 8 x size pixels wide. The text is that of the value
// rounded to `decimals`; a text in exponent form sets `decimals` (the
// caller's variable, so the change holds for the labels after this one) to
// its length, at most 18, and is shown whole. Otherwise at most `decimals`
// digits after the point are shown, cut and not rounded again. Only digits, ".", "-" and "E" are
// lettered; the leading blank and a "+" keep their cells empty.
void DrawNumber(Painter& painter, double value, int& decimals, int16_t x, int16_t baseline, double size,
                int digit_count);

}  // namespace sv
