/*
 * Tests the trigger tables. Handles are multiples of 8, with a status trigger's type in the low
 * bits. Status triggers compare fresh inputs with values taken at arm time. Timers expire once per
 * arming, and data triggers match byte by byte through FeedByte and TakeDataMatches. A saved set
 * restored into cleared tables must not collide with later handles.
 */
#include <gtest/gtest.h>

#include "portlib/trigger_tables.h"

namespace portlib {
namespace {

// Timer, status and data triggers get 8, 16 | type and 24 in turn. Status type 6 is refused with
// -1002, a 23-character pattern with -5002, and deleting an unknown handle gives -5003.
TEST(TriggerTables, HandlesCountInEightsThenReuseTheSmallestFree) {
  TZlTriggerTables t;
  t.Clear();
  EXPECT_EQ(t.NewTimerTrigger(), 8);
  EXPECT_EQ(t.NewStatusTrigger(kStatusOutBuffFree), 16 | kStatusOutBuffFree);
  EXPECT_EQ(t.NewStatusTrigger(6), -1002);
  EXPECT_EQ(t.NewDataTrigger("OK", false), 24);
  EXPECT_EQ(t.NewDataTrigger(std::string(23, 'x'), false), -5002);
  EXPECT_EQ(t.DeleteTrigger(9999), -5003);

  // Up to the last counter value, then the smallest multiple of 8 that no trigger holds.
  for (int i = 4; i < 4096; ++i) ASSERT_EQ(t.NewTimerTrigger(), 8 * i);
  // With 8 to 8*4095 held, freeing 16 makes it the next handle. Once 16 is held again, 8*4096 is
  // the smallest free value. At 4096 handles the next request gets -5001. A freed slot is then
  // reused by any kind, as the status trigger taking 8 shows.
  EXPECT_EQ(t.DeleteTrigger(16 | kStatusOutBuffFree), 0);
  EXPECT_EQ(t.NewTimerTrigger(), 16);
  EXPECT_EQ(t.NewTimerTrigger(), 8 * 4096);
  EXPECT_EQ(t.NewTimerTrigger(), -5001);
  EXPECT_EQ(t.DeleteTrigger(8), 0);
  EXPECT_EQ(t.NewStatusTrigger(kStatusModem), 8 | kStatusModem);
}

TEST(TriggerTables, DeletingHandleOneSwitchesTheAvailTriggerOff) {
  TZlTriggerTables t;
  t.SetAvailThreshold(5);
  // Deleting the avail handle succeeds without any table slot and zeroes the threshold.
  EXPECT_EQ(t.DeleteTrigger(kAvailTriggerHandle), 0);
  EXPECT_EQ(t.AvailThreshold(), 0);
}

// modemAtArm is the modem status recorded when arming. A watched line that is already set then
// does not fire, as "cts_unchanged" shows.
struct StatusCase {
  const char* name;
  int type;
  uint32_t armValue;
  uint8_t modemAtArm;
  TStatusInputs inputs;
  bool fires;
  uint16_t data;
};

// Out-buffer-free fires once free reaches armValue, and out-buffer-used fires once used falls to
// it. Both report that count in Data. Sent fires on OutputSentPending.
TEST(TriggerTables, StatusTriggersFireOnTheirConditions) {
  const StatusCase cases[] = {
      {"cts_rose", kStatusModem, 16, 0, {.ModemStatus = 16}, true, 0},
      {"cts_unchanged", kStatusModem, 16, 16, {.ModemStatus = 16 | 32}, false, 0},
      {"unwatched_line_changed", kStatusModem, 16, 0, {.ModemStatus = 128}, false, 0},
      {"parity_error", kStatusLine, 2, 0, {.LineErrors = 4}, true, 0},
      {"break_not_watched", kStatusLine, 2, 0, {.LineErrors = 16}, false, 0},
      {"free_reached", kStatusOutBuffFree, 100, 0, {.OutputFree = 100}, true, 100},
      {"free_short", kStatusOutBuffFree, 100, 0, {.OutputFree = 99}, false, 0},
      {"used_fell", kStatusOutBuffUsed, 10, 0, {.OutputUsed = 10}, true, 10},
      {"used_high", kStatusOutBuffUsed, 10, 0, {.OutputUsed = 11}, false, 0},
      {"sent", kStatusOutSent, 0, 0, {.OutputSentPending = true}, true, 0},
      {"nothing_sent", kStatusOutSent, 0, 0, {}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTriggerTables t;
    int32_t h = t.NewStatusTrigger(c.type);
    ASSERT_EQ(t.ArmStatusTrigger(h, c.armValue, true, c.modemAtArm), 0);
    // A mutable copy is used because a firing sent trigger clears OutputSentPending in the inputs
    // it was given.
    TStatusInputs inputs = c.inputs;
    auto hit = t.CheckStatus(inputs);
    ASSERT_EQ(hit.has_value(), c.fires);
    if (!hit) continue;
    EXPECT_EQ(hit->Message, kMsgTriggerStatus);
    EXPECT_EQ(hit->WParam, static_cast<uint32_t>(h));
    EXPECT_EQ(hit->Data, c.data);
    EXPECT_FALSE(inputs.OutputSentPending);
    EXPECT_FALSE(t.CheckStatus(inputs)) << "a fired trigger is disarmed";
  }
}

// Armed for 2 ticks at 1000, the timer is still pending at +100 and fires by +220. It does not
// fire again, even long after.
TEST(TriggerTables, TimersFireOnceWhenExpired) {
  TZlTriggerTables t;
  int32_t h = t.NewTimerTrigger();
  ASSERT_EQ(t.ArmTimerTrigger(h, 2, true, 1000), 0);
  EXPECT_FALSE(t.CheckTimers(1000 + 100));
  auto hit = t.CheckTimers(1000 + 3 * 55 + 55);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Message, kMsgTriggerTimer);
  EXPECT_EQ(hit->WParam, static_cast<uint32_t>(h));
  EXPECT_FALSE(t.CheckTimers(1000 + 10'000));
  // Re-arming with 0 ticks keeps the last count.
  ASSERT_EQ(t.ArmTimerTrigger(h, 0, true, 5000), 0);
  EXPECT_FALSE(t.CheckTimers(5000 + 100));
  EXPECT_TRUE(t.CheckTimers(5000 + 220));
  EXPECT_EQ(t.ArmTimerTrigger(999, 1, true, 0), -5003);
}

// In "xaaab" the third 'a' breaks "aa" followed by 'b'. The matcher must keep the last "aa" as a
// partial match instead of restarting, so "aab" completes at index 4. With its flag set, "ok"
// matches "Ok" at index 8.
TEST(TriggerTables, DataTriggersMatchAcrossFalseStarts) {
  TZlTriggerTables t;
  int32_t exact = t.NewDataTrigger("aab", false);
  int32_t blind = t.NewDataTrigger("ok", true);
  std::string stream = "xaaab..Ok";
  std::vector<std::pair<size_t, uint32_t>> matches;
  for (size_t i = 0; i < stream.size(); ++i) {
    if (t.FeedByte(static_cast<uint8_t>(stream[i])) == 0) continue;
    for (auto& hit : t.TakeDataMatches()) matches.emplace_back(i, hit.WParam);
  }
  std::vector<std::pair<size_t, uint32_t>> expected{{4, static_cast<uint32_t>(exact)},
                                                    {8, static_cast<uint32_t>(blind)}};
  EXPECT_EQ(matches, expected);
}

// After Save, Clear and Restore, a new timer avoids 8, 16 and the status trigger's base. The
// restored status trigger still deletes by its full handle.
TEST(TriggerTables, RestoredTriggersKeepTheirHandlesUnique) {
  TZlTriggerTables t;
  t.NewTimerTrigger();
  t.NewTimerTrigger();
  int32_t status = t.NewStatusTrigger(kStatusModem);
  TZlTriggerState saved = t.Save();
  t.Clear();
  t.Restore(saved);
  int32_t fresh = t.NewTimerTrigger();
  EXPECT_NE(fresh, 8);
  EXPECT_NE(fresh, 16);
  EXPECT_NE(fresh, status & ~7);
  EXPECT_EQ(t.DeleteTrigger(status), 0);
}

}  // namespace
}  // namespace portlib
