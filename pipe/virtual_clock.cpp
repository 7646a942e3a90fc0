/*
 * Adds the ticks of skipped sleeps to a real clock, so sleeping never blocks.
 */
#include "pipe/virtual_clock.h"

namespace sv {

uint64_t VirtualClock::Ticks() { return real_.Ticks() + skipped_ticks_; }

void VirtualClock::SleepUntilTick(uint64_t tick) {
  const uint64_t now = Ticks();
  if (tick > now) skipped_ticks_ += tick - now;
}

}  // namespace sv
