// The modem page's radio session, from the channel menu of its status bar: "Config Over Radio"
// dials a remote unit along a path typed in "Routing" (its password asked when it has one),
// "Disconnect" hangs the session up, "BER" runs the bit error rate test along a path. In single
// mode the local page dials and the remote page, which the window shows during the session, hangs
// up; in system mode the items only set the channel, and the system tree runs the session.
#include <QAction>
#include <QLabel>
#include <chrono>

#include "ui/dialogs/dial_path_form.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_action_texts.h"
#include "ui/pages/page_guard.h"
#include "ui/widgets/message_box.h"

namespace ui {

namespace {

// Each hop of the path adds its time to every answer that crosses the radio.
constexpr std::chrono::milliseconds kDelayPerHop{1500};

}  // namespace

// The user stopped the exchange: cancelled the remote-access password or aborted the retries.
bool TFrame_Modem::UserAborted() const {
  return unit_->PasswordCancelled || unit_->Host.retriesAborted();
}

// "Routing" on the unit's dial path; the path changes only on OK.
bool TFrame_Modem::AskDialPath() {
  TForm_DialPath dialog(this);
  model::TRoutingPath path = unit_->DialPath.Path;
  if (!dialog.Execute(path)) return false;
  unit_->DialPath.Assign(path);
  return true;
}

bool TFrame_Modem::SelectRadioCommsClick() {
  if (systemMode_) {
    SetConfigChannel(model::TConnectionChannel::OverRadio);
    UpdateButtonStates();
    return true;
  }
  ActionScope action(*this, false);
  if (!action.Started() || !AskDialPath()) return false;
  unit_->ExtraRadioDelay = kDelayPerHop * std::max(unit_->DialPath.Length() - 1, 0);
  unit_->PasswordRefused = false;
  if (!unit_->Connect()) {
    // A password the remote unit refused is not a unit out of reach.
    if (unit_->PasswordRefused)
      ShowError(this, page::PageMessage(page::kInvalidPassword));
    else if (!UserAborted())
      ShowError(this, page::PageMessage(page::kUnableToConnect));
    UpdateSyncPanel();
    return false;
  }
  emit remoteConnected(this);
  return true;
}

bool TFrame_Modem::SelectDisconnectClick() {
  if (systemMode_) {
    c_.status.Panel_ConfigChannel->clear();
    return true;
  }
  ActionScope action(*this, false);
  if (!action.Started()) return false;
  if (!state_.newConfig && !state_.saved &&
      ShowMessage(this, model::MessageKind::Confirmation, model::MessageButtons::YesNoCancel,
                  page::PageMessage(page::kCloseWithoutSaving)) != model::MessageAnswer::Yes)
    return false;
  if (!unit_->Disconnect()) {
    ShowError(this, page::PageMessage(page::kErrorDisconnecting));
    UpdateSyncPanel();
    return false;
  }
  emit remoteDisconnected(this);
  return true;
}

bool TFrame_Modem::SelectBERClick() {
  if (systemMode_) return false;
  ActionScope action(*this, true);
  if (!action.Started() || !AskDialPath()) return false;
  if (unit_->BERTestConnected()) return true;
  if (!UserAborted()) ShowError(this, page::PageMessage(page::kUnableToConnect));
  UpdateSyncPanel();
  return false;
}

void TFrame_Modem::ConnectActionControls() {
  const page::StatusBarControls& s = c_.status;
  const auto run = [this](bool (TFrame_Modem::*action)()) {
    return [this, action] { page::RunShowingErrors(this, [&] { (this->*action)(); }); };
  };
  connect(s.MenuItem_ConfigOverRadio, &QAction::triggered, this,
          run(&TFrame_Modem::SelectRadioCommsClick));
  connect(s.MenuItem_Disconnect, &QAction::triggered, this,
          run(&TFrame_Modem::SelectDisconnectClick));
  connect(s.MenuItem_BER, &QAction::triggered, this, run(&TFrame_Modem::SelectBERClick));
  ConnectMonitorControls();
  ConnectSecurityControls();
  ConnectPLCControls();
}

}  // namespace ui
