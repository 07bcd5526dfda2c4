#include "ui/main/system_mode.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include <QTreeWidgetItem>

#include "files/ini_unit.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "ui/dialogs/comms_settings_form.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/main/command_lock.h"
#include "ui/main/main_form.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/program_services.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_connections.h"

namespace ui {
namespace {

// The commands system mode runs; the radio session's, the statistics', the connections' and the
// unit list's come with them.
constexpr Command kSystemModeCommands[] = {
    Command::New,           Command::Open,
    Command::Save,          Command::SaveAs,
    Command::OpenRecent,    Command::OpenFile,
    Command::Settings,      Command::ReadUnit,
    Command::WriteUnit,     Command::WriteUnitAll,
    Command::SetDefaults,   Command::LoadRadioStatistics,
    Command::LoadAllCommsStats, Command::LoadCommsStats,
    Command::RSSI,          Command::InitSerialNumber,
    Command::InitHardwareRevision, Command::Hangup,
    Command::Reset,         Command::AdvancedMode,
    Command::Identify,      Command::UnitVersion,
    // The over-radio session, the BER test along a connection, and Find.
    Command::ConfigureOverRadio, Command::Disconnect,
    Command::BERTest,       Command::Find,
};

}  // namespace

SystemMode::SystemMode(TMainForm& window, const ProgramServices& services, QtUnitHost& host,
                       files::TK762RMCFGRegEntries& recentFiles)
    : window_(window),
      host_(host),
      settingsPage_(new TFrame_SystemConfig),
      tree_(new TFrame_Connections(services, *settingsPage_)) {
  const files::TINISettings& settings = services.Settings();
  tree_->SetOwner(this);
  tree_->SetRecentFiles(&recentFiles);
  tree_->SetFileExtension(settings.SystemFileExtension);
  if (!services.Ini().GetProjectFileFilter().empty())
    tree_->SetDialogFilter(services.Ini().GetProjectFileFilter());
  // "Load new modem into system" reads the new unit as the Read command does, with the window
  // locked while it talks to the modem.
  tree_->ReadNewUnit = [this] { return window_.RunCommand(Command::ReadUnit); };
  tree_->RunRSSICommand = [this] { return window_.RunCommand(Command::RSSI); };
  tree_->PageWindowLocker = [this](bool raise) -> std::shared_ptr<void> {
    return std::make_shared<CommandLock::Hold>(window_.Lock(), raise);
  };
  QObject::connect(tree_, &TFrame_Connections::selectionChanged, &window_,
                   &TMainForm::UpdateActions);
  QObject::connect(tree_, &TFrame_Connections::fileLoaded, &window_, &TMainForm::FrameFileLoaded);
  QObject::connect(tree_, &TFrame_Connections::fileSaved, &window_, &TMainForm::FrameFileSaved);
  ConnectSession();
  window_.SetSystemTree(tree_);
  window_.SetSystemPage(settingsPage_);
  host_.SetSystemSource(tree_);
  window_.SetCommandTarget(this);
}

SystemMode::~SystemMode() {
  host_.SetSystemSource(nullptr);
  tree_->SetOwner(nullptr);
  tree_->ReadNewUnit = nullptr;
  tree_->RunRSSICommand = nullptr;
  window_.SetCommandTarget(nullptr);
}

bool SystemMode::Runs(Command command) const {
  return std::find(std::begin(kSystemModeCommands), std::end(kSystemModeCommands), command) !=
         std::end(kSystemModeCommands);
}

bool SystemMode::Run(Command command, const CommandArgs& args) {
  if (std::optional<bool> done = RunSessionCommand(command)) return *done;
  TFrame_Modem* page = CurrentUnitPage();
  switch (command) {
    case Command::New: return NewSystem();
    case Command::Open: return tree_->OpenSystemFile();
    case Command::OpenRecent: return tree_->OpenRecentFile(args.recentFile);
    // A file from the command line or dropped on the window: the window has asked about unsaved
    // work already.
    case Command::OpenFile: return tree_->LoadSystemFile(args.file);
    case Command::Save: return tree_->SaveSystemFile();
    case Command::SaveAs: return tree_->SaveSystemFileAs();
    case Command::Settings: return ChangeCommsSettings();
    case Command::AdvancedMode: return tree_->SetAdvancedMode(args.on) == args.on;
    case Command::UnitVersion: return ShowFirmwareVersions();
    default: break;
  }
  SystemUnitCommands& units = tree_->Commands();
  switch (command) {
    case Command::ReadUnit: return units.ReadUnit();
    case Command::WriteUnit: return units.WriteUnit(false);
    case Command::WriteUnitAll: return units.WriteUnit(true);
    case Command::SetDefaults: return units.SetFactoryDefaults();
    case Command::LoadRadioStatistics: return units.LoadRadioStatistics();
    case Command::LoadAllCommsStats: return units.ReadAllCommsStats();
    case Command::LoadCommsStats: return units.ReadCommsStats();
    case Command::InitSerialNumber: return units.InitSerialNumber();
    case Command::InitHardwareRevision: return units.InitHardwareRevision();
    case Command::Hangup: return units.Hangup();
    case Command::Reset: return units.ResetModem();
    case Command::Identify: return units.IdentifyConnectedModem(page);
    case Command::RSSI: return RunRSSI();
    default: return false;
  }
}

// On a connection the RSSI test only selects the connection's unit; on a unit it runs there.
bool SystemMode::RunRSSI() {
  QTreeWidgetItem* node = tree_->SelectedNode();
  if (tree_->NodeKind(node) == systemtree::TreeNodeKind::Connection) {
    tree_->SelectNode(node->parent());
    return false;
  }
  TFrame_Modem* page = tree_->UnitFrameOfNode(node);
  return page != nullptr && tree_->Commands().RunRSSI(*page);
}

// The session's commands, the BER test and Find. New, Open, a recent file and a dropped file first end a running
// session (the user may keep it, and the command stops): the session's pages and nodes must not
// go while it runs. Connecting and hanging up talk to the modem with the window locked, so that
// nothing frees the pages while the models wait for it.
std::optional<bool> SystemMode::RunSessionCommand(Command command) {
  SystemConnections& connections = tree_->Connections();
  switch (command) {
    case Command::New:
    case Command::Open:
    case Command::OpenRecent:
    case Command::OpenFile:
      if (!connections.EndSessionFirst()) return false;
      return std::nullopt;
    case Command::ConfigureOverRadio: {
      const CommandLock::Hold hold(window_.Lock(), true);
      return connections.ConnectRemote(tree_->SelectedNode());
    }
    case Command::Disconnect: {
      const CommandLock::Hold hold(window_.Lock(), false);
      return connections.Session().Disconnect(true);
    }
    case Command::Find: return connections.Find();
    case Command::BERTest: return connections.RunBER(tree_->SelectedNode());
    default: return std::nullopt;
  }
}

void SystemMode::ConnectSession() {
  SystemConnections* connections = &tree_->Connections();
  QObject::connect(connections, &SystemConnections::remoteConnected, &window_,
                   &TMainForm::RemoteConnected);
  QObject::connect(connections, &SystemConnections::remoteDisconnected, &window_,
                   &TMainForm::RemoteDisconnected);
  QObject::connect(connections, &SystemConnections::remoteConfigRequested, &window_,
                   [this] { window_.RunCommand(Command::ConfigureOverRadio); });
  QObject::connect(connections, &SystemConnections::disconnectRequested, &window_,
                   [this] { window_.RunCommand(Command::Disconnect); });
  QObject::connect(connections, &SystemConnections::berRequested, &window_,
                   [this] { window_.RunCommand(Command::BERTest); });
}

bool SystemMode::RemoteSessionActive() const { return tree_->Connections().Session().Active(); }

// Closing ends a session as a best effort, without asking: the window goes whatever the hang-up
// gave.
void SystemMode::WindowClosing() { tree_->Connections().Session().Disconnect(false); }

bool SystemMode::NewSystem() {
  if (!tree_->NewSystem()) return false;
  tree_->SetAdvancedMode(false);
  window_.ShowSystemFrame();
  return true;
}

bool SystemMode::ChangeCommsSettings() {
  TFrame_Modem* page = CurrentUnitPage();
  if (page == nullptr) return false;
  model::TK762Runit& unit = page->Unit();
  TForm_CommsSettings dialog(&window_);
  dialog.Execute({unit.OwnLink->CommPort, unit.RetryLimitOverRadio});
  if (!dialog.Run()) return false;
  const CommsSettings chosen = dialog.Settings();
  page->SetComPort(chosen.port);
  page->SetConfigChannel(model::TConnectionChannel::ConfigPort);
  unit.RetryLimitOverRadio = chosen.retries;
  return true;
}

bool SystemMode::ShowFirmwareVersions() {
  QTreeWidgetItem* node = tree_->SelectedNode();
  if (tree_->NodeKind(node) == systemtree::TreeNodeKind::Connection) node = node->parent();
  TFrame_Modem* page = tree_->UnitFrameOfNode(node);
  if (page == nullptr) return false;
  page->ShowVersion();
  return true;
}

NodeKind SystemMode::SelectedNode() const {
  switch (tree_->SelectedNodeKind()) {
    case systemtree::TreeNodeKind::Unit: return NodeKind::Unit;
    case systemtree::TreeNodeKind::Connection: return NodeKind::Connection;
    default: return NodeKind::None;
  }
}

bool SystemMode::AdvancedMode() const { return tree_->AdvancedMode(); }

std::string SystemMode::FileTitle() const { return tree_->GetSystemFileName(); }

SystemFileState SystemMode::SystemFile() const {
  // A pending edit is committed first (a tool button or the close box takes no focus), so that a
  // value typed last counts; one that does not parse counts as unsaved work.
  const bool pending = !tree_->CanLeaveCurrentUnit();
  return {tree_->IsModified() || pending, tree_->IsSaved() && !pending,
          tree_->AnyUnitModified() || pending};
}

bool SystemMode::SaveSystemFile() { return tree_->SaveSystemFile(); }

std::optional<int> SystemMode::TerminalComPort() const {
  if (TFrame_Modem* page = CurrentUnitPage()) return page->Unit().OwnLink->CommPort;
  return settingsPage_->SelectedCommPort();
}

// --- SystemTreeOwner ---

TFrame_Modem* SystemMode::CurrentUnitPage() const {
  return qobject_cast<TFrame_Modem*>(window_.CurrentPage());
}

void SystemMode::ShowUnitPage(TFrame_Modem* page) {
  window_.ShowNodeFrame(page != nullptr ? NodeKind::Unit : NodeKind::None, page);
  if (page != nullptr) page->FlashUnitName();
  window_.UpdateActions();
}

void SystemMode::ShowSystemPage() {
  window_.ShowNodeFrame(NodeKind::None, nullptr);
  window_.ShowSystemFrame();
  window_.UpdateActions();
}

void SystemMode::ForgetPage(TFrame_Modem* page) {
  if (window_.CurrentPage() == page) window_.ShowModemFrame(nullptr);
}

void SystemMode::SetAdvancedIndicator(bool on) { window_.SetAdvancedModeIndicator(on); }

void SystemMode::SystemFileChanged() {
  window_.UpdateCaption();
  window_.UpdateRecentFilesMenu();
}

}  // namespace ui
