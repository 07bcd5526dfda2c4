// The terminal window connected to the fake modem, with the modem's answers to a few commands
// typed by the user, then logging to a file with a selection on the answers.
#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "fake_modem.h"
#include "modal_script.h"
#include "scoped_env.h"
#include "screenshots.h"
#include "temp_dir.h"
#include "ui/terminal/terminal_form.h"
#include "ui_test_support.h"

namespace {

constexpr int kPort = 3;

bool ScreenEndsWith(terminal::TZlTerminal& control, const std::string& text) {
  const terminal::TZlTerminalBuffer& buffer = control.Emulator()->Buffer();
  std::string screen;
  for (int row = 1; row <= buffer.GetRowCount(); ++row) {
    screen.append(reinterpret_cast<const char*>(buffer.GetLineCharPtr(row)),
                  static_cast<std::size_t>(buffer.GetColCount()));
  }
  return screen.find(text) != std::string::npos;
}

void Type(terminal::TZlTerminal& control, const char* line) {
  QTest::keyClicks(&control, line);
  QTest::keyClick(&control, Qt::Key_Return);
}

}  // namespace

K762_SCREENSHOTS(terminal) {
  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports("K762_PORTS", modem.portsEntry(kPort));
  testsupport::TempDir folder;
  auto* form = new terminal::TForm_Terminal;
  form->OpenTerminal(kPort, 9600, 8, 2, portlib::TParity::pNone, false, false);
  terminal::TZlTerminal& control = *form->Terminal();
  uitest::ProcessEventsUntil([&] { return form->ComPort().Open() && control.hasFocus(); },
                             std::chrono::seconds(5));
  for (const char* line : {"ATI", "AT&V", "AT"}) {
    Type(control, line);
    uitest::ProcessEventsUntil([&] { return ScreenEndsWith(control, "OK"); },
                               std::chrono::seconds(5));
    QTest::qWait(100);
  }
  sink.Save(form, "terminal");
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
  sink.Save(form, "terminal_selection_logging");
  delete form;
}
