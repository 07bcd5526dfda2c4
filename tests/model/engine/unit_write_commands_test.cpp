// The lines of whole and changes-only writes: items, groups, their order, the settings held back
// for the last group, the packing of lines, and the firmware check before a write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/operations/write_errors.h"
#include "model/unit/unit_model.h"
#include "recording_host.h"

namespace model {
namespace {

using modeltest::RecordingHost;
using Lines = std::vector<std::string>;

constexpr int kFirmware310 = 778;

class WriteCommands : public ::testing::Test {
 protected:
  WriteCommands() {
    unit_.LinkIdentity.FirmwareVersion = kFirmware310;
    unit_.LinkIdentity.ModemFirmware = "-M V3.10";
    unit_.Firmware3Features = true;
  }

  // The edited block as the unit holds it, with routing entries 0, 2 and 5 in use.
  void readRoutingTable() {
    TRoutingPathsObj& table = unit_.Edited.Configuration.RoutingPaths;
    table.SetPathText(0, "5:3,12");
    table.SetPathText(2, "10-19:3,4,140");
    table.SetPathText(5, "5:3");
    unit_.MarkWritten();
  }

  RecordingHost host_;
  TK762Runit unit_{host_};
  TUnitConfiguration& edited_ = unit_.Edited.Configuration;
};

// The whole default unit, firmware 3.10: on the serial ports S3 and S4 wait for the last group,
// over the radio S24, S25 and the link settings do; S22 and S23 are both 0, so neither goes.
TEST_F(WriteCommands, WholeWriteOfADefaultUnitByChannel) {
  const Lines cable = {
      "AT &M0 &N1 &R2 &H1 \\T60 \\K0 &L1 &C1 &D0 &E0 #D100 #T60 &U1 B2 #A0 #E0 #O0",
      "AT&Z0= &Z1= &Z2= &Z3= C7 &B0 &K0 R5 &A0 E1 Q0 V1 X0 S0=1 S1=50 S2=43 S3=13",
      "ATS4=10 S5=8 S6=0 S7=5 S8=0 S10=3 S11=5 S13=1 S14=62 S15=0 S16=0 S17=0 S18=0",
      "ATS19=0 S20=0 S21=0 S24=0 S25=0 S26=10 S27=0 S28=0 S29=0 S30=5 &P=",
  };
  const Lines serial = {
      "AT &M0 &N1 &R2 &H1 \\T60 \\K0 &L1 &C1 &D0 &E0 #D100 #T60 &U1 B2 #A0 #E0 #O0",
      "AT&Z0= &Z1= &Z2= &Z3= C7 &B0 &K0 R5 &A0 E1 Q0 V1 X0 S0=1 S1=50 S2=43 S5=8 S6=0",
      "ATS7=5 S8=0 S10=3 S11=5 S13=1 S14=62 S15=0 S16=0 S17=0 S18=0 S19=0 S20=0 S21=0",
      "ATS24=0 S25=0 S26=10 S27=0 S28=0 S29=0 S30=5 &P=",
  };
  const struct {
    TConnectionChannel channel;
    Lines lines;
    std::string last;
  } cases[] = {
      {TConnectionChannel::ConfigPort, cable, "AT&W"},
      {TConnectionChannel::OverRadio,
       {"AT &M0 &N1 &R2 &H1 \\T60 \\K0 &L1 &C1 &D0 &E0 #D100 #T60 #O0 &Z0= &Z1= &Z2= &Z3=",
        "ATC7 &B0 &K0 R5 &A0 E1 Q0 V1 X0 S0=1 S1=50 S2=43 S3=13 S4=10 S5=8 S6=0 S7=5",
        "ATS8=0 S10=3 S11=5 S13=1 S14=62 S15=0 S16=0 S17=0 S18=0 S19=0 S20=0 S21=0",
        "ATS26=10 S27=0 S28=0 S29=0 S30=5 &P="},
       "ATS24=0 S25=0 &U1 B2 #A0 #E0 &W"},
      {TConnectionChannel::RS232, serial, "ATS4=10 S3=13 &W"},
      {TConnectionChannel::RS485, serial, "ATS4=10 S3=13 &W"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ConnectionChannelText(c.channel)));
    unit_.ConnectionChannel = c.channel;
    unit_.BuildWriteCommands();
    EXPECT_EQ(unit_.WriteLines, c.lines);
    EXPECT_EQ(unit_.LastWriteGroup, c.last);
  }
}

// #D and #T go to firmware 3.0 and later as identified for the write, whether or not their items
// were ever read from the unit.
TEST_F(WriteCommands, VersionThreeItemsOnlyToVersionThreeFirmware) {
  const struct {
    int firmware;
    bool features;
    bool sent;
  } cases[] = {{kFirmware310, true, true},
               {768, true, true},
               {767, true, false},
               {kFirmware310, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firmware);
    unit_.LinkIdentity.FirmwareVersion = c.firmware;
    unit_.Firmware3Features = c.features;
    unit_.BuildWriteCommands();
    EXPECT_EQ(unit_.WriteLines[0].find(" #D100 #T60 ") != std::string::npos, c.sent);
    edited_.DutyCycle = 50;
    unit_.BuildChangeCommands();
    EXPECT_EQ(unit_.WriteLines[0], c.sent ? "AT #D50" : "AT");
    edited_.DutyCycle = 100;
  }
}

TEST_F(WriteCommands, DefaultSystemAddressOnlyWhenOneOfItsBytesIsSet) {
  edited_.SRegisters[23] = 5;
  unit_.BuildWriteCommands();
  EXPECT_THAT(unit_.WriteLines, ::testing::Contains(::testing::HasSubstr(" S21=0 S22=0 S23=5 ")));
  unit_.BuildChangeCommands();
  EXPECT_THAT(unit_.WriteLines, ::testing::ElementsAre("AT S23=5"));
}

// Changed main items making a first line of 40 characters, and changed stored numbers making an
// item of 39, or 40 with a second digit in the last address.
void ChangeToTheLineLimit(TK762Runit& unit, std::string_view lastAddress) {
  auto& c = unit.Edited.Configuration;
  c.OperatingMode = 1, c.AbortOnCharacter = 0, c.RepeaterMode = 1, c.Hops = 2;
  c.InactivityTimeout = 90, c.Option_K = 12, c.ConnectType = 2, c.DCDControl = 2;
  c.DTRControl = 1;
  c.StoredNumbers.SetEntryText(0, "100,101,102,103,104,105,106");
  c.StoredNumbers.SetEntryText(1, "1," + std::string(lastAddress));
}

// An item goes on the line while the line, a blank, the item and the room kept free stay below
// 81 characters: 3 kept free in a whole write, 1 in a changes-only write.
TEST_F(WriteCommands, LinePackingAtTheLineLimit) {
  const struct {
    std::string name;
    bool changesOnly;
    std::function<void(TK762Runit&)> edit;
    std::size_t firstLineLength;
    std::string secondLine;  // its start; empty when there is none
  } cases[] = {
      // Over the radio the first line is 58 characters and the stored numbers 19.
      {"whole_write_fits_at_80", false, [](TK762Runit&) {}, 78, "ATC7 &B0 &K0 R5"},
      {"whole_write_breaks_at_81", false,
       [](TK762Runit& u) { u.Edited.Configuration.StoredNumbers.SetEntryText(3, "5"); }, 58,
       "AT&Z0= &Z1= &Z2= &Z3=5 C7"},
      {"changes_fit_at_80", true, [](TK762Runit& u) { ChangeToTheLineLimit(u, "2"); }, 80, ""},
      {"changes_break_at_81", true, [](TK762Runit& u) { ChangeToTheLineLimit(u, "23"); }, 40,
       "AT&Z0=100,101,102,103,104,105,106 &Z1=1,23"},
  };
  unit_.ConnectionChannel = TConnectionChannel::OverRadio;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.edit(unit_);
    c.changesOnly ? unit_.BuildChangeCommands() : unit_.BuildWriteCommands();
    EXPECT_EQ(unit_.WriteLines[0].size(), c.firstLineLength) << unit_.WriteLines[0];
    if (c.secondLine.empty()) {
      EXPECT_EQ(unit_.WriteLines.size(), 1u);
    } else {
      ASSERT_GE(unit_.WriteLines.size(), 2u);
      EXPECT_THAT(unit_.WriteLines[1], ::testing::StartsWith(c.secondLine));
    }
    unit_.AssignReadToEdit();
  }
}

// A long item is never split: it makes a line of its own, longer than the limit.
TEST_F(WriteCommands, AnItemLongerThanALineStaysWhole) {
  for (int i = 0; i < 4; ++i) edited_.StoredNumbers.SetEntryText(i, "100,101,102,103,104,105,106");
  unit_.BuildWriteCommands();
  EXPECT_EQ(unit_.WriteLines[1],
            "AT&Z0=100,101,102,103,104,105,106 &Z1=100,101,102,103,104,105,106 "
            "&Z2=100,101,102,103,104,105,106 &Z3=100,101,102,103,104,105,106");
  EXPECT_THAT(unit_.WriteLines[2], ::testing::StartsWith("ATC7 &B0 &K0"));
}

TEST_F(WriteCommands, ChangesOnly) {
  const struct {
    std::string name;
    TConnectionChannel channel;
    std::function<void(TK762Runit&)> edit;
    Lines lines;
    std::string last;
  } cases[] = {
      {"nothing_changed", TConnectionChannel::ConfigPort, [](TK762Runit&) {}, {"AT"}, "AT&W"},
      {"one_register",
       TConnectionChannel::ConfigPort,
       [](TK762Runit& u) { u.Edited.Configuration.SRegisters[7] = 9; },
       {"AT S7=9"},
       "AT&W"},
      // A routing entry goes when its hops or its protocol addresses changed; an entry no
      // longer used is cleared by its prefix alone. Status registers never go.
      {"items_of_every_group",
       TConnectionChannel::ConfigPort,
       [](TK762Runit& u) {
         auto& c = u.Edited.Configuration;
         c.OperatingMode = 1;
         u.Edited.ResultCodes.Quiet = 0;
         u.Edited.RS232.CharacterType = 2;
         c.SRegisters[7] = 9;
         c.SRegisters[31] = 4;
         c.StoredNumbers.SetEntryText(2, "4");
         c.RoutingPaths.SetPathText(0, "6-7:3,12");
         c.RoutingPaths.SetPathText(2, "10-19:3,4");
         c.RoutingPaths.SetEntry(5, TRoutingTableEntry{});
       },
       {"AT &M1 &Z2=4 &B2 Q1 S7=9 &P0=6-7:3,12 &P2=10-19:3,4 &P5="},
       "AT&W"},
      // The last group goes whole, changed or not; the link settings go only there.
      {"link_settings_over_the_radio",
       TConnectionChannel::OverRadio,
       [](TK762Runit& u) {
         u.Edited.Configuration.UnitAddress = 5;
         u.Edited.Configuration.SRegisters[24] = 1;
       },
       {"AT"},
       "ATS24=1 S25=0 &U5 B2 #A0 #E0 &W"},
      {"line_characters_on_rs485",
       TConnectionChannel::RS485,
       [](TK762Runit& u) { u.Edited.Configuration.SRegisters[3] = 14; },
       {"AT"},
       "ATS4=10 S3=14 &W"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    readRoutingTable();
    unit_.ConnectionChannel = c.channel;
    c.edit(unit_);
    unit_.BuildChangeCommands();
    EXPECT_EQ(unit_.WriteLines, c.lines);
    EXPECT_EQ(unit_.LastWriteGroup, c.last);
    unit_.AssignReadToEdit();
  }
}

// Dual redundancy and host protocols need firmware 3.0; the check names the unit's firmware
// text, and the digital I/O is checked first.
TEST_F(WriteCommands, FirmwareCheck) {
  const std::string dualRedundancy =
      "Invalid Digital IO value set for the connected modem\r\n\r\nFirmware version -M V2.50 "
      "does not support dual redundancy";
  const std::string hostProtocols =
      "Invalid Operating mode for the connected modem\r\n\r\nFirmware version -M V2.50 does "
      "not support Host Protocols";
  const struct {
    std::string name;
    int firmware;
    int digitalIO, operatingMode;
    std::string message;  // empty: no exception
  } cases[] = {
      {"dual_redundancy_on_2x", 592, 3, 0, dualRedundancy},
      {"secondary_on_2x", 592, 4, 0, dualRedundancy},
      {"host_protocol_on_2x", 592, 2, 2, hostProtocols},
      {"both_on_2x", 592, 3, 5, dualRedundancy},
      {"plain_settings_on_2x", 592, 2, 1, ""},
      {"unknown_firmware", -1, 3, 0, dualRedundancy},
      {"everything_on_3_0", 768, 4, 20, ""},
  };
  unit_.LinkIdentity.ModemFirmware = "-M V2.50";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unit_.LinkIdentity.FirmwareVersion = c.firmware;
    edited_.DigitalIO = c.digitalIO;
    edited_.OperatingMode = c.operatingMode;
    std::string message;
    try {
      unit_.CheckWriteFirmware();
    } catch (const EUnsupportedByFirmware& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message);
  }
}

}  // namespace
}  // namespace model
