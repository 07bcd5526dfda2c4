// The terminal from the program's menu in single mode: it opens on the page's port, talks to
// the modem, and once closed leaves the port to the page's read at once.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include "fake_modem.h"
#include "modal_script.h"
#include "program_fixture.h"
#include "scoped_env.h"
#include "terminal_test_support.h"
#include "ui/main/main_form.h"
#include "ui/pages/modem_page.h"
#include "ui/terminal/terminal_form.h"
#include "ui_test_support.h"

namespace {

using namespace terminal::testing;
constexpr int kPort = 3;

TEST(TerminalFromTheMenu, OpensOnThePagesPortAndLeavesItToThePageWhenClosed) {
  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports("K762_PORTS", modem.portsEntry(kPort));
  uitest::ProgramFixture fixture;
  ui::StartResult start = fixture.Start({"/single"});
  ASSERT_NE(start.program, nullptr);
  ui::TMainForm& window = start.program->Window();
  window.show();
  {
    uitest::ModalScript script;
    script.Dialog("Form_CommsSettings", [](QWidget* dialog) {
      auto* portCombo = dialog->findChild<QComboBox*>("ComboBoxComPort");
      portCombo->setCurrentIndex(portCombo->findData(kPort));
      uitest::ClickButton(dialog, "OK");
    });
    window.findChild<QAction*>("Menu_Settings")->trigger();
    ASSERT_TRUE(script.Finished());
  }

  window.findChild<QAction*>("Menu_Terminal")->trigger();
  terminal::TForm_Terminal* form = terminal::TForm_Terminal::Instance();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->parent(), &window);
  auto* connect = form->findChild<QCheckBox*>("CheckBox_Connect");
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return connect->isChecked(); }));
  EXPECT_EQ(form->ComPort().ComNumber(), kPort);
  TypeLine(*form->Terminal(), "ATI");
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return ScreenShows(*form->Terminal(), "OK"); }));
  EXPECT_TRUE(ScreenShows(*form->Terminal(), "KARVO K762R-M V3.10"));

  // The tool button again only raises the one window.
  window.findChild<QAction*>("ToolButton_TerminalWindow")->trigger();
  EXPECT_EQ(terminal::TForm_Terminal::Instance(), form);
  EXPECT_TRUE(connect->isChecked());

  form->close();
  modem.transcript().clear();
  uitest::ModalScript script;
  window.findChild<QAction*>("ToolButton_ReadUnit")->trigger();
  EXPECT_TRUE(script.Finished()) << "the page read the unit on the port the terminal left";
  EXPECT_GT(modem.transcript().count("AT&V\r"), 0);
}

}  // namespace
