// Reading units against the fake modem: whole configurations of default and non-default units on
// the cable and over the radio, the status registers, firmware 2.x against 3.x, and the checks
// after a read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "command_table.h"
#include "fake_unit_match.h"
#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using ::testing::IsEmpty;

// Every item, register, stored number and routing entry away from the factory settings, the
// transmit frequency on an odd channel of the 6.25 kHz grid (which the unit reports 50 Hz low).
void MakeNonDefault(testsupport::FakeUnit& unit) {
  ASSERT_TRUE(testsupport::applyItems(
      unit,
      "X2 B1 C9 R11 &A1 &B2 &C2 &D3 &E1 &H4 &K3 &L2 &M7 &N0 &R1 &U42 \\K17 \\N0 \\P2 \\T90 #A1 "
      "#D75 #E2 #O3 #T30 &Z0=3,12 &Z2=7 &Z3=1,2,140 &P0=5:3,12 &P7=10-19:3,4,140 &P99=:2 "
      "FT=460.0063 FR=455.5"));
  for (int r = 0; r < testsupport::kRegisterCount; ++r) unit.settings.registers[r] = 100 + r;
  unit.range = {440'000'000, 480'000'000, 445'000'000, 475'000'000};
}

// The reply lines as the model keeps them: each with its CR, joined by LF, the answer last.
std::string ReplyOf(const std::vector<std::string>& lines, const std::string& answer) {
  std::string reply;
  for (const std::string& line : lines) reply += line + "\r\n";
  return reply + answer + "\r";
}

void ExpectEditedEqualsRead(const model::TK762Runit& unit) {
  EXPECT_TRUE(model::SameSettings(unit.Edited.Configuration, unit.Read.Configuration));
  EXPECT_EQ(unit.Edited.ResultCodes, unit.Read.ResultCodes);
  EXPECT_EQ(unit.Edited.RS485, unit.Read.RS485);
  EXPECT_EQ(unit.Edited.RS232, unit.Read.RS232);
}

class Reading : public UnitOnFakeModem {
 protected:
  // Identify, then read the configuration and the status registers, as a page's read does.
  void fullRead(model::TK762Runit& unit) {
    ASSERT_TRUE(unit.IdentifyConnected());
    ASSERT_TRUE(unit.ReadConfiguration());
    ASSERT_TRUE(unit.ReadStatusRegisters());
    EXPECT_EQ(modem.transcript().commandLines(),
              (std::vector<std::string>{"ATI4\r", "AT&V\r", "AT&P?\r",
                                        "ATS31?S9?S32?S34?S35?S33?S36?\r"}));
    EXPECT_TRUE(unit.ConfigurationRead);
    EXPECT_TRUE(unit.Firmware3Features);
    EXPECT_FALSE(unit.StatusStale);
    EXPECT_EQ(unit.UnknownTokenText, "");
    EXPECT_EQ(unit.ClampedTokenText, "");
    ExpectEditedEqualsRead(unit);
  }
};

TEST_F(Reading, FullReadOfADefaultUnit) {
  openLocal();
  fullRead(local);
  const testsupport::FakeUnit unit = modem.local();
  EXPECT_THAT(Differences(local.Read, unit), IsEmpty());
  EXPECT_EQ(local.ReplyText,
            ReplyOf(unit.configurationLines(), "OK") + " " + ReplyOf(unit.routingLines(), "OK"));
  EXPECT_EQ(local.Read.Configuration.UnitAddress, 1);
  EXPECT_EQ(local.Read.Radio.TxFrequency, 460.0);
}

TEST_F(Reading, FullReadOfANonDefaultUnit) {
  modem.editLocal(MakeNonDefault);
  openLocal();
  fullRead(local);
  const testsupport::FakeUnit unit = modem.local();
  EXPECT_THAT(Differences(local.Read, unit), IsEmpty());
  EXPECT_NEAR(local.Read.Radio.TxFrequency, 460.00625, 1e-9);
  EXPECT_EQ(local.Read.Configuration.RoutingPaths.PathText(99), ":2");
  EXPECT_EQ(local.ReplyText,
            ReplyOf(unit.configurationLines(), "OK") + " " + ReplyOf(unit.routingLines(), "OK"));
}

TEST_F(Reading, FullReadOverTheRadio) {
  modem.edit([](testsupport::RadioNetwork& network) {
    testsupport::FakeUnit& unit = *network.remote(kRemoteAddress);
    MakeNonDefault(unit);
    unit.settings.set("&U", kRemoteAddress);  // a remote unit's address is its &U
  });
  openRemote();
  fullRead(remote);
  EXPECT_THAT(Differences(remote.Read, *modem.network().remote(kRemoteAddress)), IsEmpty());
  EXPECT_THAT(Differences(remote.Read, modem.local()), ::testing::Not(IsEmpty()));
  EXPECT_TRUE(remote.ReplyText.ends_with("<12>OK\r"));
  EXPECT_FALSE(remote.PlainAnswerSeen);
}

// A program kept from reading for longer than a line's wait (a window being drawn, a busy
// machine) finds the unit's answer waiting when it reads again: the answer is read, not refused
// as late, on the cable and over the radio.
TEST_F(Reading, AProgramKeptFromReadingStillReadsTheAnswerThatWaits) {
  for (const bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "over_the_radio" : "on_the_cable");
    modem.transcript().clear();
    if (radio) {
      ASSERT_NO_FATAL_FAILURE(openRemote(ShortTimings()));
    } else {
      openLocal(ShortTimings());
    }
    model::TK762Runit& unit = radio ? remote : local;
    const auto busyFor = ShortTimings().For(radio ? 1 : 0).firstLine * 3 / 2;
    bool stalled = false;
    host.onPump = [&] {
      if (stalled || modem.transcript().count("AT&V\r") == 0) return;
      stalled = true;
      std::this_thread::sleep_for(busyFor);
    };
    EXPECT_TRUE(unit.ReadConfiguration());
    EXPECT_TRUE(stalled);
    EXPECT_EQ(modem.transcript().count("AT&V\r"), 1) << "no try was given up";
    host.onPump = nullptr;
    const testsupport::FakeUnit fake =
        radio ? *modem.network().remote(kRemoteAddress) : modem.local();
    EXPECT_THAT(Differences(unit.Read, fake), IsEmpty());
    unit.Link->Close();
  }
}

// Units before V3.0 have no S36 and no version-3 items; a value of S36 kept from before is
// dropped, the other items keep what they held.
TEST_F(Reading, Firmware2AgainstFirmware3) {
  const struct {
    std::string_view firmware;
    std::string statusQuery;
    bool firmware3;
    int s36, dutyCycle;
  } cases[] = {
      {"2.50", "ATS31?S9?S32?S34?S35?S33?\r", false, 0, 50},
      {"3.10", "ATS31?S9?S32?S34?S35?S33?S36?\r", true, 136, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.firmware));
    model::TK762Runit unit(host);
    unit.OwnLink->CommPort = 7;
    unit.Read.Configuration.SRegisters[36] = 77;
    unit.Read.Configuration.DutyCycle = 50;
    modem.editLocal([&c](testsupport::FakeUnit& fake) {
      fake.identity.firmware = c.firmware;
      fake.settings.registers[36] = 136;
      fake.settings.set("#D", 75);
    });
    modem.transcript().clear();
    ASSERT_TRUE(unit.OpenPort(model::TConnectionChannel::ConfigPort));
    ASSERT_TRUE(unit.Link->Open());
    ASSERT_TRUE(unit.IdentifyConnected());
    ASSERT_TRUE(unit.ReadConfiguration());
    ASSERT_TRUE(unit.ReadStatusRegisters());
    EXPECT_EQ(modem.transcript().commandLines().back(), c.statusQuery);
    EXPECT_EQ(unit.Firmware3Features, c.firmware3);
    EXPECT_EQ(unit.Read.Configuration.SRegisters[36], c.s36);
    EXPECT_EQ(unit.Edited.Configuration.SRegisters[36], c.s36);
    EXPECT_EQ(unit.Read.Configuration.DutyCycle, c.dutyCycle);
    EXPECT_THAT(Differences(unit.Read, modem.local()), IsEmpty());
  }
}

// The single-mode read identifies into the stored identity, and the unit it identified is the
// one on the link: a first read of a version-3 unit takes its version-3 items.
TEST_F(Reading, FullReadTakesTheLinkFirmware) {
  for (const auto& [firmware, firmware3] : {std::pair{"3.10", true}, std::pair{"2.50", false}}) {
    SCOPED_TRACE(firmware);
    model::TK762Runit unit(host);
    unit.OwnLink->CommPort = 7;
    modem.editLocal([firmware](testsupport::FakeUnit& fake) {
      fake.identity.firmware = firmware;
      fake.settings.set("#D", 75);
    });
    ASSERT_TRUE(unit.ReadConnectedFull());
    EXPECT_EQ(unit.LinkIdentity, unit.StoredIdentity);
    EXPECT_EQ(unit.Firmware3Features, firmware3);
    // Only a version-3 unit reports its duty-cycle limit.
    EXPECT_EQ(unit.Read.Configuration.DutyCycle == 75, firmware3);
  }
}

// The status query asks in a fixed order and each value line lands in its own register.
TEST_F(Reading, StatusQueryRegisterOrder) {
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.identity.firmware = "2.05";
    for (const int r : {9, 31, 32, 33, 34, 35}) unit.settings.registers[r] = 200 + r;
  });
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  modem.transcript().clear();
  ASSERT_TRUE(local.ReadStatusRegisters());
  EXPECT_EQ(modem.transcript().received(), "ATS31?S9?S32?S34?S35?S33?\r");
  EXPECT_EQ(modem.transcript().sent(),
            "ATS31?S9?S32?S34?S35?S33?\r\n231\r\n209\r\n232\r\n234\r\n235\r\n233\r\nOK\r\n");
  for (const int r : {9, 31, 32, 33, 34, 35})
    EXPECT_EQ(local.Read.Configuration.SRegisters[r], 200 + r) << "S" << r;
  EXPECT_EQ(local.Read.Configuration.SRegisters[36], 0);
  EXPECT_EQ(local.StateText(), "Unkown state '233'");
}

TEST_F(Reading, StatusQueryOverTheRadio) {
  modem.edit([](testsupport::RadioNetwork& network) {
    network.remote(kRemoteAddress)->settings.registers[33] = 2;
  });
  openRemote();
  ASSERT_TRUE(remote.IdentifyConnected());
  ASSERT_TRUE(remote.ReadStatusRegisters());
  EXPECT_EQ(remote.StateText(), "Active Primary");
  EXPECT_TRUE(modem.transcript().sent().ends_with("\r\n<12>OK\r\n"));
}

// The short read takes the radio record, the radio baud and the status registers, and nothing
// else of the configuration.
TEST_F(Reading, RadioAndStatusRead) {
  modem.editLocal(MakeNonDefault);
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  ASSERT_TRUE(local.ReadRadioAndStatus());
  EXPECT_EQ(modem.transcript().commandLines().back(), "AT&V\r");
  const testsupport::FakeUnit unit = modem.local();
  EXPECT_NEAR(local.Read.Radio.TxFrequency, 460.00625, 1e-9);
  EXPECT_EQ(local.Read.Radio.RxFrequency, 455.5);
  EXPECT_EQ(local.Read.Radio.TxMin, 440.0);
  EXPECT_EQ(local.Read.Radio.PowerIndex, 2);
  EXPECT_EQ(local.Read.Configuration.RadioBaud, 1);
  EXPECT_EQ(local.Edited.Configuration.RadioBaud, 1);
  EXPECT_EQ(local.Read.Configuration.DutyCycle, 75);
  EXPECT_EQ(local.Read.Configuration.SRegisters[31], 131);
  EXPECT_EQ(local.Read.Configuration.SRegisters[36], 136);
  EXPECT_EQ(local.Read.Configuration.SRegisters[30], 5);  // not a status register: as before
  EXPECT_EQ(local.Read.Configuration.UnitAddress, 1);
  EXPECT_TRUE(local.ConfigurationRead);
  EXPECT_TRUE(local.Firmware3Features);

  // A reply that lists some of the items: those are taken, the others keep the values read
  // from the unit before.
  const model::TReadBlock before = local.Read;
  modem.answerWith("B3 S31:9\r\nOK\r\n");
  EXPECT_TRUE(local.ReadRadioAndStatus());
  EXPECT_EQ(local.Read.Radio, before.Radio);
  EXPECT_EQ(local.Read.Configuration.RadioBaud, 3);
  EXPECT_EQ(local.Edited.Configuration.RadioBaud, 3);
  EXPECT_EQ(local.Read.Configuration.SRegisters[31], 9);
  EXPECT_EQ(local.Read.Configuration.SRegisters[36], 136);
}

// However a unit lays out its settings, a read gives the same record: a line for each kind of
// setting, one, four or ten items a line, or lines of 199 characters; the full read and the short
// radio read alike.
TEST_F(Reading, EveryLayoutOfTheSettingsReadsTheSameRecord) {
  using Kind = testsupport::SettingsLayout::Kind;
  const struct {
    std::string_view name;
    testsupport::SettingsLayout layout;
  } layouts[] = {
      {"by_kind", {}},
      {"one_item_a_line", {Kind::ItemsPerLine, 1}},
      {"four_items_a_line", {Kind::ItemsPerLine, 4}},
      {"ten_items_a_line", {Kind::ItemsPerLine, 10}},
      {"lines_of_199_characters", {Kind::LineWidth, 199}},
  };
  modem.editLocal(MakeNonDefault);
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  for (const auto& c : layouts) {
    SCOPED_TRACE(std::string(c.name));
    modem.editLocal([&c](testsupport::FakeUnit& unit) { unit.settingsLayout = c.layout; });
    local.Read = model::TReadBlock();
    ASSERT_TRUE(local.ReadConfiguration());
    EXPECT_THAT(Differences(local.Read, modem.local()), IsEmpty());
    EXPECT_EQ(local.UnknownTokenText, "");
    EXPECT_EQ(local.ClampedTokenText, "");

    local.Read.Radio = {};
    for (int r = 31; r <= 36; ++r) local.Read.Configuration.SRegisters[r] = 0;
    ASSERT_TRUE(local.ReadRadioAndStatus());
    EXPECT_THAT(Differences(local.Read, modem.local()), IsEmpty());
  }
}

// The names of the items that differ, from Differences' "name: model ..., unit ...".
std::vector<std::string> ItemsThatDiffer(const std::vector<std::string>& differences) {
  std::vector<std::string> names;
  for (const std::string& difference : differences)
    names.push_back(difference.substr(0, difference.find(':')));
  return names;
}

// Every spelling of an answer that the reply grammar reads gives the unit's values, on the cable
// and over the radio: registers and values with leading zeros, items of a line apart by a CR,
// words of the unit's own, a header before the routing entries, an empty date line. An item the
// unit leaves out keeps the value the read block held; a value that is no number takes its
// fall-back, as the grammar says.
TEST_F(Reading, EveryDialectOfAnAnswerReadsTheUnitsValues) {
  using Dialect = testsupport::Dialect;
  const struct {
    std::string_view name;
    void (*dialect)(Dialect&);
    std::string_view date;
    std::vector<std::string> differ;  // the items the read leaves as they were, or clamps
    std::string_view unknown, clamped;
  } cases[] = {
      {"as_the_fake_speaks", [](Dialect&) {}, "Date: 2011-03-14", {}, "", ""},
      {"registers_with_leading_zeros", [](Dialect& d) { d.zeroPaddedRegisters = true; }, "x", {},
       "", ""},
      {"values_in_three_digits", [](Dialect& d) { d.paddedValues = true; }, "x", {}, "", ""},
      {"items_left_out", [](Dialect& d) { d.leftOut = {"\\K", "#O", "S7"}; }, "x",
       {"\\K", "#O", "S7"}, "", ""},
      {"words_of_its_own", [](Dialect& d) { d.extraItems = "&Q1 Zork"; }, "x", {}, " &Q1 Zork", ""},
      {"a_letter_item_without_a_digit",
       [](Dialect& d) {
         d.leftOut = {"B"};
         d.extraItems = "B-1";
       },
       "x", {"B"}, "", " B-1"},
      {"items_apart_by_a_cr", [](Dialect& d) { d.crBetweenItems = true; }, "x", {}, "", ""},
      {"routing_header", [](Dialect& d) { d.routingHeader = "Routing Table"; }, "x", {}, "", ""},
      {"empty_date_line", [](Dialect&) {}, "", {}, "", ""},
  };
  modem.edit([](testsupport::RadioNetwork& network) {
    MakeNonDefault(network.local());
    testsupport::FakeUnit& far = *network.remote(kRemoteAddress);
    MakeNonDefault(far);
    far.settings.set("&U", kRemoteAddress);  // the address it is dialled by
  });
  for (const bool radio : {false, true}) {
    if (radio) {
      ASSERT_NO_FATAL_FAILURE(openRemote(ShortTimings()));
    } else {
      ASSERT_NO_FATAL_FAILURE(openLocal(ShortTimings()));
    }
    model::TK762Runit& unit = radio ? remote : local;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(radio ? "over_the_radio/" : "on_the_cable/") + std::string(c.name));
      modem.edit([&c, radio](testsupport::RadioNetwork& network) {
        testsupport::FakeUnit& fake = radio ? *network.remote(kRemoteAddress) : network.local();
        fake.dialect = {};
        c.dialect(fake.dialect);
        fake.identity.date = c.date;
      });
      unit.Read = model::TReadBlock();
      ASSERT_TRUE(unit.IdentifyConnected());
      EXPECT_EQ(unit.LinkIdentity.Date, c.date);
      EXPECT_EQ(unit.LinkIdentity.SerialNumber, radio ? kRemoteSerial : kLocalSerial);
      ASSERT_TRUE(unit.ReadConfiguration());
      const testsupport::FakeUnit fake =
          radio ? *modem.network().remote(kRemoteAddress) : modem.local();
      EXPECT_EQ(ItemsThatDiffer(Differences(unit.Read, fake)), c.differ);
      EXPECT_EQ(unit.UnknownTokenText, c.unknown);
      EXPECT_EQ(unit.ClampedTokenText, c.clamped);
    }
    unit.Link->Close();
  }
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 2 * std::size(cases)) << "each at its first try";
}

// Units that put an empty line before each line of an answer are read all the same.
TEST_F(Reading, EmptyLinesBeforeAnswerLines) {
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  modem.setFraming(testsupport::FakeModem::Framing::HayesV1);
  ASSERT_TRUE(local.ReadConfiguration());
  EXPECT_THAT(Differences(local.Read, modem.local()), IsEmpty());
}

// After a read the page's checks run as it asked: the system address, and with security also
// the encryption setting.
TEST_F(Reading, ChecksAfterARead) {
  const struct {
    std::string_view name;
    bool checkAddress, checkSecurity;
    int pageAddress;
    std::size_t messages;
    int editedEncryption;
  } cases[] = {
      {"no_checks", false, false, 0, 0, 0},
      {"system_address", true, false, 0x0102, 0, 0},
      {"security", false, true, 0x0102, 1, 2},
  };
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.registers[24] = 1;
    unit.settings.registers[25] = 2;
  });
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    host.pageSystemAddress = 0;
    host.messages.clear();
    local.CheckSystemAddressOnRead = c.checkAddress;
    local.CheckSecurityOnRead = c.checkSecurity;
    ASSERT_TRUE(local.ReadConfiguration());
    EXPECT_EQ(host.pageSystemAddress, c.pageAddress);
    EXPECT_EQ(host.messages.size(), c.messages);
    EXPECT_EQ(local.Edited.Configuration.Encryption, c.editedEncryption);
    EXPECT_EQ(local.Read.Configuration.Encryption, 0);
  }
}

}  // namespace
}  // namespace modeltest
