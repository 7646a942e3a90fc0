#include "terminal/monotonic_clock.h"

#include <cerrno>

namespace sv {
namespace {

// The timer's input frequency and its divisor: a tick is 65536 cycles of
// 1193182 Hz. Counting in cycles keeps the arithmetic exact in 64 bits.
constexpr uint64_t kCyclesPerSecond = 1193182;
constexpr uint64_t kCyclesPerTick = 65536;
constexpr uint64_t kNanosecondsPerSecond = 1000000000;

timespec Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

}  // namespace

uint64_t TicksAtTime(const timespec& time) {
  uint64_t cycles = static_cast<uint64_t>(time.tv_sec) * kCyclesPerSecond +
                    static_cast<uint64_t>(time.tv_nsec) * kCyclesPerSecond / kNanosecondsPerSecond;
  return cycles / kCyclesPerTick;
}

timespec TimeOfTick(uint64_t tick) {
  uint64_t cycles = tick * kCyclesPerTick;
  uint64_t seconds = cycles / kCyclesPerSecond;
  uint64_t rest_cycles = cycles % kCyclesPerSecond;
  // Round up: the moment must not fall before the tick.
  uint64_t nanoseconds =
      (rest_cycles * kNanosecondsPerSecond + kCyclesPerSecond - 1) / kCyclesPerSecond;
  if (nanoseconds == kNanosecondsPerSecond) {
    ++seconds;
    nanoseconds = 0;
  }
  timespec time{};
  time.tv_sec = static_cast<time_t>(seconds);
  time.tv_nsec = static_cast<long>(nanoseconds);
  return time;
}

uint64_t MonotonicClock::Ticks() { return TicksAtTime(Now()); }

void MonotonicClock::SleepUntilTick(uint64_t tick) {
  const timespec wake = TimeOfTick(tick);
  while (Ticks() < tick) {
    int result = ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
    if (result != 0 && result != EINTR) return;  // only EINVAL is left, for a bad time
  }
}

}  // namespace sv
