/*
 * Tests the TK762Runit unit model with a NullUnitHost, with no modem. A unit holds an Edited
 * block, which is what a write would send, and a Read block, which is what the unit last reported.
 * AssignReadToEdit copies Read into Edited and MarkWritten copies Edited into Read, and each keeps
 * its target's Description, AESKey and Reserved. IsUnchanged is true only when Changed is false
 * and the two blocks agree on every field a write sends. Further tests cover SetDefaults, the
 * change and read flags, identity handling on reconnect, paired system-address registers, register
 * minimums, serial numbers and the option tables.
 */
#include "model/unit/unit_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "block_equality.h"

namespace model {
namespace {

// A function-local static lives until the program ends, so it outlives every unit built on it in
// these tests.
NullUnitHost& Host() {
  static NullUnitHost host;
  return host;
}

TEST(TK762Runit, NewUnitHoldsTheDefaults) {
  const TK762Runit unit(Host());
  EXPECT_TRUE(unit.Changed);
  EXPECT_FALSE(unit.IsUnchanged());
  EXPECT_TRUE(unit.WritePreparationPending);
  EXPECT_TRUE(unit.StatusStale);
  EXPECT_EQ(unit.Name, "Unit");
  EXPECT_EQ(unit.RetryLimitOverRadio, 5);
  EXPECT_EQ(unit.ConnectionChannel, TConnectionChannel::ConfigPort);
  ASSERT_NE(unit.OwnLink, nullptr);
  ASSERT_NE(unit.RadioLink, nullptr);
  EXPECT_EQ(unit.Link, unit.OwnLink.get());
  EXPECT_TRUE(unit.LinkIdentity.SerialEmpty && unit.LinkIdentity.SerialInvalid);
  EXPECT_EQ(unit.StoredIdentity, TUnitIdentification{});

  const TUnitConfiguration& c = unit.Edited.Configuration;
  EXPECT_EQ(c.UnitAddress, 1);
  EXPECT_EQ(c.OperatingMode, 0);
  EXPECT_EQ(c.AbortOnCharacter, 1);
  EXPECT_EQ(c.RepeaterMode, 2);
  EXPECT_EQ(c.Hops, 1);
  EXPECT_EQ(c.InactivityTimeout, 60);
  EXPECT_EQ(c.RadioBaud, 2);
  EXPECT_EQ(c.ConnectType, 1);
  EXPECT_EQ(c.DCDControl, 1);
  EXPECT_EQ(c.DutyCycle, 100);
  EXPECT_EQ(c.DualRedundantTimeout, 60);
  // Register defaults indexed by S number, for example S1=50, S2=43, S26=10 and S30=5.
  const int expectedS[kSRegisterCount] = {1, 50, 43, 13, 10, 8, 0, 5,  0, 0, 3, 5, 0,
                                          1, 62, 0,  0,  0,  0, 0, 0,  0, 0, 0, 0, 0,
                                          10, 0, 0,  0,  5,  0, 0, 0,  0, 0, 0};
  for (int s = 0; s < kSRegisterCount; ++s) EXPECT_EQ(c.SRegisters[s], expectedS[s]) << "S" << s;
  EXPECT_EQ(c.RoutingPaths.PathText(0), "");
  EXPECT_EQ(c.StoredNumbers.EntryText(0), "");

  // These brace comparisons depend on the fields' declaration order in each settings struct.
  EXPECT_EQ(unit.Edited.ResultCodes, (TResultCodeSettings{1, 1, 1, 0}));
  EXPECT_EQ(unit.Edited.RS485, (TRS485Settings{5, 0}));
  EXPECT_EQ(unit.Edited.RS232, (TRS232Settings{7, 0, 0}));
  EXPECT_EQ(unit.Read.Radio, (TRadioSettings{460.0, 460.0, 450.0, 470.0, 450.0, 470.0, 0, 0, 1}));
  // The unit starts with nothing to write: the read block equals the edited one.
  EXPECT_TRUE(SameSettings(unit.Read.Configuration, c));
}

// A new unit is what SetDefaults and MarkWritten make of any unit: the constructor leaves that to
// the members' initialisers.
TEST(TK762Runit, NewUnitIsWhatSetDefaultsAndMarkWrittenGive) {
  const TK762Runit fresh(Host());
  TK762Runit reset(Host());
  TUnitConfiguration& edited = reset.Edited.Configuration;
  edited.UnitAddress = 50;
  edited.SRegisters[7] = 9;
  ASSERT_TRUE(edited.RoutingPaths.SetPathText(1, "1:2"));
  ASSERT_TRUE(edited.StoredNumbers.SetEntryText(2, "3,12"));
  reset.Edited.ResultCodes.Echo = 0;
  reset.Edited.RS232.BaudIndex = 3;
  reset.Edited.RS485.CharacterType = 2;
  ASSERT_TRUE(reset.Read.Configuration.RoutingPaths.SetPathText(2, "1:2"));
  ASSERT_TRUE(reset.Read.Configuration.StoredNumbers.SetEntryText(1, "7"));
  reset.Read.Configuration.Hops = 5;
  reset.Read.Radio.TxFrequency = 470.0;
  reset.Read.RS485.BaudIndex = 1;
  reset.CalibrationActive = true;
  // Clearing Changed first shows that SetDefaults sets it again.
  reset.SetChanged(false);

  reset.SetDefaults();
  reset.MarkWritten();
  EXPECT_TRUE(modeltest::SameBlock(fresh.Edited, reset.Edited));
  EXPECT_TRUE(modeltest::SameBlock(fresh.Read, reset.Read));
  EXPECT_EQ(fresh.CalibrationActive, reset.CalibrationActive);
  EXPECT_EQ(fresh.Changed, reset.Changed);
  EXPECT_EQ(fresh.WritePreparationPending, reset.WritePreparationPending);
  EXPECT_EQ(fresh.LinkIdentity, TUnitIdentification{});
}

// Each case changes one thing in the edited block of a unit that is in step with its unit.
struct ChangeCase {
  std::string_view name;
  std::function<void(TK762Runit&)> change;
  // The IsUnchanged result expected after the change. True means the changed field is not part of
  // what a write sends.
  bool unchanged;
};
// Fields ignored by IsUnchanged are Description, the Read radio record and the status registers
// S9, S12, S31, S33 and S36. S13 is read-only but still compared, and so are AESKey, Reserved and
// every routing or stored-number change.
const ChangeCase kChanges[] = {
    {"description", [](TK762Runit& u) { u.Edited.Configuration.Description = "x"; }, true},
    {"status_s9", [](TK762Runit& u) { u.Edited.Configuration.SRegisters[9] = 7; }, true},
    {"status_s12", [](TK762Runit& u) { u.Edited.Configuration.SRegisters[12] = 7; }, true},
    {"status_s31", [](TK762Runit& u) { u.Edited.Configuration.SRegisters[31] = 7; }, true},
    {"status_s33", [](TK762Runit& u) { u.Edited.Configuration.SRegisters[33] = 7; }, true},
    {"status_s36", [](TK762Runit& u) { u.Edited.Configuration.SRegisters[36] = 7; }, true},
    {"radio_record", [](TK762Runit& u) { u.Read.Radio.TxFrequency = 461.0; }, true},
    {"routing_addresses_only",
     [](TK762Runit& u) {
       // The base path is "1-3:3,4". Widening only the address range to 1-9 still counts as a
       // change.
       ASSERT_TRUE(u.Edited.Configuration.RoutingPaths.SetPathText(4, "1-9:3,4"));
     },
     false},
    {"routing_entry_no_longer_used",
     [](TK762Runit& u) {
       TRoutingTableEntry e = u.Edited.Configuration.RoutingPaths.Entry(4);
       e.Used = 0;
       u.Edited.Configuration.RoutingPaths.SetEntry(4, e);
     },
     false},
    {"aes_key", [](TK762Runit& u) { u.Edited.Configuration.AESKey[15] = 1; }, false},
    {"reserved", [](TK762Runit& u) { u.Edited.Configuration.Reserved = 1; }, false},
    {"s0", [](TK762Runit& u) { u.Edited.Configuration.SRegisters[0] = 2; }, false},
    {"s13_read_only_but_compared",
     [](TK762Runit& u) { u.Edited.Configuration.SRegisters[13] = 0; }, false},
    {"unit_address", [](TK762Runit& u) { u.Edited.Configuration.UnitAddress = 9; }, false},
    {"dual_redundant_timeout",
     [](TK762Runit& u) { u.Edited.Configuration.DualRedundantTimeout = 5; }, false},
    {"routing_hop",
     [](TK762Runit& u) { ASSERT_TRUE(u.Edited.Configuration.RoutingPaths.SetPathText(4, "1:3,5")); },
     false},
    {"stored_number",
     [](TK762Runit& u) { ASSERT_TRUE(u.Edited.Configuration.StoredNumbers.SetEntryText(2, "4")); },
     false},
    {"quiet", [](TK762Runit& u) { u.Edited.ResultCodes.Quiet = 0; }, false},
    {"rs485_character_type", [](TK762Runit& u) { u.Edited.RS485.CharacterType = 2; }, false},
    {"rs232_flow_control", [](TK762Runit& u) { u.Edited.RS232.FlowControl = 1; }, false},
};

// Each case starts from a unit in step: path 4 is set, MarkWritten makes Read equal Edited, and
// Changed is cleared. Setting Changed afterwards always makes IsUnchanged false, whatever the
// blocks hold.
TEST(TK762Runit, IsUnchangedComparesWhatAWriteWouldSend) {
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.name);
    TK762Runit unit(Host());
    ASSERT_TRUE(unit.Edited.Configuration.RoutingPaths.SetPathText(4, "1-3:3,4"));
    unit.MarkWritten();
    unit.SetChanged(false);
    ASSERT_TRUE(unit.IsUnchanged());
    c.change(unit);
    EXPECT_EQ(unit.IsUnchanged(), c.unchanged);
    unit.SetChanged(true);
    EXPECT_FALSE(unit.IsUnchanged());
  }
}

// Both copy directions move every setting except Description, AESKey and Reserved. Edited keeps
// "edited", a zero key and 0. After MarkWritten, Read keeps "read", 0xAA and 3, while Hops 4 is
// carried over.
TEST(TK762Runit, CopiesBetweenBlocksKeepDescriptionKeyAndReserved) {
  TK762Runit unit(Host());
  TUnitConfiguration& read = unit.Read.Configuration;
  read.UnitAddress = 17;
  read.SRegisters[24] = 0x12;
  read.Description = "read";
  read.AESKey[0] = 0xAA;
  read.Reserved = 3;
  ASSERT_TRUE(read.StoredNumbers.SetEntryText(3, "3,140"));
  ASSERT_TRUE(read.RoutingPaths.SetPathText(99, "5:3,12"));
  unit.Read.ResultCodes.Echo = 0;
  unit.Read.RS485.BaudIndex = 1;
  unit.Read.RS232.FlowControl = 4;
  unit.Edited.Configuration.Description = "edited";

  unit.AssignReadToEdit();
  const TUnitConfiguration& edited = unit.Edited.Configuration;
  EXPECT_EQ(edited.UnitAddress, 17);
  EXPECT_EQ(edited.SRegisters[24], 0x12);
  EXPECT_EQ(edited.StoredNumbers.EntryText(3), "3,140");
  EXPECT_EQ(edited.RoutingPaths.PathText(99), "5:3,12");
  EXPECT_EQ(unit.Edited.ResultCodes.Echo, 0);
  EXPECT_EQ(unit.Edited.RS485.BaudIndex, 1);
  EXPECT_EQ(unit.Edited.RS232.FlowControl, 4);
  EXPECT_EQ(edited.Description, "edited");
  EXPECT_EQ(edited.AESKey, TAESKey{});
  EXPECT_EQ(edited.Reserved, 0);

  unit.Edited.Configuration.Hops = 4;
  unit.MarkWritten();
  EXPECT_EQ(read.Hops, 4);
  EXPECT_EQ(read.Description, "read");
  EXPECT_EQ(read.AESKey[0], 0xAA);
  EXPECT_EQ(read.Reserved, 3);
}

// SetDefaults keeps a key set through SetAESKey and clears routing paths in both blocks. It leaves
// Read's stored numbers, resets the Read radio to 460 MHz, clears calibration and marks the unit
// changed.
TEST(TK762Runit, SetDefaultsKeepsTheKeyAndClearsBothRoutingTables) {
  TK762Runit unit(Host());
  TAESKey key{};
  key[3] = 9;
  unit.SetAESKey(key);
  unit.Edited.Configuration.UnitAddress = 50;
  ASSERT_TRUE(unit.Edited.Configuration.RoutingPaths.SetPathText(1, "1:2"));
  ASSERT_TRUE(unit.Read.Configuration.RoutingPaths.SetPathText(1, "1:2"));
  ASSERT_TRUE(unit.Read.Configuration.StoredNumbers.SetEntryText(1, "7"));
  unit.Read.Radio.TxFrequency = 470.0;
  unit.CalibrationActive = true;
  unit.SetChanged(false);

  unit.SetDefaults();
  EXPECT_EQ(unit.Edited.Configuration.AESKey, key);
  EXPECT_EQ(unit.Edited.Configuration.UnitAddress, 1);
  EXPECT_FALSE(unit.Edited.Configuration.RoutingPaths.IsUsed(1));
  EXPECT_FALSE(unit.Read.Configuration.RoutingPaths.IsUsed(1));
  EXPECT_EQ(unit.Read.Configuration.StoredNumbers.EntryText(1), "7");  // the read ones stay
  EXPECT_EQ(unit.Read.Radio.TxFrequency, 460.0);
  EXPECT_FALSE(unit.CalibrationActive);
  EXPECT_TRUE(unit.Changed);
}

// SetChanged(false) clears StatusStale, and SetChanged(true) sets WritePreparationPending again.
// ClearReadFlags clears ConfigurationRead and Firmware3Features together.
TEST(TK762Runit, ChangedAndReadFlags) {
  TK762Runit unit(Host());
  unit.WritePreparationPending = false;
  unit.SetChanged(false);
  EXPECT_FALSE(unit.StatusStale);
  EXPECT_FALSE(unit.WritePreparationPending);
  unit.SetChanged(true);
  EXPECT_TRUE(unit.WritePreparationPending);

  unit.ConfigurationRead = unit.Firmware3Features = true;
  unit.ClearReadFlags();
  EXPECT_FALSE(unit.ConfigurationRead || unit.Firmware3Features);
}

// ResetReadState drops ConfigurationRead and marks the unit changed only when both serials are
// known and differ. A stored serial of 0 counts as the same unit. In every case the stored
// identity becomes the link identity and DifferentUnit is cleared.
TEST(TK762Runit, ResetReadStateForgetsAConfigurationOfAnotherUnit) {
  struct Case {
    std::string_view name;
    std::int64_t stored;
    std::int64_t onLink;
    bool keepsRead;
  };
  const Case cases[] = {
      {"same_unit", 1234567890, 1234567890, true},
      {"no_stored_serial", 0, 1234567890, true},
      {"other_unit", 1234567890, 1234567891, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TK762Runit unit(Host());
    unit.StoredIdentity.SerialNumber = c.stored;
    unit.LinkIdentity.SerialNumber = c.onLink;
    unit.LinkIdentity.Date = "link";
    unit.DifferentUnit = true;
    unit.ConfigurationRead = true;
    unit.SetChanged(false);
    unit.ResetReadState();
    EXPECT_EQ(unit.ConfigurationRead, c.keepsRead);
    EXPECT_EQ(unit.Changed, !c.keepsRead);
    EXPECT_EQ(unit.StoredIdentity, unit.LinkIdentity);
    EXPECT_FALSE(unit.DifferentUnit);
  }
  TK762Runit unit(Host());
  unit.StoredIdentity.Date = "stored";
  unit.DifferentUnit = true;
  // ClearIdentification copies the other way: the link identity takes the stored one.
  unit.ClearIdentification();
  EXPECT_EQ(unit.LinkIdentity.Date, "stored");
  EXPECT_FALSE(unit.DifferentUnit);
}

// A pair keeps the high byte in S r and the low byte in S r+1: 0x1234 gives S24=0x12 and S25=0x34.
// Only 22 and 24 are shown as pair starts. Register 23 changes nothing and 25 reads back 0.
TEST(TK762Runit, SystemAddressPairs) {
  TK762Runit unit(Host());
  unit.SetSystemAddress(24, 0x1234);
  EXPECT_EQ(unit.Edited.Configuration.SRegisters[24], 0x12);
  EXPECT_EQ(unit.Edited.Configuration.SRegisters[25], 0x34);
  EXPECT_EQ(unit.GetSystemAddress(24), 0x1234);
  unit.SetSystemAddress(22, 65535);
  EXPECT_EQ(unit.GetSystemAddress(22), 65535);
  const auto before = unit.Edited.Configuration.SRegisters;
  unit.SetSystemAddress(23, 7);
  EXPECT_EQ(unit.Edited.Configuration.SRegisters, before);
  EXPECT_EQ(unit.GetSystemAddress(25), 0);
  for (int value : {0, 65535}) EXPECT_TRUE(TK762Runit::IsSystemAddressUnset(value));
  EXPECT_FALSE(TK762Runit::IsSystemAddressUnset(1));
}

// ApplyRegisterMinimums works on the Read block only. S11 is raised to 5 when below it, while S7
// is raised to 5 only from 0 (3 and 1 stay). It returns whether anything changed, and Edited keeps
// the reported values copied in beforehand.
TEST(TK762Runit, RegisterMinimumsApplyToTheReadBlock) {
  struct Case {
    int s7;
    int s11;
    bool changed;
    int s7After;
    int s11After;
  };
  const Case cases[] = {
      {0, 5, true, 5, 5}, {3, 0, true, 3, 5}, {3, 4, true, 3, 5}, {1, 5, false, 1, 5},
      {9, 9, false, 9, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.s7) + "/" + std::to_string(c.s11));
    TK762Runit unit(Host());
    auto& s = unit.Read.Configuration.SRegisters;
    s[7] = static_cast<std::uint8_t>(c.s7);
    s[11] = static_cast<std::uint8_t>(c.s11);
    unit.AssignReadToEdit();
    EXPECT_EQ(unit.ApplyRegisterMinimums(), c.changed);
    EXPECT_EQ(s[7], c.s7After);
    EXPECT_EQ(s[11], c.s11After);
    EXPECT_EQ(unit.Edited.Configuration.SRegisters[7], c.s7);  // what the unit reported
  }
}

// Serial numbers are shown as 11 zero-padded digits, or as empty text for 0 or a negative number.
// Values from 1000000000 to 12999999999 are valid. A text must have 11 digits and a valid value.
TEST(TK762Runit, SerialNumbers) {
  struct Case {
    std::int64_t number;
    std::string_view shown;
    bool valid;
  };
  const Case cases[] = {
      {12345, "00000012345", false},   {0, "", false},
      {-5, "", false},                 {999999999, "00999999999", false},
      {1000000000, "01000000000", true}, {12999999999, "12999999999", true},
      {13000000000, "13000000000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(TK762Runit::FormatSerialNumber(c.number), c.shown);
    EXPECT_EQ(TK762Runit::IsValidSerialValue(c.number), c.valid);
  }
  EXPECT_TRUE(TK762Runit::IsValidSerialNumber("01234567890"));
  EXPECT_FALSE(TK762Runit::IsValidSerialNumber("EMPTY"));
  EXPECT_FALSE(TK762Runit::IsValidSerialNumber(""));
  EXPECT_FALSE(TK762Runit::IsValidSerialNumber("99999999999999999999999"));
  EXPECT_FALSE(TK762Runit::IsValidSerialNumber("0999999999"));
}

// Any state without a name is shown with its number in quotes, negative numbers included.
TEST(TK762Runit, DualRedundancyStateTextNamesUnknownStates) {
  EXPECT_EQ(TK762Runit::DualRedundancyStateText(9), "Unkown state '9'");
  EXPECT_EQ(TK762Runit::DualRedundancyStateText(-1), "Unkown state '-1'");
  EXPECT_EQ(TK762Runit::DualRedundancyStateText(4), "Active Primary - No Secondary Detected");
}

TEST(TK762Runit, OptionTables) {
  std::vector<std::string> list;
  TK762Runit::FillSerialBaudRatesNoAuto(list);
  ASSERT_EQ(list.size(), 15u);
  EXPECT_EQ(list.front(), "600");
  EXPECT_EQ(list.back(), "187,500");
  list.clear();
  // Without the flag there are four radio rates, indexes 0..3. Index 4 gives rate 0, and a
  // bandwidth index with no name gives empty text.
  TK762Runit::FillRadioBaudRates(false, list);
  EXPECT_EQ(list, (std::vector<std::string>{"2400", "4800", "9600", "19,200"}));
  EXPECT_EQ(TK762Runit::GetRadioBaudRate(true, 0), 1200);
  EXPECT_EQ(TK762Runit::GetRadioBaudRate(false, 3), 19200);
  EXPECT_EQ(TK762Runit::GetRadioBaudRate(false, 4), 0);
  EXPECT_EQ(TK762Runit::BandwidthText(1), "Narrow");
  EXPECT_EQ(TK762Runit::BandwidthKHzText(0), "25");
  EXPECT_EQ(TK762Runit::BandwidthText(2), "");
  EXPECT_EQ(TK762Runit::BitsPerCharacter(2), 9);
  EXPECT_EQ(TK762Runit::BitsPerCharacter(3), 10);

  // The two flags differ: S12 is never written but not read-only, and S13 is read-only but
  // written. This matches IsUnchanged comparing S13 and ignoring S12.
  int readOnly = 0;
  int status = 0;
  for (const auto& r : kSRegisters) {
    readOnly += r.readOnly;
    status += r.neverWritten;
  }
  EXPECT_EQ(readOnly, 7);  // S9, S13, S31, S32, S34, S35, S36
  EXPECT_EQ(status, 8);    // S9, S12, S31..S36

  TK762Runit unit(Host());
  unit.Read.Configuration.SRegisters[33] = 2;
  // StateValue reads S33 of the Read block.
  EXPECT_EQ(unit.StateValue(), 2);
  EXPECT_EQ(unit.StateText(), "Active Primary");
  EXPECT_EQ(ConnectionChannelText(TConnectionChannel::OverRadio), "Over Radio");
}

}  // namespace
}  // namespace model
