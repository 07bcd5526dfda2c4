/*
 * Each group of controls has its own struct, and PageControls gathers those groups with the
 * top-level tab widgets, so a builder takes the whole set by reference and writes only its own
 * group's members. Every pointer starts null and every array is value-initialised with {}, so a
 * control no builder made reads as null. The structs have no destructor and never delete what they
 * point at.
 */
#pragma once
// The controls of the modem page that its code reaches by pointer. The pages and groups are built
// by one function each (radio_stats_tab.cpp, mode_settings_group.cpp, ...), which fill in the
// pointers of their own controls; every control also carries its objectName, by which the binding
// table and the tests find it.

#include <array>

#include "model/unit/unit_tables.h"

// Only declared: the structs hold nothing but pointers to these classes, so code that calls their
// members has to include the Qt header itself.
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace ui::page {

// Declared here only because the status bar keeps a pointer to its name panel.
class NamePanel;

struct OperatingModeControls {
  QGroupBox* group = nullptr;
  // Six slots, one for each of the six mode buttons the operating-mode group builds.
  std::array<QRadioButton*, 6> buttons{};  // in the order of kModeButtons
  QButtonGroup* buttonGroup = nullptr;
  QGroupBox* GroupBox_HostProtMode = nullptr;
  QComboBox* ComboBox_ProtocolSelection = nullptr;
};

struct ModeSettingsControls {
  QGroupBox* GroupBox_OpModeDetails = nullptr;
  // Slots 0 to 3 stand for Z0 to Z3, as the RS232 label sits beside Z0 and the RS485 label beside
  // Z3; the binding table keeps each Z edit in step with the stored-number edit bound to the same
  // item.
  std::array<QLineEdit*, 4> zEdits{};
  std::array<QLabel*, 4> zLabels{};
  std::array<QPushButton*, 4> zButtons{};  // "..." beside each Z edit
  QLabel* Label_RS232 = nullptr;           // "RS232 path" beside Z0
  QLabel* Label_RS485 = nullptr;           // "RS485 path" beside Z3
  QPushButton* Button_Routingpaths2 = nullptr;
  QWidget* Panel_Connection = nullptr;
  QWidget* Panel_TimeOuts = nullptr;
  QGroupBox* GroupBox_Broadcast = nullptr;
};

struct LogControls {
  QPlainTextEdit* Memo_SerialComms = nullptr;
  // The command edits are built only in development, so both pointers can stay null and code that
  // reaches them has to allow for that.
  QLineEdit* Edit_Command1 = nullptr;  // development only
  QLineEdit* Edit_Command2 = nullptr;
};

struct RadioStatsControls {
  QLabel* Label_Alarms = nullptr;
  QLabel* Label_Temperature = nullptr;
  QLabel* Label89 = nullptr;  // the degree sign
  QLabel* Label90 = nullptr;  // "C"
  QLabel* Label_RSSI = nullptr;
  QLabel* Label_SupplyVoltage = nullptr;
  QLabel* Label_BatteryVoltage = nullptr;
  QLabel* Label_DutyCycle = nullptr;
  QLabel* Label_DIO = nullptr;
  QPushButton* BitBtn_Update = nullptr;
};

struct RadioControls {
  QLabel* Label_TxFrequency = nullptr;
  QLabel* Label_RxFrequency = nullptr;
  QLabel* Label_TxRange = nullptr;
  QLabel* Label_RxRange = nullptr;
  QLabel* Label_FrequencyIncrement = nullptr;
  QLabel* Label_BandWidth = nullptr;
  QLabel* Label_PowerLevel = nullptr;
  QLabel* Label_RadioParametersUnknown = nullptr;
  QLabel* Label_DutyCycle2 = nullptr;  // the duty cycle read last, beside the limits
  QComboBox* ComboBox_RadioBaudRate = nullptr;
  QWidget* Panel_DutyCycle = nullptr;
  QPushButton* BitBtn_RadioCalibrate = nullptr;
  QPushButton* BitBtn_RadioConfigure = nullptr;
  QPushButton* BitBtn_RadioReload = nullptr;
};

struct GeneralControls {
  QLabel* Label_SystemAddress = nullptr;
  QSpinBox* SpinEdit_SystemAddress = nullptr;
  QWidget* Panel_Encryption = nullptr;
  QComboBox* ComboBox_Encryption = nullptr;
  QComboBox* ComboBox_CRC = nullptr;
  QComboBox* ComboBox_BreakSignalHandling = nullptr;
  QLabel* Label_BreakSignalHandling = nullptr;
  QPushButton* Button_AESKey = nullptr;
  QPushButton* Button_SystemSting = nullptr;
  QPushButton* Button_SetPassword = nullptr;
};

struct RoutingControls {
  // The binding table's Text rows refer to these edits by name; a text goes back into the edited
  // block only when it parses.
  std::array<QLineEdit*, 4> storedNumberEdits{};
  std::array<QPushButton*, 4> storedNumberButtons{};
  // Like the command edits, this button exists only in development and can otherwise stay null.
  QPushButton* Button_RoutingPaths = nullptr;  // development only
};

struct SerialControls {
  QCheckBox* CheckBox_RS232PLCMode = nullptr;
  QPushButton* Button_RS232PLCRecalculate = nullptr;
  QCheckBox* CheckBox_RS485PLCMode = nullptr;
  QPushButton* Button_RS485PLCRecalculate = nullptr;
};

struct SRegisterControls {
  QTabWidget* PageControl_SRegs = nullptr;
  // Both arrays take their size from the model's S-register count, so changing that count resizes
  // them; the binding table's argument carries the register number for these spins and their
  // copies on other tabs.
  std::array<QSpinBox*, model::kSRegisterCount> spins{};
  std::array<QLabel*, model::kSRegisterCount> labels{};
};

struct DioControls {
  // Bound as a ButtonGroup row: the stored value is the id of the checked button, and a value that
  // matches no id leaves all five unchecked.
  std::array<QRadioButton*, 5> buttons{};
  QButtonGroup* ButtonGroup_DIO = nullptr;
  QPushButton* BitBtn_ForceStandbyPrimary = nullptr;
  QPushButton* BitBtn_ForceStandbySecondary = nullptr;
  QPushButton* BitBtn_ReadCurrentState = nullptr;
  QLabel* Label_DIOState = nullptr;
};

struct StatusBarControls {
  QStatusBar* StatusBar = nullptr;
  NamePanel* Panel_UnitName = nullptr;
  QLabel* Panel_DeviceSerialNumber = nullptr;
  QLabel* Panel_FileStatus = nullptr;
  QLabel* Panel_ConfigChannel = nullptr;
  QLabel* Panel_ComPort = nullptr;
  QLabel* Panel_Sychronised = nullptr;
  // BuildStatusBar makes both menus as children of the status bar; it gives the channel menu its
  // six actions there and leaves the port menu empty.
  QMenu* PopupMenu_ConfigChannel = nullptr;
  QMenu* PopupMenu_ComPort = nullptr;
  QAction* MenuItem_Disconnect = nullptr;
  QAction* MenuItem_ConfigPort = nullptr;
  QAction* MenuItem_RS232 = nullptr;
  QAction* MenuItem_RS485 = nullptr;
  QAction* MenuItem_BER = nullptr;
  QAction* MenuItem_ConfigOverRadio = nullptr;
};

struct PageControls {
  QTabWidget* PageControl = nullptr;
  QTabWidget* PageControl_ModemDetails = nullptr;
  QWidget* TabSheet_Modem = nullptr;
  QWidget* TabSheet_SRegs = nullptr;
  QWidget* TabSheet_ConfigSettings = nullptr;
  OperatingModeControls mode;
  ModeSettingsControls modeSettings;
  LogControls log;
  RadioStatsControls stats;
  RadioControls radio;
  GeneralControls general;
  RoutingControls routing;
  SerialControls serial;
  SRegisterControls sRegs;
  DioControls dio;
  StatusBarControls status;
};

}  // namespace ui::page
