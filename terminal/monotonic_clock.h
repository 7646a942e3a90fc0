#pragma once
// The 18.2 Hz tick counter on the system's monotonic clock: ticks since the
// clock's (arbitrary, fixed) origin, kTicksPerSecond of them a second.
#include <time.h>

#include <cstdint>

#include "console/devices.h"

namespace sv {

// The tick count at a moment of CLOCK_MONOTONIC.
uint64_t TicksAtTime(const timespec& time);
// The first moment at which the tick count reaches `tick`.
timespec TimeOfTick(uint64_t tick);

class MonotonicClock : public Clock {
 public:
  uint64_t Ticks() override;
  // Sleeps in clock_nanosleep until the moment of `tick`.
  void SleepUntilTick(uint64_t tick) override;
};

}  // namespace sv
