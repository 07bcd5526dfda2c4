// Single mode over the radio against the fake modem's network: dialling a remote unit from the
// local page's channel menu (with and without its password), the remote page read and hung up,
// a write that cuts the link ending the session, the paths and answers that must stop a dial
// cleanly, the monitors and unit commands of the Communication menu, and the page's statistics,
// standby and security buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "combo_input.h"
#include "fake_modem.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "program_test.h"
#include "scoped_env.h"
#include "ui/main/main_form.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui_test_support.h"
#include "user_reach.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;

constexpr int kPort = 3;
constexpr int kRemote = 12;
const char kConnected[] = "Connected to remote unit";

class SingleModeRadio : public uitest::ProgramTest {
 protected:
  SingleModeRadio() : ProgramTest({"/single"}) {
    modem.edit([](testsupport::RadioNetwork& network) {
      network.addRemote(kRemote);
      network.addRemote(30).remotePassword = "secret";
      network.addRemote(3);
      network.addRemote(5);
    });
    // The remote unit takes its time to connect after its password, more than the short waits
    // of the other answers.
    sandbox_.Options.unitTimings->passwordConnect.firstCharacter = std::chrono::seconds(2);
  }
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(SetPortInSettings(kPort));
  }

  ui::TFrame_Modem& local() { return *window().findChild<ui::TFrame_Modem*>("Frame"); }
  ui::TFrame_Modem& remote() { return *window().findChild<ui::TFrame_Modem*>("FrameRemote"); }
  QAction* Action(QObject* owner, const char* name) {
    auto* action = owner->findChild<QAction*>(name);
    if (action == nullptr) ADD_FAILURE() << "no action " << name;
    return action;
  }
  QAction* Menu(const char* name) { return ProgramTest::Action(name); }
  template <typename Widget>
  Widget* Control(ui::TFrame_Modem& page, const char* name) {
    auto* control = page.findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  QString Panel(ui::TFrame_Modem& page, const char* name) {
    return Control<QLabel>(page, name)->text();
  }

  void Read() {
    ModalScript script;
    Menu("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  // "Routing" with the destination typed, accepted.
  static uitest::WindowAct DialTo(int destination) {
    return [destination](QWidget* dialog) {
      uitest::TypeIntoCombo(dialog, "ComboBox_DestUnit", QString::number(destination));
      uitest::ClickButton(dialog, "OK");
    };
  }
  // Brings the tabs that hold the control to the front, as a user does before clicking it.
  static void RevealOnPage(QWidget* control) {
    for (QWidget* child = control; child->parentWidget() != nullptr;
         child = child->parentWidget()) {
      auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget());
      if (tabs != nullptr && tabs->indexOf(child) >= 0) tabs->setCurrentWidget(child);
    }
  }
  void ConfigOverRadio() { Action(&local(), "MenuItem_ConfigOverRadio")->trigger(); }
  // Advanced Mode, the Modem tab and "AES Key", with the key 1 to 16 typed in both frames and
  // accepted: whether nothing but the key dialog showed.
  static constexpr model::TAESKey kKeyOneToSixteen{1, 2,  3,  4,  5,  6,  7,  8,
                                                   9, 10, 11, 12, 13, 14, 15, 16};
  testing::AssertionResult GiveKeyOneToSixteen() {
    Menu("ToolButton_Advanced")->trigger();
    auto* tabs = local().findChild<QTabWidget*>("PageControl");
    tabs->setCurrentWidget(Control<QWidget>(local(), "TabSheet_Modem"));
    ModalScript script;
    script.Dialog("Form_AES", TypeKeyOneToSixteen);
    QTest::mouseClick(Control<QPushButton>(local(), "Button_AESKey"), Qt::LeftButton);
    return script.Finished();
  }
  static void TypeKeyOneToSixteen(QWidget* dialog) {
    for (const char* frame : {"AESx", "AESxConfirm"}) {
      auto* fields = dialog->findChild<QWidget*>(frame);
      for (int n = 1; n <= 16; ++n)
        uitest::TypeInto(fields, QStringLiteral("Edit%1").arg(n), QString::number(n));
    }
    uitest::ClickButton(dialog, "OK");
  }
  int Dials() {
    int dials = 0;
    for (const std::string& line : modem.transcript().commandLines())
      if (line.starts_with("ATD")) ++dials;
    return dials;
  }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
};

// The remote page takes the local page's place for the session: it reads the remote unit, and
// "Disconnect" hangs up and gives the local page back.
TEST_F(SingleModeRadio, DialReadAndDisconnect) {
  ASSERT_NE(start_.program, nullptr);
  Read();
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(kRemote))
        .Message(kConnected, MessageAnswer::Ok, MessageKind::Information);
    ConfigOverRadio();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(local().Unit().DialPath.AsText(), "12");
  EXPECT_EQ(modem.transcript().count("ATD12\r"), 1);
  EXPECT_TRUE(modem.inSession());
  ASSERT_EQ(window().CurrentPage(), &remote());
  EXPECT_EQ(Panel(remote(), "Panel_ConfigChannel"), "Over Radio");
  // The Communication menu of a session: no settings, no second dial.
  window().UpdateActions();
  EXPECT_FALSE(Menu("Menu_Settings")->isEnabled());
  EXPECT_TRUE(Menu("Menu_ReadUnit")->isEnabled());

  Read();
  EXPECT_EQ(Control<QSpinBox>(remote(), "SpinEdit_UnitAddress")->value(), kRemote);
  EXPECT_EQ(Panel(remote(), "Panel_DeviceSerialNumber"), " SN: 10000000012");
  EXPECT_EQ(Panel(remote(), "Panel_Sychronised"), "  Synchronized");
  // The remote unit answered over the radio, with its address in front of its results.
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 2);
  // A change written goes to the remote unit, which keeps it.
  remote().Unit().Edited.Configuration.SRegisters[7] = 9;
  remote().UnitToControls();
  {
    ModalScript script;
    Menu("ToolButton_WriteUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(modem.network().remote(kRemote)->settings.registers[7], 9);
  EXPECT_EQ(modem.network().local().settings.registers[7],
            testsupport::UnitSettings::defaults().registers[7]);
  EXPECT_EQ(Panel(remote(), "Panel_Sychronised"), "  Synchronized");

  ModalScript script;
  Action(&remote(), "MenuItem_Disconnect")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(window().CurrentPage(), &local());
  window().UpdateActions();
  EXPECT_TRUE(Menu("Menu_Settings")->isEnabled());
  EXPECT_TRUE(window().centralWidget()->isEnabled());
}

// The link to the remote unit runs on what the local modem holds, not on the local page's edits:
// encryption chosen on both pages but written to neither is a change of the link when the write
// gives it to the remote unit, warned of before and ending the session after, since the local
// modem can no longer reach a unit that encrypts.
TEST_F(SingleModeRadio, AWriteThatCutsTheLinkIsWarnedOfAndEndsTheSession) {
  ASSERT_NE(start_.program, nullptr);
  modem.setLinkNeedsMatchingSettings(true);
  Read();
  local().Unit().Edited.Configuration.Encryption = 2;
  local().UnitToControls();
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(kRemote))
        .Message(kConnected, MessageAnswer::Ok, MessageKind::Information);
    ConfigOverRadio();
    ASSERT_TRUE(script.Finished());
  }
  Read();
  remote().Unit().Edited.Configuration.Encryption = 2;
  remote().UnitToControls();

  ModalScript script;
  script
      .Dialog("Form_ConnectionChangeWarning",
              [](QWidget* w) {
                EXPECT_EQ(w->findChild<QPlainTextEdit*>("Memo_ChangingItems")->toPlainText(),
                          "Encryption          :   CurrentValue:   0,   New Value:   2\n");
                uitest::ClickButton(w, "Write To Radio");
              })
      .Message("Disconnecting from remote unit", MessageAnswer::Ok, MessageKind::Information);
  Menu("ToolButton_WriteUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(window().CurrentPage(), &local());
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(modem.network().remote(kRemote)->saved.get("#E"), 2);
  EXPECT_EQ(modem.local().settings.get("#E"), 0);
}

// A session to another unit starts without the last one's identity: the remote page shows no
// serial number until it reads the unit it reached.
TEST_F(SingleModeRadio, ANewSessionShowsNoSerialUntilItReads) {
  ASSERT_NE(start_.program, nullptr);
  Read();
  for (const int destination : {kRemote, 3}) {
    SCOPED_TRACE(destination);
    {
      ModalScript script;
      script.Dialog("Form_DialPath", DialTo(destination))
          .Message(kConnected, MessageAnswer::Ok, MessageKind::Information);
      ConfigOverRadio();
      ASSERT_TRUE(script.Finished());
    }
    ASSERT_EQ(window().CurrentPage(), &remote());
    EXPECT_EQ(Panel(remote(), "Panel_DeviceSerialNumber"), "");
    Read();
    EXPECT_EQ(Panel(remote(), "Panel_DeviceSerialNumber"),
              QStringLiteral(" SN: 100000000%1").arg(destination, 2, 10, QLatin1Char('0')));
    ModalScript script;
    Action(&remote(), "MenuItem_Disconnect")->trigger();
    ASSERT_TRUE(script.Finished());
  }
}

// The Communication menu, opened and chosen with clicks where it is drawn, reaches a remote unit
// in single mode: BER Test and Configure Over Radio on the local page ask for the path (BER
// cancelled here), Disconnect on the remote page hangs up.
TEST_F(SingleModeRadio, TheCommunicationMenuDialsAndHangsUp) {
  ASSERT_NE(start_.program, nullptr);
  QMenuBar* bar = window().menuBar();
  {
    ModalScript script;
    script.Dialog("Form_DialPath", [](QWidget* dialog) { uitest::ClickButton(dialog, "Cancel"); });
    ASSERT_TRUE(uitest::ChooseMenuItem(bar, Menu("Menu_BERTest")));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Dials(), 0);
  EXPECT_FALSE(uitest::ChooseMenuItem(bar, Menu("Menu_Disconnect"))) << "nothing to hang up yet";
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(kRemote))
        .Message(kConnected, MessageAnswer::Ok, MessageKind::Information);
    ASSERT_TRUE(uitest::ChooseMenuItem(bar, Menu("Menu_ConfigureOverRadio")));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(modem.transcript().count("ATD12\r"), 1);
  EXPECT_TRUE(modem.inSession());
  ASSERT_EQ(window().CurrentPage(), &remote());
  EXPECT_FALSE(uitest::ChooseMenuItem(bar, Menu("Menu_ConfigureOverRadio"))) << "no second dial";
  {
    ModalScript script;
    ASSERT_TRUE(uitest::ChooseMenuItem(bar, Menu("Menu_Disconnect")));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(window().CurrentPage(), &local());
}

// Each hop of the path lengthens the waits of the exchanges that cross the radio.
TEST_F(SingleModeRadio, AMultiHopPathLengthensTheWaits) {
  ASSERT_NE(start_.program, nullptr);
  ModalScript script;
  script
      .Dialog("Form_DialPath",
              [](QWidget* dialog) {
                uitest::TypeIntoCombo(dialog, "ComboBox_Unit1", "3");
                uitest::TypeIntoCombo(dialog, "ComboBox_Unit2", "5");
                DialTo(kRemote)(dialog);
              })
      .Message(kConnected, MessageAnswer::Ok);
  ConfigOverRadio();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.transcript().count("ATD3,5,12\r"), 1);
  EXPECT_EQ(local().Unit().ExtraRadioDelay, std::chrono::milliseconds(3000));
  EXPECT_EQ(remote().Unit().ExtraRadioDelay, std::chrono::milliseconds(3000));
  Read();
  EXPECT_EQ(Control<QSpinBox>(remote(), "SpinEdit_UnitAddress")->value(), kRemote);
}

// A remote unit with a remote-access password is asked for it during the dial; a password it
// refuses says so, and the local page stays with no session.
TEST_F(SingleModeRadio, DialAskingThePassword) {
  ASSERT_NE(start_.program, nullptr);
  const auto password = [](const char* text) {
    return [text](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Remote Access");
      uitest::TypeInto(dialog, "Edit_Password", text);
      uitest::ClickButton(dialog, "OK");
    };
  };
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(30))
        .Dialog("Form_Password", password("wrong"))
        .Message("Invalid password", MessageAnswer::Ok, MessageKind::Error);
    ConfigOverRadio();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(window().CurrentPage(), &local());
  EXPECT_TRUE(window().centralWidget()->isEnabled());
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(30))
        .Dialog("Form_Password", password("secret"))
        .Message(kConnected, MessageAnswer::Ok);
    ConfigOverRadio();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_TRUE(modem.inSession());
  EXPECT_EQ(window().CurrentPage(), &remote());
  // Cancelling the password ends the dial without a message.
  ModalScript script;
  Action(&remote(), "MenuItem_Disconnect")->trigger();
  script.Dialog("Form_DialPath", DialTo(30)).Dialog("Form_Password", [](QWidget* dialog) {
    uitest::ClickButton(dialog, "Cancel");
  });
  ConfigOverRadio();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(window().CurrentPage(), &local());
}

// A path that repeats an address cannot be accepted, and nothing is dialled; a unit that is not
// there is not reached; either way the local page stays as it was.
TEST_F(SingleModeRadio, DialsThatStop) {
  ASSERT_NE(start_.program, nullptr);
  Read();
  model::TRoutingPath repeated{};
  repeated[0] = 5;
  repeated[1] = 5;
  repeated[2] = kRemote;
  local().Unit().DialPath.Assign(repeated);
  {
    ModalScript script;
    script.Dialog("Form_DialPath", [](QWidget* dialog) {
      EXPECT_FALSE(dialog->findChild<QPushButton*>("Button_OK")->isEnabled());
      uitest::ClickButton(dialog, "Cancel");
    });
    ConfigOverRadio();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(local().Unit().DialPath.Path, repeated);
  local().Unit().DialPath.Assign({});
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(99))
        .Message("Unable to connect to remote Unit", MessageAnswer::Ok, MessageKind::Error);
    ConfigOverRadio();
    EXPECT_TRUE(script.Finished());
  }
  // A local unit that does not answer at all.
  modem.silenceNext(50);
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(kRemote))
        .Message("Unable to connect to remote Unit", MessageAnswer::Ok, MessageKind::Error);
    ConfigOverRadio();
    EXPECT_TRUE(script.Finished());
  }
  modem.silenceNext(0);
  EXPECT_EQ(Dials(), 1);
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(window().CurrentPage(), &local());
  EXPECT_EQ(Panel(local(), "Panel_Sychronised"), "  Not Connected");
  // The local unit still answers on its cable.
  Read();
  EXPECT_EQ(Panel(local(), "Panel_Sychronised"), "  Synchronized");
}

// Hanging up a remote page with unsaved changes asks first; anything but Yes keeps the session.
TEST_F(SingleModeRadio, DisconnectOverUnsavedChangesAsks) {
  ASSERT_NE(start_.program, nullptr);
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(kRemote)).Message(kConnected, MessageAnswer::Ok);
    ConfigOverRadio();
    EXPECT_TRUE(script.Finished());
  }
  Read();
  remote().SetModified();
  const char question[] =
      "The configuration has not been saved!\n\nClose connection without saving?";
  {
    ModalScript script;
    script.Message(question, MessageAnswer::Cancel, MessageKind::Confirmation);
    Action(&remote(), "MenuItem_Disconnect")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_TRUE(modem.inSession());
  EXPECT_EQ(window().CurrentPage(), &remote());
  ModalScript script;
  script.Message(question, MessageAnswer::Yes);
  Action(&remote(), "MenuItem_Disconnect")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(window().CurrentPage(), &local());
}

// A hang-up the unit does not answer says so and keeps the session and the remote page.
TEST_F(SingleModeRadio, AFailedHangUpKeepsTheSession) {
  ASSERT_NE(start_.program, nullptr);
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(kRemote)).Message(kConnected, MessageAnswer::Ok);
    ConfigOverRadio();
    EXPECT_TRUE(script.Finished());
  }
  modem.silenceNext(50);
  {
    ModalScript script;
    script.Message("Error trying to disconnect from remote unit", MessageAnswer::Ok,
                   MessageKind::Error);
    Action(&remote(), "MenuItem_Disconnect")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_TRUE(modem.inSession());
  EXPECT_EQ(window().CurrentPage(), &remote());
  EXPECT_TRUE(window().centralWidget()->isEnabled());
  modem.silenceNext(0);
  ModalScript script;
  Action(&remote(), "MenuItem_Disconnect")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(window().CurrentPage(), &local());
}

// Closing the program during a session hangs up without asking.
TEST_F(SingleModeRadio, ClosingDuringASessionHangsUp) {
  ASSERT_NE(start_.program, nullptr);
  {
    ModalScript script;
    script.Dialog("Form_DialPath", DialTo(kRemote)).Message(kConnected, MessageAnswer::Ok);
    ConfigOverRadio();
    EXPECT_TRUE(script.Finished());
  }
  ModalScript script;
  window().close();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(window().isVisible());
  EXPECT_FALSE(modem.inSession());
}

// The BER test of the channel menu streams along the path typed into its monitor until Finish.
TEST_F(SingleModeRadio, BitErrorRateAlongAPath) {
  ASSERT_NE(start_.program, nullptr);
  ModalScript script;
  script.Dialog("Form_DialPath", DialTo(kRemote)).Window("Form_RSSI", [](QWidget* monitor) {
    EXPECT_EQ(monitor->windowTitle(), "BER Test");
    uitest::ClickButton(monitor, "Finish");
  });
  Action(&local(), "MenuItem_BER")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.transcript().count("AT#B12\r"), 1);
  EXPECT_TRUE(window().centralWidget()->isEnabled());
}

// The streams of the Communication menu show in their monitor until Finish; the page stays usable.
TEST_F(SingleModeRadio, SignalStrengthAndStatisticsFromTheMenu) {
  ASSERT_NE(start_.program, nullptr);
  {
    ModalScript script;
    script.Window("Form_RSSI", [](QWidget* monitor) {
      EXPECT_EQ(monitor->windowTitle(), "RSSI");
      uitest::ClickButton(monitor, "Finish");
    });
    Menu("Menu_RSSI")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  {
    ModalScript script;
    script
        .Dialog("Form_FilterByUnitAddr",
                [](QWidget* dialog) {
                  uitest::TypeInto(dialog, "SpinEdit_UnitAddr", "5");
                  uitest::ClickButton(dialog, "OK");
                })
        .Window("Form_RSSI", [](QWidget* monitor) { uitest::ClickButton(monitor, "Finish"); });
    Menu("Menu_LoadCommsStats")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(modem.transcript().count("AT&T5\r"), 1);
  EXPECT_EQ(modem.transcript().count("AT\\S5\r"), 1);
  EXPECT_TRUE(window().centralWidget()->isEnabled());
  // A unit that does not answer: the message, and the window usable again.
  modem.silenceNext(50);
  ModalScript script;
  script.Message("Unable to communicate with unit", MessageAnswer::Ok, MessageKind::Error);
  Menu("Menu_RSSI")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(window().centralWidget()->isEnabled());
}

// "Update" reads the status registers; a unit that does not answer shows "---" and says so.
TEST_F(SingleModeRadio, StatisticsButton) {
  ASSERT_NE(start_.program, nullptr);
  Read();
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.registers[32] = 65; });
  auto* update = Control<QPushButton>(local(), "BitBtn_Update");
  {
    ModalScript script;
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(modem.transcript().count("ATS31?S9?S32?S34?S35?S33?S36?\r"), 1);
  EXPECT_EQ(Panel(local(), "Label_Temperature"), "25");
  modem.silenceNext(50);
  ModalScript script;
  script.Message("Error Loading Radio Statisitcs", MessageAnswer::Ok, MessageKind::Error);
  QTest::mouseClick(update, Qt::LeftButton);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Panel(local(), "Label_Temperature"), "---");
  EXPECT_EQ(Panel(local(), "Panel_Sychronised"), "  Not Connected");
  EXPECT_TRUE(window().centralWidget()->isEnabled());
}

// "Force Standby": nothing to say when the unit takes it; a refusal and firmware without the
// command each have their message.
TEST_F(SingleModeRadio, ForceStandby) {
  ASSERT_NE(start_.program, nullptr);
  Read();
  auto* primary = Control<QPushButton>(local(), "BitBtn_ForceStandbyPrimary");
  local()
      .findChild<QTabWidget*>("PageControl")
      ->setCurrentWidget(Control<QWidget>(local(), "TabSheet_DIORedundancy"));
  const std::size_t before = modem.transcript().commandLines().size();
  {
    ModalScript script;
    QTest::mouseClick(primary, Qt::LeftButton);
    EXPECT_TRUE(script.Finished());
  }
  const auto lines = modem.transcript().commandLines();
  ASSERT_GT(lines.size(), before);
  EXPECT_EQ(lines.back(), "AT#O5\r");
  const int exchange = static_cast<int>(lines.size() - before);
  {
    modem.answerWith("ERROR\r\n", exchange - 1);
    ModalScript script;
    script.Message(
        "Command Failed!\nThe unit may not be in the correct mode to accept this command",
        MessageAnswer::Ok, MessageKind::Error);
    QTest::mouseClick(Control<QPushButton>(local(), "BitBtn_ForceStandbySecondary"),
                      Qt::LeftButton);
    EXPECT_TRUE(script.Finished());
  }
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.firmware = "2.50"; });
  ModalScript script;
  script.Message(
      "Command Not Supported!\nThis version of firmware '-M V2.50'\ndoes not support this feature",
      MessageAnswer::Ok, MessageKind::Error);
  QTest::mouseClick(primary, Qt::LeftButton);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.transcript().count("AT#O5\r"), 1) << "old firmware is sent nothing";
  EXPECT_TRUE(window().centralWidget()->isEnabled());
}

// The serial number goes to the unit with the protected-mode password; a password the unit
// refuses is told apart from a unit that does not answer.
TEST_F(SingleModeRadio, InitialiseSerialNumber) {
  ASSERT_NE(start_.program, nullptr);
  const auto enter = [](const char* password) {
    return [password](QWidget* dialog) {
      uitest::TypeInto(dialog, "Edit_Field", "2000012345");
      uitest::TypeInto(dialog, "Edit_PassWord", password);
      uitest::ClickButton(dialog, "OK");
    };
  };
  {
    ModalScript script;
    script.Dialog("Form_EnterField", enter("wrong"))
        .Message("Invalid password", MessageAnswer::Ok, MessageKind::Error);
    Menu("Menu_InitSerialNumber")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(modem.transcript().count("AT#N\r"), 0);
  {
    modem.silenceNext(50);
    ModalScript script;
    script.Dialog("Form_EnterField", enter("advanced"))
        .Message("Communication Error", MessageAnswer::Ok, MessageKind::Error);
    Menu("Menu_InitSerialNumber")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  modem.silenceNext(0);
  ModalScript script;
  script.Dialog("Form_EnterField", enter("advanced"));
  Menu("Menu_InitSerialNumber")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.local().identity.serialNumber, "02000012345");
}

// A serial number the program gave the unit is the page's at once: the status bar shows it, the
// buttons that need one are there, and the key goes to the unit, its serial number checked,
// without a read first.
TEST_F(SingleModeRadio, AnInitialisedSerialNumberIsThePagesAtOnce) {
  ASSERT_NE(start_.program, nullptr);
  Read();
  {
    ModalScript script;
    script.Dialog("Form_EnterField", [](QWidget* dialog) {
      uitest::TypeInto(dialog, "Edit_Field", "2000012345");
      uitest::TypeInto(dialog, "Edit_PassWord", "advanced");
      uitest::ClickButton(dialog, "OK");
    });
    Menu("Menu_InitSerialNumber")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(modem.local().identity.serialNumber, "02000012345");
  EXPECT_EQ(Panel(local(), "Panel_DeviceSerialNumber"), " SN: 02000012345");
  EXPECT_TRUE(Control<QPushButton>(local(), "BitBtn_RadioConfigure")->isEnabled());
  EXPECT_TRUE(GiveKeyOneToSixteen()) << "no message that the configuration is another unit's";
  EXPECT_EQ(local().Unit().Read.Configuration.AESKey, kKeyOneToSixteen) << "the unit took it";
}

// "AES Key" gives the unit a key typed twice, "Set Password" a remote-access password typed
// twice, "SystemString" a key derived from a string typed twice. The page's log shows the unit's
// echo of the key and of the password masked, as the dialogs mask them.
TEST_F(SingleModeRadio, SecurityButtons) {
  ASSERT_NE(start_.program, nullptr);
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.typedEcho = testsupport::FakeUnit::TypedEcho::Plain;
  });
  Read();
  // The key typed twice, 1 to 16, goes to the unit.
  EXPECT_TRUE(GiveKeyOneToSixteen());
  EXPECT_EQ(local().Unit().Edited.Configuration.AESKey, kKeyOneToSixteen);
  EXPECT_EQ(local().Unit().Read.Configuration.AESKey, kKeyOneToSixteen) << "the unit took it";
  {
    ModalScript script;
    script.Dialog("Form_Password", [](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Remote Access");
      uitest::TypeInto(dialog, "Edit_Password", "abcdef");
      uitest::TypeInto(dialog, "Edit_reEnterPassword", "abcdef");
      uitest::ClickButton(dialog, "OK");
    });
    QTest::mouseClick(Control<QPushButton>(local(), "Button_SetPassword"), Qt::LeftButton);
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(modem.local().remotePassword, "abcdef");
  const QString log = Control<QPlainTextEdit>(local(), "Memo_SerialComms")->toPlainText();
  EXPECT_TRUE(log.contains("New AES Key:" + QString("***:").repeated(16))) << log.toStdString();
  EXPECT_TRUE(log.contains("Enter Password:******")) << log.toStdString();
  EXPECT_FALSE(log.contains("abcdef")) << log.toStdString();
  ModalScript script;
  script.Dialog("Form_SystemString", [](QWidget* dialog) {
    uitest::TypeInto(dialog, "Edit_SystemString", "abcdef");
    uitest::TypeInto(dialog, "Edit_SystemStringConfirm", "abcdef");
    uitest::ClickButton(dialog, "OK");
  });
  EXPECT_TRUE(local().EditSystemString());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(local().Unit().Read.Configuration.AESKey, local().Unit().Edited.Configuration.AESKey);
  int keyLines = 0;
  for (const std::string& line : modem.transcript().commandLines())
    if (line.starts_with("AT#S")) ++keyLines;
  EXPECT_GT(keyLines, 0);
}

// Every exchange a button of the page starts by itself holds the window as the menu commands do:
// while it waits for a modem that does not answer, the tool bar and the menus are shut, so a click
// on Read, Write, Defaults or Stats sends the modem nothing and no menu opens.
TEST_F(SingleModeRadio, NoCommandStartsWhileAPageExchangeWaits) {
  ASSERT_NE(start_.program, nullptr);
  Read();
  Menu("ToolButton_Advanced")->trigger();
  const uitest::WindowAct ok = uitest::Answer(MessageAnswer::Ok);
  const uitest::WindowAct typeKey = TypeKeyOneToSixteen;
  const uitest::WindowAct typeTwice = [](QWidget* dialog) {
    for (const char* edit :
         {"Edit_SystemString", "Edit_SystemStringConfirm", "Edit_Password", "Edit_reEnterPassword"})
      if (dialog->findChild<QWidget*>(edit) != nullptr) uitest::TypeInto(dialog, edit, "abcdef");
    uitest::ClickButton(dialog, "OK");
  };
  struct Case {
    const char* control;  // a button of the page, or an item of its channel menu
    std::vector<std::pair<const char*, uitest::WindowAct>> dialogs;  // before the exchange
  } const cases[] = {
      {"BitBtn_Update", {}},
      {"BitBtn_ReadCurrentState", {}},
      {"BitBtn_ForceStandbyPrimary", {}},
      {"BitBtn_ForceStandbySecondary", {}},
      {"BitBtn_RadioReload", {}},
      {"BitBtn_RadioConfigure", {}},
      {"BitBtn_RadioCalibrate", {}},
      {"Button_AESKey", {{"Form_AES", typeKey}}},
      {"Button_SystemSting", {{"Form_SystemString", typeTwice}}},
      {"Button_SetPassword", {{"Form_Password", typeTwice}}},
      {"MenuItem_BER", {{"Form_DialPath", DialTo(kRemote)}}},
  };
  QToolBar* toolBar = window().Actions().toolBar;
  QMenuBar* menuBar = window().menuBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    modem.silenceNext(1000);
    // Looked at once while the exchange waits: the link open and nothing sent for a tick.
    bool tried = false;
    std::size_t lastCount = modem.transcript().commandLines().size();
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const std::size_t count = modem.transcript().commandLines().size();
      const bool waiting = local().Unit().OwnLink->IsOpen() && count == lastCount;
      lastCount = count;
      if (tried || !waiting) return;
      tried = true;
      EXPECT_TRUE(window().Lock().Held());
      for (const char* name : {"ToolButton_ReadUnit", "ToolButton_WriteUnit", "ToolButton_Defaults",
                               "ToolButton_Stats"})
        QTest::mouseClick(toolBar->widgetForAction(Menu(name)), Qt::LeftButton);
      const QRect title = menuBar->actionGeometry(window().Actions().communication->menuAction());
      QTest::mouseClick(menuBar, Qt::LeftButton, {}, title.center());
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      EXPECT_EQ(modem.transcript().commandLines().size(), count) << "a second command went out";
    });
    probe.start();
    ModalScript script;
    for (const auto& [dialog, act] : c.dialogs) script.Dialog(dialog, act);
    script.Dialog("MessageBox", ok);
    if (auto* button = local().findChild<QPushButton*>(c.control)) {
      RevealOnPage(button);
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      Action(&local(), c.control)->trigger();
    }
    EXPECT_TRUE(script.Finished());
    probe.stop();
    EXPECT_TRUE(tried) << "the exchange never waited with the link open";
    EXPECT_FALSE(window().Lock().Held());
    EXPECT_TRUE(toolBar->isEnabled());
  }
  modem.silenceNext(0);
}

// The PLC timings the page works out are what a write sends: in PLC mode at 1200 baud, and 0 and
// 0 once the acknowledged mode takes RS232 out of it; a read checks the box by what the unit holds.
TEST_F(SingleModeRadio, PlcTimingsReachTheUnit) {
  ASSERT_NE(start_.program, nullptr);
  Read();
  const char question[] = "Recalculate RS232 Rx Threshold (S18) and Time out (S19)?";
  auto* box = Control<QCheckBox>(local(), "CheckBox_RS232PLCMode");
  local()
      .findChild<QTabWidget*>("PageControl")
      ->setCurrentWidget(Control<QWidget>(local(), "TabSheet_RS232"));
  const auto write = [&] {
    ModalScript script;
    Menu("ToolButton_WriteUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  };
  // The unit's 0 and 0 are not PLC mode's at its baud rate.
  EXPECT_FALSE(box->isChecked());
  {
    ModalScript script;
    script.Message(question, MessageAnswer::Yes);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    auto* baud = Control<QComboBox>(local(), "ComboBox_RS232BaudRate");
    script.Message(question, MessageAnswer::Yes);
    baud->setCurrentIndex(baud->findText("1200"));
    EXPECT_TRUE(script.Finished());
  }
  write();
  EXPECT_EQ(modem.local().settings.registers[18], 187);
  EXPECT_EQ(modem.local().settings.registers[19], 30);

  QTest::mouseClick(Control<QRadioButton>(local(), "RadioButton_AutoConnectMaster"), Qt::LeftButton,
                    {}, QPoint(8, 8));
  EXPECT_FALSE(box->isChecked());
  write();
  EXPECT_EQ(modem.local().settings.registers[18], 0);
  EXPECT_EQ(modem.local().settings.registers[19], 0);
  const int rs485Timeout = local().CalcPLCValues(ui::TFrame_Modem::PlcPort::RS485).timeout;
  EXPECT_GT(rs485Timeout, 0);
  EXPECT_EQ(modem.local().settings.registers[21], rs485Timeout);
  Read();
  EXPECT_FALSE(box->isChecked());
  // The mode click put RS485 in PLC mode too, and the write sent its values.
  EXPECT_TRUE(Control<QCheckBox>(local(), "CheckBox_RS485PLCMode")->isChecked());
}

}  // namespace
