// Single mode over the radio: the local page's channel menu with its radio items, the remote page
// after a dial and a read with its own channel menu, the RS232 and RS485 pages with their PLC
// controls and the question before their timings change, and the "DIO Redundancy" page with its
// standby buttons.
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>

#include <utility>

#include "screenshots.h"
#include "single_mode_radio.h"
#include "ui/main/main_form.h"
#include "ui/pages/modem_page.h"
#include "ui/widgets/message_box.h"

namespace {

constexpr int kRemote = 12;

void SaveTab(uitest::ScreenshotSink& sink, ui::TMainForm& window, ui::TFrame_Modem& page,
             const char* tab, const QString& name) {
  auto* tabs = page.findChild<QTabWidget*>("PageControl");
  tabs->setCurrentWidget(page.findChild<QWidget*>(tab));
  sink.Save(&window, name);
}

void SaveChannelMenu(uitest::ScreenshotSink& sink, ui::TFrame_Modem& page, const QString& name) {
  auto* menu = page.findChild<QMenu*>("PopupMenu_ConfigChannel");
  sink.Save(menu, name);
  menu->hide();
}

}  // namespace

K762_SCREENSHOTS(overradio) {
  testsupport::RadioNetwork network;
  network.addRemote(kRemote);
  uitest::SingleModeRadio single(std::move(network));
  ui::TMainForm& window = single.Window();
  ui::TFrame_Modem& local = single.Local();
  local.ReadUnit(false);
  window.UpdateCaption();
  SaveChannelMenu(sink, local, "overradio_local_channel_menu");
  SaveTab(sink, window, local, "TabSheet_RS232", "overradio_rs232_plc");
  SaveTab(sink, window, local, "TabSheet_RS485", "overradio_rs485_plc");
  SaveTab(sink, window, local, "TabSheet_DIORedundancy", "overradio_dio_standby");
  QMessageBox* question =
      ui::CreateMessageBox(&window, model::MessageKind::Confirmation, model::MessageButtons::YesNo,
                           "Recalculate RS232 Rx Threshold (S18) and Time out (S19)?");
  sink.Save(question, "overradio_plc_question");
  delete question;

  single.Dial(kRemote);
  ui::TFrame_Modem& remote = single.Remote();
  remote.ReadUnit(false);
  window.UpdateCaption();
  SaveTab(sink, window, remote, "TabSheet_RadioStats", "overradio_remote_page");
  SaveChannelMenu(sink, remote, "overradio_remote_channel_menu");
  remote.Unit().Disconnect();
}
