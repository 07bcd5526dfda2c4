// A remote unit behind a slow radio path: every byte of the unit comes seconds late, from some
// command on, while each try waits only its own time. Within the first line's wait a read shows
// the unit's values and a write leaves the unit holding what was written; past it, a read either
// fails or shows exactly the unit's values, and a write either fails or leaves the unit holding
// exactly what it says was written: an answer is never taken for another command's, or another
// try's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "block_equality.h"
#include "command_table.h"
#include "fake_unit_match.h"
#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using std::chrono::milliseconds;
using ::testing::IsEmpty;

// The test's waits are a quarter of the program's; so are the delays, which keep to the program's
// waits the ratio that the delays of a real path keep: none, within the first line's wait (2 s),
// just past it (4.7 s), past the wait of two tries (7 s, 10 s).
constexpr int kScale = 4;
milliseconds Scaled(milliseconds production) { return production / kScale; }

struct SlowPathCase {
  milliseconds delay;  // at the program's waits
  bool withinTheWait;  // a read and a write must succeed
};

void PrintTo(const SlowPathCase& c, std::ostream* out) {
  *out << c.delay.count() << " ms" << (c.withinTheWait ? ", within the wait" : "");
}

// A unit whose read shows whether every item came: address 12, S7=9 and three routing entries,
// one of them a range.
void UnitBehindThePath(testsupport::RadioNetwork& network) {
  testsupport::FakeUnit& unit = *network.remote(kRemoteAddress);
  ASSERT_TRUE(testsupport::applyItems(unit, "&U12 S7=9 &P0=5:3,12 &P3=1:2 &P7=10-19:3,4"));
  unit.saved = unit.settings;
}

class SlowPath : public UnitOnFakeModem, public ::testing::WithParamInterface<SlowPathCase> {
 protected:
  SlowPath() {
    modem.edit(UnitBehindThePath);
    useRemote(model::ProtocolTimings::Production().Scaled(kScale));
  }
  milliseconds delay() const { return Scaled(GetParam().delay); }
  bool withinTheWait() const { return GetParam().withinTheWait; }
  testsupport::FakeUnit fakeRemote() const { return *modem.network().remote(kRemoteAddress); }
};

TEST_P(SlowPath, ARemoteReadShowsTheUnitsValuesOrFails) {
  const model::TReadBlock before = remote.Read;
  modem.deliverLate(delay());
  const bool read = remote.ReadConnectedFull();
  EXPECT_TRUE(read || !withinTheWait());
  if (read) {
    EXPECT_THAT(Differences(remote.Read, fakeRemote()), IsEmpty());
    EXPECT_TRUE(model::SameSettings(remote.Edited.Configuration, remote.Read.Configuration));
  } else {
    EXPECT_TRUE(SameBlock(remote.Read, before)) << "nothing of a failed read is kept";
  }
}

TEST_P(SlowPath, ARemoteWriteLeavesTheUnitsValuesOrFails) {
  ASSERT_TRUE(remote.ReadConnectedFull());
  remote.Edited.Configuration.SRegisters[7] = 7;
  ASSERT_TRUE(remote.Edited.Configuration.RoutingPaths.SetPathText(3, "1-2:2,5"));
  modem.deliverLate(delay());
  const bool written = remote.WriteConnected();
  EXPECT_TRUE(written || !withinTheWait());
  if (written) {
    // The last line goes out without awaiting its answer.
    ASSERT_TRUE(modem.waitUntilHandled());
    const testsupport::FakeUnit unit = fakeRemote();
    EXPECT_EQ(remote.Read.Configuration.SRegisters[7], 7);
    EXPECT_THAT(Differences(remote.Read, unit), IsEmpty()) << "what was written is in the unit";
    EXPECT_EQ(unit.saved, unit.settings) << "stored with &W";
  } else {
    EXPECT_TRUE(remote.Changed) << "a failed write leaves the page out of step";
  }
}

INSTANTIATE_TEST_SUITE_P(Delays, SlowPath,
                         ::testing::Values(SlowPathCase{milliseconds(0), true},
                                           SlowPathCase{milliseconds(2000), true},
                                           SlowPathCase{milliseconds(4700), false},
                                           SlowPathCase{milliseconds(7000), false},
                                           SlowPathCase{milliseconds(10000), false}),
                         [](const ::testing::TestParamInfo<SlowPathCase>& c) {
                           return "late_" + std::to_string(c.param.delay.count()) + "_ms";
                         });

}  // namespace
}  // namespace modeltest
