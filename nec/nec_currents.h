#pragma once
// Reading what one frequency's block of a nec2c report says about the
// wires: the wavelength ("WAVELENGTH: 1.6656E+02 Mtr"), the loads (section
// "STRUCTURE IMPEDANCE LOADING": the wire, its first and last segment, the
// fixed impedance) and the current of every segment (section "CURRENTS AND
// LOCATION": the segment's number and wire, its centre and length in
// wavelengths, the current's real and imaginary parts, magnitude and phase).
// The currents are peak amplitudes of the deck's source (1 V): a load of R
// ohms carrying I dissipates |I|^2 R / 2.
#include <string_view>
#include <vector>

namespace sv {

struct NecSegmentCurrent {
  int segment = 0;      // the structure's numbering, from 1
  int tag = 0;          // the wire
  int tag_segment = 0;  // from 1 along its wire, in the report's order
  double x_m = 0, y_m = 0, z_m = 0;  // the segment's centre
  double length_m = 0;
  double magnitude_a = 0;
};

struct NecLoad {
  int tag = 0;
  int first_segment = 0, last_segment = 0;  // along the wire, from 1
  double resistance_ohm = 0, reactance_ohm = 0;
};

struct NecCurrents {
  double wavelength_m = 0;
  std::vector<NecLoad> loads;
  std::vector<NecSegmentCurrent> segments;  // in the report's order
  // The segments of wire `tag`, in order along it.
  std::vector<NecSegmentCurrent> OfWire(int tag) const;
};

// The block's wavelength, loads and currents. A block without the
// wavelength or the currents section, or whose currents section has no
// rows, is the fatal "input past end"; a load that is not a fixed impedance
// (the only kind the suite's decks hold), a row of the wrong form, a length
// or wavelength that is not positive, a magnitude below zero, or a load on
// a segment without a current, the fatal "illegal function call". Both name
// `report_name`. A block without a loading section has no loads.
NecCurrents ReadNecCurrents(std::string_view block, std::string_view report_name);

}  // namespace sv
