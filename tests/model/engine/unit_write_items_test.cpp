// The item texts a write is built from and the summaries of changes that affect the link.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "model/engine/write_item_table.h"
#include "model/unit/unit_model.h"
#include "recording_host.h"

namespace model {
namespace {

using modeltest::RecordingHost;

class WriteItems : public ::testing::Test {
 protected:
  // The stored number and routing texts set here become the baseline once MarkWritten runs. The
  // tests find no changed items straight after construction, so the Changed* items compare each
  // edit with these values.
  WriteItems() {
    unit_.Edited.Configuration.StoredNumbers.SetEntryText(0, "3,12");
    unit_.Edited.Configuration.RoutingPaths.SetPathText(0, "5:3,12");
    unit_.Edited.Configuration.RoutingPaths.SetPathText(2, "10-19:3,4,140");
    unit_.MarkWritten();
  }
  // Only ConnectionChannel is written. Each case on the shared unit therefore depends on the
  // channel set just before it.
  void setChannel(TConnectionChannel channel) { unit_.ConnectionChannel = channel; }

  RecordingHost host_;
  // Declared after host_, because members are built in declaration order and host_ must exist
  // before unit_ is given it.
  TK762Runit unit_{host_};
};

// Frequencies go out in the general format with up to 15 significant digits, "." whatever the
// locale; whole megahertz, written a shorter way, must give the same digits. A configuration
// text writes them in the room of the longest, and must give the same text.
TEST(MHzText, GeneralFormatOfUpTo15Digits) {
  // Each value must give the same text from MHzText and from WriteMHz. For example,
  // 999999999999999 has 15 digits and stays plain, while 1e15 needs 16 and turns to "1e+15"; -0.0
  // keeps its sign.
  const struct {
    double mhz;
    std::string text;
  } cases[] = {
      {460, "460"},
      {-512, "-512"},
      {0.0, "0"},
      {-0.0, "-0"},
      {999999999999999, "999999999999999"},
      {1e15, "1e+15"},
      {460.00625, "460.00625"},
      {455.123456789012, "455.123456789012"},
      {1.0 / 3, "0.333333333333333"},
      {1e-5, "1e-05"},
      {-1.23456789012345e-300, "-1.23456789012345e-300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MHzText(c.mhz), c.text);
    // The room is exactly kLongestMHzText plus TextBuilder::kSpare. A long case such as
    // -1.23456789012345e-300 checks that WriteMHz fits there; WriteMHz returns the end of what it
    // wrote.
    std::array<char, kLongestMHzText + TextBuilder::kSpare> room;
    char* const end = WriteMHz(room.data(), c.mhz);
    EXPECT_EQ(std::string(room.data(), end), c.text);
  }
}

// Status registers never go out; link registers go out only in the group that sends them last.
TEST_F(WriteItems, RegisterItemsByChannel) {
  // item is what SRegisterItem gives on that channel, and itemAll is what SRegisterItemAll gives.
  // For example, S24 over the radio is empty alone but present in the full set, while S9, S12 and
  // S33 are empty in both.
  const struct {
    TConnectionChannel channel;
    int reg;
    std::string item, itemAll;
  } cases[] = {
      {TConnectionChannel::ConfigPort, 7, " S7=5", " S7=5"},
      {TConnectionChannel::ConfigPort, 9, "", ""},
      {TConnectionChannel::ConfigPort, 12, "", ""},
      {TConnectionChannel::ConfigPort, 33, "", ""},
      {TConnectionChannel::ConfigPort, 24, " S24=0", " S24=0"},
      {TConnectionChannel::ConfigPort, 3, " S3=13", " S3=13"},
      {TConnectionChannel::OverRadio, 24, "", " S24=0"},
      {TConnectionChannel::OverRadio, 25, "", " S25=0"},
      {TConnectionChannel::OverRadio, 3, " S3=13", " S3=13"},
      {TConnectionChannel::RS232, 3, "", " S3=13"},
      {TConnectionChannel::RS485, 4, "", " S4=10"},
      {TConnectionChannel::RS485, 24, " S24=0", " S24=0"},
  };
  for (const auto& c : cases) {
    // The trace names the channel and register, so a failing case can be told apart.
    SCOPED_TRACE(std::string(ConnectionChannelText(c.channel)) + " S" + std::to_string(c.reg));
    setChannel(c.channel);
    EXPECT_EQ(unit_.SRegisterItem(c.reg), c.item);
    EXPECT_EQ(unit_.SRegisterItemAll(c.reg), c.itemAll);
  }
}

// JoinItems calls the member for each index from first to last and concatenates the results. Empty
// items vanish, as &P1 and the routing entries up to 99 show, while blank stored numbers still
// give " &Zn=".
TEST_F(WriteItems, JoinedItemsAndTheChangedOnes) {
  EXPECT_EQ(unit_.JoinItems(0, 3, &TK762Runit::StoredNumberItem), " &Z0=3,12 &Z1= &Z2= &Z3=");
  EXPECT_EQ(unit_.JoinItems(0, 99, &TK762Runit::RoutingItem), " &P0=5:3,12 &P2=10-19:3,4,140");
  EXPECT_EQ(unit_.JoinItems(5, 8, &TK762Runit::SRegisterItem), " S5=8 S6=0 S7=5 S8=0");
  // Nothing differs from the baseline yet, so every Changed* join is empty.
  EXPECT_EQ(unit_.JoinItems(0, 36, &TK762Runit::ChangedSRegisterItem), "");
  EXPECT_EQ(unit_.JoinItems(0, 3, &TK762Runit::ChangedStoredNumberItem), "");
  EXPECT_EQ(unit_.JoinItems(0, 99, &TK762Runit::ChangedRoutingItem), "");

  TUnitConfiguration& edited = unit_.Edited.Configuration;
  edited.SRegisters[7] = 9;
  edited.SRegisters[31] = 1;  // a status register never goes out
  edited.StoredNumbers.SetEntryText(2, "4");
  edited.RoutingPaths.SetPathText(2, "10-19:3,4");
  edited.RoutingPaths.SetPathText(0, "6-7:3,12");  // its protocol addresses alone
  // Only the edited &Z2 and the two edited paths appear; the untouched &Z0, &Z1 and &Z3 do not.
  EXPECT_EQ(unit_.JoinItems(0, 36, &TK762Runit::ChangedSRegisterItem), " S7=9");
  EXPECT_EQ(unit_.JoinItems(0, 3, &TK762Runit::ChangedStoredNumberItem), " &Z2=4");
  EXPECT_EQ(unit_.JoinItems(0, 99, &TK762Runit::ChangedRoutingItem), " &P0=6-7:3,12 &P2=10-19:3,4");
}

// On RS232 the plain summary names the line feed and carriage return characters with their values
// even when unchanged. The detailed one lists only a real change, here register 3 going from 13 to
// 10. On ConfigPort both summaries are empty.
TEST_F(WriteItems, ChangeSummaryOnTheSerialPortsAlwaysNamesTheLineCharacters) {
  setChannel(TConnectionChannel::RS232);
  EXPECT_EQ(unit_.ChangeSummary(),
            "Line Feed Char      :     New Value:  10\r\n"
            "Chariage Return Char:     New Value:  13\r\n");
  EXPECT_EQ(unit_.ChangeSummaryDetailed(), "");
  unit_.Edited.Configuration.SRegisters[3] = 10;
  EXPECT_EQ(unit_.ChangeSummaryDetailed(),
            "Chariage Return Char:   CurrentValue:  13,   New Value:  10\r\n");
  setChannel(TConnectionChannel::ConfigPort);
  EXPECT_EQ(unit_.ChangeSummary(), "");
  EXPECT_EQ(unit_.ChangeSummaryDetailed(), "");
}

// With the edited and in-force values made equal, the summary is empty. The edits that follow each
// add one line: remote access going from 1 to 0 gives a message instead of values, and baud index
// 3 prints as 9600.
TEST_F(WriteItems, ChangeSummaryOverTheRadioComparesWithTheLinkInForce) {
  setChannel(TConnectionChannel::OverRadio);
  TUnitConfiguration& edited = unit_.Edited.Configuration;
  unit_.Read.Configuration.RemoteAccess = 1;
  edited.RemoteAccess = 1;
  unit_.LinkUnitAddress = 1;
  unit_.LinkSettings.RadioBaud = 2;
  EXPECT_EQ(unit_.ChangeSummary(), "");

  edited.SRegisters[24] = 1;
  edited.SRegisters[25] = 2;
  edited.UnitAddress = 5;
  edited.RadioBaud = 3;
  edited.RemoteAccess = 0;
  edited.Encryption = 2;
  EXPECT_EQ(unit_.ChangeSummary(),
            "System Addr High    :     New Value:   1\r\n"
            "System Addr Low     :     New Value:   2\r\n"
            "Unit Address        :     New Value:   5\r\n"
            "Radio Baudrate      :     New Value: 9600\r\n"
            "Remote Access       :   Remote Access will be disabled\r\n"
            "Encryption          :     New Value:   2\r\n");
  // After this, the detailed summary shows the baud change as 9600 to 19200. The rate text
  // therefore depends on the bandwidth of the read radio.
  unit_.Read.Radio.Bandwidth = 0;  // wide band: other rates
  EXPECT_EQ(unit_.ChangeSummaryDetailed(),
            "System Addr High    :   CurrentValue:   0,   New Value:   1\r\n"
            "System Addr Low     :   CurrentValue:   0,   New Value:   2\r\n"
            "Unit Address        :   CurrentValue:   1,   New Value:   5\r\n"
            "Radio Board Rate    :   CurrentValue: 9600,   New Value: 19200\r\n"
            "Remote Access       :   Remote Access will be disabled\r\n"
            "Encryption          :   CurrentValue:   0,   New Value:   2\r\n");
}

// With an empty summary, ConfirmLinkChanges returns true, clears LinkChangesAccepted and warns no
// one. On RS485 it shows one warning of kind 3 carrying ChangeSummary, then returns the host's
// answer and stores it in LinkChangesAccepted.
TEST_F(WriteItems, ConfirmLinkChangesShowsTheWarningOnlyForChanges) {
  setChannel(TConnectionChannel::ConfigPort);
  unit_.LinkChangesAccepted = true;
  EXPECT_TRUE(unit_.ConfirmLinkChanges());
  EXPECT_FALSE(unit_.LinkChangesAccepted);
  EXPECT_TRUE(host_.warnings.empty());

  setChannel(TConnectionChannel::RS485);
  for (const bool proceed : {true, false}) {
    host_.proceedWithLinkChanges = proceed;
    host_.warnings.clear();
    EXPECT_EQ(unit_.ConfirmLinkChanges(), proceed);
    EXPECT_EQ(unit_.LinkChangesAccepted, proceed);
    ASSERT_EQ(host_.warnings.size(), 1u);
    EXPECT_EQ(host_.warnings[0].first, 3);
    EXPECT_EQ(host_.warnings[0].second, unit_.ChangeSummary());
  }
  host_.warnings.clear();
  EXPECT_TRUE(unit_.ConfirmLinkChangesDetailed());  // nothing changed in detail
  EXPECT_TRUE(host_.warnings.empty());
}

}  // namespace
}  // namespace model
