// The terminal from the program's menu in single mode: it opens on the page's port, talks to
// the modem, and once closed leaves the port to the page's read at once.
#include <QAction>
#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include "fake_modem.h"
#include "modal_script.h"
#include "program_test.h"
#include "scoped_env.h"
#include "terminal_test_support.h"
#include "ui/main/main_form.h"
#include "ui/pages/modem_page.h"
#include "ui/terminal/terminal_form.h"
#include "ui_test_support.h"

namespace {

using namespace terminal::testing;
constexpr int kPort = 3;

class TerminalFromTheMenu : public uitest::ProgramTest {
 protected:
  TerminalFromTheMenu() : ProgramTest({"/single"}) {}

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
};

TEST_F(TerminalFromTheMenu, OpensOnThePagesPortAndLeavesItToThePageWhenClosed) {
  ASSERT_TRUE(SetPortInSettings(kPort));

  Action("Menu_Terminal")->trigger();
  terminal::TForm_Terminal* form = terminal::TForm_Terminal::Instance();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->parent(), &window());
  auto* connect = form->findChild<QCheckBox*>("CheckBox_Connect");
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return connect->isChecked(); }));
  EXPECT_EQ(form->ComPort().ComNumber(), kPort);
  TypeLine(*form->Terminal(), "ATI");
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return ScreenShows(*form->Terminal(), "OK"); }));
  EXPECT_TRUE(ScreenShows(*form->Terminal(), "KARVO K762R-M V3.10"));

  // The tool button again only raises the one window.
  Action("ToolButton_TerminalWindow")->trigger();
  EXPECT_EQ(terminal::TForm_Terminal::Instance(), form);
  EXPECT_TRUE(connect->isChecked());

  form->close();
  modem.transcript().clear();
  uitest::ModalScript script;
  Action("ToolButton_ReadUnit")->trigger();
  EXPECT_TRUE(script.Finished()) << "the page read the unit on the port the terminal left";
  EXPECT_GT(modem.transcript().count("AT&V\r"), 0);
}

}  // namespace
