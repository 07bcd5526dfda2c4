// The modem page's status bar: the channel and the port the page reaches its unit on (with their
// pop-up menus), the unit's serial number and name, the file's state for a moment after a load or
// save, and whether the page is in step with its unit.
#include <QCursor>
#include <QLabel>
#include <QMenu>

#include "files/xml_config_document.h"
#include "model/link/serial_link.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/status_panels.h"
#include "ui/widgets/com_port_lists.h"
#include "ui/widgets/text_controls.h"

namespace ui {

namespace {

const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);

}  // namespace

// The colours of the window are taken from its active group: a text shown while an exchange
// locks the page must not keep the grey of the disabled page once it is unlocked.
std::optional<QColor> TFrame_Modem::StatusColourOf(page::StatusColour colour) const {
  switch (colour) {
    case page::StatusColour::Default: return std::nullopt;
    case page::StatusColour::Good: return kGreen;
    case page::StatusColour::Alarm: return kRed;
    case page::StatusColour::Muted:
      return palette().color(QPalette::Active, QPalette::PlaceholderText);
    case page::StatusColour::Link: return palette().color(QPalette::Active, QPalette::Link);
    case page::StatusColour::Maroon: return kMaroon;
  }
  return std::nullopt;
}

void TFrame_Modem::SetPanelColour(QWidget* panel, std::optional<QColor> colour) {
  SetTextColour(panel, QPalette::WindowText, colour);
}

void TFrame_Modem::SetConfigChannel(model::TConnectionChannel channel) {
  unit_->ConnectionChannel = channel;
  ShowConfigChannel();
}

// The channel and port as the unit model holds them, so that a page made around a unit from a
// file, or added to the system, names its port from the start.
void TFrame_Modem::ShowConfigChannel() {
  const model::TConnectionChannel channel = unit_->ConnectionChannel;
  const page::StatusBarControls& s = c_.status;
  s.Panel_ConfigChannel->setText(
      QString::fromUtf8(model::ConnectionChannelText(channel).data()));
  const bool overRadio = channel == model::TConnectionChannel::OverRadio;
  s.Panel_ComPort->setEnabled(!overRadio);
  if (overRadio) {
    Timer_OverRadioFlash.start();
    s.Panel_ComPort->clear();
  } else {
    ShowComPort();
  }
  UpdateButtonStates();
}

void TFrame_Modem::SetComPort(int port) {
  unit_->OwnLink->CommPort = port;
  ShowComPort();
  if (systemMode_) SetModified();
}

void TFrame_Modem::ShowComPort() {
  if (unit_->ConnectionChannel == model::TConnectionChannel::OverRadio) return;
  c_.status.Panel_ComPort->setText(
      QString::fromStdString(page::ComPortText(unit_->OwnLink->CommPort)));
}

void TFrame_Modem::PopupComPortMenu() {
  if (!c_.status.Panel_ComPort->isEnabled()) return;
  RefreshComPortMenu(c_.status.PopupMenu_ComPort, unit_->OwnLink->CommPort,
                     [this](int port) { SetComPort(port); });
  c_.status.PopupMenu_ComPort->popup(QCursor::pos());
}

// While the page works over the radio its channel text alternates red and maroon.
void TFrame_Modem::FlashOverRadio() {
  QLabel* panel = c_.status.Panel_ConfigChannel;
  if (unit_->ConnectionChannel != model::TConnectionChannel::OverRadio) {
    SetPanelColour(panel, std::nullopt);
    Timer_OverRadioFlash.stop();
    return;
  }
  flashRed_ = !flashRed_;
  SetPanelColour(panel, flashRed_ ? kRed : kMaroon);
}

void TFrame_Modem::UpdateSyncPanel() {
  const page::StatusText text = page::LinkStateText(GetLinkState());
  c_.status.Panel_Sychronised->setText(QString::fromStdString(text.text));
  SetPanelColour(c_.status.Panel_Sychronised, StatusColourOf(text.colour));
}

void TFrame_Modem::ShowSerialNumber() {
  c_.status.Panel_DeviceSerialNumber->setText(
      QString::fromStdString(page::SerialNumberText(unit_->StoredIdentity.SerialNumber)));
  UpdateButtonStates();
}

void TFrame_Modem::FlashUnitName() {
  SetPanelColour(c_.status.Panel_UnitName, palette().color(QPalette::Active, QPalette::Highlight));
  c_.status.Panel_UnitName->repaint();
  Timer_NameFlash.start();
}

void TFrame_Modem::ShowFileStatus(const QString& text, std::chrono::milliseconds time) {
  c_.status.Panel_FileStatus->setText(text);
  Timer_FileStatus.start(time);
}

std::string TFrame_Modem::GetFileTitle() const {
  std::int64_t serial = 0;
  const pugi::xml_node unitNode = document_->FirstUnitNode();
  if (!unitNode || !document_->ReadSerialNumber(unitNode, serial)) serial = 0;
  return page::FileTitle(document_->FileName, serial);
}

bool TFrame_Modem::IsOverRadioRemote() const {
  return unit_->ConnectionChannel == model::TConnectionChannel::OverRadio &&
         unit_->LinkChangesAccepted;
}

}  // namespace ui
