// The modem page's exchanges with its unit: reading, writing (changes or all, with the offer to
// replace another unit's configuration), factory defaults, the link check and the reset, and the
// page's own defaults. Every failure is told here, in the page's words; the model only says
// whether it worked.
#include <exception>
#include <string>

#include "files/xml_config_document.h"
#include "model/operations/write_errors.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/program_services.h"
#include "ui/widgets/message_box.h"

namespace ui {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;
using page::PageMessage;

namespace {

std::string Decimal(std::int64_t serial) { return std::to_string(serial); }

}  // namespace

bool TFrame_Modem::ReadUnit(bool fresh) {
  const model::TUnitIdentification kept = unit_->StoredIdentity;
  const bool ok = fresh ? unit_->ReadConnectedFresh() : unit_->ReadConnectedFull();
  if (ok) {
    unit_->SetChanged(false);
    unit_->DifferentUnit = false;
    UnitToControls();
    state_.Read();
    ShowSerialNumber();
    if (kept.SerialNumber != 0 && kept.SerialNumber != unit_->StoredIdentity.SerialNumber)
      unit_->CalibrationAccess = false;
  } else {
    // The configuration on the page still belongs to the unit it came from, also when the read
    // got as far as identifying another one.
    unit_->StoredIdentity = kept;
    unit_->SetChanged(true);
    ShowError(this, PageMessage(page::kErrorLoadingData) + services_.Settings().ProductName + ".");
  }
  UpdateButtonStates();
  NotifyOwnerChanged();
  return ok;
}

// A write of changes sends only what differs from what was read; after a failed exchange the
// model is marked changed and the whole configuration goes.
bool TFrame_Modem::WriteUnit(bool writeAll, bool verifySerial, bool offerReplace) {
  if (AskMainCancel()) return false;
  const bool changesOnly = !writeAll && !unit_->Changed;
  bool ok = false;
  try {
    if (!(changesOnly ? unit_->ConfirmLinkChangesDetailed() : unit_->ConfirmLinkChanges())) {
      UpdateButtonStates();
      return false;
    }
    if (changesOnly)
      ok = verifySerial ? unit_->WriteChangesVerified() : unit_->WriteChangesConnected();
    else
      ok = verifySerial ? unit_->WriteVerified() : unit_->WriteConnected();
  } catch (const model::EWriteRefused& refused) {
    // Nothing was sent: the page stays as it was.
    ShowError(this, refused.what());
    UpdateButtonStates();
    return false;
  }
  if (ok) {
    state_.Written();
    unit_->SetChanged(false);
  } else if (!unit_->DifferentUnit) {
    ShowError(this, PageMessage(page::kErrorCommunicatingWithUnit));
    unit_->SetChanged(true);
  } else if (offerReplace) {
    ok = ReplaceDifferentUnit();
  } else {
    ShowError(this, DifferentSerialText() + "\r\n\r\n" + PageMessage(page::kWriteAborted));
  }
  // A unit whose firmware took the version-3 items holds them now: their controls are enabled.
  if (ok) ShowRadioParameters();
  UpdateButtonStates();
  return ok;
}

std::string TFrame_Modem::DifferentSerialText() const {
  return PageMessage(page::kDifferentSerial) +
         model::TK762Runit::FormatSerialNumber(unit_->LinkIdentity.SerialNumber) +
         PageMessage(page::kDifferentSerialEnd);
}

// The modem on the link is not the page's unit: the user may write the page's configuration to
// it all the same.
bool TFrame_Modem::ReplaceDifferentUnit() {
  const std::string question =
      DifferentSerialText() + "\r\n\r\n" + PageMessage(page::kReplaceConfiguration);
  if (ShowMessage(this, MessageKind::Warning, MessageButtons::OkCancel, question) !=
      MessageAnswer::Ok)
    return false;
  bool ok = false;
  try {
    ok = unit_->WriteConnected();
  } catch (const model::EWriteRefused& refused) {
    ShowError(this, refused.what());
    return false;
  }
  if (!ok) {
    ShowError(this, PageMessage(page::kErrorCommunicatingWithUnit));
    unit_->SetChanged(true);
    return false;
  }
  unit_->SetChanged(false);
  unit_->ClearIdentification();
  return true;
}

bool TFrame_Modem::CheckUnitLink() {
  const bool ok = unit_->VerifyConnectedUnit();
  if (!ok) unit_->SetChanged(true);
  UpdateSyncPanel();
  return ok;
}

bool TFrame_Modem::UnitQuery() {
  const bool ok = unit_->ResetConnected();
  if (!ok && !unit_->Host.retriesAborted())
    ShowError(this, PageMessage(page::kCommunicationError));
  UpdateSyncPanel();
  return ok;
}

void TFrame_Modem::SetOverRadioChannel() {
  SetConfigChannel(model::TConnectionChannel::OverRadio);
  UpdateButtonStates();
}

bool TFrame_Modem::SetFactoryDefaults() {
  const bool overRadio = unit_->ConnectionChannel == model::TConnectionChannel::OverRadio;
  const std::string question =
      PageMessage(overRadio ? page::kFactoryDefaultsOverRadio : page::kFactoryDefaults);
  if (ShowMessage(this, MessageKind::Warning, MessageButtons::OkCancel, question) !=
      MessageAnswer::Ok)
    return false;
  const bool ok =
      systemMode_ ? unit_->FactoryDefaultsVerified() : unit_->FactoryDefaultsConnected();
  if (!ok) {
    if (systemMode_)
      ShowCommsError();
    else
      ShowError(this, PageMessage(page::kErrorCommunicatingWithModem));
    UpdateSyncPanel();
    return false;
  }
  SetModified();
  unit_->SetChanged(true);
  return ReadUnit(systemMode_);
}

void TFrame_Modem::ShowCommsError(const std::string& text) {
  if (unit_->DifferentUnit) {
    ShowError(this, PageMessage(page::kNotThisModem) + Decimal(unit_->StoredIdentity.SerialNumber) +
                        "\r\n" + PageMessage(page::kConnectedSerial) +
                        Decimal(unit_->LinkIdentity.SerialNumber));
    return;
  }
  ShowError(this, text.empty() ? PageMessage(page::kErrorCommunicatingDefault) : text);
}

void TFrame_Modem::ShowVersion() {
  const model::TUnitIdentification& identity = unit_->StoredIdentity;
  std::string text = PageMessage(page::kModem) + unit_->Name + "\r\n";
  if (identity.ModemFirmware.empty()) {
    text += PageMessage(page::kVersionNotLoaded);
  } else {
    text += PageMessage(page::kModemFirmware) + identity.ModemFirmware + "\r\n" + identity.Date +
            "\r\n" + PageMessage(page::kRadioFirmware) + identity.RadioFirmware;
  }
  ShowInformation(this, text);
}

// --- The page's own defaults ---

void TFrame_Modem::ResetToDefaults() {
  if (!state_.newConfig &&
      ShowMessage(this, MessageKind::Warning, MessageButtons::OkCancel,
                  PageMessage(page::kOverWriteData)) != MessageAnswer::Ok)
    return;
  unit_->SetDefaults();
  unit_->StoredIdentity.SerialNumber = 0;
  StartAfresh();
}

void TFrame_Modem::NewConfiguration() {
  unit_->SetDefaults();
  StartAfresh();
}

// A page on the defaults: no file, nothing in the log, nothing edited.
void TFrame_Modem::StartAfresh() {
  monitor_.clear();
  UnitToControls();
  InitPLCRecalculation();
  UpdateButtonStates();
  document_->FileName.clear();
  state_.Reset();
}

}  // namespace ui
