#pragma once
// A mode's command target for window tests: it runs the commands it is told to, records each run
// with its arguments, and reports the state a test sets. A run can throw, hold the test's own
// check while the command runs, or save the system when the save question's Yes asks for it.

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/main/command_target.h"

namespace uitest {

class ScriptedTarget : public ui::CommandTarget {
 public:
  struct RunRecord {
    ui::Command command;
    ui::CommandArgs args;
  };

  bool Runs(ui::Command command) const override { return runs.count(command) > 0; }
  bool Run(ui::Command command, const ui::CommandArgs& args) override {
    ran.push_back({command, args});
    if (command == ui::Command::AdvancedMode) advanced = args.on && advancedAllowed;
    if (during) during(command);
    if (throwing) throw std::runtime_error(*throwing);
    return result;
  }

  ui::NodeKind SelectedNode() const override { return selected; }
  bool RemoteSessionActive() const override { return session; }
  bool AdvancedMode() const override { return advanced; }
  std::string FileTitle() const override { return fileTitle; }
  ui::SystemFileState SystemFile() const override { return systemFile; }
  bool SaveSystemFile() override {
    ++saves;
    if (!saveSucceeds) return false;
    systemFile.saved = true;
    systemFile.anyUnitModified = false;
    return true;
  }
  bool PageUnsaved(ui::UnitPage page) const override {
    return page == ui::UnitPage::Local ? localUnsaved : remoteUnsaved;
  }
  void WindowClosing() override {
    ++closings;
    if (closingThrows) throw std::runtime_error(*closingThrows);
  }
  std::optional<int> TerminalComPort() const override { return terminalPort; }

  std::set<ui::Command> runs;
  std::vector<RunRecord> ran;
  bool result = true;
  std::optional<std::string> throwing;
  std::function<void(ui::Command)> during;

  ui::NodeKind selected = ui::NodeKind::None;
  bool session = false;
  bool advanced = false;
  bool advancedAllowed = true;
  std::string fileTitle;
  ui::SystemFileState systemFile;
  bool saveSucceeds = true;
  int saves = 0;
  bool localUnsaved = false;
  bool remoteUnsaved = false;
  int closings = 0;
  std::optional<std::string> closingThrows;
  std::optional<int> terminalPort;
};

}  // namespace uitest
