#pragma once
// The optimum apex angle of a sloping V from the length of one element in
// wavelengths: a built-in table gives a bracket for the half apex angle, and
// a bisection finds the root of ApexRootFunction inside it. Double precision
// throughout, with the single-precision 0.001 of the tolerance.
#include <array>
#include <cstdint>
#include <string_view>

namespace sv {

inline constexpr int kApexTableRows = 24;
inline constexpr double kFailedApexMarker = 999;

struct ApexConstants {
  double pi;
  double rad_to_deg;
  double deg_to_rad;               // 1 / rad_to_deg
  double bisection_tolerance_rad;  // 0.001 degree in radians
};
const ApexConstants& Apex();

// The bracket table: apex_table_lengths[k] to [k+1] (wavelengths) takes the
// half apex angle bounds lower_rad[k], upper_rad[k]; indices from 0 here.
struct ApexTable {
  std::array<double, kApexTableRows + 1> lengths_wavelengths;
  std::array<double, kApexTableRows> lower_rad;
  std::array<double, kApexTableRows> upper_rad;
};

// The six built-in data lines, CR LF between them.
extern const std::string_view kApexTableData;

// Reads a table from text in the suite's field syntax: 25 lengths, then 24
// lower and 24 upper bounds in degrees, comma-separated, continuing across
// lines. Too few values is the fatal "input past end"; surplus values, a
// value that is not finite, lengths that do not increase or a row whose
// lower bound is not below its upper bound is the fatal "illegal function
// call".
ApexTable ParseApexTable(std::string_view text);
// The built-in table.
ApexTable LoadApexTable();

// g(theta, X) = sin(theta) * X * sin(theta) - tan((1 - cos(theta)) * X),
// whose zero is the optimum half apex angle; X = pi * length in wavelengths.
double ApexRootFunction(double half_apex_rad, double phase_length);

enum BisectionStatus : int16_t {
  kBisectionConverged = 0,
  kBisectionCannotHalve = 1,  // the width no longer changes the midpoint
  kBisectionSameSign = 2,     // g has the same sign at both bracket ends
  kBisectionOutsideTable = 3, // no table row holds the length
};

// Narrows [lower_rad, upper_rad] in place until half its starting width,
// halved again at every step, is at most `tolerance_rad`.
void BisectHalfApex(double phase_length, double& lower_rad, double& upper_rad, double tolerance_rad,
                    BisectionStatus& status);

struct OptimumApex {
  double apex_deg;  // kFailedApexMarker unless converged
  BisectionStatus status;
};

// The full apex angle in degrees for one element length; the first table row
// whose interval holds the length is used (a length on an entry takes the
// row below it).
OptimumApex OptimumApexAngle(const ApexTable& table, double element_length_wavelengths);

}  // namespace sv
