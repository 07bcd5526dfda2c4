#pragma once
// TFrame_SystemConfig, the system settings page: what applies to a whole system (its name, the
// COM port new units start on, the system address every unit shares, the security settings) and
// the two buttons that add a unit. The system tree shows it for its root node; the system file
// saves it from the page's record and loads it into the record whole.
//
// The record (files::TSystemSettings) is the truth; the controls show it. A change of the address
// or of the COM port by the user (or of the address by a unit's read) marks the settings unsaved,
// so that closing, New and Open ask before they are lost.
//
// The "Security Options" group: individual or system security (a system string or a key, typed
// twice), and the password that protects them in the system file; the edits are in
// system_settings_security.cpp, their rules in system_security_edits.h.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "files/system_file_host.h"
#include "model/unit/unit_aes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ui {

class TForm_BubbleHint;
class QtSecurityPrompts;
class SystemSecurityEdits;
struct SecurityEditResult;

class TFrame_SystemConfig : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDefaultCommPort = 1;

  explicit TFrame_SystemConfig(QWidget* parent = nullptr);
  ~TFrame_SystemConfig() override;

  // --- What the unit models and the system file read ---

  int GetSystemAddress() const;
  int GetSystemAddressLo() const { return GetSystemAddress() & 0xFF; }
  int GetSystemAddressHi() const { return (GetSystemAddress() >> 8) & 0xFF; }
  // Mode 0: all zeros; mode 1: the key of the system string; mode 2: the stored key.
  model::TAESKey GetAESKey() const;
  int GetSecurityMode() const { return record_.SecurityMode; }
  int GetEncryption() const { return record_.Encryption; }
  // The port chosen in the COM port box; 0 when none is.
  int SelectedCommPort() const;

  // A unit's read gives the system its address: no hint, but the change is unsaved work.
  void SetSystemAddress(int value);

  // Controls to record (before a save) and record to controls (after a load, then saved).
  void UpdateFields();
  void UpdateControls();
  // The record, brought up to date from the controls; and the record of a loaded system taken
  // whole and shown.
  const files::TSystemSettings& Settings();
  void SetSettings(const files::TSystemSettings& settings);

  void SetSaved(bool saved) { record_.NotSaved = !saved; }
  bool IsSaved() const { return !record_.NotSaved; }

  // The defaults of a new system: name "System", individual security, a random address in
  // 1..65534, COM1; saved.
  void ResetToDefaults();

  // How many units the system holds; the address hint and the security questions depend on it.
  std::function<int()> UnitCount;

  // The hint's text and size for an address in a system with or without units; an empty text
  // when no hint is due.
  struct AddressHint {
    std::string text;
    int width = 0;
    int height = 0;
  };
  static AddressHint SystemAddressHint(bool systemHoldsUnits, int address);
  // A random system address in 1..65534 (never 0 or 65535, which mean "not set").
  static std::uint16_t RandomSystemAddress();

  TForm_BubbleHint* BubbleHint() const { return bubbleHint_; }

 signals:
  // "Add new modem configuration" and "Load new modem into system".
  void addNewConfigRequested();
  void loadNewUnitRequested();
  // The address changed (by the user or a unit): every unit that uses the system's address takes
  // it. A change of the address or the COM port by the user is unsaved work.
  void systemAddressChanged();
  void settingsChanged();
  // The security mode, string or key changed: every unit takes the system's security (whether it
  // applies, and its encryption) anew.
  void securityChanged();

 private:
  void BuildPage();
  QWidget* BuildAddressRow();
  QGroupBox* BuildSecurityGroup();
  void SystemAddressEdited(int value);
  void CommPortChosen();
  void ShowSystemAddressHint();
  void SetPassword(const std::string& password);
  void SetSecurityRadio(int mode);
  void UpdateSecurityControls();
  // The security edits (system_settings_security.cpp): each runs on the record, then the
  // controls show the record again, so a refused or cancelled edit leaves them as they were.
  void ConnectSecurityControls();
  void RunSecurityEdit(SecurityEditResult (SystemSecurityEdits::*edit)());

  files::TSystemSettings record_;
  int updating_ = 0;
  bool setFromUnit_ = false;

  QSpinBox* SpinEdit_SystemAddr = nullptr;
  QComboBox* ComboBox_CommPort = nullptr;
  QPushButton* BitBtn_AddNewConfig = nullptr;
  QPushButton* BitBtn_LoadNewUnit = nullptr;
  QRadioButton* RadioButton_NoSecurity = nullptr;
  QRadioButton* RadioButton_SystemSecurity = nullptr;
  QCheckBox* CheckBox_PasswordProtection = nullptr;
  QPushButton* BitBtn_EditSystemString = nullptr;
  QPushButton* BitBtn_EditAESKey = nullptr;
  QPushButton* BitBtn_ChangePassword = nullptr;
  QWidget* Panel_BubblePosition = nullptr;
  TForm_BubbleHint* bubbleHint_ = nullptr;
  std::unique_ptr<QtSecurityPrompts> securityPrompts_;
};

}  // namespace ui
