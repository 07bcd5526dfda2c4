// The program in single mode against a fake modem, run as its own process, that answers the
// settings query by talking on without end: Read Unit ends within its bound with the usual error,
// and the window is given back, reads again once the modem answers, and closes.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "fake_modem_process.h"
#include "modal_script.h"
#include "model/engine/protocol_timings.h"
#include "program_fixture.h"
#include "scoped_env.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 3;
// The most lines the settings query may bring, and the checks before it, as the model bounds them.
constexpr int kSettingsLines = 16;
constexpr int kCheckLines = 4;

class EndlessAnswersProgram : public ::testing::Test {
 protected:
  EndlessAnswersProgram() {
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

  // Communication, Settings: the fake's port.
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

  // The longest Read Unit may take against a unit that talks on: the checks and the settings
  // query, each within its overall time-out on the cable.
  static std::chrono::milliseconds ReadBound() {
    const model::ChannelTimings t =
        model::ProtocolTimings::Production().Scaled(uitest::ProgramFixture::kTimingDivisor).For(0);
    const std::chrono::milliseconds first(t.firstLine);
    const std::chrono::milliseconds further(t.furtherLine);
    return first * 2 + further * (kCheckLines + kSettingsLines);
  }

  void ExpectWindowUsable() {
    EXPECT_FALSE(window().Lock().Held());
    EXPECT_TRUE(window().menuBar()->isEnabled());
    EXPECT_TRUE(window().Actions().toolBar->isEnabled());
    EXPECT_TRUE(window().centralWidget()->isEnabled());
  }

  testsupport::FakeModemProcess fake_{K762_FAKE_MODEM_EXECUTABLE,
                                      {"--com", std::to_string(kPort), "--chatter", "10:AT&V"}};
  testsupport::ScopedEnv ports_{"K762_PORTS", fake_.mergedPorts(std::getenv("K762_PORTS"))};
  uitest::ProgramFixture fixture_;
  ui::StartResult start_;
};

TEST_F(EndlessAnswersProgram, ReadUnitEndsWithTheUsualErrorAndTheWindowStaysUsable) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort();
  {
    ModalScript script;
    script.Message("Error Loading data from the 762R-M.", MessageAnswer::Ok, MessageKind::Error);
    const auto start = Clock::now();
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_LT(Clock::now() - start, ReadBound());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(fake_.count("AT&V\r"), 1);
  ExpectWindowUsable();

  // Once the modem answers again, so does the program.
  fake_.change("chatter-off");
  {
    ModalScript script;
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(page().findChild<QLabel*>("Panel_Sychronised")->text(), "  Synchronized");
  ExpectWindowUsable();
  ModalScript script;
  EXPECT_TRUE(window().close());
  EXPECT_TRUE(script.Finished());
}

}  // namespace
