#include "ui/main/single_mode.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "ui/dialogs/aes_form.h"
#include "ui/dialogs/comms_settings_form.h"
#include "ui/main/main_form.h"
#include "ui/main/single_mode_texts.h"
#include "ui/pages/modem_page.h"
#include "ui/widgets/message_box.h"

namespace ui {
namespace {

// The commands single mode runs; the rest are the system tree's.
constexpr Command kSingleModeCommands[] = {
    Command::New,          Command::Open,        Command::Save,         Command::SaveAs,
    Command::OpenFile,     Command::Settings,    Command::ReadUnit,     Command::WriteUnit,
    Command::WriteUnitAll, Command::SetDefaults, Command::Reset,        Command::AdvancedMode,
    // The radio session, the monitors and the unit's identity.
    Command::LoadRadioStatistics, Command::LoadAllCommsStats, Command::LoadCommsStats,
    Command::RSSI, Command::BERTest, Command::ConfigureOverRadio, Command::Disconnect,
    Command::InitSerialNumber, Command::InitHardwareRevision,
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
  GiveWindowLock(*local_);
  GiveWindowLock(*remote_);
  // "AES Key": the new key typed twice in the program's key dialog.
  local_->SetAESKeyEditor(&EnterConfirmedKey);
  remote_->SetAESKeyEditor(&EnterConfirmedKey);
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
  QObject::connect(local_, &TFrame_Modem::remoteConnected, &window_,
                   [this] { StartRemoteSession(); });
  QObject::connect(remote_, &TFrame_Modem::remoteDisconnected, &window_,
                   &TMainForm::RemoteDisconnected);
  // A radio configured over the radio changes the link under the session: it is hung up as the
  // channel menu's "Disconnect" does.
  QObject::connect(remote_, &TFrame_Modem::radioConfiguredOverRadio, &window_,
                   [this] { remote_->SelectDisconnectClick(); });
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
    case Command::WriteUnit: return WriteUnit(false);
    case Command::WriteUnitAll: return WriteUnit(true);
    case Command::SetDefaults: return page.SetFactoryDefaults();
    case Command::Reset: return page.UnitQuery();
    case Command::AdvancedMode: return SetAdvancedAccess(args.on);
    case Command::LoadRadioStatistics: return page.LoadRadioStatistics();
    case Command::LoadAllCommsStats:
      return RunStream(&model::TK762Runit::StatisticsConnected, true);
    case Command::LoadCommsStats:
      return RunStream(&model::TK762Runit::StatisticsForConnected, true);
    case Command::RSSI: return RunStream(&model::TK762Runit::RSSIConnected, false);
    case Command::BERTest: return page.SelectBERClick();
    case Command::ConfigureOverRadio: return page.SelectRadioCommsClick();
    case Command::Disconnect: return page.SelectDisconnectClick();
    case Command::InitSerialNumber:
      return InitialiseField([&page] { return page.InitialiseSerialNumber(); });
    case Command::InitHardwareRevision:
      return InitialiseField([&page] { return page.Unit().SetHardwareRevision(); });
    default: return false;
  }
}

bool SingleMode::OpenFile(const std::string& file) {
  return CurrentPage().LoadConfigFile(false, true, file);
}

// The remote unit took settings the link to it no longer has: a hang-up that finds the link gone
// ends the session all the same.
bool SingleMode::WriteUnit(bool all) {
  TFrame_Modem& page = CurrentPage();
  const bool ok = page.WriteUnit(all, true, true);
  if (&page == remote_ && remote_->IsOverRadioRemote()) {
    ShowInformation(&window_, SingleModeTexts::kDisconnectingFromRemote);
    remote_->Unit().Disconnect();
    window_.RemoteDisconnected();
  }
  return ok;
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

// --- The radio session, the monitors and the unit's identity ---

// A page's own actions that talk to the unit lock the window as the menu commands do.
void SingleMode::GiveWindowLock(TFrame_Modem& page) {
  page.SetWindowLocker([this](bool raise) -> std::shared_ptr<void> {
    return std::make_shared<CommandLock::Hold>(window_.Lock(), raise);
  });
}

// The remote page starts afresh on the unit just reached, with the settings in force on the radio
// link, before the window shows it. The unit may be another than the last session's, so the page
// holds no identity of a unit (no serial number) until it reads one. The waits of the hops and the
// retries chosen for the radio belong to the remote unit's exchanges, the ones that cross the
// radio.
void SingleMode::StartRemoteSession() {
  model::TK762Runit& local = local_->Unit();
  model::TK762Runit& remote = remote_->Unit();
  remote.StoredIdentity.Reset();
  remote_->NewConfiguration();
  remote.CopyRemoteLinkSettings();
  remote.ExtraRadioDelay = local.ExtraRadioDelay;
  remote.RetryLimitOverRadio = local.RetryLimitOverRadio;
  window_.RemoteConnected();
}

// A stream shows in its monitor until the user finishes it; one that could not start says so,
// unless the user stopped it.
bool SingleMode::RunStream(bool (model::TK762Runit::*stream)(), bool statistics) {
  TFrame_Modem& page = CurrentPage();
  model::TK762Runit& unit = page.Unit();
  if ((unit.*stream)()) return true;
  if (!unit.Host.retriesAborted()) {
    if (statistics)
      page.ShowCommsError();
    else
      ShowError(&window_, SingleModeTexts::kUnableToCommunicate);
  }
  page.UpdateSyncPanel();
  return false;
}

// A refused password is told from a unit that did not answer.
bool SingleMode::InitialiseField(const std::function<bool()>& set) {
  model::TK762Runit& unit = CurrentPage().Unit();
  const bool ok = set();
  if (unit.PasswordRefused)
    ShowError(&window_, SingleModeTexts::kInvalidPassword);
  else if (!ok && !unit.EntryCancelled && !unit.Host.retriesAborted())
    ShowError(&window_, SingleModeTexts::kCommunicationError);
  CurrentPage().UpdateSyncPanel();
  return ok;
}

void SingleMode::WindowClosing() {
  if (window_.CurrentPage() != remote_) return;
  remote_->Unit().Disconnect();
}

}  // namespace ui
