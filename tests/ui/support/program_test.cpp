/*
 * Runs the program for each test through a ProgramSandbox with the test's arguments and shows its
 * window, then drives it as a user would. SetPortInSettings queues a ModalScript before triggering
 * the menu, and Context prepares the tree's menu for a node before triggering one of its items.
 */
#include "program_test.h"

#include <QComboBox>
#include <QTest>

#include <utility>

#include "modal_script.h"

namespace uitest {

ProgramTest::ProgramTest(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

void ProgramTest::SetUp() {
  start_ = sandbox_.Start(arguments_);
  // The ASSERT stops SetUp, so the test body never runs against a program that did not start.
  ASSERT_NE(start_.program, nullptr) << "the program stopped: " << start_.stopMessage;
  window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
}

// Resetting start_ ends the program before a deriving test's members are destroyed.
void ProgramTest::TearDown() { start_ = {}; }

QAction* ProgramTest::Action(const char* name) {
  auto* action = window().findChild<QAction*>(name);
  if (action == nullptr) ADD_FAILURE() << "no action " << name;
  return action;
}

testing::AssertionResult ProgramTest::SetPortInSettings(int comNumber, const QString& retries) {
  ModalScript script;
  // The script is queued before the trigger because the dialog runs modally inside trigger() and
  // only the script can answer it.
  script.Dialog("Form_CommsSettings", [comNumber, retries](QWidget* dialog) {
    auto* portCombo = dialog->findChild<QComboBox*>("ComboBoxComPort");
    portCombo->setCurrentIndex(portCombo->findData(comNumber));
    if (!retries.isEmpty()) TypeInto(dialog, "SpinEdit_Retries", retries);
    ClickButton(dialog, "OK");
  });
  Action("Menu_Settings")->trigger();
  return script.Finished();
}

void SystemProgramTest::Context(QTreeWidgetItem* node, ui::systemtree::ContextItem item) {
  tree().SelectNode(node);
  // This refreshes the items' visibility and enabled state for this node, as a right click does,
  // before they are checked.
  tree().UpdatePopupMenu(node);
  QAction* action = tree().ContextAction(item);
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isVisible() && action->isEnabled());
  action->trigger();
}

}  // namespace uitest
