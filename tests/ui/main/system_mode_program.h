#pragma once
// The program in system mode for the acceptance tests of system mode: the fake modem on COM3 (unit
// address 5, in the system 18 * 256 + 52) and a second fake on COM4, and the steps a user takes on
// the settings page, the unit pages, the File menu and the window.

#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fake_modem.h"
#include "fake_system.h"
#include "modal_script.h"
#include "program_test.h"
#include "scoped_env.h"
#include "ui/main/main_form.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_tree.h"
#include "user_reach.h"

namespace uitest {

class SystemModeProgram : public SystemProgramTest {
 public:
  static constexpr int kPort = 3;
  static constexpr int kOtherPort = 4;
  static constexpr int kSystemAddress = 18 * 256 + 52;
  static constexpr char kSaveBeforeExit[] =
      "The system configuration has not been saved to file\n\nSave configuration before exit?";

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
    script.Message(kSaveBeforeExit, model::MessageAnswer::Cancel, model::MessageKind::Warning);
    const bool closed = window().close();
    return script.Finished() && !closed;
  }
  void SaveAs(const std::filesystem::path& file) {
    ModalScript script;
    script.Dialog("SaveDialog", ChooseFile(QString::fromStdString(file.string())));
    Action("Menu_FileSaveAs")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  // Drags the file over the window and drops it; a success when the window took it.
  testing::AssertionResult Drop(const std::filesystem::path& file) {
    return DropFile(&window(), QString::fromStdString(file.string()));
  }

  testsupport::FakeModem modem;
  testsupport::FakeModem other;
  testsupport::ScopedEnv ports{"K762_PORTS",
                               modem.portsEntry(kPort) + ";" + other.portsEntry(kOtherPort)};
};

}  // namespace uitest
