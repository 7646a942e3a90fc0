#pragma once
// A 50-ohm transmitter feeding the V through an ideal balun of n:1: the
// feed impedance Z is seen as Z / n, so its standing-wave ratio on 50 ohms
// is the SWR of Z against 50 n ohms. Of the usual ratios, the one whose
// worst SWR over the given impedances is lowest.
#include <array>
#include <complex>
#include <span>

namespace sv {

inline constexpr double kMatchTransmitterOhm = 50;
inline constexpr std::array<int, 5> kMatchBalunRatios{1, 4, 9, 12, 16};

struct BalunMatch {
  int ratio = 1;            // n of n:1
  double worst_swr_50 = 0;  // over the impedances, on 50 ohms through it
};

// The ratio with the lowest worst SWR (of equal ones, the lower ratio).
// Fatal ("illegal function call") without impedances, and as
// StandingWaveRatio for one without a positive resistance.
BalunMatch BestMatchBalun(std::span<const std::complex<double>> impedances_ohm);

}  // namespace sv
