// The security buttons of the modem page's "General" tab: "AES Key" and "SystemString" write a
// new radio key to the unit (typed as sixteen numbers, or derived from a system string, both typed
// twice), "Set Password" its remote-access password; and the serial number the unit is given,
// which the page then holds.
#include <QPushButton>

#include "files/ini_unit.h"
#include "ui/dialogs/system_string_form.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_action_texts.h"
#include "ui/pages/page_guard.h"
#include "ui/pages/program_services.h"

namespace ui {

void TFrame_Modem::SetAESKeyEditor(KeyEditor editor) {
  keyEditor_ = std::move(editor);
  UpdateButtonStates();
}

bool TFrame_Modem::EditAESKey() {
  if (!keyEditor_) return false;
  ActionScope action(*this, false);
  if (!action.Started()) return false;
  model::TAESKey key{};
  if (!keyEditor_(this, key)) return false;
  unit_->SetAESKey(key);
  if (unit_->WriteAESKeyVerified()) return true;
  ShowCommsError(page::PageMessage(page::kErrorCommunicatingWithThe) +
                 services_.Settings().ProductName + ".");
  UpdateSyncPanel();
  return false;
}

bool TFrame_Modem::EditSystemString() {
  ActionScope action(*this, false);
  if (!action.Started()) return false;
  TForm_SystemString dialog(this);
  dialog.SetConfirmMode(true);
  model::TAESKey key{};
  if (!dialog.ExecuteForKey(key)) return false;
  unit_->SetAESKey(key);
  if (unit_->WriteAESKeyVerified()) return true;
  ShowCommsError();
  UpdateSyncPanel();
  return false;
}

bool TFrame_Modem::SetRemotePassword() {
  ActionScope action(*this, false);
  if (!action.Started()) return false;
  if (unit_->RemoteAccess()) return true;
  ShowCommsError();
  UpdateSyncPanel();
  return false;
}

void TFrame_Modem::ConnectSecurityControls() {
  const page::GeneralControls& g = c_.general;
  connect(g.Button_AESKey, &QPushButton::clicked, this,
          [this] { page::RunShowingErrors(this, [this] { EditAESKey(); }); });
  connect(g.Button_SystemSting, &QPushButton::clicked, this,
          [this] { page::RunShowingErrors(this, [this] { EditSystemString(); }); });
  connect(g.Button_SetPassword, &QPushButton::clicked, this,
          [this] { page::RunShowingErrors(this, [this] { SetRemotePassword(); }); });
}

bool TFrame_Modem::InitialiseSerialNumber() {
  const std::int64_t before = unit_->StoredIdentity.SerialNumber;
  const bool ok = unit_->SetSerialNumber();
  if (unit_->StoredIdentity.SerialNumber != before) {
    ShowSerialNumber();
    SetModified();
  }
  return ok;
}

}  // namespace ui
