// Writing units on the fake modem: whole and changes-only writes on the cable, the serial ports
// and over the radio, byte for byte; what the unit holds afterwards and reads back; the system's
// key before a write; and the failures that leave the model's read block as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_unit_match.h"
#include "model/link/serial_link.h"
#include "model/operations/write_errors.h"
#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// The lines of a whole write of a default unit on firmware 3.10, with their CRs.
const Lines kDefaultLines = {
    "AT &M0 &N1 &R2 &H1 \\T60 \\K0 &L1 &C1 &D0 &E0 #D100 #T60 &U1 B2 #A0 #E0 #O0\r",
    "AT&Z0= &Z1= &Z2= &Z3= C7 &B0 &K0 R5 &A0 E1 Q0 V1 X0 S0=1 S1=50 S2=43 S3=13\r",
    "ATS4=10 S5=8 S6=0 S7=5 S8=0 S10=3 S11=5 S13=1 S14=62 S15=0 S16=0 S17=0 S18=0\r",
    "ATS19=0 S20=0 S21=0 S24=0 S25=0 S26=10 S27=0 S28=0 S29=0 S30=5 &P=\r",
};
const Lines kDefaultSerialLines = {
    "AT &M0 &N1 &R2 &H1 \\T60 \\K0 &L1 &C1 &D0 &E0 #D100 #T60 &U1 B2 #A0 #E0 #O0\r",
    "AT&Z0= &Z1= &Z2= &Z3= C7 &B0 &K0 R5 &A0 E1 Q0 V1 X0 S0=1 S1=50 S2=43 S5=8 S6=0\r",
    "ATS7=5 S8=0 S10=3 S11=5 S13=1 S14=62 S15=0 S16=0 S17=0 S18=0 S19=0 S20=0 S21=0\r",
    "ATS24=0 S25=0 S26=10 S27=0 S28=0 S29=0 S30=5 &P=\r",
};

Lines Concat(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Every setting a write sends away from its default, within what the unit takes. The result
// codes E, Q and V stay, or the unit would stop answering the way the model reads it; S13 is
// read-only; over the radio the unit address stays, since it names the unit dialled.
void EditEverything(model::TK762Runit& unit) {
  model::TUnitConfiguration& c = unit.Edited.Configuration;
  const bool radio = unit.ConnectionChannel == model::TConnectionChannel::OverRadio;
  c.OperatingMode = 7, c.AbortOnCharacter = 0, c.RepeaterMode = 1, c.Hops = 4;
  c.InactivityTimeout = 90, c.Option_K = 17, c.ConnectType = 2, c.DCDControl = 2;
  c.DTRControl = 3, c.CRCCheck = 1, c.DutyCycle = 75, c.DualRedundantTimeout = 30;
  c.RadioBaud = 1, c.RemoteAccess = 1, c.Encryption = 2, c.DigitalIO = 3;
  if (!radio) c.UnitAddress = 42;
  unit.Edited.RS232 = {9, 2, 3};
  unit.Edited.RS485 = {11, 1};
  unit.Edited.ResultCodes.ExtendedCodes = 2;
  for (int r = 0; r < model::kSRegisterCount; ++r) {
    if (!model::TK762Runit::IsStatusRegister(r) && r != 13)
      c.SRegisters[r] = static_cast<std::uint8_t>(100 + r);
  }
  c.StoredNumbers.SetEntryText(0, "3,12");
  c.StoredNumbers.SetEntryText(3, "1,2,140");
  c.RoutingPaths.SetPathText(0, "5:3,12");
  c.RoutingPaths.SetPathText(7, "10-19:3,4,140");
  c.RoutingPaths.SetPathText(99, ":2");
}

class Writing : public UnitOnFakeModem {
 protected:
  void read(model::TK762Runit& unit) {
    ASSERT_TRUE(unit.IdentifyConnected());
    ASSERT_TRUE(unit.ReadConfiguration());
    modem.transcript().clear();
  }

  // The command lines of the unit's write, once all arrived: a last group over the radio is not
  // awaited, so its CR may still be on its way.
  Lines writeLines(const model::TK762Runit& unit) {
    EXPECT_TRUE(modem.transcript().waitForCommands(unit.WriteLines.size() + 1));
    return modem.transcript().commandLines();
  }

  // The unit holds the edited block, in force and stored; the model's read block says so; and a
  // fresh read gives the edited block back.
  void expectUnitHoldsEdited(model::TK762Runit& unit, const testsupport::FakeUnit& fake) {
    EXPECT_THAT(Differences(unit.Read, fake), IsEmpty());
    EXPECT_EQ(fake.saved, fake.settings);
    const model::TEditedBlock written = unit.Edited;
    unit.Read = model::TReadBlock{};
    ASSERT_TRUE(unit.ReadConfiguration());
    EXPECT_TRUE(model::SameSettings(unit.Read.Configuration, written.Configuration));
    EXPECT_EQ(unit.Read.ResultCodes, written.ResultCodes);
    EXPECT_EQ(unit.Read.RS232, written.RS232);
    EXPECT_EQ(unit.Read.RS485, written.RS485);
    modem.transcript().clear();
  }
};

// On each channel of the cable: the whole default unit, then every setting changed, then a
// changes-only write with nothing left to change, which sends only the framing lines.
TEST_F(Writing, OnTheCableAndTheSerialPorts) {
  const testsupport::FakeUnit factory = modem.local();
  const struct {
    model::TConnectionChannel channel;
    Lines lines;
    std::string last;
  } cases[] = {
      {model::TConnectionChannel::ConfigPort, kDefaultLines, "AT&W\r"},
      {model::TConnectionChannel::RS232, kDefaultSerialLines, "ATS4=10 S3=13 &W\r"},
      {model::TConnectionChannel::RS485, kDefaultSerialLines, "ATS4=10 S3=13 &W\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(model::ConnectionChannelText(c.channel)));
    modem.editLocal([&factory](testsupport::FakeUnit& unit) { unit = factory; });
    local.SetDefaults();
    openLocal(model::ProtocolTimings::Production(), c.channel);
    read(local);

    ASSERT_TRUE(local.WriteConfiguration());
    EXPECT_EQ(modem.transcript().commandLines(), Concat(c.lines, {c.last, "ATZ\r"}));
    expectUnitHoldsEdited(local, modem.local());

    EditEverything(local);
    ASSERT_TRUE(local.WriteChanges());
    EXPECT_EQ(modem.transcript().commandLines().back(), "ATZ\r");
    expectUnitHoldsEdited(local, modem.local());
    EXPECT_EQ(modem.local().address(), 42);

    ASSERT_TRUE(local.WriteChanges());
    const std::string last =
        c.channel == model::TConnectionChannel::ConfigPort ? "AT&W\r" : "ATS4=104 S3=103 &W\r";
    EXPECT_THAT(modem.transcript().commandLines(), ElementsAre("AT\r", last, "ATZ\r"));
    local.Link->Close();
  }
}

// Over the radio the link settings go last, in a group whose echo is checked before its CR and
// whose answer is not awaited; no reset follows.
TEST_F(Writing, OverTheRadio) {
  openRemote();
  read(remote);
  ASSERT_TRUE(remote.WriteConfiguration());
  EXPECT_EQ(
      writeLines(remote),
      (Lines{"AT &M0 &N1 &R2 &H1 \\T60 \\K0 &L1 &C1 &D0 &E0 #D100 #T60 #O0 &Z0= &Z1= &Z2= "
             "&Z3=\r",
             "ATC7 &B0 &K0 R5 &A0 E1 Q0 V1 X0 S0=1 S1=50 S2=43 S3=13 S4=10 S5=8 S6=0 S7=5\r",
             "ATS8=0 S10=3 S11=5 S13=1 S14=62 S15=0 S16=0 S17=0 S18=0 S19=0 S20=0 S21=0\r",
             "ATS26=10 S27=0 S28=0 S29=0 S30=5 &P=\r", "ATS24=0 S25=0 &U12 B2 #A0 #E0 &W\r"}));
  EXPECT_TRUE(modem.transcript().received().ends_with("&W\r"));
  drain(remote);
  expectUnitHoldsEdited(remote, *modem.network().remote(kRemoteAddress));

  EditEverything(remote);
  ASSERT_TRUE(remote.WriteChanges());
  const std::string last = "ATS24=124 S25=125 &U12 B1 #A1 #E2 &W\r";
  EXPECT_EQ(writeLines(remote).back(), last);
  drain(remote);
  expectUnitHoldsEdited(remote, *modem.network().remote(kRemoteAddress));

  ASSERT_TRUE(remote.WriteChanges());
  EXPECT_THAT(writeLines(remote), ElementsAre("AT\r", last));
  // The local unit only carried the session.
  EXPECT_EQ(modem.local().settings, testsupport::UnitSettings::defaults());
}

// A write that does not go through leaves the model's read block as it was, and sends nothing
// after the line that failed: no further line, no "&W" line, no reset.
TEST_F(Writing, FailuresMarkNothingWritten) {
  const struct {
    std::string name;
    std::function<void(testsupport::FakeModem&)> fault;
    std::size_t linesSent;
  } cases[] = {
      {"error_to_a_line", [](auto& m) { m.answerWith("ERROR\r\n", 2); }, 3},
      {"silence", [](auto& m) { m.silenceNext(1); }, 1},
      {"error_to_the_last_group", [](auto& m) { m.answerWith("ERROR\r\n", 4); }, 5},
      // Last: the fake serves no more.
      {"port_vanishes", [](auto& m) { m.vanishDuringNextReply(2); }, 1},
  };
  openLocal(ShortTimings());
  read(local);
  local.Edited.Configuration.SRegisters[7] = 9;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const model::TReadBlock before = local.Read;
    c.fault(modem);
    EXPECT_FALSE(local.WriteConfiguration());
    EXPECT_EQ(modem.transcript().commandLines().size(), c.linesSent);
    EXPECT_EQ(local.Read.Configuration.SRegisters[7], 5);
    EXPECT_TRUE(model::SameSettings(local.Read.Configuration, before.Configuration));
    drain(local);
    modem.transcript().clear();
  }
  EXPECT_TRUE(modem.vanished());
}

// A last group over the radio whose echo came back wrong never got its CR: nothing of it was
// applied or stored, so the write fails and the model's read block stays as it was.
TEST_F(Writing, LastGroupOverTheRadioThatNeverWentOut) {
  openRemote(ShortTimings());
  read(remote);
  remote.Edited.Configuration.SRegisters[7] = 9;
  remote.Edited.Configuration.SRegisters[25] = 7;
  // The first line is answered; the last group's echo comes back wrong.
  modem.garbleNextEchoes(1, 1);
  EXPECT_FALSE(remote.WriteChanges());
  EXPECT_EQ(modem.transcript().received(), "AT S7=9\rATS24=0 S25=7 &U12 B2 #A0 #E0 &W");
  EXPECT_EQ(remote.Read.Configuration.SRegisters[7], 5);
  EXPECT_EQ(remote.Read.Configuration.SRegisters[25], 0);
  const testsupport::FakeUnit unit = *modem.network().remote(kRemoteAddress);
  EXPECT_EQ(unit.saved.registers[7], 5);
  EXPECT_EQ(unit.settings.registers[25], 0);
}

// A unit that takes the system's security gets the system's key first, byte by byte, and the
// system's address in S24/S25; a key that did not go through stays pending for the next write.
TEST_F(Writing, SystemKeyAndAddressBeforeTheWrite) {
  host.securityMode = 2;
  host.key = {5, 120, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 255};
  host.pageSystemAddress = 0x1234;
  openLocal(ShortTimings());
  read(local);
  local.CheckSecurityOnRead = true;
  local.CheckSystemAddressOnRead = true;
  local.WritePreparationPending = true;

  modem.answerWith("ERROR\r\n");
  EXPECT_FALSE(local.WriteChanges());
  EXPECT_EQ(modem.transcript().commandLines(), Lines{"AT#S\r"});
  EXPECT_TRUE(local.WritePreparationPending);
  EXPECT_EQ(local.Read.Configuration.AESKey, model::TAESKey{});
  drain(local);
  modem.transcript().clear();

  ASSERT_TRUE(local.WriteChanges());
  EXPECT_EQ(modem.transcript().received(),
            "AT#S\r005120000001002003004006007008009010011012013255"
            "AT S24=18 S25=52\rAT&W\rATZ\r");
  EXPECT_FALSE(local.WritePreparationPending);
  EXPECT_EQ(modem.local().settings.aesKey, host.key);
  EXPECT_EQ(local.Read.Configuration.AESKey, host.key);
  EXPECT_EQ(local.Read.Configuration.SRegisters[24], 0x12);
  EXPECT_EQ(local.Read.Configuration.SRegisters[25], 0x34);

  // Prepared: the next changes-only write sends no key.
  modem.transcript().clear();
  ASSERT_TRUE(local.WriteChanges());
  EXPECT_THAT(modem.transcript().commandLines(), ElementsAre("AT\r", "AT&W\r", "ATZ\r"));
}

// A unit says "AES Key Saved" with its result on the next line or at the end of the same line:
// either way the key is written, and the next command is answered in step.
TEST_F(Writing, KeySavedWithItsResultOnEitherLine) {
  using Layout = testsupport::FakeUnit::KeySavedResult;
  openLocal(ShortTimings());
  for (const Layout layout : {Layout::NextLine, Layout::SameLine}) {
    SCOPED_TRACE(layout == Layout::SameLine ? "same_line" : "next_line");
    modem.editLocal([layout](testsupport::FakeUnit& unit) { unit.keySavedResult = layout; });
    const model::TAESKey key{7, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15,
                             static_cast<std::uint8_t>(layout == Layout::SameLine ? 200 : 100)};
    local.Edited.Configuration.AESKey = key;
    ASSERT_TRUE(local.WriteAESKey());
    EXPECT_EQ(modem.local().settings.aesKey, key);
    EXPECT_EQ(local.Read.Configuration.AESKey, key);
    EXPECT_TRUE(local.ResetUnit());
  }
}

// A unit that was never read is written whole with the version-3 items, since the firmware
// identified for the write (V3.10) has them; the unit holds them and a read gives them back.
TEST_F(Writing, VersionThreeItemsOfAUnitNeverRead) {
  openLocal();
  local.SetDefaults();
  local.Firmware3Features = false;
  local.Edited.Configuration.DutyCycle = 50;
  ASSERT_TRUE(local.IdentifyConnected());
  modem.transcript().clear();
  ASSERT_TRUE(local.WriteConfiguration());
  EXPECT_THAT(modem.transcript().commandLines()[0], HasSubstr(" #D50 #T60 "));
  EXPECT_EQ(modem.local().settings.get("#D"), 50);
  EXPECT_TRUE(local.Firmware3Features);
  local.Read.Configuration.DutyCycle = 100;
  ASSERT_TRUE(local.ReadConfiguration());
  EXPECT_EQ(local.Edited.Configuration.DutyCycle, 50);
}

// A key of sixteen zero bytes (a system string or key never set, or one a file could not give) is
// never sent: the write that would send it, and the key write of its own, are refused before
// "AT#S" goes out, whatever the system's security mode.
TEST_F(Writing, AKeyOfZeroBytesIsNeverSent) {
  openLocal(ShortTimings());
  read(local);
  local.CheckSecurityOnRead = true;
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    host.securityMode = mode;
    host.key = {};
    local.WritePreparationPending = true;
    EXPECT_THROW(local.WriteChanges(), model::EWriteRefused);
    EXPECT_THROW(local.WriteConfiguration(), model::EWriteRefused);
    EXPECT_EQ(modem.transcript().count("AT#S\r"), 0);
  }
  local.Edited.Configuration.AESKey = {};
  EXPECT_THROW(local.WriteAESKey(), model::EWriteRefused);
  EXPECT_EQ(modem.transcript().count("AT#S\r"), 0);
  EXPECT_EQ(modem.local().settings.aesKey, model::TAESKey{});
}

// Firmware 2.x: dual redundancy and host protocols are refused before anything is sent; a whole
// write leaves out the version-3 items, which the unit would refuse.
TEST_F(Writing, FirmwareTwo) {
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.firmware = "2.50"; });
  openLocal();
  read(local);
  EXPECT_FALSE(local.Firmware3Features);

  local.Edited.Configuration.DigitalIO = 3;
  EXPECT_THROW(
      {
        try {
          local.WriteConfiguration();
        } catch (const model::EUnsupportedByFirmware& e) {
          EXPECT_THAT(e.what(), ::testing::EndsWith("V2.50 does not support dual redundancy"));
          throw;
        }
      },
      model::EUnsupportedByFirmware);
  local.Edited.Configuration.DigitalIO = 2;
  local.Edited.Configuration.OperatingMode = 2;
  EXPECT_THROW(local.WriteChanges(), model::EUnsupportedByFirmware);
  EXPECT_EQ(modem.transcript().received(), "");

  local.Edited.Configuration.OperatingMode = 1;
  ASSERT_TRUE(local.WriteConfiguration());
  EXPECT_EQ(modem.transcript().commandLines()[0],
            "AT &M1 &N1 &R2 &H1 \\T60 \\K0 &L1 &C1 &D0 &E0 &U1 B2 #A0 #E0 #O2\r");
  expectUnitHoldsEdited(local, modem.local());
}

}  // namespace
}  // namespace modeltest
