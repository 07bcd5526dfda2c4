// The program in system mode against the fake modem, as a user drives it: a new modem loaded into
// the system from the settings page, the system saved, replaced by a new one and opened again
// from the recent files, a system file dropped on the window over unsaved work, a file that does
// not load, and closing with unsaved work.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "fake_modem.h"
#include "fake_system.h"
#include "list_clicks.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "program_sandbox.h"
#include "program_test.h"
#include "scoped_env.h"
#include "ui/main/main_form.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_connections.h"
#include "ui/system/system_tree.h"
#include "ui/system/system_tree_rules.h"
#include "ui_test_support.h"
#include "user_reach.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using ui::systemtree::ContextItem;
using uitest::ClickButton;
using uitest::ModalScript;

constexpr int kPort = 3;
constexpr int kOtherPort = 4;
constexpr int kSystemAddress = 18 * 256 + 52;
const char kSaveBeforeExit[] =
    "The system configuration has not been saved to file\n\nSave configuration before exit?";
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

class SystemModeProgram : public uitest::SystemProgramTest {
 protected:
  SystemModeProgram() {
    modem.editLocal([](testsupport::FakeUnit& unit) {
      unit.settings.set("&U", 5);
      testsupport::JoinSystem(unit, kSystemAddress);
    });
  }

  std::filesystem::path File(const char* name) { return sandbox_.Folder() / name; }

  using SystemProgramTest::Control;
  template <typename Widget>
  static Widget* Control(ui::TFrame_Modem& page, const char* name) {
    auto* control = page.findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  // Shows the page's tab with the caption, as a click on the tab does.
  static void ShowTab(ui::TFrame_Modem& page, const QString& caption) {
    auto* tabs = page.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i).remove('&') == caption) tabs->setCurrentIndex(i);
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()).remove('&'), caption);
  }
  // The settings page's COM port, chosen in its list as the user does.
  void ChoosePort(int comNumber) {
    auto* combo = Control<QComboBox>("ComboBox_CommPort");
    const int index = combo->findData(comNumber);
    ASSERT_GE(index, 0) << "COM" << comNumber << " is listed";
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // The settings page's COM port and address, as the user sets them.
  void SetUpSystem() {
    ChoosePort(kPort);
    settings().findChild<QSpinBox*>("SpinEdit_SystemAddr")->setValue(kSystemAddress);
  }
  // Two new units, the modem on the cable being the second (by its serial number), with the
  // first selected; empty when the first could not be selected.
  std::vector<QTreeWidgetItem*> AddUnitsWhereTheModemIsTheSecond() {
    for (int i = 0; i < 2; ++i) tree().AddNewConfiguration();
    const std::vector<QTreeWidgetItem*> units = tree().GetUnitNodes();
    tree().UnitOfNode(units[0])->StoredIdentity.SerialNumber = 1111111111;
    tree().UnitOfNode(units[1])->StoredIdentity.SerialNumber = 1234567890;
    if (!tree().SelectNode(units[0])) return {};
    return units;
  }
  // Closing answered Cancel: true when the close asked to save and the window stayed.
  bool CloseAsksToSave() {
    ModalScript script;
    script.Message(kSaveBeforeExit, MessageAnswer::Cancel, MessageKind::Warning);
    const bool closed = window().close();
    return script.Finished() && !closed;
  }
  void SaveAs(const std::filesystem::path& file) {
    ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
    Action("Menu_FileSaveAs")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  // Drags the file over the window and drops it; a success when the window took it.
  testing::AssertionResult Drop(const std::filesystem::path& file) {
    return uitest::DropFile(&window(), QString::fromStdString(file.string()));
  }

  testsupport::FakeModem modem;
  testsupport::FakeModem other;
  testsupport::ScopedEnv ports{"K762_PORTS",
                               modem.portsEntry(kPort) + ";" + other.portsEntry(kOtherPort)};
};

// The statistics of the selected unit: what a status read brought, and "---" after a read that
// failed, not the values of the read before.
TEST_F(SystemModeProgram, StatisticsAfterAFailedReadShowDashes) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.registers[31] = 5;
    unit.settings.registers[32] = 65;
  });
  {
    ModalScript script;
    QTest::mouseClick(settings().findChild<QPushButton*>("BitBtn_LoadNewUnit"), Qt::LeftButton);
    ASSERT_TRUE(script.Finished());
  }
  ASSERT_NE(page(), nullptr);
  auto* alarms = page()->findChild<QLabel*>("Label_Alarms");
  {
    ModalScript script;
    Action("ToolButton_Stats")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(alarms->text(), "Temp, PLL");
  modem.silenceNext(1000);
  ModalScript script;
  script.Message("Error Loading Radio Statisitcs", MessageAnswer::Ok, MessageKind::Error);
  Action("ToolButton_Stats")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(alarms->text(), "---");
  EXPECT_EQ(page()->findChild<QLabel*>("Label_Temperature")->text(), "---");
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

// The modem on the cable is another unit's: Read asks, and "Go to configuration && Load"
// selects that unit and reads the modem into it; the unit that was selected stays as it was.
TEST_F(SystemModeProgram, ReadFindsTheUnitTheModemIs) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  const std::vector<QTreeWidgetItem*> units = AddUnitsWhereTheModemIsTheSecond();
  ASSERT_EQ(units.size(), 2u);
  ModalScript script;
  script.Dialog("Form_DifferentUnit", [](QWidget* dialog) {
    EXPECT_EQ(dialog->findChild<QLabel*>("Label_ConnectedUnit")->text(), "Unit_2");
    EXPECT_EQ(dialog->findChild<QLabel*>("Label_ConfigSN")->text(), "SN: 01111111111");
    auto* go = dialog->findChild<QPushButton*>("Button_GoToConfiguration");
    ASSERT_NE(go, nullptr);
    QTest::mouseClick(go, Qt::LeftButton);
  });
  Action("ToolButton_ReadUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(tree().SelectedNode(), units[1]);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->Unit().Name, "Unit_2");
  EXPECT_EQ(page()->Unit().Edited.Configuration.UnitAddress, 5);
  EXPECT_EQ(tree().UnitOfNode(units[0])->Edited.Configuration.UnitAddress, 1);
  EXPECT_EQ(tree().UnitOfNode(units[0])->StoredIdentity.SerialNumber, 1111111111);
  EXPECT_TRUE(window().centralWidget()->isEnabled());
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 1);
}

// A modem new to the system, read while another unit is selected: "Add to project" adds a unit
// at the lowest free address on the selected unit's port and reads the modem into it. A modem
// without a serial number is offered one; No leaves everything as it was.
TEST_F(SystemModeProgram, ReadANewModemOrOneWithoutSerialNumber) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  tree().AddNewConfiguration();
  QTreeWidgetItem* first = tree().GetUnitNodes()[0];
  tree().UnitOfNode(first)->StoredIdentity.SerialNumber = 1111111111;
  {
    ModalScript script;
    script.Dialog("Form_NewUnit", [](QWidget* dialog) {
      auto* add = dialog->findChild<QPushButton*>("Button_AddAsNew");
      ASSERT_NE(add, nullptr);
      QTest::mouseClick(add, Qt::LeftButton);
    });
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  ASSERT_EQ(tree().UnitCount(), 2);
  EXPECT_EQ(tree().SelectedNode()->text(0), "Unit_2");
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->Unit().OwnLink->CommPort, kPort);
  EXPECT_EQ(page()->Unit().Edited.Configuration.UnitAddress, 5);
  EXPECT_EQ(page()->Unit().StoredIdentity.SerialNumber, 1234567890);
  EXPECT_EQ(tree().UnitOfNode(first)->StoredIdentity.SerialNumber, 1111111111);

  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "EMPTY"; });
  ASSERT_TRUE(tree().SelectNode(first));
  ModalScript script;
  script.Message(
      "The connected unit has not had it serial number initialised!\nWould you like to "
      "initialise it now?",
      MessageAnswer::No, MessageKind::Error);
  Action("ToolButton_ReadUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(tree().UnitCount(), 2);
  EXPECT_EQ(tree().UnitOfNode(first)->StoredIdentity.SerialNumber, 1111111111);
  EXPECT_EQ(tree().UnitOfNode(first)->Edited.Configuration.UnitAddress, 1);
  EXPECT_TRUE(window().centralWidget()->isEnabled());
}

// Writing the selected unit when the modem on the cable is another unit's names that unit and
// writes only after the user's OK.
TEST_F(SystemModeProgram, WriteOverAnotherUnitsModemNeedsOK) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  const std::vector<QTreeWidgetItem*> units = AddUnitsWhereTheModemIsTheSecond();
  ASSERT_EQ(units.size(), 2u);
  const char question[] =
      "The connected modem is: 'Unit_2' [01234567890]\n\nPress OK to over-write it's "
      "configuration with the active configuration";
  const auto fakeAddress = [this] {
    int address = 0;
    modem.editLocal([&](testsupport::FakeUnit& unit) { address = unit.address(); });
    return address;
  };
  {
    ModalScript script;
    script.Message(question, MessageAnswer::Cancel, MessageKind::Warning);
    Action("ToolButton_WriteUnit")->trigger();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(fakeAddress(), 5);
  }
  ModalScript script;
  script.Message(question, MessageAnswer::Ok, MessageKind::Warning);
  Action("ToolButton_WriteUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(fakeAddress(), 1);
  EXPECT_EQ(tree().SelectedNode(), units[0]);
  EXPECT_TRUE(window().centralWidget()->isEnabled());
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

// A new system: the root expanded, a usable address, individual security with the system's
// password and key controls shut; the first modem loaded into it brings its system address,
// which the system takes without a question since no other unit holds the old one.
TEST_F(SystemModeProgram, TheFirstModemLoadedGivesTheSystemItsAddress) {
  ASSERT_NE(start_.program, nullptr);
  EXPECT_TRUE(tree().RootNode()->isExpanded());
  const int address = settings().GetSystemAddress();
  EXPECT_GE(address, 1);
  EXPECT_LE(address, 65534);
  auto* individual = Control<QRadioButton>("RadioButton_NoSecurity");
  EXPECT_EQ(individual->text(), "Individual Security Settings");
  EXPECT_TRUE(individual->isChecked());
  for (const char* name : {"CheckBox_PasswordProtection", "BitBtn_ChangePassword",
                           "BitBtn_EditSystemString", "BitBtn_EditAESKey"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Control<QAbstractButton>(name)->isEnabled());
  }

  ChoosePort(kPort);
  {
    ModalScript script;
    QTest::mouseClick(Control<QPushButton>("BitBtn_LoadNewUnit"), Qt::LeftButton);
    EXPECT_TRUE(script.Finished()) << "a single unit takes the system address without a dialog";
  }
  ASSERT_EQ(tree().UnitCount(), 1);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->Unit().Edited.Configuration.UnitAddress, 5);
  EXPECT_EQ(page()->findChild<QLabel*>("Panel_DeviceSerialNumber")->text(), " SN: 01234567890");
  EXPECT_EQ(settings().GetSystemAddress(), kSystemAddress);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_SystemAddr")->value(), kSystemAddress);
  EXPECT_EQ(page()->Unit().GetSystemAddress(24), kSystemAddress);
  EXPECT_TRUE(CloseAsksToSave());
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

// A run of the program that saves a system of two units as the file, and leaves no recent file.
void SaveSystemOfTwoUnits(uitest::ProgramSandbox& sandbox, const std::filesystem::path& file) {
  {
    ui::StartResult first = sandbox.Start({});
    ASSERT_NE(first.program, nullptr);
    auto* tree = first.program->Window().findChild<ui::TFrame_Connections*>();
    for (int i = 0; i < 2; ++i) tree->AddUnitNode();
    ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
    ASSERT_TRUE(tree->SaveSystemFileAs());
    ASSERT_TRUE(script.Finished());
  }
  sandbox.WriteRecentFiles({});
}

// A system file named on the command line is opened at the start, into the tree, and becomes
// the first recent file.
TEST(SystemModeStart, OpensTheCommandLineFile) {
  uitest::ProgramSandbox sandbox;
  const std::filesystem::path file = sandbox.Folder() / "plant.762S";
  ASSERT_NO_FATAL_FAILURE(SaveSystemOfTwoUnits(sandbox, file));
  ui::StartResult started = sandbox.Start({file.string()});
  ASSERT_NE(started.program, nullptr);
  auto* tree = started.program->Window().findChild<ui::TFrame_Connections*>();
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return tree->UnitCount() == 2; }));
  EXPECT_EQ(started.program->Window().windowTitle().toStdString(), "762RM " + file.string());
  EXPECT_EQ(started.program->RecentFiles().RecentFiles, (std::vector<std::string>{file.string()}));
  EXPECT_TRUE(tree->IsSaved());
}

// The current folder changed for the life of the object.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(previous_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// A file named on the command line relative to the folder the program started in is kept in
// the recent files with its whole path: started from elsewhere later, the File menu still
// opens it.
TEST(SystemModeStart, ARelativeCommandLineFileIsRecentWithItsWholePath) {
  uitest::ProgramSandbox sandbox;
  const std::filesystem::path folder = sandbox.Folder() / "work";
  const std::filesystem::path file = folder / "plant.762S";
  std::filesystem::create_directories(folder);
  ASSERT_NO_FATAL_FAILURE(SaveSystemOfTwoUnits(sandbox, file));
  const CurrentFolder startedIn(folder);
  ui::StartResult started = sandbox.Start({"plant.762S"});
  ASSERT_NE(started.program, nullptr);
  auto* tree = started.program->Window().findChild<ui::TFrame_Connections*>();
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return tree->UnitCount() == 2; }));
  EXPECT_EQ(started.program->RecentFiles().RecentFiles, (std::vector<std::string>{file.string()}));

  const CurrentFolder elsewhere(sandbox.Folder());
  ASSERT_TRUE(tree->NewSystem());
  ASSERT_EQ(tree->UnitCount(), 0);
  QAction* recent = started.program->Window().findChild<QAction*>("MenuFileName1");
  ASSERT_NE(recent, nullptr);
  ASSERT_TRUE(recent->isVisible());
  ModalScript script;  // no message: the file is found
  recent->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(tree->UnitCount(), 2);
  EXPECT_EQ(tree->GetSystemFileName(), file.string());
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

}  // namespace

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
