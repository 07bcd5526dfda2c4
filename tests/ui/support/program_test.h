#pragma once
// The fixture of a test that drives the whole program: before the body runs, the program started
// as main() starts it (ProgramSandbox: temporary folders, the INI set, short unit timings) with
// the test's arguments, and its main window shown and exposed; after the body, the program ends,
// before a deriving test's own members (the fake modems its ports reach, the port map naming
// them) go.

#include <QAction>
#include <QString>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_sandbox.h"
#include "ui/main/main_form.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_tree.h"
#include "ui/system/system_tree_rules.h"

namespace uitest {

class ProgramTest : public ::testing::Test {
 protected:
  // The arguments after the program's name: none for system mode, {"/single"} for single mode.
  // A deriving test sets up what the program meets at its start (fake modems, sandbox_.Options)
  // in its constructor.
  explicit ProgramTest(std::vector<std::string> arguments = {});

  void SetUp() override;
  void TearDown() override;

  ui::TMainForm& window() { return start_.program->Window(); }
  // The window's action of that name; a failure when it has none.
  QAction* Action(const char* name);
  std::string Caption() { return window().windowTitle().toStdString(); }
  // Communication, Settings: the port chosen in the dialog, the retry count typed when one is
  // given, and OK; a failure when the dialog did not show or anything else did.
  testing::AssertionResult SetPortInSettings(int comNumber, const QString& retries = {});

  ProgramSandbox sandbox_;
  ui::StartResult start_;

 private:
  std::vector<std::string> arguments_;
};

// The program in system mode: its tree, the system's settings page and the units' pages.
class SystemProgramTest : public ProgramTest {
 protected:
  ui::TFrame_Connections& tree() { return *window().findChild<ui::TFrame_Connections*>(); }
  ui::TFrame_SystemConfig& settings() { return tree().SystemPage(); }
  // The unit page the window shows, or nullptr while it shows another page.
  ui::TFrame_Modem* page() { return qobject_cast<ui::TFrame_Modem*>(window().CurrentPage()); }
  ui::TFrame_Modem& PageOf(QTreeWidgetItem* node) { return *tree().UnitFrameOfNode(node); }

  // A control of the settings page; a failure when it has none.
  template <typename Widget>
  Widget* Control(const char* name) {
    auto* control = settings().findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  // A context menu item on the node, as a right click and a click on the item do; the item must
  // be shown and enabled.
  void Context(QTreeWidgetItem* node, ui::systemtree::ContextItem item);
};

}  // namespace uitest
