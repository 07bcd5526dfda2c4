// The program in single mode against the fake modem, as a user drives it through the menus and
// tool bar: the port chosen in the settings dialog, a read, the Advanced button, opening and
// saving unit files and closing with unsaved changes.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/unit/unit_model.h"
#include "program_fixture.h"
#include "scoped_env.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;

constexpr int kPort = 3;
const char kTitle[] = "762RM Configuration System Utility";
const char kLocalNotSaved[] =
    "The local configuration has not been saved to file\n\nContinue to exit with out saving?";

class SingleModeProgram : public ::testing::Test {
 protected:
  SingleModeProgram() {
    start_ = fixture_.Start({"/single"});
    if (start_.program == nullptr) return;
    window().show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
  }

  ui::TMainForm& window() { return start_.program->Window(); }
  ui::TFrame_Modem& page() { return *window().findChild<ui::TFrame_Modem*>("Frame"); }
  QAction* Action(const char* name) {
    auto* action = window().findChild<QAction*>(name);
    if (action == nullptr) ADD_FAILURE() << "no action " << name;
    return action;
  }
  template <typename Widget>
  Widget* Control(const char* name) {
    auto* control = page().findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  QString Panel(const char* name) { return Control<QLabel>(name)->text(); }
  std::string Caption() { return window().windowTitle().toStdString(); }

  // Communication, Settings: the fake's port.
  void ChoosePort() {
    ModalScript script;
    script.Dialog("Form_CommsSettings", [](QWidget* dialog) {
      auto* portCombo = dialog->findChild<QComboBox*>("ComboBoxComPort");
      portCombo->setCurrentIndex(portCombo->findData(kPort));
      uitest::TypeInto(dialog, "SpinEdit_Retries", "3");
      uitest::ClickButton(dialog, "OK");
    });
    Action("Menu_Settings")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  void Read() {
    ModalScript script;
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  // Types into a control of the page without leaving it, as a user does before a tool button.
  void TypeWithoutLeaving(const char* control, const QString& text) {
    uitest::TypeInto(&page(), control, text);
  }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  uitest::ProgramFixture fixture_;
  ui::StartResult start_;
};

TEST_F(SingleModeProgram, ChooseThePortAndRead) {
  ASSERT_NE(start_.program, nullptr);
  EXPECT_EQ(Caption(), kTitle);
  EXPECT_EQ(window().CurrentPage(), &page());
  EXPECT_EQ(Panel("Panel_ComPort"), "Com1");
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("&U", 5); });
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
// back.
TEST_F(SingleModeProgram, AdvancedButtonReachesTheAdvancedTabs) {
  ASSERT_NE(start_.program, nullptr);
  auto* tabs = Control<QTabWidget>("PageControl");
  const auto modemTab = [&] { return tabs->isTabVisible(tabs->indexOf(Control<QWidget>("TabSheet_Modem"))); };
  EXPECT_FALSE(modemTab());
  Action("ToolButton_Advanced")->trigger();
  EXPECT_TRUE(modemTab());
  EXPECT_TRUE(Action("ToolButton_Advanced")->isChecked());
  EXPECT_TRUE(window().findChild<ui::TFrame_Modem*>("FrameRemote")->HasAdvancedAccess());
  Action("ToolButton_Advanced")->trigger();
  EXPECT_FALSE(modemTab());
}

// Open takes any unit's file with its identity; over unsaved changes it asks first.
TEST_F(SingleModeProgram, OpenAFileOfAnotherUnit) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  Read();
  const std::string file = (fixture_.Folder() / "other.762").string();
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

// A value typed just before a tool button is saved with the file, and one typed just before the
// close box makes the close ask.
TEST_F(SingleModeProgram, PendingEditsCountForSaveAndClose) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  Read();
  Action("ToolButton_Advanced")->trigger();
  const std::string file = (fixture_.Folder() / "u.762").string();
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

}  // namespace
