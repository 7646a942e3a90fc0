#include "terminal/monotonic_clock.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

timespec Before(timespec time) {
  if (time.tv_nsec == 0) {
    --time.tv_sec;
    time.tv_nsec = 999999999;
  } else {
    --time.tv_nsec;
  }
  return time;
}

TEST(MonotonicClock, TicksAre65536CyclesOf1193182Hz) {
  EXPECT_EQ(TicksAtTime(timespec{0, 0}), 0u);
  // 3600 s are 3600 * 1193182 / 65536 = 65543.4 ticks.
  EXPECT_EQ(TicksAtTime(timespec{3600, 0}), 65543u);
  // Tick 1 begins 65536 / 1193182 s = 54925401.2 ns after tick 0.
  EXPECT_EQ(TicksAtTime(timespec{0, 54925401}), 0u);
  EXPECT_EQ(TicksAtTime(timespec{0, 54925402}), 1u);
  // A machine up for years.
  EXPECT_EQ(TicksAtTime(timespec{100000000, 0}), 1820651245u);
}

TEST(MonotonicClock, TimeOfTickIsTheFirstMomentOfThatTick) {
  for (uint64_t tick : {1ull, 2ull, 17ull, 18ull, 65543ull, 1000003ull, 1820651245ull}) {
    timespec time = TimeOfTick(tick);
    EXPECT_EQ(TicksAtTime(time), tick) << tick;
    EXPECT_EQ(TicksAtTime(Before(time)), tick - 1) << tick;
  }
}

TEST(MonotonicClock, SleepUntilTickReachesTheTick) {
  MonotonicClock clock;
  uint64_t target = clock.Ticks() + 2;
  clock.SleepUntilTick(target);
  EXPECT_GE(clock.Ticks(), target);
  // A tick already passed returns at once (and must not hang).
  clock.SleepUntilTick(target - 2);
}

}  // namespace
}  // namespace sv
