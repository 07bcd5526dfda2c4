#pragma once
// Single mode: one unit at a time, kept in unit files. The local unit's page ("Frame", on the
// configuration port) and the page of the unit reached over the radio through it ("FrameRemote"),
// of which the window shows one; and the command target that runs the menus' commands on the
// page shown and its unit.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/main/command_target.h"

namespace model {
class TK762Runit;
}

namespace ui {

class ProgramServices;
class TFrame_Modem;
class TMainForm;

class SingleMode : public CommandTarget {
 public:
  // Makes both pages, puts them into the window (the window owns them) and becomes its target.
  SingleMode(TMainForm& window, const ProgramServices& services);
  ~SingleMode() override;
  SingleMode(const SingleMode&) = delete;
  SingleMode& operator=(const SingleMode&) = delete;

  bool Runs(Command command) const override;
  bool Run(Command command, const CommandArgs& args) override;

  bool AdvancedMode() const override { return advanced_; }
  std::string FileTitle() const override;
  // A pending edit is committed first (a tool button or the close box takes no focus), so that a
  // value typed last counts; one that does not parse counts as unsaved work.
  bool PageUnsaved(UnitPage page) const override;
  std::optional<int> TerminalComPort() const override;
  // An over-radio session is hung up, as a best effort and without asking.
  void WindowClosing() override;

  TFrame_Modem& LocalPage() const { return *local_; }
  TFrame_Modem& RemotePage() const { return *remote_; }
  // The page the commands act on: the remote page during an over-radio session.
  TFrame_Modem& CurrentPage() const;

 private:
  void ConnectPages();
  bool OpenFile(const std::string& file);
  // Write Unit (All): after a write to the remote unit that changed the settings of its radio
  // link, the session is over; it is hung up without a question.
  bool WriteUnit(bool all);
  // The radio session, statistics, signal strength and the unit's serial number and revision.
  void GiveWindowLock(TFrame_Modem& page);
  void StartRemoteSession();
  bool RunStream(bool (model::TK762Runit::*stream)(), bool statistics);
  bool InitialiseField(const std::function<bool()>& set);
  bool ChangeCommsSettings();
  bool SetAdvancedAccess(bool on);

  TMainForm& window_;
  TFrame_Modem* local_;
  TFrame_Modem* remote_;
  bool advanced_ = false;
};

}  // namespace ui
