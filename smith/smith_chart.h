#pragma once
// The Smith chart of a feed point against its line: the reflection
// coefficient Gamma in the unit circle (the line's impedance at the centre,
// 0 ohms on the left of the rim, an infinite impedance on the right, pure
// reactances on the rim, inductive above), over the normalised impedance
// grid of constant-resistance circles and constant-reactance arcs, one
// trace per band in its own line style, never joined to another band's
// trace nor across a frequency where the solve failed, and the edges of
// one band lettered with their frequencies. Laid out for a 4:3 screen of
// the given pixels, so that the circle is round however many pixels the
// mode has across and down.
#include <complex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/painter.h"

namespace sv {

struct SmithTrace {
  std::string name;  // for the legend: "band 1 28-29.7 MHz"
  std::vector<double> frequency_mhz;
  // Nothing where the solve failed: the trace breaks there.
  std::vector<std::optional<std::complex<double>>> reflection;
};

struct SmithChartText {
  std::string title;     // the first line
  std::string subtitle;  // the second
};

// Where the unit circle stands on a screen of width x height pixels.
struct SmithLayout {
  double centre_x = 0, centre_y = 0;
  double radius_x = 0, radius_y = 0;  // pixels of Gamma = 1 across and down
};
SmithLayout SmithLayoutFor(int width, int height);

struct SmithPixel {
  double x = 0, y = 0;
};
// Gamma's place on the screen: real part to the right, imaginary up.
SmithPixel SmithPixelOf(const SmithLayout& layout, std::complex<double> reflection);

// Gamma of a normalised impedance z = Z / Z0: (z - 1) / (z + 1).
std::complex<double> NormalisedReflection(std::complex<double> z);

// The resistances of the grid's circles and the reactances of its arcs (both
// signs), normalised to the line.
inline constexpr double kSmithGridValues[] = {0.5, 1, 2};

// The whole chart: the titles, the grid and its values, the traces, the
// legend (the trace `labelled` marked, its edges lettered with their
// frequencies in MHz), and the footer.
void DrawSmithChart(Painter& painter, int width, int height, const SmithChartText& text,
                    std::span<const SmithTrace> traces, size_t labelled);

}  // namespace sv
