#pragma once
// System mode: a system of units kept in system files. The system tree on the left of the main
// window, the system settings page or the selected unit's page on the right, and the command
// target that runs the menus' commands on the tree and on the page shown.

#include <optional>
#include <string>

#include "ui/main/command_target.h"
#include "ui/system/system_tree.h"

namespace files {
class INIunit;
class TK762RMCFGRegEntries;
}  // namespace files

namespace ui {

class ProgramServices;
class QtUnitHost;
class TFrame_SystemConfig;
class TMainForm;

class SystemMode : public CommandTarget, public SystemTreeOwner {
 public:
  // Makes the tree and the settings page, puts them into the window (which owns them), gives the
  // unit host the system's settings and becomes the window's target.
  SystemMode(TMainForm& window, const ProgramServices& services, QtUnitHost& host,
             files::TK762RMCFGRegEntries& recentFiles);
  ~SystemMode() override;
  SystemMode(const SystemMode&) = delete;
  SystemMode& operator=(const SystemMode&) = delete;

  bool Runs(Command command) const override;
  bool Run(Command command, const CommandArgs& args) override;

  NodeKind SelectedNode() const override;
  bool RemoteSessionActive() const override;
  void WindowClosing() override;
  bool AdvancedMode() const override;
  std::string FileTitle() const override;
  SystemFileState SystemFile() const override;
  bool SaveSystemFile() override;
  std::optional<int> TerminalComPort() const override;

  // SystemTreeOwner.
  TFrame_Modem* CurrentUnitPage() const override;
  void ShowUnitPage(TFrame_Modem* page) override;
  void ShowSystemPage() override;
  void ForgetPage(TFrame_Modem* page) override;
  void SetAdvancedIndicator(bool on) override;
  void SystemFileChanged() override;

  TFrame_Connections& Tree() const { return *tree_; }
  TFrame_SystemConfig& SettingsPage() const { return *settingsPage_; }

 private:
  // The over-radio session's commands and Find (nothing for the others), and the session's
  // signals wired to the window.
  std::optional<bool> RunSessionCommand(Command command);
  void ConnectSession();
  bool NewSystem();
  bool ChangeCommsSettings();
  bool ShowFirmwareVersions();
  bool RunRSSI();

  TMainForm& window_;
  QtUnitHost& host_;
  TFrame_SystemConfig* settingsPage_;
  TFrame_Connections* tree_;
};

}  // namespace ui
