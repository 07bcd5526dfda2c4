// The modem page's radio buttons against the fake modem, end to end through their dialogs:
// configuring the radio (the line the unit gets, the record and the page afterwards, invalid
// frequencies that never reach the unit, a send that fails), reloading it, and calibrating with the
// right and a wrong password, with every way out of the calibration dialog switching a test tone
// off.
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cstring>
#include <functional>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "page_fixture.h"
#include "ui/pages/modem_page.h"
#include "ui_test_support.h"
#include "user_reach.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ClickButton;
using uitest::ModalScript;
using Lines = std::vector<std::string>;

constexpr const char* kRadioTab = "Radio";
constexpr int kFrequencyOffset = 4;  // the unit's calibration value of "Frequency Offset"

class RadioButtonsOnFakeModem : public uitest::PageOnFakeModemTest {
 protected:
  RadioButtonsOnFakeModem() {
    auto* tabs = page.findChild<QTabWidget*>("PageControl");
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == kRadioTab) tabs->setCurrentIndex(i);
  }

  template <typename Widget>
  static Widget* Control(QWidget* window, const char* name) {
    auto* control = window->findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  void Click(const char* button) {
    QTest::mouseClick(Control<QPushButton>(&page, button), Qt::LeftButton);
  }
  QString Label(const char* name) { return Control<QLabel>(&page, name)->text(); }
  void ReadTheUnit() {
    ModalScript script;
    ASSERT_TRUE(page.ReadUnit(false));
    ASSERT_TRUE(script.Finished());
    page.ClearModified();
    modem.transcript().clear();
  }
  Lines Commands() { return modem.transcript().commandLines(); }
  // Where the line comes in the commands received, or -1.
  static int IndexOf(const Lines& lines, const std::string& line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    return at == lines.end() ? -1 : static_cast<int>(at - lines.begin());
  }
  static void TypeFrequency(QWidget* dialog, const char* edit, const char* text) {
    auto* field = Control<QLineEdit>(dialog, edit);
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  static void EnterPassword(QWidget* w, const char* password) {
    uitest::TypeInto(w, "Edit_Password", password);
    uitest::ClickButton(w, "OK");
  }
};

// The unit gets one line with the increment, both frequencies (an odd 6.25 kHz channel 50 Hz
// high) and the power level; the record holds them, and the page shows them as the unit reports
// them afterwards. An invalid frequency never reaches the unit.
TEST_F(RadioButtonsOnFakeModem, ConfigureRadioSendsTheSettingsAndShowsThemAfterwards) {
  ReadTheUnit();
  ModalScript script;
  script
      .Dialog("Form_RadioConfig",
              [this](QWidget* w) {
                EXPECT_EQ(Control<QLineEdit>(w, "Edit_TxFreq")->text(), "460.00000");
                modem.transcript().clear();
                TypeFrequency(w, "Edit_TxFreq", "abc");
                QTest::mouseClick(Control<QPushButton>(w, "BitBtn_OK"), Qt::LeftButton);
                EXPECT_TRUE(w->isVisible());
                EXPECT_TRUE(Commands().empty());  // nothing went to the unit
                TypeFrequency(w, "Edit_TxFreq", "460.00625");
                TypeFrequency(w, "Edit_RxFreq", "460.0125");
                Control<QComboBox>(w, "ComboBox_PowerLevel")->setCurrentIndex(1);
                QTest::mouseClick(Control<QPushButton>(w, "BitBtn_OK"), Qt::LeftButton);
              })
      .Message("Tx frequency is invalid\r\n"
               "Press enter when editing to selected the nearest valid frequency",
               MessageAnswer::Ok, MessageKind::Error);
  Click("BitBtn_RadioConfigure");
  ASSERT_TRUE(script.Finished());

  const Lines lines = Commands();
  const int sent = IndexOf(lines, "AT \\C6 FT=460.0063 FR=460.0125 \\P1 &W\r");
  ASSERT_GE(sent, 0) << testing::PrintToString(lines);
  EXPECT_NE(std::find(lines.begin() + sent, lines.end(), "AT&V\r"), lines.end());  // read again
  const model::TRadioSettings& radio = page.Unit().Read.Radio;
  EXPECT_DOUBLE_EQ(radio.TxFrequency, 460.00625);
  EXPECT_DOUBLE_EQ(radio.RxFrequency, 460.0125);
  EXPECT_EQ(radio.PowerIndex, 1);
  EXPECT_EQ(radio.ChannelStep, 0);
  EXPECT_EQ(Label("Label_TxFrequency"), "460.00625 MHz");
  EXPECT_EQ(Label("Label_RxFrequency"), "460.01250 MHz");
  EXPECT_EQ(Label("Label_PowerLevel"), QString::fromStdString(page.Unit().PowerLevelTextOf(1)));
  EXPECT_TRUE(page.State().modified);
}

// The unit on the link is not the page's: nothing is sent, the page's message says so, and the
// dialog stays open with what was typed until the user gives up.
TEST_F(RadioButtonsOnFakeModem, AFailedSendKeepsTheDialogOpenAndTheRecordAsItWas) {
  ReadTheUnit();
  const model::TRadioSettings before = page.Unit().Read.Radio;
  ModalScript script;
  script
      .Dialog("Form_RadioConfig",
              [this](QWidget* w) {
                modem.editLocal(
                    [](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "09999999999"; });
                TypeFrequency(w, "Edit_TxFreq", "465");
                QTest::mouseClick(Control<QPushButton>(w, "BitBtn_OK"), Qt::LeftButton);
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(Control<QLineEdit>(w, "Edit_TxFreq")->text(), "465");
                uitest::ClickButton(w, "Cancel");
              })
      .Message("The active configuration is not the one for the currently connected modem!\r\n\r\n"
               "Active configuration serial number:1234567890\r\n"
               "Connected unit serial number:      9999999999",
               MessageAnswer::Ok, MessageKind::Error);
  Click("BitBtn_RadioConfigure");
  ASSERT_TRUE(script.Finished());
  for (const std::string& line : Commands()) EXPECT_EQ(line.find("FT="), std::string::npos);
  EXPECT_EQ(page.Unit().Read.Radio, before);
  EXPECT_FALSE(page.State().modified);
}

TEST_F(RadioButtonsOnFakeModem, ReloadReadsTheRadioAgain) {
  ReadTheUnit();
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.txHz = 461'000'000;
    unit.settings.set("\\P", 2);
  });
  {
    ModalScript script;
    Click("BitBtn_RadioReload");
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Label("Label_TxFrequency"), "461.00000 MHz");
  EXPECT_EQ(page.Unit().Read.Radio.PowerIndex, 2);
  EXPECT_TRUE(page.State().modified);

  // Another unit on the link: in single mode the plain communication error.
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "09999999999"; });
  page.ClearModified();
  ModalScript failing;
  failing.Message("Error communicating with modem", MessageAnswer::Ok, MessageKind::Error);
  Click("BitBtn_RadioReload");
  EXPECT_TRUE(failing.Finished());
  EXPECT_EQ(page.Unit().Read.Radio.PowerIndex, 2);
  EXPECT_FALSE(page.State().modified);
  EXPECT_EQ(Label("Panel_Sychronised"), "  Not Connected");
}

// The whole session: advanced access, a tone on, one step trimmed by two keys and saved, Exit.
// The tone goes off before the dialog closes, and the radio is read again after it.
TEST_F(RadioButtonsOnFakeModem, CalibrationSessionWithTheRightPassword) {
  ReadTheUnit();
  ModalScript script;
  script.Dialog("Form_Password", [](QWidget* w) { EnterPassword(w, "advanced"); })
      .Dialog("Form_RadioCalibrate",
              [this](QWidget* w) {
                const auto enabled = [w](const char* name) {
                  return Control<QWidget>(w, name)->isEnabled();
                };
                EXPECT_TRUE(enabled("ComboBox_PowerLevel"));
                EXPECT_FALSE(enabled("Button_C4"));
                uitest::ClickButton(w, "200 Hz");
                EXPECT_EQ(modem.local().testMode, 1);
                EXPECT_TRUE(enabled("Button_C4"));
                EXPECT_FALSE(enabled("ComboBox_PowerLevel"));
                EXPECT_FALSE(enabled("Button_RSSIDefault"));
                uitest::ClickButton(w, "Frequency Offset");
                uitest::ClickButton(w, "Exit");
              })
      .Dialog("Form_Calibrate", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Calibrate Frequency Offset");
        auto* bar = Control<QScrollBar>(w, "ScrollBar");
        EXPECT_EQ(bar->value(), 128);
        QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_PageUp);
        EXPECT_EQ(bar->value(), 145);
        uitest::ClickButton(w, "Save");
      });
  Click("BitBtn_RadioCalibrate");
  ASSERT_TRUE(script.Finished());

  const testsupport::FakeUnit unit = modem.local();
  EXPECT_EQ(unit.calibration[4], 145);
  EXPECT_EQ(unit.testMode, 0);
  const Lines lines = Commands();
  const int toneOn = IndexOf(lines, "AT&T1\r");
  const int step = IndexOf(lines, "AT#C4\r");
  const int toneOff = IndexOf(lines, "AT&T0\r");
  EXPECT_TRUE(toneOn >= 0 && toneOn < step && step < toneOff) << testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin() + toneOff, lines.end(), "AT&V\r"), 1);
  EXPECT_EQ(Label("Panel_Sychronised"), "  Synchronized");
}

// A tone reversal chosen any way a user has (a click where the button is drawn, the button's
// toggle in the accessibility interface) goes to the unit and opens the calibration steps.
TEST_F(RadioButtonsOnFakeModem, AToneChosenAnyWayGoesToTheUnit) {
  const struct {
    const char* name;
    std::function<testing::AssertionResult(QWidget*)> choose;
  } ways[] = {
      {"click", [](QWidget* tone) { return uitest::ClickWhereDrawn(tone); }},
      {"accessible toggle",
       [](QWidget* tone) {
         return uitest::DoAccessibleAction(tone, QAccessibleActionInterface::toggleAction());
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ReadTheUnit();
    ModalScript script;
    script.Dialog("Form_Password", [](QWidget* w) { EnterPassword(w, "advanced"); })
        .Dialog("Form_RadioCalibrate", [this, &way](QWidget* w) {
          modem.transcript().clear();
          ASSERT_TRUE(way.choose(Control<QWidget>(w, "RadioButton_Tone2400Hz")));
          EXPECT_EQ(modem.transcript().count("AT&T2\r"), 1);
          EXPECT_EQ(modem.local().testMode, 2);
          EXPECT_TRUE(Control<QWidget>(w, "Button_C4")->isEnabled());
          EXPECT_FALSE(Control<QWidget>(w, "ComboBox_PowerLevel")->isEnabled());
          uitest::ClickButton(w, "Exit");
        });
    Click("BitBtn_RadioCalibrate");
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(modem.local().testMode, 0);
  }
}

// "Calibrate Power level" calibrates the level chosen in the list; a cancelled step leaves the
// unit's value as it was.
TEST_F(RadioButtonsOnFakeModem, CalibratingThePowerLevelTakesTheChosenLevel) {
  ReadTheUnit();
  ModalScript script;
  script.Dialog("Form_Password", [](QWidget* w) { EnterPassword(w, "advanced"); })
      .Dialog("Form_RadioCalibrate",
              [](QWidget* w) {
                Control<QComboBox>(w, "ComboBox_PowerLevel")->setCurrentIndex(1);
                uitest::ClickButton(w, "0 Hz");
                uitest::ClickButton(w, "Calibrate Power level");
                uitest::ClickButton(w, "Exit");
              })
      .Dialog("Form_Calibrate", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Calibrate Power Level 1 (25mW)");  // the board "Q310W"
        QTest::keyClick(Control<QScrollBar>(w, "ScrollBar"), Qt::Key_Left);
        uitest::ClickButton(w, "Cancel");
      });
  Click("BitBtn_RadioCalibrate");
  ASSERT_TRUE(script.Finished());
  const Lines lines = Commands();
  EXPECT_NE(IndexOf(lines, "AT#C1\r"), -1) << testing::PrintToString(lines);
  EXPECT_EQ(modem.local().calibration[1], 128);
  EXPECT_EQ(modem.local().testMode, 0);
}

TEST_F(RadioButtonsOnFakeModem, ARefusedPasswordShowsThatAdvancedAccessWasNotGained) {
  ReadTheUnit();
  ModalScript script;
  script.Dialog("Form_Password", [](QWidget* w) { EnterPassword(w, "wrong"); })
      .Message("Unable to gain advanced access", MessageAnswer::Ok, MessageKind::Information);
  Click("BitBtn_RadioCalibrate");
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(page.Unit().PasswordRefused);
  EXPECT_FALSE(page.Unit().CalibrationAccess);
  for (const std::string& line : Commands()) EXPECT_NE(line, "AT#C4\r");
}

TEST_F(RadioButtonsOnFakeModem, CancellingThePasswordEndsQuietly) {
  ReadTheUnit();
  ModalScript script;
  script.Dialog("Form_Password", [](QWidget* w) { uitest::ClickButton(w, "Cancel"); });
  Click("BitBtn_RadioCalibrate");
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(page.Unit().AdvancedAccessCancelled);
}

// However the dialog goes while a tone is on (the close box, or an exchange that failed and
// aborted it), the transmitter is switched off; only an abort skips the read afterwards.
TEST_F(RadioButtonsOnFakeModem, EveryWayOutOfTheCalibrationDialogSwitchesTheToneOff) {
  const struct {
    const char* name;
    std::function<void(testsupport::FakeModem&, QWidget*)> leave;
    std::optional<std::string> message;
    bool readAgain;
  } cases[] = {
      {"close box", [](testsupport::FakeModem&, QWidget* w) { w->close(); }, std::nullopt, true},
      {"escape", [](testsupport::FakeModem&, QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
       std::nullopt, true},
      // The unit answers the step without its prompt: no calibration dialog, an aborted session.
      {"failed step",
       [](testsupport::FakeModem& fake, QWidget* w) {
         fake.answerWith("AT#C5\r\r\nERROR\r\n", 1);  // after "ATI4"
         uitest::ClickButton(w, "Deviation");
       },
       "Error setting level", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadTheUnit();
    ModalScript script;
    script.Dialog("Form_Password", [](QWidget* w) { EnterPassword(w, "advanced"); })
        .Dialog("Form_RadioCalibrate", [this, &c](QWidget* w) {
          uitest::ClickButton(w, "2400 Hz");
          EXPECT_EQ(modem.local().testMode, 2);
          modem.transcript().clear();
          c.leave(modem, w);
        });
    if (c.message) script.Message(*c.message, MessageAnswer::Ok, MessageKind::Error);
    Click("BitBtn_RadioCalibrate");
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(modem.local().testMode, 0);
    const Lines lines = Commands();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT&T0\r"), 1) << testing::PrintToString(lines);
    EXPECT_EQ(IndexOf(lines, "AT&V\r") >= 0, c.readAgain) << testing::PrintToString(lines);
  }
}

// With tone reversals off the power level goes to the unit as soon as it is chosen; the page
// shows it and counts as modified. Another unit on the link takes nothing and aborts the dialog.
TEST_F(RadioButtonsOnFakeModem, ThePowerLevelGoesToTheUnitAsItIsChosen) {
  ReadTheUnit();
  {
    ModalScript script;
    script.Dialog("Form_Password", [](QWidget* w) { EnterPassword(w, "advanced"); })
        .Dialog("Form_RadioCalibrate", [this](QWidget* w) {
          Control<QComboBox>(w, "ComboBox_PowerLevel")->setCurrentIndex(2);
          EXPECT_EQ(modem.local().settings.get("\\P"), 2);
          EXPECT_EQ(Label("Label_PowerLevel"),
                    QString::fromStdString(page.Unit().PowerLevelTextOf(2)));
          EXPECT_TRUE(page.State().modified);
          uitest::ClickButton(w, "Exit");
        });
    Click("BitBtn_RadioCalibrate");
    ASSERT_TRUE(script.Finished());
  }
  EXPECT_EQ(IndexOf(Commands(), "AT&T0\r"), -1);  // no tone was on
  EXPECT_EQ(page.Unit().Read.Radio.PowerIndex, 2);

  ModalScript script;
  script.Dialog("Form_Password", [](QWidget* w) { EnterPassword(w, "advanced"); })
      .Dialog("Form_RadioCalibrate",
              [this](QWidget* w) {
                modem.editLocal(
                    [](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "09999999999"; });
                modem.transcript().clear();
                Control<QComboBox>(w, "ComboBox_PowerLevel")->setCurrentIndex(0);
              })
      .Message("Incorrect Unit connected", MessageAnswer::Ok, MessageKind::Error);
  Click("BitBtn_RadioCalibrate");
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(modem.local().settings.get("\\P"), 2);
  EXPECT_EQ(IndexOf(Commands(), "AT&V\r"), -1);  // aborted: not read again
}

TEST_F(RadioButtonsOnFakeModem, TheSignalStrengthDefaultIsSetOnlyAfterTheWarning) {
  const std::string question =
      "This action will set the RSSI calibration to its default value\r\n\r\nContinue?";
  for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    ReadTheUnit();
    ModalScript script;
    script.Dialog("Form_Password", [](QWidget* w) { EnterPassword(w, "advanced"); })
        .Dialog("Form_RadioCalibrate",
                [](QWidget* w) {
                  uitest::ClickButton(w, "Set RSSI Default");
                  uitest::ClickButton(w, "Exit");
                })
        .Message(question, answer, MessageKind::Warning);
    Click("BitBtn_RadioCalibrate");
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(IndexOf(Commands(), "AT#C8\r") >= 0, answer == MessageAnswer::Yes);
  }
}

// The page of a unit reached over the radio (address 12, dialled by the local unit): the
// configuration goes out in one line not awaited, the user is told to reconnect, and the owner is
// asked to hang up. Firmware before 3.0 takes only the frequencies over the radio, so the dialog
// offers only them.
TEST_F(RadioButtonsOnFakeModem, ConfiguringOverTheRadioEndsInAHangUp) {
  constexpr int kRemote = 12;
  model::TK762Runit local{host};
  local.OwnLink->CommPort = kPort;
  local.Timings = services.services.UnitTimings;
  ASSERT_TRUE(local.DialPath.SetText("12"));
  local.ConnectedAddress = kRemote;
  modem.edit([](testsupport::RadioNetwork& network) { network.addRemote(kRemote); });
  modem.startSession(kRemote);
  model::TK762Runit& remote = page.Unit();
  remote.ViaUnit = &local;
  remote.StoredIdentity.SerialNumber = 10000000012;
  page.SetConfigChannel(model::TConnectionChannel::OverRadio);
  page.UpdateButtonStates();
  int hangUps = 0;
  QObject::connect(&page, &ui::TFrame_Modem::radioConfiguredOverRadio, &page,
                   [&hangUps] { ++hangUps; });

  const struct {
    const char* firmware;
    bool stepAndPower;
    const char* tx;
    std::string line;
  } cases[] = {
      {"2.50", false, "460.00625", "AT FT=460.0063 FR=460 &W\r"},
      {"3.10", true, "460.0125", "AT \\C6 FT=460.0125 FR=460 \\P0 &W\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firmware);
    modem.edit([&c](testsupport::RadioNetwork& network) {
      network.remote(kRemote)->identity.firmware = c.firmware;
    });
    modem.transcript().clear();
    ModalScript script;
    script
        .Message("Configuring radio parameters over the radio!\r\nThe configuration application "
                 "will hangup the connection after the configuration changes are sent\r\nNote the "
                 "new radio settings so that a connection can be reastablished",
                 MessageAnswer::Ok, MessageKind::Information)
        .Dialog("Form_RadioConfig",
                [&c](QWidget* w) {
                  EXPECT_EQ(Control<QWidget>(w, "RadioGroup_FreqStep")->isEnabled(),
                            c.stepAndPower);
                  EXPECT_EQ(Control<QWidget>(w, "ComboBox_PowerLevel")->isEnabled(),
                            c.stepAndPower);
                  TypeFrequency(w, "Edit_TxFreq", c.tx);
                  QTest::mouseClick(Control<QPushButton>(w, "BitBtn_OK"), Qt::LeftButton);
                })
        .Message("Radio Configuration Sent\r\nDisconnecting now!\r\n\r\n"
                 "Reconnect using the new frequency settings.",
                 MessageAnswer::Ok, MessageKind::Information);
    Click("BitBtn_RadioConfigure");
    ASSERT_TRUE(script.Finished());
    // No answer is awaited: the line may reach the fake after the dialog has gone.
    EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return IndexOf(Commands(), c.line) != -1; }))
        << testing::PrintToString(Commands());
    double tx = 0;
    ASSERT_TRUE(std::from_chars(c.tx, c.tx + std::strlen(c.tx), tx).ec == std::errc());
    EXPECT_DOUBLE_EQ(remote.Read.Radio.TxFrequency, tx);
    EXPECT_EQ(Label("Label_TxFrequency"), QString(c.tx).leftJustified(9, '0') + " MHz");
  }
  EXPECT_EQ(hangUps, 2);
}

// The unit model lets events through while it waits for the unit: meanwhile the dialog's and the
// page's controls are disabled, so a click starts no second exchange inside the first.
TEST_F(RadioButtonsOnFakeModem, NothingStartsWhileAnExchangeRuns) {
  ReadTheUnit();
  ModalScript script;
  script.Dialog("Form_Password", [](QWidget* w) { EnterPassword(w, "advanced"); })
      .Dialog("Form_RadioCalibrate", [this](QWidget* w) {
        modem.setReplyDelay(std::chrono::milliseconds(300));
        bool checked = false;
        QTimer::singleShot(100, w, [this, w, &checked] {
          auto* tone = Control<QWidget>(w, "RadioButton_Tone2400Hz");
          EXPECT_FALSE(tone->isEnabled());
          EXPECT_FALSE(Control<QWidget>(&page, "BitBtn_RadioReload")->isEnabled());
          QTest::mouseClick(tone, Qt::LeftButton, {}, QPoint(6, 6));
          checked = true;
        });
        uitest::ClickButton(w, "200 Hz");
        EXPECT_TRUE(checked);
        modem.setReplyDelay(std::chrono::milliseconds(0));
        EXPECT_TRUE(Control<QWidget>(w, "RadioButton_Tone2400Hz")->isEnabled());
        uitest::ClickButton(w, "Exit");
      });
  Click("BitBtn_RadioCalibrate");
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(IndexOf(Commands(), "AT&T2\r"), -1);
  EXPECT_EQ(modem.local().testMode, 0);
  EXPECT_TRUE(Control<QWidget>(&page, "BitBtn_RadioReload")->isEnabled());
}

// A value saved in one calibration step is where the same step opens the next time, within the
// same calibration session.
TEST_F(RadioButtonsOnFakeModem, ASavedStepOpensAtItsNewValueNextTime) {
  {
    ModalScript script;
    ASSERT_TRUE(page.ReadUnit(false));
    ASSERT_TRUE(script.Finished());
  }
  int reopenedAt = -1;
  ModalScript script;
  script
      .Dialog("Form_Password",
              [](QWidget* w) {
                uitest::TypeInto(w, "Edit_Password", "advanced");
                ClickButton(w, "OK");
              })
      .Dialog("Form_RadioCalibrate",
              [](QWidget* w) {
                ClickButton(w, "200 Hz");
                ClickButton(w, "Frequency Offset");
                ClickButton(w, "Frequency Offset");
                ClickButton(w, "Exit");
              })
      .Dialog("Form_Calibrate",
              [](QWidget* w) {
                auto* bar = w->findChild<QScrollBar*>("ScrollBar");
                ASSERT_NE(bar, nullptr);
                ASSERT_EQ(bar->value(), 128);
                QTest::keyClick(bar, Qt::Key_Right);
                QTest::keyClick(bar, Qt::Key_PageUp);
                EXPECT_EQ(bar->value(), 145);
                ClickButton(w, "Save");
              })
      .Dialog("Form_Calibrate", [&reopenedAt](QWidget* w) {
        reopenedAt = w->findChild<QScrollBar*>("ScrollBar")->value();
        ClickButton(w, "Cancel");
      });
  QTest::mouseClick(page.findChild<QPushButton*>("BitBtn_RadioCalibrate"), Qt::LeftButton);
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(reopenedAt, 145);
  const testsupport::FakeUnit unit = modem.local();
  EXPECT_EQ(unit.calibration[kFrequencyOffset], 145) << "a cancelled step keeps the saved value";
  EXPECT_EQ(unit.testMode, 0);
}

}  // namespace
