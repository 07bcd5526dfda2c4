// The program in single mode against the fake modem, as a user drives it from the tool bar: a
// modem unplugged after a read (its port gone), then another plugged in on the same port, and the
// factory defaults followed by an edit and the close question.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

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
const char kLocalNotSaved[] =
    "The local configuration has not been saved to file\n\nContinue to exit with out saving?";

class SingleModeAudit : public ::testing::Test {
 protected:
  SingleModeAudit() {
    start_ = fixture_.Start({"/single"});
    if (start_.program == nullptr) return;
    window().show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    ChoosePort();
  }

  ui::TMainForm& window() { return start_.program->Window(); }
  ui::TFrame_Modem& page() { return *window().findChild<ui::TFrame_Modem*>("Frame"); }
  QAction* Action(const char* name) {
    auto* action = window().findChild<QAction*>(name);
    if (action == nullptr) ADD_FAILURE() << "no action " << name;
    return action;
  }
  QString Panel(const char* name) { return page().findChild<QLabel*>(name)->text(); }
  int UnitAddressShown() { return page().findChild<QSpinBox*>("SpinEdit_UnitAddress")->value(); }
  void ChoosePort() {
    ModalScript script;
    script.Dialog("Form_CommsSettings", [](QWidget* dialog) {
      auto* portCombo = dialog->findChild<QComboBox*>("ComboBoxComPort");
      portCombo->setCurrentIndex(portCombo->findData(kPort));
      uitest::ClickButton(dialog, "OK");
    });
    Action("Menu_Settings")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  // Runs a tool-bar command that should raise no box at all.
  void Quietly(const char* action) {
    ModalScript script;
    Action(action)->trigger();
    EXPECT_TRUE(script.Finished()) << action;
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
  uitest::ProgramFixture fixture_;
  ui::StartResult start_;
};

// The write to a port that has gone says why and that the unit was not reached; the page then no
// longer knows what a unit holds, so the next write to the modem plugged in sends everything,
// a register never edited included.
TEST_F(SingleModeAudit, AModemUnpluggedAfterAReadMakesTheNextWriteWhole) {
  ASSERT_NE(start_.program, nullptr);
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

// A unit holding an address the page cannot show (0; its spin starts at 1) is read as the page
// shows it: out of step until the write, which sends the shown value, after which both agree.
TEST_F(SingleModeAudit, AValueOutsideItsSpinIsShownAsWrittenAndWrittenAsShown) {
  ASSERT_NE(start_.program, nullptr);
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
TEST_F(SingleModeAudit, DefaultsThenAnEditMakeTheCloseAsk) {
  ASSERT_NE(start_.program, nullptr);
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

}  // namespace
