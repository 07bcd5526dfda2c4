/*
 * Implements the system security page's prompts with Qt dialogs and message boxes shown over the
 * page. Each dialog is made on first use and held through a QPointer, so it is reused by later
 * prompts and made again if Qt has deleted it. One password dialog, set up once with the system
 * length limits, serves both entering the current password and choosing a new one. The other
 * prompts turn a dialog's accept or cancel into the bool, int or optional result SecurityPrompts
 * expects.
 */
#include "ui/pages/security_prompts.h"

#include "files/system_file_host.h"
#include "ui/dialogs/aes_form.h"
#include "ui/widgets/aes_frame.h"
#include "ui/dialogs/password_form.h"
#include "ui/dialogs/security_choice_form.h"
#include "ui/dialogs/system_string_form.h"
#include "ui/widgets/message_box.h"

namespace ui {

namespace {

constexpr std::string_view kReprogramming =
    "Changing the system security settings will require the reprogramming of all units in the "
    "system";
constexpr std::string_view kIncorrectPassword = "Incorect password";
constexpr std::string_view kProtectionOff =
    "Are you sure you want to turn password protection off?";

// Returns the held dialog, making it over parent when the pointer is null; that covers both first
// use and a dialog deleted since.
template <class Dialog>
Dialog& Made(QPointer<Dialog>& dialog, QWidget* parent) {
  if (!dialog) dialog = new Dialog(parent);
  return *dialog;
}

}  // namespace

QtSecurityPrompts::QtSecurityPrompts(QWidget* page, std::function<bool()> holdsUnits)
    : page_(page), holdsUnits_(std::move(holdsUnits)) {}

QtSecurityPrompts::~QtSecurityPrompts() = default;

// Without a callback the system counts as holding no units, so no reprogramming warning is shown.
bool QtSecurityPrompts::SystemHoldsUnits() { return holdsUnits_ && holdsUnits_(); }

bool QtSecurityPrompts::ConfirmReprogramming() {
  // Only Ok confirms; any other answer gives false.
  return ShowMessage(page_, model::MessageKind::Warning, model::MessageButtons::OkCancel,
                     kReprogramming) == model::MessageAnswer::Ok;
}

TForm_Password& QtSecurityPrompts::PasswordForm() {
  if (!password_) {
    password_ = new TForm_Password(page_);
    password_->SetMinLength(static_cast<int>(files::kMinSystemPasswordLength));
    password_->SetMaxLength(static_cast<int>(files::kMaxSystemPasswordLength));
    // The file keeps the digest of the password's Windows-1252 bytes.
    password_->SetWindows1252Only(true);
  }
  return *password_;
}

std::optional<std::string> QtSecurityPrompts::EnterPassword() {
  QString password;
  // A cancelled dialog gives nullopt; otherwise the text is converted to UTF-8 std::string.
  if (!PasswordForm().GetPassword(password)) return std::nullopt;
  return password.toStdString();
}

void QtSecurityPrompts::ShowIncorrectPassword() { ShowError(page_, kIncorrectPassword); }

std::optional<std::string> QtSecurityPrompts::NewPassword() {
  QString password;
  if (!PasswordForm().GetNewPassword(password)) return std::nullopt;
  return password.toStdString();
}

bool QtSecurityPrompts::ConfirmProtectionOff() {
  return ShowMessage(page_, model::MessageKind::Information, model::MessageButtons::YesNo,
                     kProtectionOff) == model::MessageAnswer::Yes;
}

int QtSecurityPrompts::ChooseSecurity() { return Made(choice_, page_).Execute(); }

bool QtSecurityPrompts::EditSystemString(std::string& text) {
  TForm_SystemString& dialog = Made(systemString_, page_);
  // Confirm mode is always on for the system string, whereas for the AES key the caller decides.
  dialog.SetConfirmMode(true);
  return dialog.Execute(text);
}

bool QtSecurityPrompts::EditAESKey(model::TAESKey& key, bool haveKey, bool confirm) {
  TForm_AES& dialog = Made(aes_, page_);
  dialog.SetConfirmMode(confirm);
  // When there is no stored key the fields are cleared, so a reused dialog does not show an
  // earlier key.
  if (haveKey) {
    dialog.ShowKeys(key);
  } else {
    dialog.ClearKeys();
  }
  if (!dialog.Execute()) return false;
  // The key is read back only after the dialog is accepted; on cancel, key is left as passed in.
  key = dialog.AESx()->Key();
  return true;
}

}  // namespace ui
