// The frame of every dialog the screenshots build, in every state they show: a title bar with the
// window menu and a close button, and no help, minimise or maximise button; above the program's
// other windows stay exactly the dialogs a user must not lose behind the main window. A dialog
// the screenshots come to build is walked without a row of its own.
#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screenshots.h"

namespace uitest {
namespace {

// The application of the test binary starts after this, on the screen of the pictures.
[[maybe_unused]] const bool kScreen = (UseOffscreenScreen(), true);

// The dialogs that stay on top, by object name: the monitors of a running exchange (the retries
// window, the signal strength monitor) and the prompts an exchange waits on.
const std::set<std::string> kStaysOnTop = {
    "Form_CommsRetries",  "Form_RSSI",        "Form_Password",
    "Form_DifferentUnit", "Form_SysAddrDiff", "Form_SecurityChoice",
};

std::string NameOf(const QDialog& dialog) {
  return dialog.objectName().isEmpty() ? dialog.metaObject()->className()
                                       : dialog.objectName().toStdString();
}

// What is wrong with the dialog's frame, a line each; empty when nothing is.
std::string FrameFaults(const QDialog& dialog, bool staysOnTop) {
  const Qt::WindowFlags flags = dialog.windowFlags();
  const struct {
    Qt::WindowType flag;
    bool wanted;
    const char* what;
  } rules[] = {
      {Qt::WindowTitleHint, true, "a title bar"},
      {Qt::WindowSystemMenuHint, true, "a window menu"},
      {Qt::WindowCloseButtonHint, true, "a close button"},
      {Qt::WindowMinimizeButtonHint, false, "a minimise button"},
      {Qt::WindowMaximizeButtonHint, false, "a maximise button"},
      {Qt::WindowContextHelpButtonHint, false, "a help button"},
      {Qt::WindowStaysOnTopHint, staysOnTop, "a place above the other windows"},
  };
  std::string faults;
  if (dialog.windowType() != Qt::Dialog) faults += "  is not framed as a dialog\n";
  for (const auto& rule : rules) {
    if (flags.testFlag(rule.flag) != rule.wanted)
      faults += std::string(rule.wanted ? "  lacks " : "  has ") + rule.what + "\n";
  }
  return faults;
}

// Every dialog built so far is checked at each picture; a fault is told once, however many
// pictures show its dialog.
class FrameSink : public ScreenshotSink {
 public:
  bool Save(QWidget* window, const QString& name) override {
    ShowAndSettle(window);
    for (QWidget* shown : QApplication::topLevelWidgets()) {
      if (const auto* dialog = qobject_cast<QDialog*>(shown)) CheckFrame(*dialog, name);
    }
    return true;
  }
  bool Check(QWidget* window, const QString& name) override { return Save(window, name); }

  const std::set<std::string>& Met() const { return met_; }

 private:
  void CheckFrame(const QDialog& dialog, const QString& picture) {
    const std::string name = NameOf(dialog);
    met_.insert(name);
    const std::string faults = FrameFaults(dialog, kStaysOnTop.contains(name));
    if (!faults.empty() && told_.insert(name + faults).second)
      ADD_FAILURE() << name << " (met in " << picture.toStdString() << "):\n" << faults;
  }

  std::set<std::string> met_;
  std::set<std::string> told_;
};

TEST(DialogFrames, EveryDialogHasACloseButtonOnlyAndTheMonitorsStayOnTop) {
  // The frame does not change with the text size: the usual setup is enough.
  UseFontSetup(kFontSetups[0]);
  FrameSink sink;
  for (const auto& [name, group] : ScreenshotGroups()) {
    SCOPED_TRACE(name);
    group(sink);
  }
  for (const std::string& name : kStaysOnTop)
    EXPECT_TRUE(sink.Met().contains(name)) << name << " stays on top but was never built";
}

}  // namespace
}  // namespace uitest
