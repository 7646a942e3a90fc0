#pragma once
// The clock of a scripted run: no one hears a beep or watches a timed page
// in a transcript, so a sleep returns at once and the clock moves on to the
// tick waited for. Between sleeps it runs with the monotonic clock, so a
// program that watches the tick count for a moment still sees it come.
#include <cstdint>

#include "console/devices.h"
#include "console/monotonic_clock.h"

namespace sv {

class VirtualClock : public Clock {
 public:
  uint64_t Ticks() override;
  // Returns at once; Ticks() is then at least `tick`.
  void SleepUntilTick(uint64_t tick) override;

 private:
  MonotonicClock real_;
  uint64_t skipped_ticks_ = 0;
};

}  // namespace sv
