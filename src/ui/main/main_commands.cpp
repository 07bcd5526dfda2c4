// The main window's commands: connecting the menus and tool bar, enabling them, and running each
// command through the mode's target under the command lock.
#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>

#include <exception>
#include <optional>

#include "files/recent_files.h"
#include "ui/dialogs/about_form.h"
#include "ui/main/command_rules.h"
#include "ui/main/main_form.h"
#include "ui/main/main_texts.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/text_controls.h"

namespace ui {
// Each menu item, the recent-file rows included, passes its action's data as the recent-file
// number. An item whose data was never set passes 0, which is what toInt gives for an empty
// QVariant.
void TMainForm::ConnectActions() {
  for (const auto& [command, action] : actions_.menuItems) {
    // Advanced Mode is left out here and in the tool-button loop. Its checkable actions are
    // connected through toggled below, and a click on a checkable action emits both signals, so a
    // triggered connection would run the command twice.
    if (command == Command::AdvancedMode) continue;
    connect(action, &QAction::triggered, this, [this, command = command, action = action] {
      RunCommand(command, CommandArgs::RecentFile(action->data().toInt()));
    });
  }
  for (const MainActions::ToolButton& button : actions_.toolButtons) {
    if (button.command == Command::AdvancedMode) continue;
    connect(button.action, &QAction::triggered, this,
            [this, command = button.command] { RunCommand(command); });
  }
  // Both run on any change of their state, whatever made it: a click, a key, the accessibility
  // interface's toggle. The indicator set back afterwards is no change of the user's.
  for (QAction* advanced : {actions_.advancedItem, actions_.advancedButton})
    connect(advanced, &QAction::toggled, this, &TMainForm::RunAdvancedMode);
  // Each menu refreshes its items just before it opens. A state that changed without any command
  // being run still shows correctly.
  for (QMenu* menu : {actions_.file, actions_.communication, actions_.tools, actions_.help})
    connect(menu, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
}

bool TMainForm::Available(Command command) const {
  // The terminal counts as available only while an opener is set. Window commands count whatever
  // the target is, and every other command counts only when the target says it runs it.
  if (command == Command::Terminal) return static_cast<bool>(terminalOpener_);
  return IsWindowCommand(command) || target_->Runs(command);
}

void TMainForm::UpdateActions() {
  // In single mode there is no tree to ask, so the selection is taken to be a unit node.
  const MenuState state{systemMode_, IsRemoteSessionActive(),
                        systemMode_ ? target_->SelectedNode() : NodeKind::Unit};
  for (const auto& [command, action] : actions_.menuItems)
    action->setEnabled(Available(command) && EnabledByRule(command, state));
  // When the rules shut the File menu, the tool buttons marked followsFileMenu (New, Open, Save)
  // are disabled with it. The other buttons depend only on availability.
  const bool fileMenu = FileMenuEnabled(state);
  actions_.file->menuAction()->setEnabled(fileMenu);
  for (const MainActions::ToolButton& button : actions_.toolButtons)
    button.action->setEnabled(Available(button.command) && (fileMenu || !button.followsFileMenu));
}

void TMainForm::UpdateRecentFilesMenu() {
  const std::vector<std::string>& files = recentFiles_.RecentFiles;
  for (std::size_t i = 0; i < actions_.recentFiles.size(); ++i) {
    QAction* item = actions_.recentFiles[i];
    // Each row shows in system mode only, one row per recent file, up to the four actions.
    // Captions are numbered from 1, so files[0] is captioned as file 1.
    const bool shown = systemMode_ && i < files.size();
    item->setVisible(shown);
    if (shown)
      item->setText(
          LiteralCaption(QString::fromStdString(files::RecentFileCaption(i + 1, files[i]))));
  }
  actions_.recentSeparator->setVisible(systemMode_ && !files.empty());
}

void TMainForm::SetAdvancedModeIndicator(bool on) {
  for (QAction* advanced : {actions_.advancedItem, actions_.advancedButton}) {
    // The blocker keeps setChecked from emitting toggled, which would otherwise call
    // RunAdvancedMode again and run the command a second time.
    const QSignalBlocker quiet(advanced);
    advanced->setChecked(on);
  }
}

void TMainForm::RunAdvancedMode(bool on) {
  RunCommand(Command::AdvancedMode, CommandArgs::State(on));
  // The indicator is set back from the target's actual state. A switch that was refused or threw
  // shows the old check state again.
  SetAdvancedModeIndicator(target_->AdvancedMode());
}

bool TMainForm::RunCommand(Command command, const CommandArgs& args) {
  // An unavailable command returns false without refreshing the caption or actions. After that,
  // every run refreshes both, even when it fails or throws.
  if (!Available(command)) return false;
  bool done = false;
  try {
    done = Dispatch(command, args);
  } catch (const std::exception& error) {
    ShowError(this, error.what());
  }
  UpdateCaption();
  UpdateActions();
  return done;
}

bool TMainForm::Dispatch(Command command, const CommandArgs& args) {
  switch (command) {
    // Exit reports the result of close(). A close refused by the close questions or by a held lock
    // therefore counts as not done.
    case Command::Exit: return close();
    case Command::About: ShowAbout(); return true;
    case Command::Terminal: OpenTerminal(); return true;
    case Command::New:
      // In system mode, New first asks to save the system; cancelling returns false before the
      // target sees the command.
      if (systemMode_ && !OfferToSaveSystem()) return false;
      break;
    default: break;
  }
  const CommandLocking locking = LockingOf(command);
  std::optional<CommandLock::Hold> hold;
  if (locking != CommandLocking::None)
    hold.emplace(lock_, locking == CommandLocking::LockAndRaise);
  return target_->Run(command, args);
}

void TMainForm::OpenTerminal() {
  // Port 1 is used when the target names no COM port.
  terminalOpener_(target_->TerminalComPort().value_or(1));
}

void TMainForm::ShowAbout() {
  TForm_About about(ini_, this);
  about.exec();
}

}  // namespace ui
