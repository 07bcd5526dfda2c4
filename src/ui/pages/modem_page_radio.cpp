// The modem page's radio: the parameters read from the unit ("Radio"), the statistics from its
// status registers ("Radio Stats" and the status spins), and which radio and security buttons
// can be used.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "model/unit/unit_tables.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/modem_page_texts.h"

namespace ui {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The status registers the statistics show, copied into their spins as well.
constexpr int kStatusRegisters[] = {9, 31, 32, 33, 34, 35, 36};

}  // namespace

void TFrame_Modem::ShowRadioParameters() {
  UpdatingScope updating(*this);
  const page::RadioControls& r = c_.radio;
  const model::TRadioSettings& radio = unit_->Read.Radio;
  const bool known = unit_->ConfigurationRead;
  const auto show = [known](QLabel* label, const std::string& text) {
    label->setText(known ? Text(text) : page::PageText(page::kUnknown));
  };
  show(r.Label_TxFrequency, page::FrequencyText(radio.TxFrequency));
  show(r.Label_RxFrequency, page::FrequencyText(radio.RxFrequency));
  show(r.Label_TxRange, page::FrequencyRangeText(radio.TxMin, radio.TxMax));
  show(r.Label_RxRange, page::FrequencyRangeText(radio.RxMin, radio.RxMax));
  show(r.Label_FrequencyIncrement, page::ChannelStepText(radio));
  show(r.Label_BandWidth, unit_->BandwidthTextOf());
  show(r.Label_PowerLevel, unit_->PowerLevelText());
  r.Label_RadioParametersUnknown->setVisible(!known);

  std::vector<std::string> bauds;
  model::TK762Runit::FillRadioBaudRates(radio.Bandwidth == 1, bauds);
  r.ComboBox_RadioBaudRate->clear();
  for (const std::string& baud : bauds) r.ComboBox_RadioBaudRate->addItem(Text(baud));
  if (const page::ControlBinding* row = page::FindBinding("ComboBox_RadioBaudRate"))
    r.ComboBox_RadioBaudRate->setCurrentIndex(*page::ShownValue(*row, unit_->Edited));

  const bool firmware3 = unit_->Firmware3Features;
  r.Panel_DutyCycle->setEnabled(firmware3);
  c_.sRegs.spins[36]->setEnabled(firmware3);
  c_.sRegs.labels[36]->setEnabled(firmware3);
  if (auto* tag = findChild<QLabel*>("Label_S36L")) tag->setEnabled(firmware3);
}

void TFrame_Modem::ShowRadioStatistics() {
  const page::RadioStatsControls& s = c_.stats;
  const auto show = [this](QLabel* label, const page::StatusText& text) {
    label->setText(Text(text.text));
    SetPanelColour(label, StatusColourOf(text.colour));
  };
  QLabel* const dioLabels[] = {s.Label_DIO, c_.dio.Label_DIOState};
  QLabel* const dutyLabels[] = {s.Label_DutyCycle, c_.radio.Label_DutyCycle2};
  if (unit_->StatusStale) {
    const page::StatusText stale{page::kStale};
    for (QLabel* label : {s.Label_Alarms, s.Label_Temperature, s.Label_RSSI,
                          s.Label_SupplyVoltage, s.Label_BatteryVoltage})
      show(label, stale);
    for (QLabel* label : dutyLabels) show(label, stale);
    for (QLabel* label : dioLabels) show(label, stale);
    return;
  }
  const auto& registers = unit_->Read.Configuration.SRegisters;
  show(s.Label_Alarms, page::AlarmText(registers[31]));
  show(s.Label_Temperature, {page::TemperatureText(registers[32])});
  show(s.Label_RSSI, {page::RssiText(registers[9])});
  show(s.Label_SupplyVoltage, {page::VoltsText(registers[35])});
  show(s.Label_BatteryVoltage, {page::VoltsText(registers[34])});
  const std::string duty = page::DutyCycleText(registers[36], unit_->Firmware3Features);
  for (QLabel* label : dutyLabels) show(label, {duty});
  const page::StatusText state = page::DigitalStateText(unit_->StateValue());
  for (QLabel* label : dioLabels) show(label, state);
  ShowStatusSpins();
}

// The status registers are never written: their spins show the last status read, whatever the
// edited block holds, so that an edit elsewhere does not put older values back in them.
void TFrame_Modem::ShowStatusSpins() {
  if (unit_->StatusStale) return;
  UpdatingScope updating(*this);
  const auto& registers = unit_->Read.Configuration.SRegisters;
  for (int n : kStatusRegisters) c_.sRegs.spins[n]->setValue(registers[n]);
}

void TFrame_Modem::UpdateButtonStates() {
  UpdatingScope updating(*this);
  const page::GeneralControls& g = c_.general;
  const page::RadioControls& r = c_.radio;
  const bool hasSerial = unit_->StoredIdentity.SerialNumber > 0;
  const bool overRadio = unit_->ConnectionChannel == model::TConnectionChannel::OverRadio;
  r.BitBtn_RadioCalibrate->setEnabled(!overRadio && hasSerial);
  g.Button_SetPassword->setVisible(!overRadio);
  g.Button_AESKey->setVisible(!overRadio);
  g.Button_SystemSting->setVisible(!overRadio);
  g.Button_SetPassword->setEnabled(true);
  // The key is typed in a dialog the owner gives; without one the button offers nothing.
  g.Button_AESKey->setEnabled(!useGlobalSecurity_ && static_cast<bool>(keyEditor_));
  g.Button_SystemSting->setEnabled(!useGlobalSecurity_);
  r.BitBtn_RadioConfigure->setEnabled(hasSerial);
  r.BitBtn_RadioReload->setEnabled(hasSerial);
  UpdateSyncPanel();
}

}  // namespace ui
