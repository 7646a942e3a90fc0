#include "pipe/virtual_clock.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// A real clock the test moves by hand.
class HandClock : public Clock {
 public:
  uint64_t Ticks() override { return ticks; }
  void SleepUntilTick(uint64_t) override { ADD_FAILURE() << "the virtual clock slept for real"; }
  uint64_t ticks = 5000;
};

TEST(VirtualClock, SleepsReturnAtOnceOnTheTickWaitedForAndTimeStillRuns) {
  HandClock real;
  VirtualClock clock(real);
  EXPECT_EQ(clock.Ticks(), 5000u);
  clock.SleepUntilTick(5008);  // a beep's wait
  EXPECT_EQ(clock.Ticks(), 5008u);
  clock.SleepUntilTick(5003);  // a tick already past: nothing moves
  EXPECT_EQ(clock.Ticks(), 5008u);
  real.ticks += 2;  // real time between the sleeps still counts
  EXPECT_EQ(clock.Ticks(), 5010u);
  clock.SleepUntilTick(5010 + 273);  // a 15-second page
  EXPECT_EQ(clock.Ticks(), 5283u);
}

}  // namespace
}  // namespace sv
