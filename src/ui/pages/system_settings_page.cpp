/*
 * Builds the system settings page's widgets and keeps them in step with the page's record. The
 * constructor builds the controls, connects the security edits, creates the hint balloon and
 * resets to a new system, in that order, because the reset shows the record through controls that
 * must already exist. The page writes the record into the controls inside an updating_ count, and
 * every change handler returns early while that count is held. UpdateFields copies the address and
 * port back before a save. A user's edit of the address or port marks the record unsaved and emits
 * settingsChanged.
 */
#include "ui/pages/system_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <random>

#include "model/text/windows1252.h"
#include "ui/pages/security_prompts.h"
#include "ui/widgets/bubble_hint.h"
#include "ui/widgets/com_port_lists.h"

namespace ui {
namespace {

// Each text is a constant marked for translation in the page's context, so the translation tools
// collect it, while Text() looks it up at run time.
#define K762_SYSTEM_PAGE_TEXT(name, text) \
  inline constexpr const char* name = QT_TRANSLATE_NOOP("TFrame_SystemConfig", text)

K762_SYSTEM_PAGE_TEXT(kSystemAddress, "System Address");
// The name a screen reader reads for the port box, which has no label beside it.
K762_SYSTEM_PAGE_TEXT(kCommPort, "COM Port");
K762_SYSTEM_PAGE_TEXT(kAddNewConfig, "Add new modem configuration");
K762_SYSTEM_PAGE_TEXT(kLoadNewUnit, "Load new modem into system");
K762_SYSTEM_PAGE_TEXT(kSecurityOptions, "Security Options");
K762_SYSTEM_PAGE_TEXT(kNoSecurity, "Individual Security Settings");
K762_SYSTEM_PAGE_TEXT(kSystemSecurity, "System Security");
K762_SYSTEM_PAGE_TEXT(kPasswordProtection, "Password Protection On Security Parameters");
K762_SYSTEM_PAGE_TEXT(kPasswordProtectionHint,
                      "Provides low level encryption/password access security to security "
                      "information");
K762_SYSTEM_PAGE_TEXT(kEditSystemString, "Edit System String");
K762_SYSTEM_PAGE_TEXT(kEditAESKey, "Edit AES Key");
K762_SYSTEM_PAGE_TEXT(kChangePassword, "Change Password");

constexpr const char* kDefaultSystemName = "System";
// The top of the spin box's range; together with 0 it is one of the two ends that NotRecommended
// flags and RandomSystemAddress never draws.
constexpr int kMaxSystemAddress = 65535;

// Uses the same context as the macro, so the marked strings find their translations.
QString Text(const char* text) { return QCoreApplication::translate("TFrame_SystemConfig", text); }

// Only the two ends of the address range are flagged, e.g. 0 and 65535; 1 to 65534 pass.
bool NotRecommended(int address) { return address == 0 || address == kMaxSystemAddress; }

}  // namespace

TFrame_SystemConfig::TFrame_SystemConfig(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Frame_SystemConfig"));
  BuildPage();
  ConnectSecurityControls();
  bubbleHint_ = new TForm_BubbleHint(this);
  // The reset sets the spin box while updating_ is held, so no hint appears and nothing is marked
  // unsaved; it ends saved.
  ResetToDefaults();
}

TFrame_SystemConfig::~TFrame_SystemConfig() = default;

void TFrame_SystemConfig::BuildPage() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildAddressRow());
  auto* buttons = new QHBoxLayout;
  BitBtn_AddNewConfig = new QPushButton(Text(kAddNewConfig), this);
  BitBtn_AddNewConfig->setObjectName(QStringLiteral("BitBtn_AddNewConfig"));
  BitBtn_LoadNewUnit = new QPushButton(Text(kLoadNewUnit), this);
  BitBtn_LoadNewUnit->setObjectName(QStringLiteral("BitBtn_LoadNewUnit"));
  buttons->addWidget(BitBtn_AddNewConfig);
  buttons->addWidget(BitBtn_LoadNewUnit);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addWidget(BuildSecurityGroup());
  layout->addStretch(1);

  connect(BitBtn_AddNewConfig, &QPushButton::clicked, this,
          &TFrame_SystemConfig::addNewConfigRequested);
  connect(BitBtn_LoadNewUnit, &QPushButton::clicked, this,
          &TFrame_SystemConfig::loadNewUnitRequested);
  // valueChanged also fires for values set by code. SystemAddressEdited uses updating_ and
  // setFromUnit_ to tell the page's own updates and a unit's read from a user's edit.
  connect(SpinEdit_SystemAddr, &QSpinBox::valueChanged, this,
          &TFrame_SystemConfig::SystemAddressEdited);
  connect(ComboBox_CommPort, &QComboBox::currentIndexChanged, this,
          &TFrame_SystemConfig::CommPortChosen);
}

QWidget* TFrame_SystemConfig::BuildAddressRow() {
  auto* row = new QWidget(this);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(Text(kSystemAddress), row);
  label->setObjectName(QStringLiteral("Label_SystemAddr"));
  SpinEdit_SystemAddr = new QSpinBox(row);
  SpinEdit_SystemAddr->setObjectName(QStringLiteral("SpinEdit_SystemAddr"));
  SpinEdit_SystemAddr->setRange(0, kMaxSystemAddress);
  // At most five characters, as the largest address has.
  SpinEdit_SystemAddr->findChild<QLineEdit*>()->setMaxLength(5);
  label->setBuddy(SpinEdit_SystemAddr);
  ComboBox_CommPort = new QComboBox(row);
  ComboBox_CommPort->setObjectName(QStringLiteral("ComboBox_CommPort"));
  ComboBox_CommPort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ComboBox_CommPort->setAccessibleName(Text(kCommPort));
  // The hint balloon stands beside this hidden anchor, to the right of the address.
  Panel_BubblePosition = new QWidget(row);
  Panel_BubblePosition->setObjectName(QStringLiteral("Panel_BubblePosition"));
  // The anchor is one pixel square, so it takes almost no room but gives the balloon a position to
  // stand beside.
  Panel_BubblePosition->setFixedSize(1, 1);
  grid->addWidget(label, 0, 0);
  grid->addWidget(SpinEdit_SystemAddr, 0, 1);
  grid->addWidget(Panel_BubblePosition, 0, 2);
  // The port box fills the second row under both the label and the spin box.
  grid->addWidget(ComboBox_CommPort, 1, 0, 1, 2);
  // The empty fourth column takes all the spare width, so the controls stay packed to the left.
  grid->setColumnStretch(3, 1);
  return row;
}

QGroupBox* TFrame_SystemConfig::BuildSecurityGroup() {
  auto* group = new QGroupBox(Text(kSecurityOptions), this);
  group->setObjectName(QStringLiteral("GroupBox_Security"));
  auto* layout = new QVBoxLayout(group);
  RadioButton_NoSecurity = new QRadioButton(Text(kNoSecurity), group);
  RadioButton_NoSecurity->setObjectName(QStringLiteral("RadioButton_NoSecurity"));
  RadioButton_SystemSecurity = new QRadioButton(Text(kSystemSecurity), group);
  RadioButton_SystemSecurity->setObjectName(QStringLiteral("RadioButton_SystemSecurity"));
  CheckBox_PasswordProtection = new QCheckBox(Text(kPasswordProtection), group);
  CheckBox_PasswordProtection->setObjectName(QStringLiteral("CheckBox_PasswordProtection"));
  CheckBox_PasswordProtection->setToolTip(Text(kPasswordProtectionHint));
  BitBtn_EditSystemString = new QPushButton(Text(kEditSystemString), group);
  BitBtn_EditSystemString->setObjectName(QStringLiteral("BitBtn_EditSystemString"));
  BitBtn_EditAESKey = new QPushButton(Text(kEditAESKey), group);
  BitBtn_EditAESKey->setObjectName(QStringLiteral("BitBtn_EditAESKey"));
  BitBtn_ChangePassword = new QPushButton(Text(kChangePassword), group);
  BitBtn_ChangePassword->setObjectName(QStringLiteral("BitBtn_ChangePassword"));
  layout->addWidget(RadioButton_NoSecurity);
  layout->addWidget(RadioButton_SystemSecurity);
  layout->addWidget(CheckBox_PasswordProtection);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn_EditSystemString);
  buttons->addWidget(BitBtn_EditAESKey);
  buttons->addWidget(BitBtn_ChangePassword);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // The radio is checked before ConnectSecurityControls connects its toggled signal, so this first
  // check runs no security edit.
  RadioButton_NoSecurity->setChecked(true);
  return group;
}

// --- Getters ---

int TFrame_SystemConfig::GetSystemAddress() const { return SpinEdit_SystemAddr->value(); }

// Mode 1 converts the UTF-8 system string to Windows-1252 and derives the key from it. If the
// conversion gives nothing, the value-initialised key is returned unchanged. Any mode other than 1
// or 2 also returns it unchanged.
model::TAESKey TFrame_SystemConfig::GetAESKey() const {
  model::TAESKey key{};
  switch (record_.SecurityMode) {
    case 1:
      if (auto text = model::Windows1252Text::FromUtf8(record_.SystemString))
        model::UnitAES::SystemStringToKey(*text, key);
      break;
    case 2: key = record_.AESKey; break;
    default: break;
  }
  return key;
}

int TFrame_SystemConfig::SelectedCommPort() const { return ComboGetComPort(ComboBox_CommPort); }

// setFromUnit_ is set only around setValue, because SystemAddressEdited runs inside that call. The
// unit's address skips the hint and the focus but is still marked unsaved and signalled. An equal
// value emits nothing and marks nothing.
void TFrame_SystemConfig::SetSystemAddress(int value) {
  setFromUnit_ = true;
  SpinEdit_SystemAddr->setValue(value);
  setFromUnit_ = false;
}

// --- Record and controls ---

void TFrame_SystemConfig::UpdateFields() {
  // This is the same rule as SystemSecurityEdits::EncryptionOf: mode 0 gives 0, any other mode
  // gives 2.
  record_.Encryption = record_.SecurityMode == 0 ? 0 : 2;
  // A port that is not present here is not listed, so nothing is selected: the system keeps
  // the port it had rather than losing it at the next save.
  if (const int port = SelectedCommPort(); port > 0) record_.CommPort = port;
  // The spin box's range of 0 to 65535 always fits the 16-bit field.
  record_.SystemAddress = static_cast<std::uint16_t>(GetSystemAddress());
}

void TFrame_SystemConfig::UpdateControls() {
  // updating_ is a count rather than a flag, because SetPassword and SetSecurityRadio raise it
  // again inside this block. Handlers stay off until the outermost decrement.
  ++updating_;
  // The port list is refreshed first, so the record's port can be selected if it is present now.
  RefreshComPortCombo(ComboBox_CommPort);
  ComboSelectComPort(ComboBox_CommPort, record_.CommPort);
  SpinEdit_SystemAddr->setValue(record_.SystemAddress);
  SetPassword(record_.Password);
  SetSecurityRadio(record_.SecurityMode);
  --updating_;
  // Saved comes last, since the controls now show exactly the record.
  SetSaved(true);
}

// The address and port are taken from the controls first, so a caller saving the record gets what
// the page shows.
const files::TSystemSettings& TFrame_SystemConfig::Settings() {
  UpdateFields();
  return record_;
}

void TFrame_SystemConfig::SetSettings(const files::TSystemSettings& settings) {
  record_ = settings;
  // The name is not kept in the file: a loaded system is named as a new one is.
  if (record_.SystemName.empty()) record_.SystemName = kDefaultSystemName;
  UpdateControls();
}

std::uint16_t TFrame_SystemConfig::RandomSystemAddress() {
  // One generator, seeded once from random_device, serves every call.
  static std::mt19937 generator{std::random_device{}()};
  // The draw is 1 to 65534, so a new system never gets an address that NotRecommended flags.
  std::uniform_int_distribution<int> draw(1, kMaxSystemAddress - 1);
  return static_cast<std::uint16_t>(draw(generator));
}

void TFrame_SystemConfig::ResetToDefaults() {
  ++updating_;
  const std::string password = record_.Password;  // a reset keeps the password
  // The whole record is replaced, so the security mode, key, string and encryption take
  // TSystemSettings' defaults; only the password is put back.
  record_ = files::TSystemSettings{};
  record_.SystemName = kDefaultSystemName;
  record_.Password = password;
  record_.SystemAddress = RandomSystemAddress();
  record_.CommPort = kDefaultCommPort;
  // The count is released before UpdateControls, which holds it again for its own updates and then
  // marks the record saved.
  --updating_;
  UpdateControls();
}

// --- Handlers ---

void TFrame_SystemConfig::SystemAddressEdited(int) {
  // Values set by the page itself while updating_ is held are not edits.
  if (updating_ > 0) return;
  record_.NotSaved = true;
  // The hint, and the focus below, are only for the user's edits; a unit's read skips both.
  if (!setFromUnit_) ShowSystemAddressHint();
  emit systemAddressChanged();
  emit settingsChanged();
  if (!setFromUnit_) SpinEdit_SystemAddr->setFocus();
}

void TFrame_SystemConfig::CommPortChosen() {
  if (updating_ > 0) return;
  record_.NotSaved = true;
  emit settingsChanged();
}

// With units and address 0, both texts are joined by a blank line at 200 by 120. With units and
// address 300, the reprogramming text alone is shown at 200 by 80. Without units and with address
// 65535, the warning alone is shown at 200 by 60. Otherwise the text is empty.
TFrame_SystemConfig::AddressHint TFrame_SystemConfig::SystemAddressHint(bool systemHoldsUnits,
                                                                        int address) {
  static constexpr const char* kReprogram =
      "Changing system security settings requires reprogramming of all the units in the system";
  const std::string notRecommended =
      "System address of '" + std::to_string(address) + "' is not recommended!!!";
  if (systemHoldsUnits && NotRecommended(address))
    return {notRecommended + "\r\n\r\n" + kReprogram, 200, 120};
  if (systemHoldsUnits) return {kReprogram, 200, 80};
  if (NotRecommended(address)) return {notRecommended, 200, 60};
  return {};
}

void TFrame_SystemConfig::ShowSystemAddressHint() {
  // An unset UnitCount counts as a system without units.
  const bool holdsUnits = UnitCount && UnitCount() > 0;
  const AddressHint hint = SystemAddressHint(holdsUnits, GetSystemAddress());
  if (hint.text.empty()) return;
  // The text's CRLF pairs become plain newlines before the balloon shows them.
  bubbleHint_->SetHint(QString::fromStdString(hint.text).replace(QStringLiteral("\r\n"), "\n"),
                       hint.width, hint.height);
  bubbleHint_->PlaceBesideControl(Panel_BubblePosition, false);
  bubbleHint_->Popup();
}

void TFrame_SystemConfig::SetPassword(const std::string& password) {
  ++updating_;
  // The box shows the protection whenever the password is not empty. Its toggled signal runs no
  // edit here, because RunSecurityEdit returns while updating_ is held.
  CheckBox_PasswordProtection->setChecked(!password.empty());
  record_.Password = password;
  --updating_;
}

void TFrame_SystemConfig::SetSecurityRadio(int mode) {
  ++updating_;
  (mode == 0 ? RadioButton_NoSecurity : RadioButton_SystemSecurity)->setChecked(true);
  UpdateSecurityControls();
  --updating_;
}

void TFrame_SystemConfig::UpdateSecurityControls() {
  // The three buttons and the password box are enabled only in system security.
  const bool systemSecurity = record_.SecurityMode != 0;
  for (QWidget* control :
       {static_cast<QWidget*>(BitBtn_ChangePassword), static_cast<QWidget*>(BitBtn_EditSystemString),
        static_cast<QWidget*>(BitBtn_EditAESKey),
        static_cast<QWidget*>(CheckBox_PasswordProtection)})
    control->setEnabled(systemSecurity);
  // In individual security the box is unchecked while SetSecurityRadio holds updating_, so no edit
  // runs and record_.Password is kept.
  if (!systemSecurity) CheckBox_PasswordProtection->setChecked(false);
}

}  // namespace ui
