// The terminal window connected to the fake modem, with the modem's answers to a few commands
// typed by the user, then logging to a file with a selection on the answers.
#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fake_modem.h"
#include "modal_script.h"
#include "scoped_env.h"
#include "screenshots.h"
#include "temp_dir.h"
#include "terminal_test_support.h"
#include "ui/terminal/terminal_form.h"
#include "ui_test_support.h"

namespace {

constexpr int kPort = 3;

// True once the modem has ended its answer to the n-th command typed: n rows read "OK", the last
// of them is the last row written, and the cursor stands at the start of the row below it.
bool AnswerEnded(const terminal::TZlTerminal& control, int answers) {
  const std::vector<std::string> rows = terminal::testing::ScreenRows(control);
  const terminal::TZlTerminalBuffer& buffer = control.Emulator()->Buffer();
  return std::ranges::count(rows, std::string("OK")) == answers && rows.back() == "OK" &&
         buffer.GetCursorRow() == static_cast<int>(rows.size()) + 1 &&
         buffer.GetCursorCol() == 1;
}

}  // namespace

K762_SCREENSHOTS(terminal) {
  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports("K762_PORTS", modem.portsEntry(kPort));
  testsupport::TempDir folder;
  const auto form = std::make_unique<terminal::TForm_Terminal>();
  form->OpenTerminal(kPort, 9600, 8, 2, portlib::TParity::pNone, false, false);
  terminal::TZlTerminal& control = *form->Terminal();
  // A terminal that never connects shows no picture, which the layout check of the group tells.
  if (!uitest::ProcessEventsUntil([&] { return form->ComPort().Open() && control.hasFocus(); },
                                  std::chrono::seconds(5)))
    return;
  int answers = 0;
  for (const char* line : {"ATI", "AT&V", "AT"}) {
    terminal::testing::TypeLine(control, line);
    ++answers;
    if (!uitest::ProcessEventsUntil([&] { return AnswerEnded(control, answers); })) return;
  }
  sink.Save(form.get(), "terminal");
  // Logging to a file, as the status bar tells.
  {
    uitest::ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(
                                    (folder.path() / "modem.txt").string())));
    QTest::mouseClick(form->findChild<QCheckBox*>("CheckBox_LogToFile"), Qt::LeftButton);
    script.WaitDone();
  }
  // A drag over the registers, as a user selects text to copy.
  const QPoint from(control.Viewport().XOf(1) + 2, control.Viewport().YOf(10) + 2);
  const QPoint to(control.Viewport().XOf(30) + 2, control.Viewport().YOf(12) + 2);
  QTest::mousePress(control.viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(control.viewport(), to);
  QTest::mouseRelease(control.viewport(), Qt::LeftButton, {}, to);
  sink.Save(form.get(), "terminal_selection_logging");
}
