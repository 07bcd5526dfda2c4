// The modem page's operating mode: the mode buttons shown from the unit's &M and &L, a click on
// one setting them (with the times and the CRC check that go with a new mode), and the parts of
// "Mode Settings" each mode shows.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/pages/modem_page.h"
#include "ui/pages/operating_modes.h"

namespace ui {

using page::ModeButton;

namespace {

// Unchecks every button of an exclusive group, which a plain uncheck cannot do.
void UncheckAll(QButtonGroup* group) {
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(false);
  group->setExclusive(true);
}

}  // namespace

std::optional<int> TFrame_Modem::CheckedModeButton() const {
  const int id = c_.mode.buttonGroup->checkedId();
  if (id < 0) return std::nullopt;
  return id;
}

void TFrame_Modem::ShowOperatingMode() {
  model::TUnitConfiguration& configuration = unit_->Edited.Configuration;
  if (configuration.OperatingMode < 0) return;
  const page::ModeChoice choice =
      page::ModeChoiceFor(configuration.OperatingMode, configuration.ConnectType,
                          c_.mode.ComboBox_ProtocolSelection->count());
  if (!choice.button) {
    UncheckAll(c_.mode.buttonGroup);
  } else {
    c_.mode.buttons[static_cast<std::size_t>(*choice.button)]->setChecked(true);
    if (*choice.button == ModeButton::HostProtocol)
      c_.mode.ComboBox_ProtocolSelection->setCurrentIndex(choice.protocol);
  }
  UpdateModeDetailVisibility();
  if (choice.connectTypeCorrected) {
    configuration.ConnectType = static_cast<std::uint8_t>(
        page::InfoOf(ModeButton::UnAckAutoConnect).connectType);
    SetModified();
  }
}

void TFrame_Modem::UpdateModeDetailVisibility() {
  const std::optional<int> checked = CheckedModeButton();
  if (!checked) return;
  const page::ModeDetails details =
      page::ModeDetailsFor(static_cast<ModeButton>(*checked), advancedAccess_);
  const page::ModeSettingsControls& m = c_.modeSettings;
  m.GroupBox_Broadcast->setVisible(details.broadcast);
  for (int i : {0, 3}) {
    m.zLabels[i]->setVisible(details.storedNumbers);
    m.zEdits[i]->setVisible(details.storedNumbers);
    m.zButtons[i]->setVisible(details.storedNumbers);
  }
  m.Label_RS232->setVisible(details.storedNumbers);
  m.Label_RS485->setVisible(details.storedNumbers);
  m.Button_Routingpaths2->setVisible(details.routingPaths);
  m.Panel_Connection->setVisible(details.connection);
  m.Panel_TimeOuts->setVisible(details.timeouts);
}

void TFrame_Modem::ModeButtonToggled(int, bool checked) {
  if (updating_ > 0 || !checked) return;
  ApplyModeClick();
}

// A new protocol is a new OPR mode: it checks "OPR Mode" when another mode was checked.
void TFrame_Modem::ProtocolChanged(int) {
  if (updating_ > 0) return;
  QRadioButton* opr = c_.mode.buttons[static_cast<std::size_t>(ModeButton::HostProtocol)];
  if (opr->isChecked())
    ApplyModeClick();
  else
    opr->setChecked(true);
}

// A new mode starts with the link-check and inactivity times at 0 and, in the unacknowledged
// and acknowledged modes, with their CRC check; the edited block takes all of them, so that what
// the page shows is what a write sends.
void TFrame_Modem::ApplyModeClick() {
  const std::optional<int> checked = CheckedModeButton();
  if (!checked) return;
  UpdateModeDetailVisibility();
  model::TUnitConfiguration& configuration = unit_->Edited.Configuration;
  configuration.InactivityTimeout = 0;
  configuration.SRegisters[6] = 0;
  const page::ModeValues values = page::ModeValuesFor(
      static_cast<ModeButton>(*checked), c_.mode.ComboBox_ProtocolSelection->currentIndex());
  configuration.OperatingMode = values.mode;
  if (const std::optional<int> crc = page::CrcCheckForMode(values.mode))
    configuration.CRCCheck = static_cast<std::uint8_t>(*crc);
  configuration.ConnectType = static_cast<std::uint8_t>(values.connectType);
  ShowBoundControls(nullptr, false);
  c_.modeSettings.GroupBox_OpModeDetails->setVisible(true);
  InitPLCRecalculation();
  SetModified();
}

}  // namespace ui
