// Editing a system through its window as the user does, from the tree's context menus and the
// unit pages' controls: a pasted configuration shows on its target at once, under the system's
// own address, not connected, with the system unsaved; a connection's caption follows what is
// typed and ticked on the page of the unit it reaches; a system file dropped during an
// over-radio session frees nothing of the session.
#include <QAbstractButton>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QUrl>

#include <gtest/gtest.h>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/unit/unit_model.h"
#include "program_fixture.h"
#include "scoped_env.h"
#include "ui/main/main_form.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_connections.h"
#include "ui/system/system_tree.h"
#include "ui/system/system_tree_rules.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using ui::systemtree::ContextItem;
using uitest::ClickButton;
using uitest::ModalScript;

// The serial port number the fake modem is advertised on through K762_PORTS, and the port the unit
// pages are set to.
constexpr int kPort = 3;
// The system address that both the fake units and the system page carry. Its high byte (18) goes
// to register 24 and its low byte (52) to register 25.
constexpr int kSystemAddress = 18 * 256 + 52;

// Starts the whole program against a fake modem whose local unit is preset. Members are built in
// the order modem, ports, fixture_, start_, so the port variable is set before the program starts
// and is destroyed only after the program.
class SystemEditingProgram : public ::testing::Test {
 protected:
  SystemEditingProgram() {
    // The local unit is edited before the start so that a read returns these settings; the first
    // test then expects unit address 9.
    modem.editLocal([](testsupport::FakeUnit& unit) {
      unit.settings.set("&U", 9);
      unit.settings.registers[24] = kSystemAddress / 256;
      unit.settings.registers[25] = kSystemAddress % 256;
    });
    start_ = fixture_.Start({});
    // A failed start leaves program null; the constructor stops here, and each test's ASSERT_NE on
    // start_.program reports it.
    if (start_.program == nullptr) return;
    window().show();
    // Waiting for exposure gives later clicks and drops a window that is shown.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    // The system page takes the same address the fake units hold in registers 24 and 25.
    tree().SystemPage().findChild<QSpinBox*>("SpinEdit_SystemAddr")->setValue(kSystemAddress);
  }

  ui::TMainForm& window() { return start_.program->Window(); }
  // Dereferenced without a check; the main window is assumed to hold exactly one
  // TFrame_Connections.
  ui::TFrame_Connections& tree() { return *window().findChild<ui::TFrame_Connections*>(); }
  ui::TFrame_Modem& PageOf(QTreeWidgetItem* node) { return *tree().UnitFrameOfNode(node); }
  // A context menu item on the node, as a right click and a click on the item do.
  void Context(QTreeWidgetItem* node, ContextItem item) {
    // Selecting the node and then rebuilding the popup for it is what a right click does; this
    // sets which items are shown and enabled for that node.
    tree().SelectNode(node);
    tree().UpdatePopupMenu(node);
    QAction* action = tree().ContextAction(item);
    ASSERT_NE(action, nullptr);
    // A hidden or disabled item fails here instead of being triggered, since a user could not
    // choose it.
    ASSERT_TRUE(action->isVisible() && action->isEnabled());
    action->trigger();
  }
  template <typename Widget>
  static Widget* Control(ui::TFrame_Modem& page, const char* name) {
    // A missing control is recorded as a non-fatal failure and returned as null.
    auto* control = page.findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }

  // Shows the page's tab with the caption, as a click on the tab does.
  static void ShowTab(ui::TFrame_Modem& page, const QString& caption) {
    auto* tabs = page.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // The caption is compared with the "&" mnemonic markers removed, and the last matching tab
    // wins. When no tab matches, the current tab keeps another caption and the assert after the
    // loop fails.
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i).remove('&') == caption) tabs->setCurrentIndex(i);
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()).remove('&'), caption);
  }

  testsupport::FakeModem modem;
  // Sets K762_PORTS to the fake modem's entry for port 3 for the fixture's lifetime.
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  uitest::ProgramFixture fixture_;
  ui::StartResult start_;
};

TEST_F(SystemEditingProgram, APastedConfigurationShowsOnTheTargetUnderTheSystemsAddress) {
  ASSERT_NE(start_.program, nullptr);
  // Two unit nodes: only unit1 is put on the modem's port, so only it can be read over the cable.
  QTreeWidgetItem* unit1 = tree().AddUnitNode();
  QTreeWidgetItem* unit2 = tree().AddUnitNode();
  PageOf(unit1).SetComPort(kPort);
  ModalScript script;
  tree().SelectNode(unit1);
  // The read goes through the main menu's action on the selected node; the assert after it shows
  // the fake's address 9 arrived.
  window().findChild<QAction*>("Menu_ReadUnit")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(PageOf(unit1).Unit().Edited.Configuration.UnitAddress, 9);
  // The copied text carries another system address than the system's.
  PageOf(unit1).Unit().SetSystemAddress(24, 7);
  PageOf(unit1).RefreshControls();
  const std::filesystem::path file = fixture_.Folder() / "plant.762S";
  // The save dialog is scripted to choose plant.762S in the fixture's folder. Saving leaves the
  // tree saved, so the later IsSaved check shows that the paste alone marked it unsaved.
  script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
  window().findChild<QAction*>("Menu_FileSaveAs")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_TRUE(tree().IsSaved());

  // Copy on the source and paste on the target are both chosen from the tree's context menu, with
  // checks that each item is shown and enabled.
  Context(unit1, ContextItem::CopyConfiguration);
  Context(unit2, ContextItem::PasteConfiguration);
  ASSERT_TRUE(script.Finished());

  ui::TFrame_Modem& target = PageOf(unit2);
  // The paste switches the main window to the target's page.
  EXPECT_EQ(window().CurrentPage(), &target);
  EXPECT_EQ(target.Unit().Name, "Unit_2") << "the target keeps its own name";
  EXPECT_EQ(Control<QSpinBox>(target, "SpinEdit_UnitAddress")->value(), 9);
  // The copied configuration carried 7, but the target holds the system's address, both in the
  // unit and on its spin box.
  EXPECT_EQ(target.Unit().GetSystemAddress(24), kSystemAddress);
  EXPECT_EQ(Control<QSpinBox>(target, "SpinEdit_SystemAddress")->value(), kSystemAddress);
  // The label's text is compared exactly, leading spaces included.
  EXPECT_EQ(Control<QLabel>(target, "Panel_Sychronised")->text(), "  Not Connected");
  EXPECT_EQ(PageOf(unit1).Unit().Edited.Configuration.UnitAddress, 9) << "the source is unchanged";
  EXPECT_FALSE(tree().IsSaved());
  // Closing the unsaved window asks whether to save; Cancel keeps it open, so close returns false.
  script.Message(
      "The system configuration has not been saved to file\n\nSave configuration before exit?",
      MessageAnswer::Cancel);
  EXPECT_FALSE(window().close());
  EXPECT_TRUE(script.Finished());
}

// Advanced mode shows the Modem tab: Unit_2's address typed there is the path a connection to it
// takes, and its "Allow Remote Access" box, cleared there, shows in the connection's caption.
TEST_F(SystemEditingProgram, AConnectionsCaptionFollowsThePageOfTheUnitItReaches) {
  ASSERT_NE(start_.program, nullptr);
  ModalScript script;
  // Advanced mode is what shows the Modem tab that ShowTab looks for below.
  window().findChild<QAction*>("MenuAdvanced")->trigger();
  ASSERT_TRUE(tree().AdvancedMode());
  QTreeWidgetItem* unit1 = tree().AddUnitNode();
  QTreeWidgetItem* unit2 = tree().AddUnitNode();
  ASSERT_TRUE(tree().SelectNode(unit2));
  ui::TFrame_Modem& remote = PageOf(unit2);
  ShowTab(remote, "Modem");
  // The typed value is followed by Tab to leave the spin box; the assert after it shows the unit's
  // configuration took 12.
  uitest::TypeInto(&remote, "SpinEdit_UnitAddress", "12");
  QTest::keyClick(Control<QWidget>(remote, "SpinEdit_UnitAddress"), Qt::Key_Tab);
  ASSERT_EQ(remote.Unit().Edited.Configuration.UnitAddress, 12);
  auto* remoteAccess = Control<QAbstractButton>(remote, "CheckBox_AllowRemoteAccess");
  // Clicks 8 pixels in from the left edge, halfway down, where a check box draws its indicator.
  const auto clickBox = [remoteAccess] {
    QTest::mouseClick(remoteAccess, Qt::LeftButton, {}, QPoint(8, remoteAccess->height() / 2));
  };
  // The box is ticked whatever its starting state, so the first clickBox below clears it.
  if (!remoteAccess->isChecked()) clickBox();
  ASSERT_TRUE(remoteAccess->isChecked());

  // The connection dialog is scripted to click the single Unit_2 row in the list's viewport,
  // expect OK enabled and then press OK.
  script.Dialog("Form_ConnectionAndAssociation", [](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>("ListView_Units");
    const QList<QTreeWidgetItem*> rows = list->findItems("Unit_2", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(rows.front()).center());
    EXPECT_TRUE(w->findChild<QPushButton*>("Button_OK")->isEnabled());
    ClickButton(w, "OK");
  });
  Context(unit1, ContextItem::AddConnection);
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(unit1->childCount(), 1);
  QTreeWidgetItem* connection = unit1->child(0);
  // The caption is the path's first address, 12, then the reached unit's name in brackets.
  EXPECT_EQ(connection->text(0).toStdString(), "12 (Unit_2)");

  // Clearing the box on unit2's page must change the caption of the connection under unit1 without
  // that node being selected again.
  ASSERT_TRUE(tree().SelectNode(unit2));
  ShowTab(remote, "Modem");
  clickBox();
  EXPECT_FALSE(remote.Unit().Edited.Configuration.RemoteAccess);
  EXPECT_EQ(connection->text(0).toStdString(), "12 (Unit_2) - Remote Access is disabled");
  // Ticking the box again takes the remote-access note off the caption.
  clickBox();
  EXPECT_EQ(connection->text(0).toStdString(), "12 (Unit_2)");
  EXPECT_TRUE(script.Finished());
}

// A system file dropped on the window while a session runs: Cancel at the save question keeps
// the session, its units and its connection; No hangs the session up first, then the file loads
// (a load frees the pages and nodes the session works through).
TEST(SessionDrop, ADropDuringASessionHangsUpBeforeItLoads) {
  // The remote unit's address, also given to Unit_2 so that the connection's path reaches it.
  constexpr int kRemote = 12;
  testsupport::FakeModem modem;
  // The local and the remote fake units both carry the system address in registers 24 and 25.
  modem.edit([](testsupport::RadioNetwork& network) {
    network.addRemote(kRemote);
    for (testsupport::FakeUnit* unit : {&network.local(), network.remote(kRemote)}) {
      unit->settings.registers[24] = kSystemAddress / 256;
      unit->settings.registers[25] = kSystemAddress % 256;
    }
  });
  testsupport::ScopedEnv ports("K762_PORTS", modem.portsEntry(kPort));
  uitest::ProgramFixture fixture;
  ui::StartResult start = fixture.Start({});
  ASSERT_NE(start.program, nullptr);
  ui::TMainForm& window = start.program->Window();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto& tree = *window.findChild<ui::TFrame_Connections*>();
  tree.SystemPage().findChild<QSpinBox*>("SpinEdit_SystemAddr")->setValue(kSystemAddress);
  QTreeWidgetItem* unit1 = tree.AddUnitNode();
  QTreeWidgetItem* unit2 = tree.AddUnitNode();
  // unit1 sits on the cable's port; unit2 gets the remote's address 12 and shows it through
  // RefreshControls.
  tree.UnitFrameOfNode(unit1)->SetComPort(kPort);
  tree.UnitFrameOfNode(unit2)->Unit().Edited.Configuration.UnitAddress = kRemote;
  tree.UnitFrameOfNode(unit2)->RefreshControls();

  // The file is saved before the read and the connection, so the connection exists only in the
  // unsaved tree.
  ModalScript script;
  const std::filesystem::path file = fixture.Folder() / "plant.762S";
  script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
  window.findChild<QAction*>("Menu_FileSaveAs")->trigger();
  ASSERT_TRUE(script.Finished());
  tree.SelectNode(unit1);
  window.findChild<QAction*>("Menu_ReadUnit")->trigger();
  ASSERT_TRUE(script.Finished());
  // The connection dialog is scripted to pick the single Unit_2 row and press OK.
  script.Dialog("Form_ConnectionAndAssociation", [](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>("ListView_Units");
    const QList<QTreeWidgetItem*> rows = list->findItems("Unit_2", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(rows.front()).center());
    ClickButton(w, "OK");
  });
  tree.SelectNode(unit1);
  tree.UpdatePopupMenu(unit1);
  tree.ContextAction(ContextItem::AddConnection)->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(unit1->childCount(), 1);
  // Configuring over the radio starts from the selected connection node; the scripted information
  // message confirms the connection.
  tree.SelectNode(unit1->child(0));
  script.Message("Connected to remote unit", MessageAnswer::Ok, MessageKind::Information);
  window.findChild<QAction*>("Menu_ConfigureOverRadio")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_TRUE(tree.Connections().Session().Active());
  // Kept to check that the cancelled drop leaves the remote page current.
  ui::TFrame_Modem* remotePage = tree.UnitFrameOfNode(unit2);

  // Sends the drag-enter and then the drop straight to the middle of the main window, with the
  // saved file's URL. An ASSERT in the lambda returns only from the lambda.
  const auto drop = [&] {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const QPoint point(window.width() / 2, window.height() / 2);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &dropped);
    ASSERT_TRUE(dropped.isAccepted());
  };
  const char kSaveToFile[] = "The system configuration has not been saved to file\n\nSave to file?";
  script.Message(kSaveToFile, MessageAnswer::Cancel);
  drop();
  // WaitDone waits up to 3 seconds for the scripted message; on failure the messages seen are
  // printed.
  ASSERT_TRUE(script.WaitDone(std::chrono::seconds(3))) << ::testing::PrintToString(script.Seen());
  EXPECT_TRUE(script.Finished());
  // Cancel at the save question leaves everything as it was: the session on both sides, both
  // units, the connection and the unsaved state.
  EXPECT_TRUE(tree.Connections().Session().Active());
  EXPECT_TRUE(modem.inSession());
  EXPECT_EQ(tree.UnitCount(), 2);
  EXPECT_EQ(unit1->childCount(), 1) << "the connection made after the save is still there";
  EXPECT_EQ(window.CurrentPage(), remotePage);
  EXPECT_FALSE(tree.IsSaved());

  // No skips saving: the session is hung up, then the file loads, and the wait ends once the
  // loaded tree is saved.
  script.Message(kSaveToFile, MessageAnswer::No);
  drop();
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return tree.IsSaved(); }));
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(tree.Connections().Session().Active());
  EXPECT_FALSE(modem.inSession());
  ASSERT_EQ(tree.UnitCount(), 2);
  // The loaded file holds the two units but no connection, since it was saved before the
  // connection was added.
  EXPECT_EQ(tree.GetUnitNodes()[0]->childCount(), 0) << "the file as saved, before the connection";
}

}  // namespace
