// Routing table edits written to the fake modem by a changes-only write: every kind of edit the
// routing dialog makes goes out on the wire, and the unit holds it when read again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using ::testing::ElementsAre;

class RoutingWrite : public UnitOnFakeModem {};

// The unit starts with two entries of the same hops, for different protocol addresses.
TEST_F(RoutingWrite, EveryEditOfTheTableGoesOutAndIsRead) {
  const struct {
    std::string name;
    std::vector<std::pair<int, std::string>> edits;  // entry, new text ("" no longer used)
    std::string line;  // the settings line: the changed entries, nothing else
  } cases[] = {
      {"addresses_only", {{1, "10-29:3,4,140"}}, "AT &P1=10-29:3,4,140\r"},
      {"priority_swap_of_equal_hops",
       {{1, "20-29:3,4,140"}, {2, "10-19:3,4,140"}},
       "AT &P1=20-29:3,4,140 &P2=10-19:3,4,140\r"},
      {"hops", {{2, "20-29:3,5"}}, "AT &P2=20-29:3,5\r"},
      {"entry_no_longer_used", {{1, ""}}, "AT &P1=\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    modem.editLocal([](testsupport::FakeUnit& unit) {
      unit.settings.routing = {};
      unit.settings.routing[1] = testsupport::parseRoutingEntry("10-19:3,4,140");
      unit.settings.routing[2] = testsupport::parseRoutingEntry("20-29:3,4,140");
      unit.saved = unit.settings;
    });
    openLocal();
    ASSERT_TRUE(local.IdentifyConnected());
    ASSERT_TRUE(local.ReadConfiguration());
    local.SetChanged(false);
    ASSERT_TRUE(local.IsUnchanged());

    model::TRoutingPathsObj& table = local.Edited.Configuration.RoutingPaths;
    for (const auto& [entry, text] : c.edits) {
      if (text.empty()) {
        table.SetEntry(entry, model::TRoutingTableEntry{});
      } else {
        ASSERT_TRUE(table.SetPathText(entry, text));
      }
    }
    EXPECT_FALSE(local.IsUnchanged());  // the page shows the unit out of step

    modem.transcript().clear();
    ASSERT_TRUE(local.WriteChanges());
    EXPECT_THAT(modem.transcript().commandLines(), ElementsAre(c.line, "AT&W\r", "ATZ\r"));

    const model::TRoutingPathsObj edited = table;
    local.Read = model::TReadBlock{};
    ASSERT_TRUE(local.ReadConfiguration());
    EXPECT_TRUE(local.Read.Configuration.RoutingPaths.Equals(edited));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(local.Read.Configuration.RoutingPaths.PathText(i), edited.PathText(i)) << i;
    local.Link->Close();
  }
}

}  // namespace
}  // namespace modeltest
