#include "ui/main/single_mode.h"

#include <algorithm>
#include <iterator>

#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "ui/dialogs/comms_settings_form.h"
#include "ui/main/main_form.h"
#include "ui/pages/modem_page.h"

namespace ui {
namespace {

// The commands single mode runs; the rest are the system tree's, or the radio session's and
// statistics', which come with them.
constexpr Command kSingleModeCommands[] = {
    Command::New,          Command::Open,        Command::Save,         Command::SaveAs,
    Command::OpenFile,     Command::Settings,    Command::ReadUnit,     Command::WriteUnit,
    Command::WriteUnitAll, Command::SetDefaults, Command::Reset,        Command::AdvancedMode,
};

}  // namespace

SingleMode::SingleMode(TMainForm& window, const ProgramServices& services)
    : window_(window),
      local_(new TFrame_Modem(services)),
      remote_(new TFrame_Modem(services)) {
  local_->setObjectName("Frame");
  remote_->setObjectName("FrameRemote");
  local_->SetSystemMode(false);
  remote_->SetSystemMode(false);
  local_->NewConfiguration();
  remote_->Unit().ViaUnit = &local_->Unit();
  remote_->ShowChannelMenuItems(false, false, true);
  remote_->SetOverRadioChannel();
  local_->SetConfigChannel(model::TConnectionChannel::ConfigPort);
  ConnectPages();
  window_.SetLocalPage(local_);
  window_.SetRemotePage(remote_);
  window_.SetCommandTarget(this);
}

SingleMode::~SingleMode() { window_.SetCommandTarget(nullptr); }

void SingleMode::ConnectPages() {
  for (TFrame_Modem* page : {local_, remote_}) {
    QObject::connect(page, &TFrame_Modem::fileLoaded, &window_, &TMainForm::FrameFileLoaded);
    QObject::connect(page, &TFrame_Modem::fileSaved, &window_, &TMainForm::FrameFileSaved);
  }
  // The remote page starts afresh on the unit just reached, with the settings in force on the
  // radio link, before the window shows it.
  QObject::connect(local_, &TFrame_Modem::remoteConnected, &window_, [this] {
    remote_->NewConfiguration();
    remote_->Unit().CopyRemoteLinkSettings();
    window_.RemoteConnected();
  });
  QObject::connect(remote_, &TFrame_Modem::remoteDisconnected, &window_,
                   &TMainForm::RemoteDisconnected);
}

TFrame_Modem& SingleMode::CurrentPage() const {
  return window_.CurrentPage() == remote_ ? *remote_ : *local_;
}

bool SingleMode::Runs(Command command) const {
  return std::find(std::begin(kSingleModeCommands), std::end(kSingleModeCommands), command) !=
         std::end(kSingleModeCommands);
}

bool SingleMode::Run(Command command, const CommandArgs& args) {
  TFrame_Modem& page = CurrentPage();
  switch (command) {
    case Command::New:
      page.ResetToDefaults();
      window_.ShowModemFrame(&page);
      return true;
    // A unit file opened in single mode brings its unit with it: no check of its serial number.
    case Command::Open: return page.OpenConfigFile(false, true);
    case Command::OpenFile: return OpenFile(args.file);
    case Command::Save: return page.SaveConfigFile();
    case Command::SaveAs: return page.SaveConfigFileAs();
    case Command::Settings: return ChangeCommsSettings();
    case Command::ReadUnit: return page.ReadUnit(false);
    case Command::WriteUnit: return page.WriteUnit(false, true, true);
    case Command::WriteUnitAll: return page.WriteUnit(true, true, true);
    case Command::SetDefaults: return page.SetFactoryDefaults();
    case Command::Reset: return page.UnitQuery();
    case Command::AdvancedMode: return SetAdvancedAccess(args.on);
    default: return false;
  }
}

bool SingleMode::OpenFile(const std::string& file) {
  return CurrentPage().LoadConfigFile(false, true, file);
}

bool SingleMode::ChangeCommsSettings() {
  TFrame_Modem& page = CurrentPage();
  model::TK762Runit& unit = page.Unit();
  TForm_CommsSettings dialog(&window_);
  dialog.Execute({unit.OwnLink->CommPort, unit.RetryLimitOverRadio});
  if (!dialog.Run()) return false;
  const CommsSettings chosen = dialog.Settings();
  page.SetComPort(chosen.port);
  page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
  unit.RetryLimitOverRadio = chosen.retries;
  return true;
}

// Single mode has no system tree to hold an advanced mode: the Advanced tool button gives both
// pages their advanced access, so that the "Modem", "S Regs" and "Config Settings" tabs are there
// to use.
bool SingleMode::SetAdvancedAccess(bool on) {
  advanced_ = on;
  local_->SetAdvancedAccess(on);
  remote_->SetAdvancedAccess(on);
  return true;
}

std::string SingleMode::FileTitle() const { return CurrentPage().GetFileTitle(); }

bool SingleMode::PageUnsaved(UnitPage which) const {
  TFrame_Modem& page = which == UnitPage::Local ? *local_ : *remote_;
  const bool pending = page.AskMainCancel();
  return pending || page.State().HoldsUnsavedChanges();
}

std::optional<int> SingleMode::TerminalComPort() const {
  return CurrentPage().Unit().OwnLink->CommPort;
}

}  // namespace ui
