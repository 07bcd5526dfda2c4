#pragma once
// When the main window's commands are enabled and how the window is locked while they run: the
// rules of the menus as data, read by the window each time a menu opens and after the mode or
// the over-radio session changes.

#include "ui/main/command_target.h"

namespace ui {

// What the enabling reads: the mode, whether an over-radio session runs, and what the system
// tree has selected (in single mode a unit and a connection are always selected).
struct MenuState {
  bool systemMode = true;
  bool session = false;
  NodeKind selected = NodeKind::None;
};

// Whether the menus' rules let the command run in this state: a command that talks to a unit
// needs a unit selected (or runs on the session's remote unit), one that opens a radio session
// needs a connection and no session, closing a session needs one, and the File menu is shut
// during a session in system mode. Hang-up has nothing to hang up in single mode.
bool EnabledByRule(Command command, const MenuState& state);
// Whether the File menu as a whole is enabled (its tool buttons follow it).
bool FileMenuEnabled(const MenuState& state);

// How the command lock is held while the command runs: not at all, or with the central widget,
// menu bar and tool bars disabled, afterwards enabled and the window brought to front (or, for
// the reset of a unit, only enabled).
enum class CommandLocking { None, LockAndRaise, LockOnly };
CommandLocking LockingOf(Command command);

// The commands the window runs itself whatever the mode: Exit, About and the terminal window.
bool IsWindowCommand(Command command);

}  // namespace ui
