#pragma once
// The design of a veemodel run as its elevation pattern file "SV_ELPAT.DAT"
// holds it: the values of the two title lines (rounded as the field masks
// wrote them: frequency to 0.1 MHz, azimuth to 1 degree, apex to 0.1 degree,
// dielectric constant to 1, conductivity to 0.00001 S/m, heights and
// lengths to 0.1 m, diameter to 0.01 cm) and the model's three gain curves.
#include <array>
#include <string_view>
#include <vector>

#include "nec/nec_deck.h"
#include "xyplot/xy_file.h"

namespace sv {

inline constexpr std::string_view kElevationFileName = "SV_ELPAT.DAT";

struct PatternDesign {
  double frequency_mhz = 0;
  double azimuth_deg = 0;
  double apex_deg = 0;
  double ground_epsilon_r = 0;
  double ground_sigma = 0;
  double feed_height_m = 0;
  double term_height_m = 0;
  std::array<double, 3> element_length_m{};
  double wire_diameter_cm = 0;
  XyTextLines text;
  // gain_dbi[i][eta] for L(i+1), Eta 0 (front horizon) to 180 (back horizon),
  // with the floor the model applied.
  std::array<std::vector<double>, 3> gain_dbi;
};

// Reads the text of an elevation pattern file. Anything but what veemodel
// writes there is fatal: the XY reader's errors, a title line without one
// of the labelled values ("F=", "Azimuth=", "Apex Angle=", "Er=", "S=",
// "Hf=", "Ht=", "L=" with three lengths, "D="), a curve count other than 3,
// or data other than 181 lines for Eta 0, 1, ..., 180 ("illegal function
// call", naming the file).
PatternDesign ReadPatternDesign(std::string_view content, std::string_view file_name);

// The NEC-2 design of leg length L(length_index + 1).
NecDesign NecDesignOf(const PatternDesign& design, int length_index);

}  // namespace sv
