#pragma once
// The clock of a scripted run: no one hears a beep or watches a timed page
// in a transcript, so a sleep returns at once and the clock moves on to the
// tick waited for. Between sleeps it runs with a real clock (the monotonic
// one), so a program that watches the tick count for a moment still sees it
// come.
#include <cstdint>

#include "console/devices.h"

namespace sv {

class VirtualClock : public Clock {
 public:
  // `real` must outlive this clock.
  explicit VirtualClock(Clock& real) : real_(real) {}

  uint64_t Ticks() override;
  // Returns at once; Ticks() is then at least `tick`.
  void SleepUntilTick(uint64_t tick) override;

 private:
  Clock& real_;
  uint64_t skipped_ticks_ = 0;
};

}  // namespace sv
