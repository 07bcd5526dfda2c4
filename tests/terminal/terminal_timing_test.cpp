/*
 * Checks the value filters for the blink time and the two lazy delays, the lazy repaint schedule,
 * and the blink clock's phase flips.
 */
#include "terminal_timing.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(TerminalTiming, PropertyValues) {
  // 100 comes out as 250, and 251 is kept. Zero and negatives give 0.
  EXPECT_EQ(BlinkTimeValue(100), 250);
  EXPECT_EQ(BlinkTimeValue(-5), 0);
  EXPECT_EQ(BlinkTimeValue(0), 0);
  EXPECT_EQ(BlinkTimeValue(251), 251);
  // nullopt means the value is refused: 1024 bytes and 1000 time pass, while 2000, 0 and 1001 do
  // not.
  EXPECT_EQ(LazyByteDelayValue(2000), std::nullopt);
  EXPECT_EQ(LazyByteDelayValue(1024), 1024);
  EXPECT_EQ(LazyByteDelayValue(0), std::nullopt);
  EXPECT_EQ(LazyTimeDelayValue(1000), 1000);
  EXPECT_EQ(LazyTimeDelayValue(1001), std::nullopt);
}

// Ticks until the repaint is due, after a repaint and then a block of the given size.
int TicksUntilPaint(long block) {
  TZlLazySchedule schedule;
  schedule.AddBytes(1000);
  // The first tick after bytes arrive paints at once, leaving the schedule just after a repaint.
  EXPECT_TRUE(schedule.Tick(true));
  schedule.AddBytes(block);
  for (int tick = 1; tick <= 10; ++tick) {
    if (schedule.Tick(true)) return tick;
  }
  return 0;
}

TEST(TerminalTiming, ABurstIsPaintedAtTheNextTickATrickleAtTheSecond) {
  // More than 200 bytes after a repaint are painted at the next tick, 200 or fewer at the second.
  EXPECT_EQ(TicksUntilPaint(300), 1);
  EXPECT_EQ(TicksUntilPaint(201), 1);
  EXPECT_EQ(TicksUntilPaint(200), 2);
  EXPECT_EQ(TicksUntilPaint(10), 2);
  TZlLazySchedule idle;
  EXPECT_FALSE(idle.Tick(false));
  EXPECT_FALSE(idle.Tick(false));
  EXPECT_TRUE(idle.Tick(true)) << "a change after a quiet while is painted at once";
}

TEST(TerminalTiming, TheBlinkPhaseFlipsAfterMoreThanTheBlinkTime) {
  TZlBlinkClock clock;
  int flips = 0;
  // With 500 the phase flips on every sixth tick, twice in twelve, ending where it began.
  for (int tick = 0; tick < 12; ++tick) flips += clock.Tick(500) ? 1 : 0;
  EXPECT_EQ(flips, 2) << "every sixth tick";
  EXPECT_FALSE(clock.Phase());
  // A blink time of 0 never flips.
  EXPECT_FALSE(clock.Tick(0));
}

}  // namespace
}  // namespace terminal
