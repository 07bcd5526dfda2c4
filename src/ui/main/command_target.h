#pragma once
// The commands of the main window's menus and tool bar, and the one interface through which the
// window hands them to the mode it runs in. Single mode (the local and remote modem pages) and
// system mode (the system tree) each implement CommandTarget; the window asks the target which
// commands it runs, runs them, and reads the state that decides what is enabled and whether the
// window may close. Plain C++: the rules that read it are tested without a window.

#include <optional>
#include <string>
#include <utility>

namespace ui {

enum class Command {
  // The File menu.
  New,
  Open,
  Save,
  SaveAs,
  OpenRecent,  // CommandArgs::recentFile: 1..4
  Exit,
  // The Communication menu.
  Settings,
  ReadUnit,
  WriteUnit,
  WriteUnitAll,
  SetDefaults,
  LoadRadioStatistics,
  LoadAllCommsStats,
  LoadCommsStats,
  RSSI,
  BERTest,
  ConfigureOverRadio,
  Disconnect,
  InitSerialNumber,
  InitHardwareRevision,
  Hangup,
  Reset,
  Terminal,
  // The Tools menu (system mode) and the Advanced tool button.
  AdvancedMode,  // CommandArgs::on: the state asked for
  Find,
  Identify,
  UnitVersion,
  // The Help menu and the Help tool button.
  About,
  // No menu item: a file named on the command line or dropped on the window.
  OpenFile,  // CommandArgs::file
};

struct CommandArgs {
  int recentFile = 0;  // OpenRecent: the item's number, 1..4
  std::string file;    // OpenFile: the path as given
  bool on = false;     // AdvancedMode: the state asked for

  static CommandArgs RecentFile(int number) {
    CommandArgs args;
    args.recentFile = number;
    return args;
  }
  static CommandArgs File(std::string path) {
    CommandArgs args;
    args.file = std::move(path);
    return args;
  }
  static CommandArgs State(bool on) {
    CommandArgs args;
    args.on = on;
    return args;
  }
};

// What is selected in the system tree (system mode).
enum class NodeKind { None, Unit, Connection };

// The two modem pages of single mode.
enum class UnitPage { Local, Remote };

// The system's modified state, as the system tree keeps it: new (false, false), unsaved
// (true, false), saved (true, true); and whether any unit page holds changes of its own.
struct SystemFileState {
  bool modified = false;
  bool saved = false;
  bool anyUnitModified = false;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  // Whether this target runs the command. The window disables every menu item and tool button of
  // a command that no one runs. Exit, About and Terminal are the window's own and never asked.
  virtual bool Runs(Command command) const = 0;
  // Runs the command; true when it did its work (a file loaded, a setting changed), false when
  // it failed or was cancelled (and has said so to the user). The window holds its command lock
  // around the commands that talk to a modem and shows the message of anything thrown.
  virtual bool Run(Command command, const CommandArgs& args) = 0;

  // The state below is read each time a menu opens and after every command: reading it must not
  // throw or ask the user anything.

  // System mode: what the tree has selected and whether an over-radio session runs. (In single
  // mode the window knows both itself: a unit is always selected, and the session runs while the
  // remote page is shown.)
  virtual NodeKind SelectedNode() const { return NodeKind::None; }
  virtual bool RemoteSessionActive() const { return false; }
  // The state the advanced-mode indicator shows.
  virtual bool AdvancedMode() const { return false; }

  // The caption's file part: the system file's name, or the current page's file title; empty
  // when nothing was loaded or saved.
  virtual std::string FileTitle() const { return {}; }

  // The close and save questions. System mode: the modified state and the save the question's
  // Yes runs (true when the file was written). Single mode: whether the page holds a modified
  // configuration that is neither new nor saved.
  virtual SystemFileState SystemFile() const { return {}; }
  virtual bool SaveSystemFile() { return false; }
  virtual bool PageUnsaved(UnitPage) const { return false; }
  // The window is about to close for good: an over-radio session is ended as a best effort,
  // without asking; a failure there does not keep the window open.
  virtual void WindowClosing() {}

  // The port the terminal window opens on: the current page's unit's port, or in system mode the
  // port chosen on the system settings page; nothing when there is neither (the window then
  // takes COM1).
  virtual std::optional<int> TerminalComPort() const { return std::nullopt; }
};

}  // namespace ui
