#include "ui/system/system_unit_commands.h"

#include <optional>
#include <string>

#include "model/link/serial_link.h"
#include "model/operations/write_errors.h"
#include "model/unit/unit_model.h"
#include "ui/dialogs/connected_unit_no_config_form.h"
#include "ui/dialogs/different_unit_form.h"
#include "ui/dialogs/new_unit_form.h"
#include "ui/pages/modem_page.h"
#include "ui/system/system_unit_texts.h"
#include "ui/system/system_units.h"
#include "ui/widgets/message_box.h"

namespace ui {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;
using model::TConnectionChannel;
using model::TK762Runit;

namespace {

std::int64_t StoredSerial(const TFrame_Modem& page) {
  return page.Unit().StoredIdentity.SerialNumber;
}

// A modem that answered "EMPTY" (or 0) has no serial number yet: it is no unit's modem.
bool SerialUninitialised(const model::TUnitIdentification& identity) {
  return identity.SerialInvalid || identity.SerialNumber <= 0;
}

sysio::NamedUnit Named(const TFrame_Modem& page) {
  return {page.Unit().Name, StoredSerial(page)};
}

}  // namespace

// --- Reading ---

bool SystemUnitCommands::ReadUnit() {
  bool read = false;
  for (;;) {
    TFrame_Modem* page = units_.CurrentUnitPage();
    if (page == nullptr) return false;
    if (ReadStep(*page, page->Unit().OwnLink->CommPort, read) == Next::Done) return read;
  }
}

// One pass of Read Unit on the page; ReadAgain when the modem's identity or the current page
// changed and the read starts over.
SystemUnitCommands::Next SystemUnitCommands::ReadStep(TFrame_Modem& page, int port, bool& read) {
  TK762Runit& unit = page.Unit();
  if (!page.CheckUnitLink()) {
    ReportFailedExchange(page, true);
    return Next::Done;
  }
  if (SerialUninitialised(unit.LinkIdentity))
    return OfferSerialInitialisation() ? Next::ReadAgain : Next::Done;

  const std::int64_t modemSerial = unit.LinkIdentity.SerialNumber;
  const std::int64_t stored = StoredSerial(page);
  TFrame_Modem* other = units_.FindOtherUnitBySerial(&page, modemSerial);
  if (modemSerial == stored || (other == nullptr && stored == 0)) {
    read = page.ReadUnit(false);
    return Next::Done;
  }
  // The remote unit of a session is the unit its connection names: nothing else is read there.
  if (unit.ConnectionChannel == TConnectionChannel::OverRadio) {
    const std::string text = other == nullptr
                                 ? sysio::RemoteNotInSystemText(stored, modemSerial)
                                 : sysio::WrongAssociationText(other->Unit().Name);
    ShowMessage(units_.DialogParent(), MessageKind::Error, MessageButtons::OkCancel, text);
    return Next::Done;
  }
  if (other == nullptr) return ReadNewModem(page, port);

  TForm_DifferentUnit dialog(units_.DialogParent());
  switch (dialog.Execute({unit.Name, stored}, {other->Unit().Name, StoredSerial(*other)})) {
    case TForm_DifferentUnit::kLoadIntoSelected:
      read = ReadIntoSelected(page);
      break;
    case TForm_DifferentUnit::kGoToConfiguration:
      units_.ShowUnit(*other);
      units_.RunReadUnitCommand();
      break;
    case TForm_DifferentUnit::kNoAction: break;
  }
  return Next::Done;
}

// The modem is no unit of the system and the configuration belongs to another modem.
SystemUnitCommands::Next SystemUnitCommands::ReadNewModem(TFrame_Modem& page, int port) {
  TForm_NewUnit dialog(units_.DialogParent());
  switch (dialog.Execute()) {
    case TForm_NewUnit::kAddToProject: {
      units_.SetSystemModified();
      TFrame_Modem* added = units_.AddUnit();
      if (added == nullptr) return Next::Done;
      TakeModem(*added, page, port);
      return Next::ReadAgain;
    }
    case TForm_NewUnit::kLoadIntoSelected:
      // The configuration takes the modem's identity, so the next pass reads it in.
      page.Unit().ResetReadState();
      page.SetModified();
      return Next::ReadAgain;
    case TForm_NewUnit::kNone: break;
  }
  return Next::Done;
}

// The modem of another unit read into the selected configuration, which keeps its own identity.
bool SystemUnitCommands::ReadIntoSelected(TFrame_Modem& page) {
  units_.SetSystemModified();
  const bool ok = page.Unit().ReadConnected();
  page.RefreshControls();
  page.SetModifiedUnsynchronised(!ok);
  if (!ok) {
    ShowError(units_.DialogParent(), sysio::kCommunicationsError);
    page.UpdateSyncPanel();
  }
  page.UpdateButtonStates();
  page.NotifyOwnerChanged();
  return ok;
}

// The target unit takes the modem the page found, on the page's port, and becomes current.
void SystemUnitCommands::TakeModem(TFrame_Modem& target, TFrame_Modem& from, int port) {
  TK762Runit& unit = target.Unit();
  unit.CopyIdentification(from.Unit().LinkIdentity);
  unit.ResetReadState();
  target.ShowSerialNumber();
  units_.ShowUnit(target);
  target.SetComPort(port);
  units_.Repaint();
}

// Asks to give the modem its serial number; true when it now has one.
bool SystemUnitCommands::OfferSerialInitialisation() {
  if (ShowMessage(units_.DialogParent(), MessageKind::Error, MessageButtons::YesNo,
                  sysio::kNotInitialised) != MessageAnswer::Yes)
    return false;
  return RunOnCurrentUnit(&TK762Runit::SetSerialNumber, &SystemUnitCommands::ReportEntryFailure);
}

// A serial number or hardware revision that did not reach the modem: a refused password, or a
// failed exchange unless the user cancelled the entry.
void SystemUnitCommands::ReportEntryFailure(TFrame_Modem& page) {
  const TK762Runit& unit = page.Unit();
  if (unit.PasswordRefused)
    ShowError(units_.DialogParent(), sysio::kInvalidPassword);
  else if (!unit.EntryCancelled)
    ShowError(units_.DialogParent(), sysio::kCommunicationError);
}

// A failed exchange with no other unit to blame: a plain answer where the remote unit's was
// expected is the session's to explain.
void SystemUnitCommands::ReportFailedExchange(TFrame_Modem& page, bool compareSerial) {
  if (page.Unit().PlainAnswerSeen)
    units_.ReportLocalModemMismatch(compareSerial);
  else
    ShowError(units_.DialogParent(), sysio::kCommunicationError);
}

// --- Writing ---

bool SystemUnitCommands::WriteUnit(bool all) {
  TFrame_Modem* page = units_.CurrentUnitPage();
  if (page == nullptr || !units_.CanLeaveCurrentUnit()) return false;
  bool stopped = false;
  const bool ok = WriteThroughPage(*page, all, stopped);
  if (ok) {
    Written(*page);
  } else if (!stopped) {
    if (page->Unit().DifferentUnit)
      ResolveIdentity(*page);
    else
      ReportFailedExchange(*page, true);
  }
  // A remote unit whose link settings changed is no longer reachable on the session's link.
  if (page->IsOverRadioRemote()) {
    ShowInformation(units_.DialogParent(), sysio::kDisconnectingFromRemote);
    units_.DisconnectSessionWithoutAsking();
  }
  return ok;
}

// The link-change confirmation, then the changes (or everything) to the page's own modem only.
// `stopped` tells that nothing was sent: the user refused, or the firmware cannot take it.
bool SystemUnitCommands::WriteThroughPage(TFrame_Modem& page, bool all, bool& stopped) {
  TK762Runit& unit = page.Unit();
  const bool changesOnly = !all && !unit.Changed;
  return GuardedWrite(
      [&] {
        if (!(changesOnly ? unit.ConfirmLinkChangesDetailed() : unit.ConfirmLinkChanges())) {
          stopped = true;
          return false;
        }
        return changesOnly ? unit.WriteChangesVerified() : unit.WriteVerified();
      },
      stopped);
}

// A write refused before it sends (the firmware cannot take it, the key is sixteen zero bytes)
// writes nothing; its message says why.
template <typename Write>
bool SystemUnitCommands::GuardedWrite(Write&& write, bool& stopped) {
  try {
    return write();
  } catch (const model::EWriteRefused& refused) {
    ShowError(units_.DialogParent(), refused.what());
    stopped = true;
    return false;
  }
}

void SystemUnitCommands::Written(TFrame_Modem& page) {
  page.Unit().SetChanged(false);
  page.UpdateSyncPanel();
  page.ShowRadioParameters();
  page.MarkWritten();
}

// A write found another modem than the configuration's.
void SystemUnitCommands::ResolveIdentity(TFrame_Modem& page) {
  const model::TUnitIdentification& modem = page.Unit().LinkIdentity;
  if (SerialUninitialised(modem)) {
    if (OfferSerialInitialisation()) WriteUnit(true);
    return;
  }
  if (TFrame_Modem* other = units_.FindOtherUnitBySerial(&page, modem.SerialNumber))
    WriteOverOtherUnit(page, *other);
  else
    WriteModemNewToSystem(page);
}

void SystemUnitCommands::WriteModemNewToSystem(TFrame_Modem& page) {
  TK762Runit& unit = page.Unit();
  // A configuration that belongs to no modem yet becomes this modem's.
  if (StoredSerial(page) == 0) {
    unit.ResetReadState();
    page.ShowSerialNumber();
    units_.SetSystemModified();
    bool stopped = false;
    if (GuardedWrite([&] { return unit.WriteConnected(); }, stopped))
      Written(page);
    else if (!stopped)
      ReportFailedExchange(page, true);
    return;
  }
  TForm_ConnectedUnitNoConfig dialog(units_.DialogParent());
  switch (dialog.Execute()) {
    case TForm_ConnectedUnitNoConfig::kWriteIntoNewUnit:
      unit.ResetReadState();
      page.ShowSerialNumber();
      units_.SetSystemModified();
      WriteUnit(true);
      break;
    case TForm_ConnectedUnitNoConfig::kAddAsNewUnit: {
      TFrame_Modem* added = units_.AddUnit();
      if (added == nullptr) break;
      added->LoadUnitText(page.UnitText());
      added->Unit().CopyIdentification(unit.LinkIdentity);
      added->Unit().ResetReadState();
      added->ShowSerialNumber();
      units_.SetSystemModified();
      units_.ShowUnit(*added);
      // The new unit's modem is the one on this page's port, whatever port new units get.
      added->SetComPort(unit.OwnLink->CommPort);
      units_.Repaint();
      WriteUnit(true);
      break;
    }
    case TForm_ConnectedUnitNoConfig::kNoOption: break;
  }
}

void SystemUnitCommands::WriteOverOtherUnit(TFrame_Modem& page, TFrame_Modem& other) {
  TK762Runit& unit = page.Unit();
  const std::string question =
      sysio::OverwriteOtherUnitText(other.Unit().Name, unit.LinkIdentity.SerialNumber);
  if (ShowMessage(units_.DialogParent(), MessageKind::Warning, MessageButtons::OkCancel,
                  question) != MessageAnswer::Ok)
    return;
  bool stopped = false;
  const bool ok = GuardedWrite(
      [&] {
        if (!unit.ConfirmLinkChanges()) {
          stopped = true;
          return false;
        }
        return unit.WriteConnected();
      },
      stopped);
  if (ok)
    Written(page);
  else if (!stopped)
    ShowError(units_.DialogParent(), sysio::kErrorProgrammingUnit);
}

// --- Defaults and checks ---

bool SystemUnitCommands::SetFactoryDefaults() {
  TFrame_Modem* page = units_.CurrentUnitPage();
  if (page == nullptr) return false;
  const bool session = units_.SessionRemotePage() != nullptr;
  if (ShowMessage(units_.DialogParent(), MessageKind::Warning, MessageButtons::OkCancel,
                  session ? sysio::kFactoryDefaultsOverRadio : sysio::kFactoryDefaults) !=
      MessageAnswer::Ok)
    return false;
  const bool ok = page->Unit().FactoryDefaultsVerified();
  if (ok)
    page->SetModifiedUnsynchronised(true);
  else
    VerifyConnectedModem(*page);
  return ok;
}

void SystemUnitCommands::VerifyConnectedModem(TFrame_Modem& page) {
  const TK762Runit& unit = page.Unit();
  const std::int64_t modemSerial = unit.LinkIdentity.SerialNumber;
  if (unit.DifferentUnit && modemSerial > 0) {
    std::optional<sysio::NamedUnit> owner;
    if (TFrame_Modem* other = units_.FindOtherUnitBySerial(&page, modemSerial))
      owner = Named(*other);
    ShowError(units_.DialogParent(),
              sysio::WrongConfigurationText(Named(page), modemSerial, owner));
  } else if (unit.DifferentUnit) {
    ShowError(units_.DialogParent(), sysio::kErrorCommunicatingWithModem);
  } else {
    ReportFailedExchange(page, true);
  }
}

// --- Statistics, serial number, reset, hang-up ---

bool SystemUnitCommands::LoadRadioStatistics() {
  TFrame_Modem* page = units_.CurrentUnitPage();
  if (page == nullptr) return false;
  const bool ok = page->Unit().ReadStatusConnected();
  page->ShowRadioStatistics();
  if (!ok) {
    if (page->Unit().PlainAnswerSeen)
      units_.ReportLocalModemMismatch(false);
    else
      ShowError(units_.DialogParent(), sysio::kErrorLoadingRadioStatistics);
  }
  page->UpdateSyncPanel();
  return ok;
}

bool SystemUnitCommands::RunOnCurrentUnit(UnitStep step, FailureReport report) {
  TFrame_Modem* page = units_.CurrentUnitPage();
  if (page == nullptr) return false;
  const bool ok = (page->Unit().*step)();
  if (!ok) (this->*report)(*page);
  return ok;
}

bool SystemUnitCommands::ReadAllCommsStats() {
  return RunOnCurrentUnit(&TK762Runit::StatisticsVerified,
                          &SystemUnitCommands::VerifyConnectedModem);
}

bool SystemUnitCommands::ReadCommsStats() {
  return RunOnCurrentUnit(&TK762Runit::StatisticsForVerified,
                          &SystemUnitCommands::VerifyConnectedModem);
}

bool SystemUnitCommands::InitSerialNumber() {
  TFrame_Modem* page = units_.CurrentUnitPage();
  if (page == nullptr) return false;
  const bool ok = page->InitialiseSerialNumber();
  if (!ok) ReportEntryFailure(*page);
  return ok;
}

bool SystemUnitCommands::InitHardwareRevision() {
  return RunOnCurrentUnit(&TK762Runit::SetHardwareRevision,
                          &SystemUnitCommands::ReportEntryFailure);
}

bool SystemUnitCommands::ResetModem() {
  TFrame_Modem* page = units_.CurrentUnitPage();
  if (page == nullptr) return false;
  TK762Runit& unit = page->Unit();
  const bool verified = StoredSerial(*page) != 0;
  const bool ok = verified ? unit.ResetVerified() : unit.ResetConnected();
  if (ok) return true;
  if (verified && unit.ConnectionChannel == TConnectionChannel::OverRadio) {
    ShowInformation(units_.DialogParent(), sysio::kDisconnectingFromRemoteAfterReset);
    units_.DisconnectSessionWithoutAsking();
  } else {
    VerifyConnectedModem(*page);
  }
  return false;
}

bool SystemUnitCommands::Hangup() {
  TFrame_Modem* page = units_.CurrentUnitPage();
  if (page == nullptr || units_.SessionRemotePage() != nullptr) return false;
  return page->Unit().Disconnect();
}

// --- Commands on a node ---

bool SystemUnitCommands::IdentifyConnectedModem(TFrame_Modem* unitPage) {
  TFrame_Modem* page = unitPage != nullptr ? unitPage : units_.SessionRemotePage();
  if (page == nullptr) return false;
  if (!page->CheckUnitLink()) {
    ShowError(units_.DialogParent(), sysio::kCommunicationError);
    return false;
  }
  const model::TUnitIdentification& modem = page->Unit().LinkIdentity;
  std::optional<std::string> name;
  if (TFrame_Modem* owner = units_.FindOtherUnitBySerial(nullptr, modem.SerialNumber))
    name = owner->Unit().Name;
  ShowInformation(units_.DialogParent(),
                  sysio::ConnectedModemDetailsText(
                      name, {modem.SerialText, modem.ModemFirmware, modem.Date,
                             modem.RadioFirmware}));
  return true;
}

bool SystemUnitCommands::RunRSSI(TFrame_Modem& unitPage) {
  units_.ShowUnit(unitPage);
  units_.Repaint();
  const bool ok = unitPage.Unit().RSSIConnected();
  if (!ok) ShowError(units_.DialogParent(), sysio::kUnableToCommunicate);
  return ok;
}

bool SystemUnitCommands::RunBER(TFrame_Modem& unitPage, const model::TRoutingPath& path) {
  units_.ShowUnit(unitPage);
  TK762Runit& unit = unitPage.Unit();
  unit.DialPath.Assign(path);
  units_.Repaint();
  const bool ok = unit.BERTestVerified();
  if (!ok)
    ShowError(units_.DialogParent(), unit.DifferentUnit ? sysio::kLocalUnitNotConnected
                                                        : sysio::kUnableToConnectRemote);
  return ok;
}

}  // namespace ui
