/*
 * Tests RoutingEntries, the state behind a row of routing text entries: repeater entries followed
 * by a destination entry, numbered from 1. SetPath fills the texts, port choice and enable states
 * from a routing path and clears earlier repeat marks. Apply rebuilds the path from what the user
 * typed into one entry, and GetPath reads it back. Addresses above 127 carry a port bit that only
 * the destination keeps, so 133 shows as address 5 on port 1. Duplicates and DuplicateSet report
 * reused addresses, and the entries holding them are marked repeated.
 */
#include "ui/widgets/routing_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "routing_test_support.h"

namespace {

using ui::RoutingEntries;
using uitest::Path;

// Gathers the text of every entry, repeaters and destination, in order.
std::vector<std::string> Texts(const RoutingEntries& entries) {
  std::vector<std::string> texts;
  for (int n = 1; n <= RoutingEntries::kDestination; ++n) texts.push_back(entries.At(n).text);
  return texts;
}

// "E" usable with its caption, "e" usable with a grey caption (the next free one), "-" disabled.
std::string States(const RoutingEntries& entries) {
  std::string states;
  // Only repeater entries are encoded; the destination is never part of the string.
  for (int n = 1; n <= RoutingEntries::kRepeaters; ++n) {
    const RoutingEntries::Entry& entry = entries.At(n);
    states += !entry.enabled ? '-' : entry.labelEnabled ? 'E' : 'e';
  }
  return states;
}

// defaultDestination applies when the path is empty; stored is what GetPath returns after loading.
struct LoadCase {
  const char* name;
  model::TRoutingPath path;
  std::uint8_t defaultDestination;
  std::vector<std::string> texts;
  int port;
  std::string states;
  model::TRoutingPath stored;
};

TEST(RoutingEntries, LoadsAndStoresPaths) {
  // Path lists the repeaters and then the destination: Path({3, 12, 7}) is repeaters 3 and 12 to
  // destination 7, which leaves the third repeater as the next free entry ('e'). 131 is 128 + 3,
  // so as a repeater it loses the 128 and is stored as 3.
  const LoadCase cases[] = {
      {"empty_path_shows_the_default_destination_and_its_port", Path({}), 133,
       {"", "", "", "", "", "", "5"}, 1, "e-----", Path({133})},
      {"destination_133_is_address_5_on_rs485", Path({133}), 0,
       {"", "", "", "", "", "", "5"}, 1, "e-----", Path({133})},
      {"repeaters_unlock_up_to_the_next_free_entry", Path({3, 12, 7}), 0,
       {"3", "12", "", "", "", "", "7"}, 0, "EEe---", Path({3, 12, 7})},
      {"six_repeaters_fill_every_entry", Path({1, 2, 3, 4, 5, 6, 7}), 0,
       {"1", "2", "3", "4", "5", "6", "7"}, 0, "EEEEEE", Path({1, 2, 3, 4, 5, 6, 7})},
      {"a_repeater_loses_its_port_bit", Path({131, 5}), 0,
       {"3", "", "", "", "", "", "5"}, 0, "Ee----", Path({3, 5})},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    RoutingEntries entries;
    entries.SetDefaultDestination(c.defaultDestination);
    entries.SetPath(c.path);
    EXPECT_EQ(Texts(entries), c.texts);
    EXPECT_EQ(entries.PortIndex(), c.port);
    EXPECT_EQ(States(entries), c.states);
    EXPECT_EQ(entries.GetPath(), c.stored);
  }
}

// entry is the entry number typed into and text what was typed; destinationText is the destination
// entry's text afterwards.
struct ApplyCase {
  const char* name;
  model::TRoutingPath start;
  bool excludeZero;
  int entry;
  const char* text;
  model::TRoutingPath stored;
  std::string destinationText;
  std::string states;
};

TEST(RoutingEntries, AppliesWhatTheUserTypes) {
  // A repeater left empty, or holding text that is not a plain number, ends the path there.
  // Clearing repeater 2 of {1, 2, 3, 4, 9} keeps only repeater 1 and destination 9, and 07 in
  // entry 1 drops every repeater. Rejected destinations, such as 200 (above 127) or 0 when zero is
  // excluded, leave the path and text as they were. Editing a repeater keeps the destination's
  // port bit, so 133 stays 133 with text 5.
  const ApplyCase cases[] = {
      {"destination_above_127_keeps_the_previous_one", Path({5}), false, 7, "200", Path({5}), "5",
       "e-----"},
      {"excluded_destination_0_keeps_the_previous_one", Path({9}), true, 7, "0", Path({9}), "9",
       "e-----"},
      {"emptied_destination_shows_its_address_again", Path({2, 9}), false, 7, "", Path({2, 9}), "9",
       "Ee----"},
      {"new_destination", Path({2, 9}), false, 7, "12", Path({2, 12}), "12", "Ee----"},
      {"clearing_repeater_2_of_4_leaves_one", Path({1, 2, 3, 4, 9}), false, 2, "", Path({1, 9}),
       "9", "Ee----"},
      {"text_that_is_no_number_ends_the_path", Path({1, 2, 3, 9}), false, 2, "abc", Path({1, 9}),
       "9", "Ee----"},
      {"leading_zero_is_not_an_item", Path({1, 2, 9}), false, 1, "07", Path({9}), "9", "e-----"},
      {"next_free_entry_extends_the_path", Path({9}), false, 1, "4", Path({4, 9}), "9", "Ee----"},
      {"middle_repeater_changes_alone", Path({1, 2, 3, 9}), false, 2, "8", Path({1, 8, 3, 9}), "9",
       "EEEe--"},
      {"the_port_stays_with_the_destination", Path({1, 133}), false, 1, "2", Path({2, 133}), "5",
       "Ee----"},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    RoutingEntries entries;
    entries.SetExcludeAddressZero(c.excludeZero);
    entries.SetPath(c.start);
    entries.Apply(c.entry, c.text);
    EXPECT_EQ(entries.GetPath(), c.stored);
    EXPECT_EQ(entries.At(RoutingEntries::kDestination).text, c.destinationText);
    EXPECT_EQ(States(entries), c.states);
  }
}

TEST(RoutingEntries, ClearedRepeatersAreEmptiedAndDisabled) {
  RoutingEntries entries;
  entries.SetPath(Path({1, 2, 3, 4, 9}));
  // Clearing entry 2 of four repeaters also empties entries 3 and 4.
  entries.Apply(2, "");
  for (int n = 2; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(entries.At(n).text, "");
  }
  EXPECT_TRUE(entries.At(2).enabled) << "the cleared entry is the next free one";
  EXPECT_FALSE(entries.At(3).enabled);
  EXPECT_FALSE(entries.At(4).enabled);
  EXPECT_EQ(entries.EntryCount(), 2);
}

struct DuplicateCase {
  const char* name;
  model::TRoutingPath path;
  std::string duplicates;
  std::vector<int> red;
};

TEST(RoutingEntries, MarksRepeatedAddresses) {
  // Duplicates lists each repeated address once, in the order first repeated, separated by a comma
  // and a space. The destination counts with its port bit removed, so 133 repeats 5, and address 0
  // is never reported. Entry 7 is the destination.
  const DuplicateCase cases[] = {
      {"repeaters_1_and_3", Path({7, 3, 7, 9}), "7", {1, 3}},
      {"repeater_and_destination", Path({4, 5, 4}), "4", {1, 7}},
      {"destination_on_rs485", Path({5, 133}), "5", {1, 7}},
      {"two_addresses_in_the_order_found", Path({8, 7, 8, 7, 9}), "8, 7", {1, 2, 3, 4}},
      {"an_address_three_times_is_listed_once", Path({6, 6, 6, 9}), "6", {1, 2, 3}},
      {"zero_never_repeats", Path({0, 0, 0}), "", {}},
      {"no_repeats", Path({1, 2, 3}), "", {}},
  };
  for (const DuplicateCase& c : cases) {
    SCOPED_TRACE(c.name);
    RoutingEntries entries;
    entries.SetPath(c.path);
    EXPECT_EQ(entries.Duplicates(), c.duplicates);
    std::vector<int> red;
    for (int n = 1; n <= RoutingEntries::kDestination; ++n) {
      if (entries.At(n).repeated) red.push_back(n);
    }
    EXPECT_EQ(red, c.red);
    // DuplicateSet is indexed by address, and it is empty exactly when no duplicate is named.
    EXPECT_EQ(entries.DuplicateSet().none(), c.duplicates.empty());
  }
}

// A path that had repeats must not leave its marks on the next path loaded, or a dialog would
// refuse OK for a path without repeats.
TEST(RoutingEntries, LoadingAPathForgetsThePreviousRepeats) {
  RoutingEntries entries;
  entries.SetPath(Path({7, 7, 9}));
  ASSERT_TRUE(entries.DuplicateSet().test(7));
  entries.SetPath(Path({}));
  EXPECT_TRUE(entries.DuplicateSet().none());
  EXPECT_FALSE(entries.At(1).repeated);
  EXPECT_FALSE(entries.At(2).repeated);
}

TEST(RoutingEntries, FirstRepeaterZeroShowsZeroUntilAPathIsLoaded) {
  RoutingEntries entries;
  entries.SetExcludeAddressZero(true);
  entries.SetFirstRepeaterZero(true);
  EXPECT_EQ(entries.At(1).text, "0");
  EXPECT_EQ(entries.GetPath(), Path({0})) << "the zero is shown only; the path is unchanged";
  entries.SetPath(Path({}));
  EXPECT_EQ(entries.At(1).text, "") << "loading a path replaces the zero";
  EXPECT_EQ(entries.GetPath(), Path({1})) << "excluding address 0 makes the default destination 1";
}

}  // namespace
