// The command lock of the program in single mode against the fake modem: while a slow read from
// the tool bar pumps events, the menus, tool bar and page are shut and closing the window is
// refused; a write the firmware refuses still gives everything back.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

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

// The port number chosen in the comms settings dialog is also the one the fake modem's entry in
// K762_PORTS is given, so the program opens the fake.
constexpr int kPort = 3;

class CommandLockOnFakeModem : public ::testing::Test {
 protected:
  // Starts the program in single mode. When that fails, each test's ASSERT on start_.program stops
  // it, so nothing else is set up.
  CommandLockOnFakeModem() {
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
  // Menus, tool bar and page all open to the user (true) or all shut (false).
  void ExpectOpen(bool open) {
    EXPECT_EQ(window().menuBar()->isEnabled(), open);
    EXPECT_EQ(window().Actions().toolBar->isEnabled(), open);
    EXPECT_EQ(window().centralWidget()->isEnabled(), open);
    EXPECT_TRUE(window().isEnabled()) << "the window itself is never disabled";
  }

  // Declared before ports, whose initializer reads modem.portsEntry. Both exist before the
  // constructor body starts the program.
  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  uitest::ProgramFixture fixture_;
  ui::StartResult start_;
};

TEST_F(CommandLockOnFakeModem, ASlowReadShutsTheWindowAndRefusesClosingUntilItEnds) {
  ASSERT_NE(start_.program, nullptr);
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("&U", 5); });
  // Each reply waits 150 ms, long enough for the 20 ms probe timer to fire while the read still
  // holds the lock.
  modem.setReplyDelay(std::chrono::milliseconds(150));

  // Looked at from inside the read: the timer fires while the unit model waits for answers.
  int seenDuringRead = 0;
  QTimer probe;
  probe.setInterval(20);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    // Only the first tick that finds the lock held checks anything; earlier and later ticks return
    // at once.
    if (!window().Lock().Held() || seenDuringRead > 0) return;
    ++seenDuringRead;
    ExpectOpen(false);
    // close() returns false because the close is refused under the lock, and the window stays
    // shown.
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
  });
  probe.start();
  {
    // A script with no entries: the read must raise no dialog or message box.
    ModalScript script;
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  probe.stop();
  EXPECT_EQ(seenDuringRead, 1) << "the read never pumped events under the lock";
  EXPECT_TRUE(window().isVisible());
  EXPECT_FALSE(window().Lock().Held());
  ExpectOpen(true);
  // The address 5 set in the fake unit reaching the spin box shows that the read finished, after
  // the lock was released.
  EXPECT_EQ(page().findChild<QSpinBox*>("SpinEdit_UnitAddress")->value(), 5)
      << "the read ran to its end";
}

TEST_F(CommandLockOnFakeModem, AWriteTheFirmwareRefusesGivesTheWindowBack) {
  ASSERT_NE(start_.program, nullptr);
  // The read stores this firmware text, and it is the text the refusal message quotes.
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.firmware = "2.50"; });
  {
    ModalScript script;
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  auto* hostProtocol = page().findChild<QRadioButton*>("RadioButton_HostProtocol");
  ASSERT_NE(hostProtocol, nullptr);
  // Clicks 8 pixels in at mid height, on the radio button's indicator, which sets the edited
  // operating mode to 2.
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
  // The refused write leaves the modem's &M register at 0.
  EXPECT_EQ(modem.local().settings.get("&M"), 0);
}

}  // namespace
