// The program in single mode against the fake modem, as a user drives it through the menus and
// tool bar: the port chosen in the settings dialog, a read, the Advanced button, opening and
// saving unit files, closing with unsaved changes, a reset the modem does not answer and a modem
// that talks on without end.
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/engine/protocol_timings.h"
#include "model/unit/unit_model.h"
#include "program_test.h"
#include "scoped_env.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui_test_support.h"
#include "user_reach.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;

constexpr int kPort = 3;
const char kTitle[] = "762RM Configuration System Utility";
const char kLocalNotSaved[] =
    "The local configuration has not been saved to file\n\nContinue to exit with out saving?";

class SingleModeProgram : public uitest::ProgramTest {
 protected:
  SingleModeProgram() : ProgramTest({"/single"}) {}

  ui::TFrame_Modem& page() { return *window().findChild<ui::TFrame_Modem*>("Frame"); }
  template <typename Widget>
  Widget* Control(const char* name) {
    auto* control = page().findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  QString Panel(const char* name) { return Control<QLabel>(name)->text(); }

  // Communication, Settings: the fake's port.
  void ChoosePort() { EXPECT_TRUE(SetPortInSettings(kPort, "3")); }
  void Read() {
    ModalScript script;
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  // Types into a control of the page without leaving it, as a user does before a tool button.
  void TypeWithoutLeaving(const char* control, const QString& text) {
    uitest::TypeInto(&page(), control, text);
  }
  int UnitAddressShown() { return Control<QSpinBox>("SpinEdit_UnitAddress")->value(); }
  // Runs a tool-bar command that should raise no box at all.
  void Quietly(const char* action) {
    ModalScript script;
    Action(action)->trigger();
    EXPECT_TRUE(script.Finished()) << action;
  }
  // Menus, tool bar and page all open to the user (true) or all shut (false).
  void ExpectOpen(bool open) {
    EXPECT_EQ(window().menuBar()->isEnabled(), open);
    EXPECT_EQ(window().Actions().toolBar->isEnabled(), open);
    EXPECT_EQ(window().centralWidget()->isEnabled(), open);
    EXPECT_TRUE(window().isEnabled()) << "the window itself is never disabled";
  }
  // A fake modem on COM3, replacing the one there before (the old one's port goes with it).
  void PlugIn() {
    ports_.reset();
    modem_.reset();
    modem_.emplace();
    ports_.emplace("K762_PORTS", modem_->portsEntry(kPort));
  }
  // The pseudo terminal goes; the port map still names it, as with a cable pulled out.
  void Unplug() { modem_.reset(); }

  std::optional<testsupport::FakeModem> modem_{std::in_place};
  std::optional<testsupport::ScopedEnv> ports_{std::in_place, "K762_PORTS",
                                               modem_->portsEntry(kPort)};
};

TEST_F(SingleModeProgram, ChooseThePortAndRead) {
  ASSERT_NE(start_.program, nullptr);
  EXPECT_EQ(Caption(), kTitle);
  EXPECT_EQ(window().CurrentPage(), &page());
  EXPECT_EQ(Panel("Panel_ComPort"), "Com1");
  modem_->editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("&U", 5); });
  ChoosePort();
  EXPECT_EQ(Panel("Panel_ComPort"), "Com3");
  EXPECT_EQ(Panel("Panel_ConfigChannel"), "Config Port");
  EXPECT_EQ(page().Unit().RetryLimitOverRadio, 3);
  Read();
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 5);
  EXPECT_EQ(Panel("Panel_DeviceSerialNumber"), " SN: 01234567890");
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
  EXPECT_TRUE(window().centralWidget()->isEnabled());
  // Single mode has no hang-up of its own.
  EXPECT_FALSE(Action("Menu_CommunicationHangup")->isEnabled());
}

// The Advanced tool button gives the page the tabs that need advanced access, and takes them
// back, however it is pressed: a click where it is drawn, its toggle in the accessibility
// interface (a screen reader's or an automation's), or its keys typed while an edit of the page
// has the focus. The unit address on the Modem tab is then reached by clicks on the tabs.
TEST_F(SingleModeProgram, AdvancedButtonReachesTheAdvancedTabs) {
  ASSERT_NE(start_.program, nullptr);
  auto* tabs = Control<QTabWidget>("PageControl");
  auto* modemSheet = Control<QWidget>("TabSheet_Modem");
  const auto modemTab = [&] { return tabs->isTabVisible(tabs->indexOf(modemSheet)); };
  QWidget* button = window().Actions().toolBar->widgetForAction(Action("ToolButton_Advanced"));
  const struct {
    const char* name;
    std::function<testing::AssertionResult()> press;
  } ways[] = {
      {"click", [&] { return uitest::ClickWhereDrawn(button); }},
      {"accessible toggle",
       [&] {
         return uitest::DoAccessibleAction(button, QAccessibleActionInterface::toggleAction());
       }},
      {"Ctrl+Shift+A",
       [&] {
         window().activateWindow();
         if (!QTest::qWaitForWindowActive(&window()))
           return testing::AssertionFailure() << "the window is not active";
         auto* edit = Control<QWidget>("Edit_Z1");
         edit->setFocus();
         QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
         return testing::AssertionSuccess();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    EXPECT_FALSE(modemTab());
    ASSERT_TRUE(way.press());
    EXPECT_TRUE(modemTab());
    EXPECT_TRUE(Action("ToolButton_Advanced")->isChecked());
    EXPECT_TRUE(window().findChild<ui::TFrame_Modem*>("FrameRemote")->HasAdvancedAccess());
    ASSERT_TRUE(uitest::ClickTab(tabs, modemSheet));
    auto* details = Control<QTabWidget>("PageControl_ModemDetails");
    ASSERT_TRUE(uitest::ClickTab(details, Control<QWidget>("TabSheet_General")));
    EXPECT_TRUE(uitest::DrawnAtItsCentre(Control<QSpinBox>("SpinEdit_UnitAddress")));
    ASSERT_TRUE(way.press());
    EXPECT_FALSE(modemTab());
    EXPECT_FALSE(Action("ToolButton_Advanced")->isChecked());
  }
}

// A read runs with the window locked, and the page fills its values meanwhile: once the window
// is back, the measured values and the stored numbers are drawn in the window's text colour, not
// in the grey of the locked page; only the alarms have a colour of their own.
TEST_F(SingleModeProgram, ValuesFilledDuringAReadAreDrawnInTheTextColour) {
  ASSERT_NE(start_.program, nullptr);
  modem_->editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.registers[31] = 0;
    unit.settings.storedNumbers[1] = {3, 12};
  });
  ChoosePort();
  Read();
  ExpectOpen(true);
  const QColor text = window().palette().color(QPalette::Active, QPalette::WindowText);
  const struct {
    const char* control;
    QPalette::ColorRole role;
    QColor colour;
  } shown[] = {
      {"Label_Temperature", QPalette::WindowText, text},
      {"Label_RSSI", QPalette::WindowText, text},
      {"Label_SupplyVoltage", QPalette::WindowText, text},
      {"Label_BatteryVoltage", QPalette::WindowText, text},
      {"Label_DutyCycle", QPalette::WindowText, text},
      {"Label_DutyCycle2", QPalette::WindowText, text},
      {"Label_DIO", QPalette::WindowText, text},
      {"Label_DIOState", QPalette::WindowText, text},
      {"Label_Alarms", QPalette::WindowText, QColor(0x00, 0x80, 0x00)},
      {"Edit_Z1", QPalette::Text, window().palette().color(QPalette::Active, QPalette::Text)},
      {"Edit_StoredNumber1", QPalette::Text,
       window().palette().color(QPalette::Active, QPalette::Text)},
  };
  for (const auto& control : shown) {
    SCOPED_TRACE(control.control);
    auto* widget = Control<QWidget>(control.control);
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_EQ(widget->palette().color(QPalette::Active, control.role).name().toStdString(),
              control.colour.name().toStdString());
  }
  EXPECT_EQ(Panel("Label_Alarms"), "No Alarms");
  EXPECT_EQ(Control<QLineEdit>("Edit_Z1")->text(), "3,12");
}

// Open takes any unit's file with its identity; over unsaved changes it asks first.
TEST_F(SingleModeProgram, OpenAFileOfAnotherUnit) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  Read();
  const std::string file = (sandbox_.Folder() / "other.762").string();
  page().Unit().StoredIdentity.SerialNumber = 9999999999;
  page().Unit().Edited.Configuration.UnitAddress = 42;
  ASSERT_TRUE(page().SaveToFile(file));
  ASSERT_TRUE(page().ReadUnit(false));
  // A stored number typed and not yet left is a change as well.
  uitest::TypeInto(&page(), "Edit_Z1", "3,12");
  {
    ModalScript script;
    script.Message("This action will replace the current configuration", MessageAnswer::Cancel,
                   MessageKind::Warning);
    Action("ToolButton_Open")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(page().Unit().Edited.Configuration.StoredNumbers.EntryText(1), "3,12");
  ModalScript script;
  script.Message("This action will replace the current configuration", MessageAnswer::Ok,
                 MessageKind::Warning);
  script.Dialog("OpenDialog", uitest::ChooseFile(QString::fromStdString(file)));
  Action("ToolButton_Open")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 42);
  EXPECT_EQ(page().Unit().StoredIdentity.SerialNumber, 9999999999);
  EXPECT_EQ(Caption(), "762RM " + file + " [09999999999]");
}

// A unit whose identification holds bytes that Windows-1252 leaves undefined is read without
// them, as with line noise: its unit file saves with no word, holds the texts read, and opens
// again as it was saved.
TEST_F(SingleModeProgram, AUnitIdentifiedWithUndefinedBytesSavesItsFile) {
  ASSERT_NE(start_.program, nullptr);
  modem_->editLocal([](testsupport::FakeUnit& unit) {
    unit.identity.firmware = "3.10\x9D";
    unit.identity.date = "Date: 2011-03-14\x8D";
    unit.identity.radioBoard = "Q310W\x81 V1.07\x8F\x90";
  });
  ChoosePort();
  Read();
  const model::TUnitIdentification read = page().Unit().StoredIdentity;
  EXPECT_EQ(read.ModemFirmware, "-M V3.10");
  EXPECT_EQ(read.Date, "Date: 2011-03-14");
  EXPECT_EQ(read.RadioFirmware, " Q310W V1.07");
  const std::string saved = page().Unit().ConfigurationText();

  const std::filesystem::path file = sandbox_.Folder() / "noisy.762";
  {
    ModalScript script;
    EXPECT_TRUE(page().SaveToFile(file.string()));
    EXPECT_TRUE(script.Finished());
  }
  std::ifstream in(file);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("<DeviceDetails ModemFirmware=\"-M V3.10\" Date=\"Date: 2011-03-14\" "
                      "RadioFirmware=\" Q310W V1.07\""),
            std::string::npos)
      << text;

  page().Unit().Edited.Configuration.UnitAddress = 42;
  ModalScript script;
  EXPECT_TRUE(page().LoadConfigFile(false, true, file.string()));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(page().Unit().ConfigurationText(), saved);
  EXPECT_EQ(page().Unit().StoredIdentity.SerialNumber, read.SerialNumber);
}

// A value typed just before a tool button is saved with the file, and one typed just before the
// close box makes the close ask.
TEST_F(SingleModeProgram, PendingEditsCountForSaveAndClose) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  Read();
  Action("ToolButton_Advanced")->trigger();
  const std::string file = (sandbox_.Folder() / "u.762").string();
  ASSERT_TRUE(page().SaveToFile(file));
  auto* tabs = Control<QTabWidget>("PageControl");
  tabs->setCurrentWidget(Control<QWidget>("TabSheet_SRegs"));
  TypeWithoutLeaving("SpinEdit_S14", "40");
  {
    ModalScript script;
    Action("ToolButton_Save")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(page().Unit().Edited.Configuration.SRegisters[14], 40);
  EXPECT_EQ(Caption(), "762RM " + file + " [01234567890]");
  EXPECT_FALSE(page().State().modified);

  TypeWithoutLeaving("SpinEdit_S26", "20");
  {
    ModalScript script;
    script.Message(kLocalNotSaved, MessageAnswer::Cancel, MessageKind::Warning);
    window().close();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_TRUE(window().isVisible());
  ModalScript script;
  script.Message(kLocalNotSaved, MessageAnswer::Ok, MessageKind::Warning);
  window().close();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(window().isVisible());
}

// While a slow read from the tool bar pumps events, the menus, tool bar and page are shut and
// closing the window is refused.
TEST_F(SingleModeProgram, ASlowReadShutsTheWindowAndRefusesClosingUntilItEnds) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  modem_->editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("&U", 5); });
  modem_->setReplyDelay(std::chrono::milliseconds(150));

  // Looked at from inside the read: the timer fires while the unit model waits for answers.
  int seenDuringRead = 0;
  QTimer probe;
  probe.setInterval(20);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!window().Lock().Held() || seenDuringRead > 0) return;
    ++seenDuringRead;
    ExpectOpen(false);
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
  });
  probe.start();
  {
    ModalScript script;
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  probe.stop();
  EXPECT_EQ(seenDuringRead, 1) << "the read never pumped events under the lock";
  EXPECT_TRUE(window().isVisible());
  EXPECT_FALSE(window().Lock().Held());
  ExpectOpen(true);
  EXPECT_EQ(page().findChild<QSpinBox*>("SpinEdit_UnitAddress")->value(), 5)
      << "the read ran to its end";
}

// A write the firmware refuses still gives everything back.
TEST_F(SingleModeProgram, AWriteTheFirmwareRefusesGivesTheWindowBack) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  modem_->editLocal([](testsupport::FakeUnit& unit) { unit.identity.firmware = "2.50"; });
  {
    ModalScript script;
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  auto* hostProtocol = page().findChild<QRadioButton*>("RadioButton_HostProtocol");
  ASSERT_NE(hostProtocol, nullptr);
  QTest::mouseClick(hostProtocol, Qt::LeftButton, {}, QPoint(8, hostProtocol->height() / 2));
  ASSERT_EQ(page().Unit().Edited.Configuration.OperatingMode, 2);

  ModalScript script;
  script.Message("Invalid Operating mode for the connected modem\n\nFirmware version " +
                     page().Unit().StoredIdentity.ModemFirmware +
                     " does not support Host Protocols",
                 MessageAnswer::Ok, MessageKind::Error);
  Action("ToolButton_WriteUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(window().Lock().Held());
  ExpectOpen(true);
  EXPECT_EQ(modem_->local().settings.get("&M"), 0);
}

// The write to a port that has gone says why and that the unit was not reached; the page then no
// longer knows what a unit holds, so the next write to the modem plugged in sends everything,
// a register never edited included.
TEST_F(SingleModeProgram, AModemUnpluggedAfterAReadMakesTheNextWriteWhole) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  Quietly("ToolButton_ReadUnit");
  ASSERT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
  Unplug();
  {
    ModalScript script;
    script.Message("COM3- This port may be already in use or not present.", MessageAnswer::Ok)
        .Message("Error communicating with unit", MessageAnswer::Ok, MessageKind::Error);
    Action("ToolButton_WriteUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Not Connected");
  EXPECT_FALSE(window().Lock().Held());
  EXPECT_TRUE(window().centralWidget()->isEnabled());

  PlugIn();
  modem_->editLocal([](testsupport::FakeUnit& unit) { unit.settings.registers[15] = 9; });
  Quietly("ToolButton_WriteUnit");
  EXPECT_EQ(modem_->local().settings.registers[15], 0) << "never edited, written all the same";
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
}

// A reset the modem takes is quiet; one it does not answer says so, and the page no longer shows
// the unit in step.
TEST_F(SingleModeProgram, AResetTheModemDoesNotAnswerIsACommunicationError) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  Quietly("ToolButton_ReadUnit");
  Quietly("ToolButton_ModemReset");
  EXPECT_EQ(modem_->transcript().count("ATZ\r"), 1);
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");

  // Silent to the first command and to the results asked for after it.
  modem_->silenceNext(2);
  ModalScript script;
  script.Message("Communication Error", MessageAnswer::Ok, MessageKind::Error);
  Action("ToolButton_ModemReset")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Not Connected");
  EXPECT_EQ(modem_->transcript().count("ATZ\r"), 1);
  EXPECT_FALSE(window().Lock().Held());
}

// A unit holding an address the page cannot show (0; its spin starts at 1) is read as the page
// shows it: out of step until the write, which sends the shown value, after which both agree.
TEST_F(SingleModeProgram, AValueOutsideItsSpinIsShownAsWrittenAndWrittenAsShown) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  modem_->editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("&U", 0); });
  Quietly("ToolButton_ReadUnit");
  EXPECT_EQ(UnitAddressShown(), 1);
  EXPECT_EQ(page().Unit().Edited.Configuration.UnitAddress, 1);
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Not Synchronized");

  ASSERT_EQ(modem_->local().settings.get("&U"), 0);
  Quietly("ToolButton_WriteUnit");
  EXPECT_EQ(modem_->local().settings.get("&U"), 1);
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
}

// Defaults from the tool bar put the modem back to its factory settings and the page reads them;
// an edit after that makes the close ask, and Cancel keeps the window.
TEST_F(SingleModeProgram, DefaultsThenAnEditMakeTheCloseAsk) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  modem_->editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("&U", 5); });
  Quietly("ToolButton_ReadUnit");
  ASSERT_EQ(UnitAddressShown(), 5);
  {
    ModalScript script;
    script.Message("This will set the modem to factory defaults", MessageAnswer::Ok,
                   MessageKind::Warning);
    Action("ToolButton_Defaults")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(modem_->local().settings.get("&U"), 1);
  EXPECT_EQ(UnitAddressShown(), 1);
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");

  Action("ToolButton_Advanced")->trigger();
  auto* unitAddress = page().findChild<QSpinBox*>("SpinEdit_UnitAddress");
  page().findChild<QTabWidget*>("PageControl")->setCurrentWidget(
      page().findChild<QWidget*>("TabSheet_Modem"));
  uitest::TypeInto(&page(), "SpinEdit_UnitAddress", "8");
  QTest::keyClick(unitAddress, Qt::Key_Tab);
  {
    ModalScript script;
    script.Message(kLocalNotSaved, MessageAnswer::Cancel, MessageKind::Warning);
    window().close();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(page().Unit().Edited.Configuration.UnitAddress, 8);
  ModalScript script;
  script.Message(kLocalNotSaved, MessageAnswer::Ok, MessageKind::Warning);
  window().close();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(window().isVisible());
}

// A modem that answers the settings query by talking on without end: Read Unit ends within the
// query's overall time-out with the usual error, and the window is given back, reads again once
// the modem answers, and closes.
TEST_F(SingleModeProgram, ReadUnitAgainstAModemThatTalksOnEndsWithTheUsualError) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  modem_->chatterAfter("AT&V", std::chrono::milliseconds(10));
  // The checks before the settings query and the query itself, each within its overall time-out
  // on the cable (the most lines the model lets them bring), for every try.
  constexpr int kCheckLines = 4, kSettingsLines = 16;
  const model::ChannelTimings t =
      model::ProtocolTimings::Production().Scaled(uitest::ProgramSandbox::kTimingDivisor).For(0);
  const auto bound = std::chrono::milliseconds(t.firstLine) * 2 +
                     std::chrono::milliseconds(t.furtherLine) * (kCheckLines + kSettingsLines);
  {
    ModalScript script;
    script.Message("Error Loading data from the 762R-M.", MessageAnswer::Ok, MessageKind::Error);
    const auto start = std::chrono::steady_clock::now();
    Action("ToolButton_ReadUnit")->trigger();
    const int tries = modem_->transcript().count("AT&V\r");
    EXPECT_GE(tries, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, bound * tries);
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_FALSE(window().Lock().Held());
  ExpectOpen(true);

  // Once the modem answers again, so does the program.
  modem_->chatterOff();
  Read();
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
  ExpectOpen(true);
  ModalScript script;
  EXPECT_TRUE(window().close());
  EXPECT_TRUE(script.Finished());
}

}  // namespace
