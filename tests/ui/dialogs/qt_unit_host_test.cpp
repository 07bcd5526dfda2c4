// The Qt unit host without a modem: every prompt closed by the user without OK counts as
// cancelled, the answers it gives on OK, the wait cursor's count, the system's side, and the
// windows it keeps beside a locked main window.
#include "ui/dialogs/qt_unit_host.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

#include "modal_script.h"
#include "ui/dialogs/comms_retries_form.h"
#include "ui/dialogs/security_choice_form.h"
#include "ui/dialogs/system_source.h"
#include "ui/dialogs/system_string_form.h"

namespace {

using model::MessageAnswer;

// A calibration control whose value stays at 128 whatever it is asked to move to, so `calibrate`
// has a unit to work on without a modem.
class FixedUnit : public model::CalibrationControl {
 public:
  int value() const override { return 128; }
  int moveTo(int) override { return 128; }
};

// Gives a fixed unit count, security mode and key, and keeps the address it is set to, so the test
// can see that `setSystemAddress` reached the source; the address starts at 4660.
class TestSystem : public ui::SystemSource {
 public:
  int systemAddress() const override { return address; }
  void setSystemAddress(int value) override { address = value; }
  int unitCount() const override { return 3; }
  int systemSecurityMode() const override { return 2; }
  model::TAESKey systemKey() const override { return {1, 2, 3}; }
  int address = 4660;
};

// Returns the first visible top-level widget with this object name, or null if there is none; a
// hidden window of the same name is skipped.
QWidget* FindWindow(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name && window->isVisible()) return window;
  }
  return nullptr;
}

// Clicks the button the way the window system delivers a click, to its window: a window that a
// modal dialog blocks never gets it.
void ClickThroughWindow(QWidget* window, const char* button) {
  // ASSERT_NE in a void helper returns from this helper only; the calling test goes on after a
  // failure is recorded.
  auto* target = window->findChild<QPushButton*>(button);
  ASSERT_NE(target, nullptr);
  // The centre is mapped into the window's own coordinates because the click is sent to the
  // QWindow, so Qt's modality rules decide whether the button gets it.
  const QPoint at = target->mapTo(window, target->rect().center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

// Whether the prompt, shown by `ask`, reported a cancel after the user's act.
struct CancelCase {
  // Used only for the trace that tells which prompt and closing failed.
  std::string_view name;
  // The object name the modal script waits for before it acts on the dialog.
  const char* form;
  // Runs the prompt and is true only when the result it returns reports a cancel.
  std::function<bool(ui::QtUnitHost&)> askAndCancelled;
};

// Eight prompts, each closed in two ways, give sixteen runs on one host, so a cancelled prompt
// must also leave the host ready for the next one.
TEST(QtUnitHost, EveryPromptClosedWithoutOkIsCancelled) {
  FixedUnit unit;
  const CancelCase prompts[] = {
      {"password", "Form_Password",
       [](ui::QtUnitHost& host) {
         const model::PasswordAnswer answer = host.askPassword({"Advanced Access", "kept", false});
         // "kept" is the text passed in: on cancel it must come back unchanged rather than empty.
         return answer.cancelled && answer.text == "kept";
       }},
      {"field_entry", "Form_EnterField",
       [](ui::QtUnitHost& host) {
         return !host.enterField({"Set Modem Hardware Revision", "Hardware Rev", false}).accepted;
       }},
      {"address_filter", "Form_FilterByUnitAddr",
       [](ui::QtUnitHost& host) { return !host.filterUnitAddress().has_value(); }},
      {"calibration", "Form_Calibrate",
       [&unit](ui::QtUnitHost& host) { return !host.calibrate("Calibrate Deviation", unit); }},
      {"link_change_warning", "Form_ConnectionChangeWarning",
       [](ui::QtUnitHost& host) { return !host.confirmLinkChanges(3, "Unit Address 1 -> 5"); }},
      {"system_address", "Form_SysAddrDiff",
       [](ui::QtUnitHost& host) { return host.systemAddressChoice(4660, 258) == -1; }},
      {"security_choice", "Form_SecurityChoice",
       [](ui::QtUnitHost&) {
         // These two forms are run directly, not through the host, and must report the cancel both
         // by their return value and by `Cancelled()`.
         ui::TForm_SecurityChoice form;
         return form.Execute() == ui::TForm_SecurityChoice::kNone && form.Cancelled();
       }},
      {"system_string", "Form_SystemString",
       [](ui::QtUnitHost&) {
         ui::TForm_SystemString form;
         model::TAESKey key{};
         return !form.ExecuteForKey(key) && form.Cancelled();
       }},
  };
  // close() stands for the window manager's close button; Escape goes to the dialog's own reject
  // path.
  const struct {
    std::string_view name;
    uitest::WindowAct act;
  } closings[] = {
      {"window_manager", [](QWidget* w) { w->close(); }},
      {"escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
  };
  ui::QtUnitHost host;
  for (const auto& prompt : prompts) {
    for (const auto& closing : closings) {
      SCOPED_TRACE(std::string(prompt.name) + " by " + std::string(closing.name));
      // A fresh script for each run expects exactly one dialog; `Finished()` checks that it
      // appeared and was handled.
      uitest::ModalScript script;
      script.Dialog(prompt.form, closing.act);
      EXPECT_TRUE(prompt.askAndCancelled(host));
      EXPECT_TRUE(script.Finished());
    }
  }
}

// The scripted dialogs must appear in the same order as the host calls below; the script answers
// them one after another.
TEST(QtUnitHost, AnswersWhatTheUserChose) {
  ui::QtUnitHost host;
  uitest::ModalScript script;
  script
      .Dialog("Form_Password",
              [](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), "Remote Access");
                uitest::TypeInto(w, "Edit_Password", "remote1");
                uitest::TypeInto(w, "Edit_reEnterPassword", "remote1");
                uitest::ClickButton(w, "OK");
              })
      .Dialog("Form_EnterField",
              [](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), "Set Modem Hardware Revision");
                EXPECT_EQ(w->findChild<QLabel*>("Label_Field")->text(), "Hardware Rev");
                uitest::TypeInto(w, "Edit_PassWord", "advanced");
                uitest::TypeInto(w, "Edit_Field", "D");
                uitest::ClickButton(w, "OK");
              })
      .Dialog("Form_FilterByUnitAddr",
              [](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), "Filter by");
                uitest::TypeInto(w, "SpinEdit_UnitAddr", "42");
                uitest::ClickButton(w, "OK");
              })
      .Dialog("Form_FilterByUnitAddr",
              [](QWidget* w) { uitest::ClickButton(w, "OK"); })  // offers the last address
      .Dialog("Form_ConnectionChangeWarning", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Connection Change WARNING");
        EXPECT_TRUE(w->findChild<QWidget*>("Panel_ConnectionDisconnect")->isVisible());
        // The text given to the host uses "\r\n" while the memo shows "\n", so the line breaks are
        // converted before display.
        EXPECT_EQ(w->findChild<QPlainTextEdit*>("Memo_ChangingItems")->toPlainText(),
                  "Unit Address 1 -> 5\nRadio Baud 9600 -> 4800");
        uitest::ClickButton(w, "Write To Radio");
      });
  const model::PasswordAnswer password = host.askPassword({"Remote Access", "", true});
  EXPECT_FALSE(password.cancelled);
  EXPECT_EQ(password.text, "remote1");
  const model::FieldEntryAnswer field =
      host.enterField({"Set Modem Hardware Revision", "Hardware Rev", false});
  EXPECT_TRUE(field.accepted);
  EXPECT_EQ(field.field, "D");
  EXPECT_EQ(field.password, "advanced");
  EXPECT_EQ(host.filterUnitAddress(), 42);
  // The second filter dialog is accepted without typing and still yields 42, so the dialog offers
  // the last address entered.
  EXPECT_EQ(host.filterUnitAddress(), 42);
  // With this kind, the disconnect panel checked above is shown, and "Write To Radio" counts as
  // confirming.
  EXPECT_TRUE(host.confirmLinkChanges(model::kLinkChangeWarningKind,
                                      "Unit Address 1 -> 5\r\nRadio Baud 9600 -> 4800"));
  EXPECT_TRUE(script.Finished());
}

// A prompt must not outlive the window it belongs to: the answer is then a cancel, not a crash.
TEST(QtUnitHost, APromptWhoseWindowGoesIsCancelled) {
  // Allocated on the heap because the script deletes it while the prompt is open; the prompt, as
  // its child, goes with it.
  auto* main = new QMainWindow;
  ui::QtUnitHost host(main);
  uitest::ModalScript script;
  script.Dialog("Form_Password", [main](QWidget* w) {
    EXPECT_EQ(w->parentWidget(), main);
    delete main;
  });
  const model::PasswordAnswer answer = host.askPassword({"Advanced Access", "before", false});
  EXPECT_TRUE(answer.cancelled);
  // As with any cancel, the text passed in comes back as it was.
  EXPECT_EQ(answer.text, "before");
  EXPECT_TRUE(script.Finished());
}

// Two begins need two ends before the override cursor goes, and an open prompt shows the arrow in
// between.
TEST(QtUnitHost, TheWaitCursorNestsAndPromptsShowTheOrdinaryCursor) {
  ui::QtUnitHost host;
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  host.beginWaitCursor();
  host.beginWaitCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

  uitest::ModalScript script;
  script.Dialog("Form_FilterByUnitAddr", [](QWidget* w) {
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    uitest::ClickButton(w, "Cancel");
  });
  host.filterUnitAddress();
  EXPECT_TRUE(script.Finished());
  // Once the prompt closes, the wait cursor from the still-open begins is back.
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

  host.endWaitCursor();
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "one begin is still open";
  host.endWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  host.endWaitCursor();  // an end too many changes nothing
  // The extra end leaves the depth at zero rather than below it, so a later begin shows the wait
  // cursor again.
  EXPECT_EQ(host.WaitCursorDepth(), 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtUnitHost, TheSystemsSideComesFromItsSource) {
  ui::QtUnitHost host;
  // Until a source is set, the setter is dropped and every getter answers zero or an empty key.
  host.setSystemAddress(99);  // no source yet: goes nowhere
  EXPECT_EQ(host.systemAddress(), 0);
  EXPECT_EQ(host.unitCount(), 0);
  EXPECT_EQ(host.systemSecurityMode(), 0);
  EXPECT_EQ(host.systemKey(), model::TAESKey{});

  TestSystem system;
  // From here every system call is forwarded to `system`, both reads and the address write.
  host.SetSystemSource(&system);
  EXPECT_EQ(host.systemAddress(), 4660);
  host.setSystemAddress(258);
  EXPECT_EQ(system.address, 258);
  EXPECT_EQ(host.unitCount(), 3);
  EXPECT_EQ(host.systemSecurityMode(), 2);
  EXPECT_EQ(host.systemKey(), (model::TAESKey{1, 2, 3}));
}

// The command lock disables the main window's central widget, menu bar and tool bars; the retries
// window, a window of its own, must still take the user's Cancel.
TEST(QtUnitHost, TheRetriesWindowStaysUsableWhileTheMainWindowIsLocked) {
  ui::QtUnitHost host;
  host.showRetries(0);
  host.closeRetries();
  QMainWindow main;
  main.setCentralWidget(new QWidget);
  main.menuBar()->addMenu("&File");
  main.show();
  host.SetParentWindow(&main);
  // Only the central widget and menu bar are disabled, as the command lock does, not the main
  // window itself, so its separate child windows can stay enabled.
  main.centralWidget()->setEnabled(false);
  main.menuBar()->setEnabled(false);

  host.clearRetriesAborted();
  host.showRetries(1);
  // The label shows the count from the latest call, 2, not the first.
  host.showRetries(2);
  QWidget* retries = FindWindow("Form_CommsRetries");
  ASSERT_NE(retries, nullptr);
  EXPECT_EQ(retries->findChild<QLabel*>("Label_Retries")->text(), "2");
  ASSERT_NE(retries, nullptr);
  EXPECT_EQ(retries->parentWidget(), &main) << "made before the main window, moved to it";
  EXPECT_TRUE(retries->isWindow());
  EXPECT_TRUE(retries->isEnabled());
  EXPECT_TRUE(host.retriesVisible());
  // The click goes through the window system, so a blocked window would never see it; the Cancel
  // both sets the aborted flag and hides the window.
  ClickThroughWindow(retries, "Button_Cancel");
  EXPECT_TRUE(host.retriesAborted());
  EXPECT_FALSE(host.retriesVisible());
  // The flag stays set until it is cleared, so each exchange clears it before it starts.
  host.clearRetriesAborted();
  EXPECT_FALSE(host.retriesAborted());
}

// An exchange may run from a modal dialog (the radio calibration dialog); its modality must not
// block the retries window's Cancel or the stream monitor's Finish.
TEST(QtUnitHost, ItsWindowsStayUsableOverAModalDialog) {
  // Everything in the script callback runs while `calibration.exec()` is in its modal loop, so the
  // host's windows are checked with a modal dialog open.
  QMainWindow main;
  main.show();
  ui::QtUnitHost host(&main);
  QDialog calibration(&main);
  calibration.setObjectName("Form_RadioCalibrate");
  uitest::ModalScript script;
  script.Dialog("Form_RadioCalibrate", [&host](QWidget* w) {
    host.clearRetriesAborted();
    host.showRetries(0);
    ClickThroughWindow(FindWindow("Form_CommsRetries"), "Button_Cancel");
    EXPECT_TRUE(host.retriesAborted());

    host.openStreamMonitor("BER Test");
    host.showStreamMonitor();
    ClickThroughWindow(FindWindow("Form_RSSI"), "Button_Finish");
    // Finish stops the monitor as well as closing its window.
    EXPECT_FALSE(host.streamMonitorRunning());
    // Accepting ends `exec()`, so control returns to the test and the script can be checked as
    // finished.
    static_cast<QDialog*>(w)->accept();
  });
  calibration.exec();
  EXPECT_TRUE(script.Finished());
}

}  // namespace
