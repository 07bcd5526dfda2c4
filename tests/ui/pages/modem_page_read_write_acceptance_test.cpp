// The modem page against the fake modem, reading and writing: a read shows the unit, only what was
// edited is written, a failed exchange makes the next write whole, a read that fails part way or
// holds items it cannot take loses nothing, and factory defaults are set only after the user's OK.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_modem.h"
#include "modal_script.h"
#include "page_on_fake_modem.h"
#include "ui/pages/modem_page.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;
using uitest::PageOnFakeModem;

using Lines = std::vector<std::string>;

TEST_F(PageOnFakeModem, ReadShowsTheUnit) {
  SetFake({{"&U", 5}, {"&M", 1}, {"&L", 2}, {"&K", 2}, {"R", 1}, {"S24", 18}, {"S25", 52}});
  int changed = 0;
  QObject::connect(&page, &ui::TFrame_Modem::unitChanged, &page, [&] { ++changed; });
  ModalScript script;
  ASSERT_TRUE(page.ReadUnit(false));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 5);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_SystemAddress")->value(), 4660);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S24")->value(), 18);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S25")->value(), 52);
  EXPECT_TRUE(Control<QRadioButton>("RadioButton_AutoConnectSlave")->isChecked());
  EXPECT_EQ(Control<QComboBox>("ComboBox_RS232FlowControl")->currentText(), "CTS/RTS");
  EXPECT_EQ(Control<QComboBox>("ComboBox_RS485BaudRate")->currentText(), "600");
  EXPECT_EQ(Panel("Panel_DeviceSerialNumber"), " SN: 01234567890");
  EXPECT_EQ(Panel("Panel_ConfigChannel"), "Config Port");
  EXPECT_EQ(Panel("Panel_ComPort"), "Com3");
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
  EXPECT_EQ(Panel("Label_Alarms"), "No Alarms");
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(page.State().newConfig);
}

// Only what was edited goes to the unit; a second write of changes sends no settings.
TEST_F(PageOnFakeModem, EditAndWriteChanges) {
  SetFake({{"&M", 0}, {"&L", 1}, {"S6", 30}, {"\\T", 60}});
  ASSERT_TRUE(Read());
  Type("SpinEdit_UnitAddress", "7");
  Click("RadioButton_AutoConnectMaster");
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Not Synchronized");
  ModalScript script;
  ASSERT_TRUE(page.WriteUnit(false, true, true));
  EXPECT_TRUE(script.Finished());
  const Lines lines = modem.transcript().commandLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "ATI4\r");
  std::string written;
  for (const std::string& line : lines) written += line;
  for (const char* item : {"&M1", "\\T0", "&U7", "S6=0"})
    EXPECT_NE(written.find(item), std::string::npos) << item;
  for (const char* item : {"S7=", "&L"})  // not edited, not sent
    EXPECT_EQ(written.find(item), std::string::npos) << item;
  EXPECT_EQ(FakeSetting("&U"), 7);
  EXPECT_EQ(FakeSetting("&M"), 1);
  EXPECT_EQ(FakeSetting("S6"), 0);
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
  EXPECT_TRUE(page.State().written);

  modem.transcript().clear();
  ASSERT_TRUE(page.WriteUnit(false, true, true));
  EXPECT_EQ(modem.transcript().commandLines(),
            (Lines{"\r", "ATI4\r", "AT\r", "AT&W\r", "ATZ\r"}));
}

// After a failed exchange the page no longer knows what the unit holds: the next write of
// changes sends the whole configuration.
TEST_F(PageOnFakeModem, AFailedExchangeMakesTheNextWriteWhole) {
  ASSERT_TRUE(Read());
  page.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  page.Unit().RetryLimit = 0;
  modem.silenceNext(1000);
  {
    ModalScript script;
    script.Message("Error communicating with unit", MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(page.WriteUnit(false, true, true));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Not Connected");
  modem.silenceNext(0);
  // The whole configuration goes with no retry: every answer gets the page's usual time, which a
  // loaded sanitizer build needs.
  page.Unit().Timings = services.services.UnitTimings;
  SetFake({{"S15", 9}});
  ModalScript script;
  ASSERT_TRUE(page.WriteUnit(false, true, true));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FakeSetting("S15"), 0);  // never edited, sent all the same
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
}

// A read that fails part way leaves the page as it was: its edits, and the unit they belong to,
// also when another unit had answered before the read broke off.
TEST_F(PageOnFakeModem, AReadThatFailsMidWayLosesNothing) {
  ASSERT_TRUE(Read());
  Type("SpinEdit_UnitAddress", "9");
  page.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  const std::function<void()> vanishing = [this] { modem.vanishDuringNextReply(40); };
  const std::function<void()> anotherUnitCutShort = [this] {
    modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "09999999999"; });
    modem.answerWith("E1 Q0 V1\r\n", 3);  // "AT&V" after "\r", "ATI" and "ATI4", without its OK
  };
  for (const auto& breakTheRead : {anotherUnitCutShort, vanishing}) {
    breakTheRead();
    ModalScript script;
    script.Message("Error Loading data from the 762R-M.", MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(page.ReadUnit(false));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(edited().UnitAddress, 9);
    EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 9);
    EXPECT_EQ(Panel("Panel_Sychronised"), "  Not Connected");
    EXPECT_EQ(page.Unit().StoredIdentity.SerialNumber, 1234567890);
    EXPECT_EQ(Panel("Panel_DeviceSerialNumber"), " SN: 01234567890");
  }
}

// What a read could not take is told once, after the read, and listed in the page's log: a
// register value beyond what a register holds, and a transmit range that does not read, in the
// words of its error. The register keeps the value the unit gave before in the same answer.
TEST_F(PageOnFakeModem, ItemsAReadCouldNotTakeAreToldOnce) {
  const std::string notUnderstood =
      "Items of the unit's answer not understood (their settings keep their previous values):";
  SetFake({{"S7", 9}});
  std::string configuration;
  for (const std::string& line : modem.local().configurationLines()) configuration += line + "\r\n";
  const struct {
    const char* name;
    const char* extra;  // a line of the answer to "AT&V"
    MessageKind kind;
    std::vector<std::string> told;
  } cases[] = {
      {"value_beyond_a_register", "S07:300", MessageKind::Warning, {notUnderstood + " S07:300"}},
      {"transmit_range", "FT=460.0000 (450.0-47O.0)", MessageKind::Error,
       {"Error loading valid TX frequency Range", notUnderstood + " (450.0-47O.0)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    modem.answerWith(configuration + c.extra + "\r\nOK\r\n", 3);  // after "\r", "ATI", "ATI4"
    ModalScript script;
    script.Message(c.told.size() == 1 ? c.told[0] : c.told[0] + "\r\n\r\n" + c.told[1],
                   MessageAnswer::Ok, c.kind);
    EXPECT_TRUE(page.ReadUnit(false));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Control<QSpinBox>("SpinEdit_S7")->value(), 9);
    const QString log = Control<QPlainTextEdit>("Memo_SerialComms")->toPlainText();
    for (const std::string& line : c.told)
      EXPECT_TRUE(log.contains(QString::fromStdString(line))) << log.toStdString();
  }
}

TEST_F(PageOnFakeModem, FactoryDefaultsThenARead) {
  SetFake({{"&U", 5}});
  ASSERT_TRUE(Read());
  {
    ModalScript script;
    script.Message("This will set the modem to factory defaults", MessageAnswer::Ok,
                   MessageKind::Warning);
    ASSERT_TRUE(page.SetFactoryDefaults());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 1);
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
  EXPECT_TRUE(page.State().modified);

  ModalScript script;
  script.Message("This will set the modem to factory defaults", MessageAnswer::Cancel,
                 MessageKind::Warning);
  modem.transcript().clear();
  EXPECT_FALSE(page.SetFactoryDefaults());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(modem.transcript().commandLines().empty());
}

}  // namespace
