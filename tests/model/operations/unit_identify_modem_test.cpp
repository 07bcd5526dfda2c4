// Identification against the fake modem: "ATI4", the "ATI" model check and the radio
// connection left open on the local unit.
#include <gtest/gtest.h>

#include <string>

#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using model::TUnitIdentification;

class Identification : public UnitOnFakeModem {};

TEST_F(Identification, ATI4OnTheCable) {
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  EXPECT_EQ(modem.transcript().received(), "ATI4\r");
  EXPECT_EQ(modem.transcript().sent(),
            "ATI4\r\n"
            "KARVO K762R-M V3.10\r\n"
            "Date: 2011-03-14\r\n"
            "Serial Number: 01234567890\r\n"
            "Hardware Rev: C\r\n"
            "Radio Firmware: Q310W V1.07\r\n"
            "OK\r\n");
  const TUnitIdentification& id = local.LinkIdentity;
  EXPECT_EQ(id.ModemFirmware, "-M V3.10");
  EXPECT_EQ(id.FirmwareVersion, 778);
  EXPECT_EQ(id.Date, "Date: 2011-03-14");
  EXPECT_EQ(id.SerialNumber, 1234567890);
  EXPECT_EQ(id.SerialText, " 01234567890");
  EXPECT_FALSE(id.SerialEmpty);
  EXPECT_FALSE(id.SerialInvalid);
  EXPECT_EQ(id.RadioFirmware, " Q310W V1.07");  // the radio line comes after the hardware line
  EXPECT_EQ(id.RadioBoardType, 0);
  EXPECT_EQ(id.RadioVariant, 1);
  EXPECT_EQ(local.StoredIdentity, TUnitIdentification{});
}

TEST_F(Identification, WhatUnitsSayOfThemselves) {
  const struct {
    std::string_view name, firmware, serial, board;
    int version;
    std::int64_t serialNumber;
    bool empty;
    int boardType, variant;
  } cases[] = {
      {"firmware_2", "2.50", "01234567890", "Q310 V1.00", 2 * 256 + 50, 1234567890, false, 0, 0},
      {"serial_empty", "3.10", "EMPTY", "Q310W V1.07", 778, 0, true, 0, 1},
      {"low_band_board", "3.0", "12999999999", "Q20V V2.01", 768, 12999999999, false, 2, 0},
      {"other_board", "3.1", "1000000000", "Q110 V2", 769, 1000000000, false, 1, 0},
  };
  openLocal();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.editLocal([&c](testsupport::FakeUnit& unit) {
      unit.identity.firmware = c.firmware;
      unit.identity.serialNumber = c.serial;
      unit.identity.radioBoard = c.board;
    });
    ASSERT_TRUE(local.IdentifyIntoStored());
    const TUnitIdentification& id = local.StoredIdentity;
    EXPECT_EQ(id.FirmwareVersion, c.version);
    EXPECT_EQ(id.SerialNumber, c.serialNumber);
    EXPECT_EQ(id.SerialEmpty, c.empty);
    EXPECT_EQ(id.SerialInvalid, c.empty);
    EXPECT_EQ(id.RadioBoardType, c.boardType);
    EXPECT_EQ(id.RadioVariant, c.variant);
  }
}

// The texts of the identification are kept as text a system file can hold: the unit's bytes read
// as Windows-1252, control characters inside a line (line noise) dropped.
TEST_F(Identification, TextsAreKeptAsTextWithoutControlCharacters) {
  openLocal();
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.identity.firmware = "3.1\x1B" "0";
    unit.identity.date = "Date: 2011\x01-03-14 \xB0";
    unit.identity.radioBoard = "Q310W\x07 V1.07";
    unit.identity.serialNumber = "0123\a4567890";
  });
  ASSERT_TRUE(local.IdentifyIntoStored());
  const TUnitIdentification& id = local.StoredIdentity;
  EXPECT_EQ(id.ModemFirmware, "-M V3.10");
  EXPECT_EQ(id.FirmwareVersion, 778);
  EXPECT_EQ(id.Date, "Date: 2011-03-14 \u00B0");
  EXPECT_EQ(id.RadioFirmware, " Q310W V1.07");
  EXPECT_EQ(id.RadioVariant, 1);
  // The serial number shown is cleaned too, but noise inside it is no number.
  EXPECT_EQ(id.SerialText, " 01234567890");
  EXPECT_TRUE(id.SerialInvalid);
  EXPECT_EQ(id.SerialNumber, 0);
}

// The bytes that Windows-1252 leaves undefined read as C1 control characters, which no file
// holds: each is dropped from every text of the identification, as line noise is, so the unit
// can be saved. Inside the serial number it leaves no number, as other noise does.
TEST_F(Identification, BytesTheCharacterSetLeavesUndefinedAreDropped) {
  openLocal();
  for (const char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
    const std::string b(1, byte);
    SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(byte)));
    modem.editLocal([&b](testsupport::FakeUnit& unit) {
      unit.identity.firmware = "3." + b + "10";
      unit.identity.date = "Date: 2011-03-14" + b;
      unit.identity.serialNumber = "01234" + b + "567890";
      unit.identity.radioBoard = b + "Q310W V1.07";
    });
    ASSERT_TRUE(local.IdentifyIntoStored());
    const TUnitIdentification& id = local.StoredIdentity;
    EXPECT_EQ(id.ModemFirmware, "-M V3.10");
    EXPECT_EQ(id.Date, "Date: 2011-03-14");
    EXPECT_EQ(id.SerialText, " 01234567890");
    EXPECT_TRUE(id.SerialInvalid);
    EXPECT_EQ(id.RadioFirmware, " Q310W V1.07");
    EXPECT_EQ(id.RadioVariant, 1);
  }
}

// The identification of a unit reached over the radio comes from that unit; only its result
// line carries its address.
TEST_F(Identification, ATI4OverTheRadio) {
  modem.edit([](testsupport::RadioNetwork& network) {
    network.remote(kRemoteAddress)->identity.serialNumber = "00000000777";
  });
  openRemote();
  ASSERT_TRUE(remote.IdentifyConnected());
  EXPECT_EQ(remote.ReplyPrefix, "<12>");
  EXPECT_EQ(remote.LinkIdentity.SerialNumber, 777);
  EXPECT_EQ(modem.transcript().received(), "ATI4\r");
  EXPECT_TRUE(modem.transcript().sent().ends_with("\r\n<12>OK\r\n"));
}

TEST_F(Identification, ModelCheckAsksWhetherARadioConnectionIsOpenFirst) {
  openLocal();
  ASSERT_TRUE(local.CheckIdentity());
  EXPECT_EQ(modem.transcript().received(), "\rATI\r");
  EXPECT_EQ(modem.transcript().sent(), "\r\nOK\r\nATI\r\nKARVO K762R-M V3.10\r\nOK\r\n");
  EXPECT_EQ(local.ConnectedAddress, 0);
}

// A connection left open is hung up before the check, so the check talks to the local unit.
TEST_F(Identification, ModelCheckHangsUpAConnectionLeftOpen) {
  modem.startSession(kRemoteAddress);
  openLocal();
  ASSERT_TRUE(local.CheckIdentity());
  EXPECT_EQ(modem.transcript().commandLines(), (std::vector<std::string>{"\r", "ATH\r", "ATI\r"}));
  EXPECT_EQ(local.ConnectedAddress, kRemoteAddress);
  EXPECT_FALSE(modem.inSession());
}

TEST_F(Identification, ModelCheckOverTheRadioSendsNothing) {
  openRemote();
  ASSERT_TRUE(remote.CheckIdentity());
  ASSERT_TRUE(remote.HangUpIfConnected());
  EXPECT_EQ(modem.transcript().received(), "");
}

TEST_F(Identification, ModelCheckOfAnotherModelFails) {
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.modelLine = "ACME 9000"; });
  openLocal(ShortTimings());
  EXPECT_FALSE(local.CheckIdentity());
  EXPECT_FALSE(local.IdentifyConnected());
  EXPECT_EQ(local.LinkIdentity, TUnitIdentification{});
}

TEST_F(Identification, ConnectionStateAnswers) {
  const struct {
    std::string_view name, answer;
    bool ok;
    int address;
  } cases[] = {
      {"no_connection", "OK\r\n", true, 0},       {"numeric_no_connection", "0\r\n", true, 0},
      {"connected_to_5", "<5>OK\r\n", true, 5},   {"connected_to_127", "<127>\r\n", true, 127},
      {"close_too_early", "<>OK\r\n", false, -1}, {"no_close", "<5OK\r\n", false, -1},
      {"not_a_number", "<x>OK\r\n", false, -1},   {"something_else", "ERROR\r\n", false, -1},
  };
  openLocal(ShortTimings());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    local.ConnectedAddress = -1;
    modem.answerWith(std::string(c.answer));
    EXPECT_EQ(local.QueryConnectionState(), c.ok);
    EXPECT_EQ(local.ConnectedAddress, c.address);
  }
}

}  // namespace
}  // namespace modeltest
