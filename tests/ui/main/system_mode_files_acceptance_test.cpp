// The system's file in system mode, as a user keeps it: a modem loaded into a new system, the
// system saved, replaced by New and opened again from the recent files, advanced mode saved with
// it, a file dropped on the window over unsaved work or during a session, a file that does not
// load, a unit on a port this machine lacks, and the close that asks to save what changed.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "fake_modem.h"
#include "fake_system.h"
#include "list_clicks.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "scoped_env.h"
#include "system_mode_program.h"
#include "ui/system/system_connections.h"
#include "ui/system/system_tree_rules.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using ui::systemtree::ContextItem;
using uitest::ClickButton;
using uitest::ModalScript;
using uitest::SystemModeProgram;

constexpr int kPort = SystemModeProgram::kPort;
constexpr int kSystemAddress = SystemModeProgram::kSystemAddress;
const char kSaveToFile[] = "The system configuration has not been saved to file\n\nSave to file?";

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The COM port the system file gives the settings page (the units keep ports of their own).
std::string SavedSystemPort(const std::filesystem::path& file) {
  const std::string text = ReadFile(file);
  std::smatch found;
  if (!std::regex_search(text, found, std::regex("<Details [^>]*CommPort=\"([0-9]*)\""))) return "";
  return found[1];
}

std::string MaskDate(const std::string& text) {
  return std::regex_replace(text, std::regex("(<Details [^>]*Date=\")[^\"]*\""), "$1*\"",
                            std::regex_constants::format_first_only);
}

// "Load new modem into system" adds Unit_1 on the page's port and reads the modem into it; the
// system is then saved, replaced by New and opened again from the recent files, and saving it
// again gives the same file but its date.
TEST_F(SystemModeProgram, LoadANewModemSaveAndReopen) {
  ASSERT_NE(start_.program, nullptr);
  EXPECT_EQ(tree().RootNode()->text(0), "System");
  SetUpSystem();
  {
    ModalScript script;
    QTest::mouseClick(settings().findChild<QPushButton*>("BitBtn_LoadNewUnit"), Qt::LeftButton);
    EXPECT_TRUE(script.Finished()) << "a modem new to an empty system reads without a question";
  }
  ASSERT_EQ(tree().UnitCount(), 1);
  EXPECT_EQ(tree().SelectedNode()->text(0), "Unit_1");
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->Unit().OwnLink->CommPort, kPort);
  EXPECT_EQ(page()->Unit().Edited.Configuration.UnitAddress, 5);
  EXPECT_EQ(page()->findChild<QLabel*>("Panel_DeviceSerialNumber")->text(), " SN: 01234567890");
  EXPECT_TRUE(window().centralWidget()->isEnabled());
  // The menus follow the tree's selection: the unit commands need a unit.
  EXPECT_TRUE(Action("Menu_ReadUnit")->isEnabled());
  ASSERT_TRUE(tree().SelectNode(tree().RootNode()));
  EXPECT_FALSE(Action("Menu_ReadUnit")->isEnabled());
  EXPECT_EQ(window().CurrentPage(), nullptr);
  ASSERT_TRUE(tree().SelectNode(tree().GetUnitNodes()[0]));
  EXPECT_TRUE(Action("Menu_ReadUnit")->isEnabled());
  {
    ModalScript script;
    script.Message(kSaveBeforeExit, MessageAnswer::Cancel, MessageKind::Warning);
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(script.Finished());
  }

  SaveAs(File("a.762S"));
  EXPECT_EQ(Caption(), "762RM " + File("a.762S").string());
  {
    // A stored number typed on the unit's page and not yet left counts at the close.
    auto* edit = page()->findChild<QLineEdit*>("Edit_Z0");
    ASSERT_NE(edit, nullptr);
    edit->setText("3,12");
    ModalScript script;
    script.Message(kSaveBeforeExit, MessageAnswer::Cancel, MessageKind::Warning);
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(script.Finished());
    Action("Menu_FileSave")->trigger();
    EXPECT_NE(ReadFile(File("a.762S")).find("&amp;Z0=3,12"), std::string::npos);
  }
  {
    ModalScript script;
    Action("ToolButton_New")->trigger();
    EXPECT_TRUE(script.Finished()) << "a saved system is replaced without a question";
  }
  EXPECT_TRUE(tree().IsEmpty());
  EXPECT_EQ(window().CurrentPage(), nullptr);

  QAction* recent = Action("MenuFileName1");
  ASSERT_TRUE(recent->isVisible());
  EXPECT_EQ(recent->text(), "1: a.762S");
  recent->trigger();
  ASSERT_EQ(tree().UnitCount(), 1);
  EXPECT_EQ(tree().UnitOfNode(tree().GetUnitNodes()[0])->StoredIdentity.SerialNumber,
            1234567890);
  EXPECT_EQ(settings().GetSystemAddress(), kSystemAddress);
  EXPECT_TRUE(tree().IsSaved());

  SaveAs(File("b.762S"));
  EXPECT_EQ(MaskDate(ReadFile(File("a.762S"))), MaskDate(ReadFile(File("b.762S"))));
  EXPECT_EQ(start_.program->RecentFiles().RecentFiles,
            (std::vector<std::string>{File("b.762S").string(), File("a.762S").string()}));
  EXPECT_TRUE(window().close());
}

// Advanced mode switched on from the tool bar is saved with the system, and the system opened
// again comes back in advanced mode, its menu item and tool button checked.
TEST_F(SystemModeProgram, AdvancedModeIsSavedAndComesBackWithTheSystem) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  tree().AddNewConfiguration();
  auto* button = qobject_cast<QToolButton*>(
      window().findChild<QWidget*>("ToolButton_Advanced", Qt::FindChildrenRecursively));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(tree().AdvancedMode());
  SaveAs(File("advanced.762S"));
  EXPECT_NE(ReadFile(File("advanced.762S")).find("AdvancedUser=\"True\""), std::string::npos);

  {
    ModalScript script;
    Action("ToolButton_New")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  ASSERT_FALSE(tree().AdvancedMode());
  Action("MenuFileName1")->trigger();
  ASSERT_EQ(tree().UnitCount(), 1);
  EXPECT_TRUE(tree().AdvancedMode());
  EXPECT_TRUE(Action("MenuAdvanced")->isChecked());
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(tree().UnitFrameOfNode(tree().GetUnitNodes()[0])->HasAdvancedAccess());
}

// New and a system file dropped over unsaved work ask first; a file that does not load leaves the system,
// its caption and its file as they were; a changed address alone is work the close asks about.
TEST_F(SystemModeProgram, DropFailedLoadAndClose) {
  ASSERT_NE(start_.program, nullptr);
  tree().AddUnitNode();
  tree().AddUnitNode();
  SaveAs(File("two.762S"));
  tree().AddUnitNode();
  {
    ModalScript script;
    script.Message(kSaveToFile, MessageAnswer::Cancel, MessageKind::Warning);
    Action("ToolButton_New")->trigger();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(tree().UnitCount(), 3) << "Cancel keeps the system";
  }
  EXPECT_FALSE(Drop(File("notes.txt")));
  {
    ModalScript script;
    script.Message(kSaveToFile, MessageAnswer::No, MessageKind::Warning);
    EXPECT_TRUE(Drop(File("two.762S")));
    EXPECT_TRUE(script.Finished());
  }
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return tree().UnitCount() == 2; }));
  EXPECT_TRUE(tree().IsSaved());
  EXPECT_EQ(window().CurrentPage(), nullptr) << "a loaded system shows its settings";

  {
    std::ofstream(File("other.762S")) << "<?xml version=\"1.0\"?>\n<Other/>\n";
    ModalScript script;
    script.Dialog("OpenDialog",
                  uitest::ChooseFile(QString::fromStdString(File("other.762S").string())));
    script.Message("'" + File("other.762S").string() +
                       "' is not a 762RM Configuration System Utility configuration file",
                   MessageAnswer::Ok);
    Action("Menu_FileOpen")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(tree().UnitCount(), 2);
  EXPECT_EQ(Caption(), "762RM " + File("two.762S").string());
  EXPECT_EQ(tree().GetSystemFileName(), File("two.762S").string());

  settings().findChild<QSpinBox*>("SpinEdit_SystemAddr")->setValue(kSystemAddress + 1);
  {
    ModalScript script;
    script.Message(kSaveBeforeExit, MessageAnswer::Cancel);
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(script.Finished());
  }
  {
    ModalScript script;
    script.Message(kSaveBeforeExit, MessageAnswer::Yes);
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_NE(ReadFile(File("two.762S")).find("SA=\"" + std::to_string(kSystemAddress + 1) + "\""),
            std::string::npos);
}

// A saved system whose only change is the settings page's COM port: the close asks, and Yes
// saves the new port to the system's file.
TEST_F(SystemModeProgram, AChangedCOMPortAloneIsWorkTheCloseAsksAbout) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort(kPort);
  tree().AddUnitNode();
  const std::filesystem::path file = sandbox_.Folder() / "plant.762S";
  {
    ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
    window().findChild<QAction*>("Menu_FileSaveAs")->trigger();
    ASSERT_TRUE(script.Finished());
  }
  ASSERT_TRUE(tree().IsSaved());
  ASSERT_EQ(SavedSystemPort(file), "3");

  ChoosePort(kOtherPort);
  EXPECT_TRUE(CloseAsksToSave());
  ModalScript script;
  script.Message(kSaveBeforeExit, MessageAnswer::Yes, MessageKind::Warning);
  EXPECT_TRUE(window().close());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(SavedSystemPort(file), "4");
}

// A system file from another machine: its unit's port (COM7) is not present here. Changing only
// the unit's retries in Communication, Settings keeps the port, so the system still saves; and
// when the save that closing asked for fails, the window stays with the work unsaved.
TEST_F(SystemModeProgram, AUnitOnAPortNotPresentHereKeepsItAndTheSystemSaves) {
  ASSERT_NE(start_.program, nullptr);
  const std::filesystem::path file = File("elsewhere.762S");
  tree().AddUnitNode();
  tree().UnitOfNode(tree().GetUnitNodes()[0])->OwnLink->CommPort = 7;
  SaveAs(file);
  ASSERT_NE(ReadFile(file).find("Port=\"6\""), std::string::npos);
  ASSERT_TRUE(tree().NewSystem());
  ASSERT_TRUE(tree().LoadSystemFile(file.string()));
  ASSERT_TRUE(tree().SelectNode(tree().GetUnitNodes()[0]));

  const auto changeRetries = [this](const char* retries) {
    ModalScript script;
    script.Dialog("Form_CommsSettings", [retries](QWidget* dialog) {
      auto* combo = dialog->findChild<QComboBox*>("ComboBoxComPort");
      EXPECT_EQ(combo->currentIndex(), -1) << "COM7 is not listed";
      EXPECT_EQ(combo->placeholderText(), "COM7 (not present)");
      uitest::TypeInto(dialog, "SpinEdit_Retries", retries);
      uitest::ClickButton(dialog, "OK");
    });
    Action("Menu_Settings")->trigger();
    EXPECT_TRUE(script.Finished());
  };
  changeRetries("7");
  EXPECT_EQ(page()->Unit().OwnLink->CommPort, 7);
  EXPECT_FALSE(tree().IsSaved());
  {
    ModalScript script;  // no error: the save succeeds
    Action("Menu_FileSave")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_TRUE(tree().IsSaved());
  const std::string saved = ReadFile(file);
  EXPECT_NE(saved.find("Port=\"6\" Retries=\"7\""), std::string::npos) << saved;

  // A folder where the file was: the save the close asks for cannot replace it.
  changeRetries("2");
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  {
    ModalScript script;
    script.Message(kSaveBeforeExit, MessageAnswer::Yes, MessageKind::Warning);
    script.Message("Error Saving file, Cannot replace " + file.string() + ": Is a directory",
                   MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_TRUE(window().isVisible());
  EXPECT_FALSE(tree().IsSaved());
  EXPECT_EQ(tree().UnitCount(), 1);
  EXPECT_EQ(page()->Unit().RetryLimitOverRadio, 2);
  EXPECT_TRUE(CloseAsksToSave()) << "the work is still there to save";
}

// A system file dropped on the window while a session runs: Cancel at the save question keeps
// the session, its units and its connection; No hangs the session up first, then the file loads
// (a load frees the pages and nodes the session works through).
class SessionDrop : public uitest::SystemProgramTest {
 protected:
  static constexpr int kRemote = 12;
  SessionDrop() { testsupport::AddRemoteInSystem(modem, kRemote, kSystemAddress); }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
};

TEST_F(SessionDrop, ADropDuringASessionHangsUpBeforeItLoads) {
  settings().findChild<QSpinBox*>("SpinEdit_SystemAddr")->setValue(kSystemAddress);
  QTreeWidgetItem* unit1 = tree().AddUnitNode();
  QTreeWidgetItem* unit2 = tree().AddUnitNode();
  PageOf(unit1).SetComPort(kPort);
  PageOf(unit2).Unit().Edited.Configuration.UnitAddress = kRemote;
  PageOf(unit2).RefreshControls();

  ModalScript script;
  const std::filesystem::path file = sandbox_.Folder() / "plant.762S";
  script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
  Action("Menu_FileSaveAs")->trigger();
  ASSERT_TRUE(script.Finished());
  tree().SelectNode(unit1);
  Action("Menu_ReadUnit")->trigger();
  ASSERT_TRUE(script.Finished());
  script.Dialog("Form_ConnectionAndAssociation", [](QWidget* w) {
    ASSERT_TRUE(uitest::ClickRow(w->findChild<QTreeWidget*>("ListView_Units"), "Unit_2"));
    ClickButton(w, "OK");
  });
  Context(unit1, ContextItem::AddConnection);
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(unit1->childCount(), 1);
  tree().SelectNode(unit1->child(0));
  script.Message("Connected to remote unit", MessageAnswer::Ok, MessageKind::Information);
  Action("Menu_ConfigureOverRadio")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_TRUE(tree().Connections().Session().Active());
  ui::TFrame_Modem* remotePage = &PageOf(unit2);

  const QString dropped = QString::fromStdString(file.string());
  script.Message(kSaveToFile, MessageAnswer::Cancel);
  EXPECT_TRUE(uitest::DropFile(&window(), dropped));
  ASSERT_TRUE(script.WaitDone(std::chrono::seconds(3))) << ::testing::PrintToString(script.Seen());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(tree().Connections().Session().Active());
  EXPECT_TRUE(modem.inSession());
  EXPECT_EQ(tree().UnitCount(), 2);
  EXPECT_EQ(unit1->childCount(), 1) << "the connection made after the save is still there";
  EXPECT_EQ(window().CurrentPage(), remotePage);
  EXPECT_FALSE(tree().IsSaved());

  script.Message(kSaveToFile, MessageAnswer::No);
  EXPECT_TRUE(uitest::DropFile(&window(), dropped));
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return tree().IsSaved(); }));
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(tree().Connections().Session().Active());
  EXPECT_FALSE(modem.inSession());
  ASSERT_EQ(tree().UnitCount(), 2);
  EXPECT_EQ(tree().GetUnitNodes()[0]->childCount(), 0) << "the file as saved, before the connection";
}

}  // namespace
