// The unit pages in the system mode window: a configuration pasted on another unit, a connection's
// caption following the page of the unit it reaches, the window's width following the page shown,
// and a page's own exchange holding the window.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "list_clicks.h"
#include "modal_script.h"
#include "model/unit/unit_model.h"
#include "system_mode_program.h"
#include "ui/system/system_tree_rules.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using ui::systemtree::ContextItem;
using uitest::ClickButton;
using uitest::ModalScript;
using uitest::SystemModeProgram;

// A configuration copied from one unit and pasted on another shows on the target at once, under
// the system's own address, not connected, with the system unsaved.
TEST_F(SystemModeProgram, APastedConfigurationShowsOnTheTargetUnderTheSystemsAddress) {
  ASSERT_NE(start_.program, nullptr);
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("&U", 9); });
  settings().findChild<QSpinBox*>("SpinEdit_SystemAddr")->setValue(kSystemAddress);
  QTreeWidgetItem* unit1 = tree().AddUnitNode();
  QTreeWidgetItem* unit2 = tree().AddUnitNode();
  PageOf(unit1).SetComPort(kPort);
  ModalScript script;
  tree().SelectNode(unit1);
  window().findChild<QAction*>("Menu_ReadUnit")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(PageOf(unit1).Unit().Edited.Configuration.UnitAddress, 9);
  // The copied text carries another system address than the system's.
  PageOf(unit1).Unit().SetSystemAddress(24, 7);
  PageOf(unit1).RefreshControls();
  const std::filesystem::path file = sandbox_.Folder() / "plant.762S";
  script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
  window().findChild<QAction*>("Menu_FileSaveAs")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_TRUE(tree().IsSaved());

  Context(unit1, ContextItem::CopyConfiguration);
  Context(unit2, ContextItem::PasteConfiguration);
  ASSERT_TRUE(script.Finished());

  ui::TFrame_Modem& target = PageOf(unit2);
  EXPECT_EQ(window().CurrentPage(), &target);
  EXPECT_EQ(target.Unit().Name, "Unit_2") << "the target keeps its own name";
  EXPECT_EQ(Control<QSpinBox>(target, "SpinEdit_UnitAddress")->value(), 9);
  EXPECT_EQ(target.Unit().GetSystemAddress(24), kSystemAddress);
  EXPECT_EQ(Control<QSpinBox>(target, "SpinEdit_SystemAddress")->value(), kSystemAddress);
  EXPECT_EQ(Control<QLabel>(target, "Panel_Sychronised")->text(), "  Not Connected");
  EXPECT_EQ(PageOf(unit1).Unit().Edited.Configuration.UnitAddress, 9) << "the source is unchanged";
  EXPECT_FALSE(tree().IsSaved());
  script.Message(
      "The system configuration has not been saved to file\n\nSave configuration before exit?",
      MessageAnswer::Cancel);
  EXPECT_FALSE(window().close());
  EXPECT_TRUE(script.Finished());
}

// Advanced mode shows the Modem tab: Unit_2's address typed there is the path a connection to it
// takes, and its "Allow Remote Access" box, cleared there, shows in the connection's caption.
TEST_F(SystemModeProgram, AConnectionsCaptionFollowsThePageOfTheUnitItReaches) {
  ASSERT_NE(start_.program, nullptr);
  settings().findChild<QSpinBox*>("SpinEdit_SystemAddr")->setValue(kSystemAddress);
  ModalScript script;
  window().findChild<QAction*>("MenuAdvanced")->trigger();
  ASSERT_TRUE(tree().AdvancedMode());
  QTreeWidgetItem* unit1 = tree().AddUnitNode();
  QTreeWidgetItem* unit2 = tree().AddUnitNode();
  ASSERT_TRUE(tree().SelectNode(unit2));
  ui::TFrame_Modem& remote = PageOf(unit2);
  ShowTab(remote, "Modem");
  uitest::TypeInto(&remote, "SpinEdit_UnitAddress", "12");
  QTest::keyClick(Control<QWidget>(remote, "SpinEdit_UnitAddress"), Qt::Key_Tab);
  ASSERT_EQ(remote.Unit().Edited.Configuration.UnitAddress, 12);
  auto* remoteAccess = Control<QAbstractButton>(remote, "CheckBox_AllowRemoteAccess");
  const auto clickBox = [remoteAccess] {
    QTest::mouseClick(remoteAccess, Qt::LeftButton, {}, QPoint(8, remoteAccess->height() / 2));
  };
  if (!remoteAccess->isChecked()) clickBox();
  ASSERT_TRUE(remoteAccess->isChecked());

  script.Dialog("Form_ConnectionAndAssociation", [](QWidget* w) {
    ASSERT_TRUE(uitest::ClickRow(w->findChild<QTreeWidget*>("ListView_Units"), "Unit_2"));
    EXPECT_TRUE(w->findChild<QPushButton*>("Button_OK")->isEnabled());
    ClickButton(w, "OK");
  });
  Context(unit1, ContextItem::AddConnection);
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(unit1->childCount(), 1);
  QTreeWidgetItem* connection = unit1->child(0);
  EXPECT_EQ(connection->text(0).toStdString(), "12 (Unit_2)");

  ASSERT_TRUE(tree().SelectNode(unit2));
  ShowTab(remote, "Modem");
  clickBox();
  EXPECT_FALSE(remote.Unit().Edited.Configuration.RemoteAccess);
  EXPECT_EQ(connection->text(0).toStdString(), "12 (Unit_2) - Remote Access is disabled");
  clickBox();
  EXPECT_EQ(connection->text(0).toStdString(), "12 (Unit_2)");
  EXPECT_TRUE(script.Finished());
}

// The window's width follows the page shown, within the screen: a unit's page, wider than this
// screen, takes the screen's width, the tree keeping its own; the system's settings, and a system
// file opened, give it back. A width the user gave the window stays whichever page shows.
TEST_F(SystemModeProgram, TheWindowsWidthFollowsThePageShownUntilTheUserResizesIt) {
  ASSERT_NE(start_.program, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  auto* splitter = window().findChild<QSplitter*>("Splitter1");
  const int room = window().screen()->availableGeometry().width() -
                   (window().frameGeometry().width() - window().width());
  const int start = window().width();
  const int treeWidth = splitter->sizes().value(0);
  ASSERT_LT(start, room) << "the settings need less than the screen";
  tree().AddUnitNode();
  SaveAs(File("plant.762S"));
  QTreeWidgetItem* unit = tree().GetUnitNodes()[0];

  struct Step {
    const char* name;
    std::function<void()> act;
    int width;
    bool unitPage;  // a unit's page is shown, else the system's settings
  };
  const auto select = [this](QTreeWidgetItem* node) {
    return [this, node] { ASSERT_TRUE(uitest::ClickRow(tree().Tree(), node)); };
  };
  const auto open = [this] {
    ModalScript script;
    script.Dialog("OpenDialog",
                  uitest::ChooseFile(QString::fromStdString(File("plant.762S").string())));
    Action("Menu_FileOpen")->trigger();
    EXPECT_TRUE(script.Finished());
  };
  const int chosen = start - 30;
  const Step steps[] = {
      {"a_units_page", select(unit), room, true},
      {"the_systems_settings", select(tree().RootNode()), start, false},
      {"a_units_page_again", select(unit), room, true},
      {"a_system_file_opened", open, start, false},
      {"a_width_the_user_chose",
       [&] { window().windowHandle()->resize(chosen, window().height()); }, chosen, false},
      // The system opened holds a unit node of its own.
      {"a_units_page_in_it", [&] { select(tree().GetUnitNodes()[0])(); }, chosen, true},
      {"the_settings_in_it", select(tree().RootNode()), chosen, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    uitest::SettleLayouts();
    EXPECT_EQ(window().width(), step.width);
    EXPECT_EQ(page() != nullptr, step.unitPage);
    if (step.width != chosen) {
      EXPECT_EQ(splitter->sizes().value(0), treeWidth) << "the tree keeps its width";
    }
  }
}

// A unit page's own exchanges (here its "AES Key" button) hold the window as the menu commands
// do: the menus and tool bars stay shut until the page's action has ended.
TEST_F(SystemModeProgram, APageActionHoldsTheWindow) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  tree().AddNewConfiguration();
  ASSERT_NE(page(), nullptr);
  auto* button = page()->findChild<QPushButton*>("Button_AESKey");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  bool heldDuringAction = false;
  ModalScript script;
  script.Dialog("Form_AES", [&](QWidget* w) {
    heldDuringAction = !window().menuBar()->isEnabled();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  button->click();
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(heldDuringAction);
  EXPECT_TRUE(window().menuBar()->isEnabled());
}

}  // namespace
