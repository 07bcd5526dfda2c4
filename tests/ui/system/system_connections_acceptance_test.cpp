// The program in system mode with connections, against the fake modem with a remote unit: a
// connection added with its caption (which follows the unit's name and remote access), an
// identical path refused, an over-radio session started and ended from the menus (the File menu
// shut and Delete refused meanwhile), Sort on the menu of every node and during a session, the
// window closed during one, reports, Find and the serial-number exchange; a radio link lost during
// a session, a write that cuts it, and the remote page's log of a session.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_modem.h"
#include "fake_system.h"
#include "list_clicks.h"
#include "modal_script.h"
#include "model/engine/protocol_timings.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "program_test.h"
#include "scoped_env.h"
#include "ui/dialogs/connection_and_association_form.h"
#include "ui/dialogs/text_report_form.h"
#include "ui/widgets/aes_frame.h"
#include "ui/widgets/routing_frame.h"
#include "ui/main/main_form.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_connections.h"
#include "ui/system/system_tree.h"
#include "tree_context_menu.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using ui::systemtree::ContextItem;
using uitest::ClickButton;
using uitest::ClickRow;
using uitest::ModalScript;

constexpr int kPort = 3;
constexpr int kRemoteAddress = 12;
constexpr int kSystemAddress = 18 * 256 + 52;
const char kIdenticalPath[] = "An identical path allready exists";
const char kLeaveSession[] =
    "Currently configuring over the radio\r\n\r\nWould you like to disconnect ?";

class ConnectionsProgram : public uitest::SystemProgramTest {
 protected:
  ConnectionsProgram() {
    testsupport::AddRemoteInSystem(modem, kRemoteAddress, kSystemAddress);
    // Waits long enough for a machine under load: every exchange here is answered at once.
    sandbox_.Options.unitTimings = model::ProtocolTimings::Production().Scaled(5);
  }
  void SetUp() override {
    SystemProgramTest::SetUp();
    if (HasFatalFailure()) return;
    settings().findChild<QSpinBox*>("SpinEdit_SystemAddr")->setValue(kSystemAddress);
  }

  static QString Panel(ui::TFrame_Modem& page, const char* name) {
    return page.findChild<QLabel*>(name)->text();
  }
  // The page's log as its lines, each without its line end.
  static QStringList LogLines(ui::TFrame_Modem& page) {
    return page.findChild<QPlainTextEdit*>("Memo_SerialComms")->toPlainText().split('\n');
  }
  void FakeSerial(const char* serial) {
    modem.editLocal([serial](testsupport::FakeUnit& unit) { unit.identity.serialNumber = serial; });
  }
  bool SessionActive() { return tree().Connections().Session().Active(); }

  // Unit_1 on the fake's port and Unit_2 at the remote's address.
  void AddTwoUnits() {
    unit1 = tree().AddUnitNode();
    unit2 = tree().AddUnitNode();
    PageOf(unit1).SetComPort(kPort);
    model::TUnitConfiguration& remote = PageOf(unit2).Unit().Edited.Configuration;
    remote.UnitAddress = kRemoteAddress;
    remote.RemoteAccess = 1;
    PageOf(unit2).RefreshControls();
  }
  // A connection of Unit_1 to Unit_2, its path the unit's address.
  QTreeWidgetItem* Connect() {
    script.Dialog("Form_ConnectionAndAssociation", [](QWidget* w) {
      EXPECT_TRUE(ClickRow(w->findChild<QTreeWidget*>("ListView_Units"), "Unit_2"));
      EXPECT_EQ(w->findChild<QLabel*>("Label_Error")->text(), "");
      ClickButton(w, "OK");
    });
    Context(unit1, ContextItem::AddConnection);
    EXPECT_TRUE(script.Finished());
    return unit1->childCount() > 0 ? unit1->child(unit1->childCount() - 1) : nullptr;
  }
  void ReadUnit1() {
    tree().SelectNode(unit1);
    Action("Menu_ReadUnit")->trigger();
    ASSERT_TRUE(script.Finished());
    ASSERT_EQ(PageOf(unit1).Unit().StoredIdentity.SerialNumber, 1234567890);
  }
  // The two units, Unit_1 read and a session on its connection to Unit_2; its connection.
  QTreeWidgetItem* SessionToUnit2() {
    AddTwoUnits();
    QTreeWidgetItem* connection = Connect();
    ReadUnit1();
    StartSession(connection);
    return connection;
  }
  // Configure Over Radio from the menu, or Remote Config from the connection's context menu.
  void StartSession(QTreeWidgetItem* connection, bool fromContextMenu = false) {
    tree().SelectNode(connection);
    script.Message("Connected to remote unit", MessageAnswer::Ok, MessageKind::Information);
    if (fromContextMenu)
      Context(connection, ContextItem::RemoteConfig);
    else
      Action("Menu_ConfigureOverRadio")->trigger();
    ASSERT_TRUE(script.Finished());
    ASSERT_TRUE(tree().Connections().Session().Active());
  }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  QTreeWidgetItem* unit1 = nullptr;
  QTreeWidgetItem* unit2 = nullptr;
  // The one script of the test: two alive at once would clash.
  ModalScript script;
};

TEST_F(ConnectionsProgram, AConnectionsCaptionFollowsItsUnitAndAPathIsNotTakenTwice) {
  AddTwoUnits();
  tree().ClearModified();
  QTreeWidgetItem* connection = Connect();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->text(0).toStdString(), "12 (Unit_2)");
  EXPECT_TRUE(tree().IsModified());

  // Remote access switched off on Unit_2's page.
  ui::TFrame_Modem& remote = PageOf(unit2);
  remote.Unit().Edited.Configuration.RemoteAccess = 0;
  remote.NotifyOwnerChanged();
  EXPECT_EQ(connection->text(0).toStdString(), "12 (Unit_2) - Remote Access is disabled");

  // A second connection along the same path is refused; the connection itself may keep it.
  script.Dialog("Form_ConnectionAndAssociation", [](QWidget* w) {
    EXPECT_TRUE(ClickRow(w->findChild<QTreeWidget*>("ListView_Units"), "Unit_2"));
    EXPECT_EQ(w->findChild<QLabel*>("Label_Error")->text(), kIdenticalPath);
    EXPECT_FALSE(w->findChild<QPushButton*>("Button_OK")->isEnabled());
    ClickButton(w, "Cancel");
  });
  Context(unit1, ContextItem::AddConnection);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(unit1->childCount(), 1);
  script.Dialog("Form_ConnectionAndAssociation", [](QWidget* w) {
    EXPECT_EQ(w->findChild<QLabel*>("Label_Error")->text(), "");
    EXPECT_TRUE(ClickRow(w->findChild<QTreeWidget*>("ListView_Units"), "-- No Unit --"));
    // No unit gives no path: the destination is typed again.
    static_cast<ui::TForm_ConnectionAndAssociation*>(w)->Frame()->EnterDestination(kRemoteAddress);
    EXPECT_EQ(w->findChild<QLabel*>("Label_Error")->text(), "");
    EXPECT_TRUE(w->findChild<QPushButton*>("Button_OK")->isEnabled());
    ClickButton(w, "OK");
  });
  Context(connection, ContextItem::EditConnection);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(connection->text(0).toStdString(), "12");

  // Associated again, then the unit goes: the caption is the path alone.
  script.Dialog("Form_ConnectionAndAssociation", [](QWidget* w) {
    EXPECT_TRUE(ClickRow(w->findChild<QTreeWidget*>("ListView_Units"), "Unit_2"));
    ClickButton(w, "OK");
  });
  Context(connection, ContextItem::EditConnection);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(connection->text(0).toStdString(), "12 (Unit_2) - Remote Access is disabled");
  script.Message("Are you sure you want to delete Unit: Unit_2 ?", MessageAnswer::Yes);
  Context(unit2, ContextItem::Remove);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(connection->text(0).toStdString(), "12");
}

// A connection whose unit went has nothing to configure: Configure Over Radio says what is
// missing and dials nothing.
TEST_F(ConnectionsProgram, ConfigureOverRadioWithoutAUnitSaysWhatIsMissing) {
  AddTwoUnits();
  QTreeWidgetItem* connection = Connect();
  ASSERT_NE(connection, nullptr);
  script.Message("Are you sure you want to delete Unit: Unit_2 ?", MessageAnswer::Yes);
  Context(unit2, ContextItem::Remove);
  ASSERT_TRUE(script.Finished());
  modem.transcript().clear();
  tree().SelectNode(connection);
  script.Message("Associate a unit with this connection to configure it over the radio.",
                 MessageAnswer::Ok, MessageKind::Information);
  Action("Menu_ConfigureOverRadio")->trigger();
  ASSERT_TRUE(script.Finished());
  EXPECT_FALSE(tree().Connections().Session().Active());
  EXPECT_TRUE(modem.transcript().commandLines().empty());
}

TEST_F(ConnectionsProgram, ASessionFromTheMenusHoldsItsUnitsUntilDisconnected) {
  QTreeWidgetItem* connection = SessionToUnit2();

  EXPECT_EQ(page(), &PageOf(unit2));
  EXPECT_EQ(Panel(PageOf(unit2), "Panel_ConfigChannel"), "Over Radio");
  EXPECT_FALSE(Action("Menu_New")->isEnabled());
  EXPECT_FALSE(Action("ToolButton_New")->isEnabled());
  EXPECT_FALSE(Action("ToolButton_Open")->isEnabled());
  EXPECT_TRUE(Action("Menu_Disconnect")->isEnabled());
  EXPECT_FALSE(Action("Menu_ConfigureOverRadio")->isEnabled());
  // Delete is refused without a question.
  EXPECT_FALSE(tree().DeleteNode(unit2));
  EXPECT_FALSE(tree().DeleteNode(connection));
  EXPECT_TRUE(script.Finished());

  Action("Menu_ReadUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Panel(PageOf(unit2), "Panel_DeviceSerialNumber"), " SN: 10000000012");

  // Another node: No keeps the session and its connection.
  script.Message(kLeaveSession, MessageAnswer::No, MessageKind::Information);
  tree().Tree()->setCurrentItem(tree().RootNode());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(tree().Connections().Session().Active());
  EXPECT_EQ(tree().SelectedNode(), connection);

  Action("Menu_Disconnect")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(tree().Connections().Session().Active());
  EXPECT_FALSE(modem.inSession());
  EXPECT_TRUE(Action("Menu_New")->isEnabled());
  EXPECT_TRUE(Action("ToolButton_New")->isEnabled());
  EXPECT_EQ(tree().SelectedNode(), unit1);
  EXPECT_EQ(page(), &PageOf(unit1));
  EXPECT_EQ(Panel(PageOf(unit2), "Panel_ConfigChannel"), "Config Port");

  // Yes ends the session and shows the node chosen.
  StartSession(connection, true);
  script.Message(kLeaveSession, MessageAnswer::Yes, MessageKind::Information);
  tree().Tree()->setCurrentItem(tree().RootNode());
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(tree().Connections().Session().Active());
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(tree().SelectedNode(), tree().RootNode());
  EXPECT_EQ(window().CurrentPage(), nullptr);
}

// Clicks on other nodes during a session: No leaves the session's connection both current and
// highlighted, beside the remote page it shows; Yes ends the session on the node clicked.
TEST_F(ConnectionsProgram, ClickingAnotherNodeAndAnsweringNoKeepsTheConnectionHighlighted) {
  QTreeWidgetItem* connection = SessionToUnit2();
  QTreeWidget* view = tree().Tree();
  const auto clickAnswering = [&](QTreeWidgetItem* node, MessageAnswer answer) {
    script.Message(kLeaveSession, answer, MessageKind::Information);
    ASSERT_TRUE(ClickRow(view, node));
    ASSERT_TRUE(script.Finished());
    uitest::RunPostedEvents();
  };
  for (QTreeWidgetItem* node : {tree().RootNode(), unit1, unit2}) {
    SCOPED_TRACE(node->text(0).toStdString());
    clickAnswering(node, MessageAnswer::No);
    EXPECT_TRUE(SessionActive());
    EXPECT_EQ(tree().SelectedNode(), connection);
    EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem*>{connection});
    EXPECT_EQ(page(), &PageOf(unit2));
    EXPECT_TRUE(Action("Menu_Disconnect")->isEnabled());
  }

  clickAnswering(unit1, MessageAnswer::Yes);
  EXPECT_FALSE(SessionActive());
  EXPECT_EQ(tree().SelectedNode(), unit1);
  EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem*>{unit1});
  EXPECT_EQ(page(), &PageOf(unit1));
}

// BER on a connection runs on its unit along its path; a modem on the cable that is not the
// unit's says so.
TEST_F(ConnectionsProgram, BERRunsOnTheConnectionsUnitAlongItsPath) {
  AddTwoUnits();
  QTreeWidgetItem* connection = Connect();
  PageOf(unit1).Unit().StoredIdentity.SerialNumber = 1111111111;
  tree().SelectNode(tree().RootNode());
  script.Message("The local unit is not connected to this port", MessageAnswer::Ok,
                 MessageKind::Error);
  Context(connection, ContextItem::BER);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(page(), &PageOf(unit1));
  EXPECT_EQ(PageOf(unit1).Unit().DialPath.AsText(), "12");
  EXPECT_EQ(modem.transcript().count("AT#B12\r"), 0);
}

// A unit page's "AES Key": the key typed twice in the key dialog, then written to the modem.
TEST_F(ConnectionsProgram, AUnitsNewKeyIsTypedTwiceAndWritten) {
  AddTwoUnits();
  ReadUnit1();
  script.Dialog("Form_AES", [](QWidget* w) {
    for (const char* frame : {"AESx", "AESxConfirm"}) {
      auto* fields = w->findChild<ui::TFrame_AES*>(frame);
      for (int n = 1; n <= ui::TFrame_AES::kFields; ++n)
        fields->Edit(n)->setText(QString::number(200 + n));
    }
    ClickButton(w, "OK");
  });
  modem.transcript().clear();
  EXPECT_TRUE(PageOf(unit1).EditAESKey());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.transcript().count("AT#S\r"), 1);
  model::TAESKey typed{};
  for (std::size_t n = 0; n < typed.size(); ++n) typed[n] = static_cast<std::uint8_t>(201 + n);
  EXPECT_EQ(PageOf(unit1).Unit().Read.Configuration.AESKey, typed);
}

TEST_F(ConnectionsProgram, ClosingDuringASessionHangsUpWithoutAsking) {
  SessionToUnit2();
  script.Message("The system configuration has not been saved to file\n\nSave configuration before exit?",
                 MessageAnswer::No);
  EXPECT_TRUE(window().close());
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(modem.inSession());
}

// Sort is on the menu whatever a right click is on, and during a session; sorting then keeps the
// session and its connection.
TEST_F(ConnectionsProgram, SortIsOfferedOnEveryNodeAndDuringASession) {
  AddTwoUnits();
  QTreeWidgetItem* connection = Connect();
  ASSERT_NE(connection, nullptr);
  using Items = std::vector<std::string>;
  const auto menuOf = [this](QTreeWidgetItem* node) {
    return uitest::ContextMenuOf(tree().Tree(), node, tree().PopupMenu());
  };
  EXPECT_EQ(menuOf(nullptr), (Items{"Add Unit", "Sort"}));
  EXPECT_EQ(menuOf(tree().RootNode()), (Items{"Add Unit", "Sort", "Report"}));
  EXPECT_THAT(menuOf(unit1), testing::Contains("Sort"));
  EXPECT_THAT(menuOf(connection), testing::Contains("Sort"));

  ASSERT_TRUE(tree().RenameUnit(unit1, "Unit_9"));
  ReadUnit1();
  StartSession(connection);
  EXPECT_EQ(menuOf(connection), (Items{"Sort", "Disconnect"}));
  uitest::ChooseFromContextMenu(tree().Tree(), connection, tree().PopupMenu(), "Sort");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(tree().GetUnitNodes(), (std::vector<QTreeWidgetItem*>{unit2, unit1}));
  EXPECT_TRUE(tree().Connections().Session().Active());
  EXPECT_EQ(tree().SelectedNode(), connection);
  EXPECT_EQ(page(), &PageOf(unit2));
  uitest::ChooseFromContextMenu(tree().Tree(), connection, tree().PopupMenu(), "Disconnect");
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(modem.inSession());
}

TEST_F(ConnectionsProgram, FindReportsAndTheSerialNumberExchange) {
  script.Message("No units in configuration to find", MessageAnswer::Ok, MessageKind::Information);
  Action("MenuFind")->trigger();
  EXPECT_TRUE(script.Finished());

  AddTwoUnits();
  // Neither unit has a serial number: there is no unit to exchange with, and no list.
  Context(unit1, ContextItem::ExchangeSerialNumber);
  EXPECT_TRUE(script.Finished());

  PageOf(unit1).Unit().StoredIdentity.SerialNumber = 10000000011;
  PageOf(unit2).Unit().StoredIdentity.SerialNumber = 10000000022;

  // Find: the list, sorted by address, and the unit chosen is selected and shown.
  script.Dialog("Form_UnitList", [](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>("ListView");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(2), "10000000022");
    EXPECT_TRUE(ClickRow(list, "Unit_2"));
    ClickButton(w, "Select");
  });
  Action("MenuFind")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(tree().SelectedNode(), unit2);
  EXPECT_EQ(page(), &PageOf(unit2));

  // The exchange lists the other unit only.
  script
      .Dialog("Form_UnitList",
              [](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), "Exchange 'Unit_1' SN with");
                auto* list = w->findChild<QTreeWidget*>("ListView");
                ASSERT_EQ(list->topLevelItemCount(), 1);
                EXPECT_TRUE(ClickRow(list, "Unit_2"));
                ClickButton(w, "Select");
              })
      .Message("Frequency and power level information will also be exchanged!", MessageAnswer::Ok,
               MessageKind::Information);
  Context(unit1, ContextItem::ExchangeSerialNumber);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(PageOf(unit1).Unit().StoredIdentity.SerialNumber, 10000000022);
  EXPECT_EQ(PageOf(unit2).Unit().StoredIdentity.SerialNumber, 10000000011);
  EXPECT_EQ(Panel(PageOf(unit1), "Panel_DeviceSerialNumber"), " SN: 10000000022");
  EXPECT_EQ(Panel(PageOf(unit2), "Panel_Sychronised"), "  Not Connected");

  // Reports of the system and of a unit, open side by side.
  Context(tree().RootNode(), ContextItem::Report);
  Context(unit2, ContextItem::Report);
  const QList<ui::TForm_TextReport*> reports = tree().findChildren<ui::TForm_TextReport*>();
  ASSERT_EQ(reports.size(), 2);
  const QString system = reports[0]->findChild<QPlainTextEdit*>("Memo")->toPlainText();
  EXPECT_TRUE(system.startsWith("762RM Configuration System Utility Report - ''\n")) << system.left(80).toStdString();
  EXPECT_TRUE(system.contains(QStringLiteral("System Address = %1").arg(kSystemAddress)));
  EXPECT_TRUE(system.contains("762RM Configuration Summary - Unit_1"));
  EXPECT_TRUE(system.contains("762RM Configuration Summary - Unit_2"));
  EXPECT_TRUE(reports[1]->findChild<QPlainTextEdit*>("Memo")->toPlainText().startsWith(
      "762RM Configuration Summary - Unit_2"));
  EXPECT_TRUE(reports[0]->isVisible() && reports[1]->isVisible());
}

}  // namespace

// The remote unit's radio configured over the radio changes the link under the session: once the
// settings are sent, the session is hung up without a question.
TEST_F(ConnectionsProgram, ARadioConfiguredOverTheRadioEndsTheSession) {
  SessionToUnit2();
  ui::TFrame_Modem& remote = PageOf(unit2);
  ASSERT_EQ(page(), &remote);
  Action("Menu_ReadUnit")->trigger();  // the radio buttons want a unit with its serial number
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(remote.Unit().StoredIdentity.SerialNumber, 10000000012);
  script
      .Message("Configuring radio parameters over the radio!\r\nThe configuration application "
               "will hangup the connection after the configuration changes are sent\r\nNote the "
               "new radio settings so that a connection can be reastablished",
               MessageAnswer::Ok, MessageKind::Information)
      .Dialog("Form_RadioConfig", [](QWidget* w) { ClickButton(w, "Save"); })
      .Message("Radio Configuration Sent\r\nDisconnecting now!\r\n\r\n"
               "Reconnect using the new frequency settings.",
               MessageAnswer::Ok, MessageKind::Information);
  QTest::mouseClick(remote.findChild<QPushButton*>("BitBtn_RadioConfigure"), Qt::LeftButton);
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(tree().Connections().Session().Active());
  EXPECT_FALSE(modem.inSession());
}

namespace {

// The radio link drops during a session and the modem on the cable answers the remote unit's
// identification for itself. Read then names that modem when it is not the session's local unit
// (the session stays), and ends the session without a word when it is.
TEST_F(ConnectionsProgram, AReadAfterTheRadioLinkDroppedAsksWhoIsOnTheCable) {
  SessionToUnit2();
  Action("Menu_ReadUnit")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(PageOf(unit2).Unit().StoredIdentity.SerialNumber, 10000000012);

  modem.dropLinkAfter(0);
  FakeSerial("05555555555");
  script.Message("Over Radio Configuration Error\r\n"
                 "The locally connected modem has serial number 05555555555\r\n"
                 "The modem that was used to initiate the configuration over the radio (Unit_1)"
                 "\r\n has Serial Number [01234567890]\r\n\r\nPlease reconnected this modem",
                 MessageAnswer::Ok, MessageKind::Error);
  Action("Menu_ReadUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(SessionActive());
  EXPECT_EQ(page(), &PageOf(unit2));

  FakeSerial("01234567890");
  Action("Menu_ReadUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(SessionActive());
  EXPECT_EQ(tree().SelectedNode(), unit1);
  EXPECT_EQ(page(), &PageOf(unit1));
  EXPECT_EQ(Panel(PageOf(unit2), "Panel_ConfigChannel"), "Config Port");
  EXPECT_EQ(PageOf(unit2).Unit().StoredIdentity.SerialNumber, 10000000012);
}

// System security puts the system's encryption (#E2) into every configuration while the modems
// still run without it (#E0), and a radio link holds only between units with the same encryption.
// The link runs on what Unit_1's modem holds: writing #E2 to the remote unit is a change of the
// link, warned of before and ending the session after.
TEST_F(ConnectionsProgram, AWriteThatCutsTheRadioLinkIsWarnedOfAndEndsTheSession) {
  const char kEncryptionReset[] =
      "Encryption Setting is not set\r\n\r\nResetting configurations encryption setting";
  modem.setLinkNeedsMatchingSettings(true);
  tree().SelectNode(tree().RootNode());
  script.Dialog("Form_SecurityChoice", [](QWidget* w) { ClickButton(w, "Enter System String"); })
      .Dialog("Form_SystemString", [](QWidget* w) {
        uitest::TypeInto(w, "Edit_SystemString", "abcdef");
        uitest::TypeInto(w, "Edit_SystemStringConfirm", "abcdef");
        ClickButton(w, "OK");
      });
  auto* security = tree().SystemPage().findChild<QAbstractButton*>("RadioButton_SystemSecurity");
  QTest::mouseClick(security, Qt::LeftButton, {}, QPoint(8, security->height() / 2));
  ASSERT_TRUE(script.Finished());

  AddTwoUnits();
  QTreeWidgetItem* connection = Connect();
  script.Message(kEncryptionReset, MessageAnswer::Ok, MessageKind::Warning);
  ReadUnit1();
  ASSERT_EQ(PageOf(unit1).Unit().Edited.Configuration.Encryption, 2);
  StartSession(connection);
  script.Message(kEncryptionReset, MessageAnswer::Ok, MessageKind::Warning);
  Action("Menu_ReadUnit")->trigger();
  ASSERT_TRUE(script.Finished());

  script
      .Dialog("Form_ConnectionChangeWarning",
              [](QWidget* w) {
                EXPECT_EQ(w->findChild<QPlainTextEdit*>("Memo_ChangingItems")->toPlainText(),
                          "Encryption          :   CurrentValue:   0,   New Value:   2\n");
                ClickButton(w, "Write To Radio");
              })
      .Message("Disconnecting from remote unit", MessageAnswer::Ok, MessageKind::Information);
  Action("Menu_WriteUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(SessionActive());
  EXPECT_EQ(page(), &PageOf(unit1));
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(modem.network().remote(kRemoteAddress)->saved.get("#E"), 2);
}

// The remote page's log holds what went over the link during its exchanges, line for line as the
// fake sent it: every echo of a line sent, every answer, also those of a write's last line, which
// is not awaited, and of the hang-up after it.
TEST_F(ConnectionsProgram, TheRemotePagesLogHoldsEveryLineAndAnswer) {
  SessionToUnit2();
  ui::TFrame_Modem& remote = PageOf(unit2);
  modem.transcript().clear();
  Action("Menu_ReadUnit")->trigger();
  ASSERT_TRUE(script.Finished());

  remote.Unit().Edited.Configuration.SRegisters[7] = 9;
  remote.RefreshControls();
  Action("Menu_WriteUnit")->trigger();
  ASSERT_TRUE(script.Finished());
  // The answer to the last line waits unread when the user disconnects.
  const std::string lastAnswer = "\r\n<12>OK\r\n";
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] {
    return modem.transcript().sent().ends_with("&W" + lastAnswer) &&
           modem.unread() >= lastAnswer.size();
  })) << modem.transcript().sent();
  Action("Menu_Disconnect")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_FALSE(SessionActive());

  const QStringList sent = QString::fromStdString(modem.transcript().sent()).split("\r\n");
  EXPECT_EQ(LogLines(remote), sent);
  EXPECT_THAT(sent, ::testing::IsSupersetOf({"ATI4", "AT S7=9", "ATS24=18 S25=52 &U12 B2 #A0 #E0 &W",
                                             "ATH", "<12>OK", "OK"}));
}

}  // namespace
