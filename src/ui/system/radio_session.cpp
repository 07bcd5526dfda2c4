/*
 * Runs one radio configuration session at a time: a local modem page on the cable, and a remote
 * page reached through it over the radio. Connect points the remote unit through the local one and
 * dials. Only on success does it store the nodes and pages and mark the session active; every
 * failure puts the remote page back on the cable. While active, the queries report the session's
 * pages and nodes. Disconnect hangs up, asking on failure, and End puts both pages back on the
 * cable and selects a node.
 */
#include "ui/system/radio_session.h"

#include <optional>
#include <string_view>

#include "ui/pages/modem_page.h"
#include "ui/system/radio_session_rules.h"
#include "ui/widgets/message_box.h"

namespace ui {

namespace {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;
using model::TConnectionChannel;

constexpr std::string_view kErrorConnecting = "Error Connecting to remote unit";
constexpr std::string_view kDisconnectFailed =
    "Error attempting to disconnect\r\n\r\nDo you wish to continue to abort remote configuration?";
constexpr std::string_view kLeaveSession =
    "Currently configuring over the radio\r\n\r\nWould you like to disconnect ?";

}  // namespace

// Both pages read as null when no session is active.
TFrame_Modem* RadioSession::LocalPage() const { return active_ ? local_.data() : nullptr; }

TFrame_Modem* RadioSession::RemotePage() const { return active_ ? remote_.data() : nullptr; }

bool RadioSession::HoldsNode(const QTreeWidgetItem* node) const {
  return active_ && node != nullptr &&
         (node == connection_ || node == localNode_ || node == remoteNode_);
}

bool RadioSession::HoldsPage(const TFrame_Modem* page) const {
  return active_ && page != nullptr && (page == local_.data() || page == remote_.data());
}

void RadioSession::BackOnCable(TFrame_Modem* page) {
  if (page == nullptr) return;
  page->Unit().ViaUnit = nullptr;
  page->SetConfigChannel(TConnectionChannel::ConfigPort);
}

bool RadioSession::Connect(const SessionConnection& c) {
  if (active_ || c.connection == nullptr || c.local == nullptr) return false;
  // The connection node is selected before the remote is checked, so a missing remote still leaves
  // it selected.
  tree_.SelectNode(c.connection, false);
  // A remote that is the local page itself is refused.
  if (c.remote == nullptr || c.remote == c.local) return false;
  TFrame_Modem& local = *c.local;
  TFrame_Modem& remote = *c.remote;
  model::TK762Runit& localUnit = local.Unit();
  model::TK762Runit& remoteUnit = remote.Unit();
  tree_.ShowPage(local);
  remote.UpdateButtonStates();
  tree_.Repaint();

  // The dial path goes to the local unit, which carries the remote unit's traffic through ViaUnit.
  localUnit.DialPath.Assign(c.path);
  remoteUnit.ViaUnit = &localUnit;
  remote.SetConfigChannel(TConnectionChannel::OverRadio);
  localUnit.ViaUnit = nullptr;
  local.SetConfigChannel(TConnectionChannel::ConfigPort);
  local.UpdateButtonStates();
  // The dial waits by the local unit's delay; every answer of the remote unit comes the same way
  // back, so its waits grow as much.
  localUnit.ExtraRadioDelay = radiosession::ExtraRadioDelayFor(c.path);
  remoteUnit.ExtraRadioDelay = localUnit.ExtraRadioDelay;

  // The checks run in order: the cable link, then whether a different unit answered, then the
  // dial. Only a successful dial records the session.
  if (!local.CheckUnitLink()) {
    ShowError(tree_.DialogParent(), kErrorConnecting);
  } else if (localUnit.DifferentUnit) {
    local.ShowCommsError();
  } else if (localUnit.Connect()) {
    active_ = true;
    connection_ = c.connection;
    localNode_ = c.localNode;
    remoteNode_ = c.remoteNode;
    local_ = &local;
    remote_ = &remote;
    tree_.ShowPage(remote);
    remoteUnit.CopyRemoteLinkSettings();
    remote.UpdateButtonStates();
    tree_.RemoteConnected();
    return true;
  } else if (!localUnit.PasswordCancelled) {
    local.ShowCommsError(std::string(kErrorConnecting));
  }
  // Every failure leaves the remote page on the cable again; the local page is already on its
  // configuration port.
  BackOnCable(&remote);
  remote.UpdateButtonStates();
  return false;
}

bool RadioSession::Disconnect(bool ask, QTreeWidgetItem* select) {
  if (!active_) return true;
  // A remote page that is gone counts as a failed hang-up.
  const bool hungUp = remote_ && remote_->Unit().Disconnect();
  // After a failed hang-up, any answer but Yes keeps the session and selects its connection node
  // again. Without ask, the session ends anyway.
  if (!hungUp && ask &&
      ShowMessage(tree_.DialogParent(), MessageKind::Error, MessageButtons::YesNoCancel,
                  kDisconnectFailed) != MessageAnswer::Yes) {
    tree_.SelectNode(connection_, false);
    return false;
  }
  End(select);
  return true;
}

void RadioSession::End(QTreeWidgetItem* select) {
  if (!active_) return;
  // With no node given, the local unit's node is selected.
  QTreeWidgetItem* const selected = select != nullptr ? select : localNode_;
  if (remote_) {
    BackOnCable(remote_);
    remote_->UpdateButtonStates();
  }
  BackOnCable(local_);
  // The session is cleared before RemoteDisconnected and SelectNode run, so the queries they may
  // make already find no session.
  active_ = false;
  connection_ = localNode_ = remoteNode_ = nullptr;
  local_.clear();
  remote_.clear();
  tree_.RemoteDisconnected();
  tree_.SelectNode(selected, true);
}

bool RadioSession::LeaveForNode(QTreeWidgetItem* node) {
  // Selecting the connection node itself, or doing so with no session, asks nothing.
  if (!active_ || node == connection_) return false;
  if (ShowMessage(tree_.DialogParent(), MessageKind::Information, MessageButtons::YesNo,
                  kLeaveSession) != MessageAnswer::Yes) {
    tree_.SelectNode(connection_, false);
    return false;
  }
  // After Yes, the chosen node is selected once the session ends.
  return Disconnect(true, node);
}

// The modem on the cable names itself when it answered the remote unit's identification in the
// remote unit's place; only the serial number of that answer says which modem it is.
void RadioSession::ReportLocalModemMismatch(bool compare) {
  if (!active_ || !local_ || !remote_) return;
  const model::TK762Runit& local = local_->Unit();
  // Without compare there is no serial, so the mismatch error is always shown.
  const std::optional<std::int64_t> cableSerial =
      compare ? remote_->Unit().PlainAnswerSerial : std::nullopt;
  if (cableSerial && *cableSerial == local.StoredIdentity.SerialNumber) {
    // The radio link went, but the modem on the cable is the right one: the session is over.
    End();
    return;
  }
  ShowError(tree_.DialogParent(),
            radiosession::LocalModemMismatchText(cableSerial, local.Name,
                                                 local.StoredIdentity.SerialNumber));
}

}  // namespace ui
