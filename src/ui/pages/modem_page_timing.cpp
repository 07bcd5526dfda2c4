// The modem page's serial timings in PLC mode: the "PLC Mode" boxes and "Recalculate" buttons of
// the RS232 and RS485 pages, and the threshold and time-out registers (S18/S19, S20/S21) worked
// out again when what they depend on changes: the port's baud rate and character type, the radio
// baud rate, the packet size (S14) and the lead-in (S26). The arithmetic is plc_timing.h's.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <string_view>

#include "ui/pages/modem_page.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_action_texts.h"
#include "ui/pages/page_guard.h"
#include "ui/widgets/message_box.h"

namespace ui {

namespace {

struct PlcPortRow {
  const char* baud;
  const char* characterType;
  int thresholdRegister;  // the time-out is the register after it
  bool automaticFirst;    // the baud list starts with "automatic"
  const char* question;
};

constexpr PlcPortRow kRS232Row{"ComboBox_RS232BaudRate", "ComboBox_RS232CharType", 18, true,
                               page::kRecalculateRS232};
constexpr PlcPortRow kRS485Row{"ComboBox_RS485BaudRate", "ComboBox_RS485CharType", 20, false,
                               page::kRecalculateRS485};

const PlcPortRow& RowOf(TFrame_Modem::PlcPort port) {
  return port == TFrame_Modem::PlcPort::RS232 ? kRS232Row : kRS485Row;
}

// The controls whose change asks for the timings of one port, or of both.
struct PlcInputControl {
  std::string_view control;
  bool rs232;
  bool rs485;
};
constexpr PlcInputControl kPlcInputs[] = {
    {"ComboBox_RS232BaudRate", true, false},
    {"ComboBox_RS232CharType", true, false},
    {"ComboBox_RS485BaudRate", false, true},
    {"ComboBox_RS485CharType", false, true},
    {"ComboBox_RadioBaudRate", true, true},
    {"SpinEdit_S14", true, true},
    {"SpinEdit_S26", true, true},
};

}  // namespace

// Marks the page as setting the timings itself, so that no change it makes asks again.
class TFrame_Modem::PlcScope {
 public:
  explicit PlcScope(TFrame_Modem& page) : page_(page) { ++page_.plcUpdating_; }
  ~PlcScope() { --page_.plcUpdating_; }
  PlcScope(const PlcScope&) = delete;
  PlcScope& operator=(const PlcScope&) = delete;

 private:
  TFrame_Modem& page_;
};

QCheckBox* TFrame_Modem::PLCModeBox(PlcPort port) const {
  return port == PlcPort::RS232 ? c_.serial.CheckBox_RS232PLCMode : c_.serial.CheckBox_RS485PLCMode;
}

void TFrame_Modem::ConnectPLCControls() {
  for (PlcPort port : {PlcPort::RS232, PlcPort::RS485}) {
    connect(PLCModeBox(port), &QCheckBox::toggled, this, [this, port](bool checked) {
      page::RunShowingErrors(this, [&] { PLCModeToggled(port, checked); });
    });
    QPushButton* button = port == PlcPort::RS232 ? c_.serial.Button_RS232PLCRecalculate
                                                 : c_.serial.Button_RS485PLCRecalculate;
    connect(button, &QPushButton::clicked, this,
            [this, port] { page::RunShowingErrors(this, [&] { RecalculatePLC(port, false); }); });
  }
}

// The inputs are what the controls show (S14 and S26 included, which the model takes only when
// their spins are left), with the radio baud rate made valid first.
page::PlcValues TFrame_Modem::CalcPLCValues(PlcPort port) const {
  const PlcPortRow& row = RowOf(port);
  const auto* baud = findChild<QComboBox*>(row.baud);
  const auto* characterType = findChild<QComboBox*>(row.characterType);
  const bool narrow = unit_->Read.Radio.Bandwidth == 1;
  page::PlcInputs inputs;
  inputs.serialBaud = page::SerialBaudOfItem(baud->currentText().toStdString(),
                                             row.automaticFirst && baud->currentIndex() == 0);
  inputs.characterType = characterType->currentIndex();
  inputs.radioBaudIndex = page::ValidRadioBaudIndex(c_.radio.ComboBox_RadioBaudRate->currentIndex(),
                                                    unit_->Edited.Configuration.RadioBaud, narrow);
  inputs.narrow = narrow;
  inputs.packetRegister = c_.sRegs.spins[14]->value();
  inputs.leadRegister = c_.sRegs.spins[26]->value();
  return page::ComputePlcValues(inputs);
}

page::PlcValues TFrame_Modem::HeldPLCValues(PlcPort port) const {
  const auto& registers = unit_->Edited.Configuration.SRegisters;
  const int first = RowOf(port).thresholdRegister;
  return {registers[first], registers[first + 1]};
}

// The values go into the edited block, and every control bound to the registers shows them.
void TFrame_Modem::StorePLCValues(PlcPort port, const page::PlcValues& values, bool edit) {
  PlcScope scope(*this);
  const bool changed = HeldPLCValues(port) != values;
  auto& registers = unit_->Edited.Configuration.SRegisters;
  const int first = RowOf(port).thresholdRegister;
  registers[first] = values.threshold;
  registers[first + 1] = values.timeout;
  ShowBoundControls(nullptr, false);
  if (edit && changed) SetModified();
}

void TFrame_Modem::RecalculatePLC(PlcPort port, bool ask) {
  PlcScope scope(*this);
  const page::PlcValues values =
      PLCModeBox(port)->isChecked() ? CalcPLCValues(port) : page::PlcValues{};
  if (ask) {
    if (HeldPLCValues(port) == values) return;
    if (ShowMessage(this, model::MessageKind::Confirmation, model::MessageButtons::YesNo,
                    page::PageMessage(RowOf(port).question)) != model::MessageAnswer::Yes)
      return;
  }
  StorePLCValues(port, values, true);
}

// A mode decides whether RS232 works in PLC mode; RS485 always does. The values go straight into
// the edited block: a page made new or reset stays unmodified, and a mode click has marked it
// modified already.
void TFrame_Modem::InitPLCRecalculation() {
  {
    UpdatingScope updating(*this);
    PLCModeBox(PlcPort::RS232)
        ->setChecked(page::RS232PlcModeFor(unit_->Edited.Configuration.OperatingMode));
    PLCModeBox(PlcPort::RS485)->setChecked(true);
  }
  for (PlcPort port : {PlcPort::RS232, PlcPort::RS485}) {
    StorePLCValues(port, PLCModeBox(port)->isChecked() ? CalcPLCValues(port) : page::PlcValues{},
                   false);
  }
}

// A unit's configuration is in PLC mode where it holds the values the page would work out.
void TFrame_Modem::CheckPLCModes() {
  UpdatingScope updating(*this);
  for (PlcPort port : {PlcPort::RS232, PlcPort::RS485})
    PLCModeBox(port)->setChecked(HeldPLCValues(port) == CalcPLCValues(port));
}

void TFrame_Modem::PLCModeToggled(PlcPort port, bool checked) {
  if (updating_ > 0 || plcUpdating_ > 0) return;
  if (checked)
    RecalculatePLC(port, true);
  else
    StorePLCValues(port, {}, true);
}

void TFrame_Modem::PLCInputChanged(const QObject* control) {
  if (updating_ > 0 || plcUpdating_ > 0) return;
  const std::string name = control->objectName().toStdString();
  for (const PlcInputControl& input : kPlcInputs) {
    if (input.control != name) continue;
    if (input.rs232 && PLCModeBox(PlcPort::RS232)->isChecked())
      RecalculatePLC(PlcPort::RS232, true);
    if (input.rs485 && PLCModeBox(PlcPort::RS485)->isChecked())
      RecalculatePLC(PlcPort::RS485, true);
  }
}

}  // namespace ui
