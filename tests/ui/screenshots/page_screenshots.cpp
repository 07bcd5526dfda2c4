// The modem page: every tab after a read from the fake modem, with advanced access so that the
// "Modem", "S Regs" and "Config Settings" tabs show; the program in single mode with the page,
// and its "Set Configuration Port" dialog; the page's bubble over a stored number that does not
// parse.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "../pages/page_services.h"
#include "fake_modem.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "program_sandbox.h"
#include "scoped_env.h"
#include "screenshots.h"
#include "ui/dialogs/comms_settings_form.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/main/single_mode.h"
#include "ui/pages/modem_page.h"

namespace {

constexpr int kPort = 3;

struct TabShot {
  const char* tab;     // objectName of the page of PageControl
  const char* subTab;  // and of the sub-page, when it has one
  const char* name;
};
constexpr TabShot kTabs[] = {
    {"TabSheet_RadioStats", nullptr, "modem_page_radio_stats"},
    {"TabSheet_Radio", nullptr, "modem_page_radio"},
    {"TabSheet_Modem", "TabSheet_General", "modem_page_modem_general"},
    {"TabSheet_Modem", "TabSheet_Routing", "modem_page_modem_routing"},
    {"TabSheet_RS232", nullptr, "modem_page_rs232"},
    {"TabSheet_RS485", nullptr, "modem_page_rs485"},
    {"TabSheet_SRegs", "TabSheet_S0", "modem_page_sregs_0"},
    {"TabSheet_SRegs", "TabSheet_S9", "modem_page_sregs_9"},
    {"TabSheet_SRegs", "TabSheet_S18", "modem_page_sregs_18"},
    {"TabSheet_SRegs", "TabSheet_S27", "modem_page_sregs_27"},
    {"TabSheet_ConfigSettings", nullptr, "modem_page_config_settings"},
    {"TabSheet_DIORedundancy", nullptr, "modem_page_dio_redundancy"},
};

// Shows the tab (and sub-tab) of the page.
void ShowTab(ui::TFrame_Modem& page, const TabShot& shot) {
  auto* tabs = page.findChild<QTabWidget*>("PageControl");
  tabs->setCurrentWidget(page.findChild<QWidget*>(shot.tab));
  if (shot.subTab == nullptr) return;
  QWidget* sub = page.findChild<QWidget*>(shot.subTab);
  for (auto* inner : page.findChildren<QTabWidget*>()) {
    if (inner->indexOf(sub) >= 0) inner->setCurrentWidget(sub);
  }
}

// A unit a little away from the factory settings, so that the pictures show more than defaults.
void SetUpUnit(testsupport::FakeModem& modem) {
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.set("&U", 5);
    unit.settings.set("&M", 1);
    unit.settings.set("&L", 2);
    unit.settings.set("&K", 3);
    unit.settings.registers[24] = 18;
    unit.settings.registers[25] = 52;
    unit.settings.registers[31] = 5;
    unit.settings.registers[32] = 65;
    unit.settings.registers[35] = 124;
    unit.settings.storedNumbers[1] = {3, 12};
  });
}

}  // namespace

K762_SCREENSHOTS(page) {
  testsupport::FakeModem modem;
  SetUpUnit(modem);
  testsupport::ScopedEnv ports("K762_PORTS", modem.portsEntry(kPort));
  ui::QtUnitHost host;
  uitest::PageServices services(host);
  ui::TFrame_Modem page(services.services);
  page.SetSystemMode(false);
  page.SetAdvancedAccess(true);
  page.Unit().OwnLink->CommPort = kPort;
  page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
  page.NewConfiguration();
  page.ReadUnit(false);
  // Shown on its own, the page opens whole, as the main window shows it.
  page.resize(page.sizeHint());
  for (const TabShot& shot : kTabs) {
    ShowTab(page, shot);
    sink.Save(&page, shot.name);
  }

  // A stored number that does not parse: the bubble names the fault beside its edit.
  auto* z1 = page.findChild<QLineEdit*>("Edit_Z1");
  z1->setText("3;4");
  page.AskMainCancel();
  if (auto* bubble = page.findChild<QWidget*>("Form_BubbleHint")) sink.Save(bubble, "modem_page_bubble");
}

K762_SCREENSHOTS(single) {
  testsupport::FakeModem modem;
  SetUpUnit(modem);
  testsupport::ScopedEnv ports("K762_PORTS", modem.portsEntry(kPort));
  uitest::ProgramSandbox sandbox;
  ui::StartResult single = sandbox.Start({"/single"});
  ui::TMainForm& window = single.program->Window();
  auto* page = window.findChild<ui::TFrame_Modem*>("Frame");
  sink.Save(&window, "single_mode_new");

  ui::TForm_CommsSettings settings(&window);
  settings.Execute({kPort, page->Unit().RetryLimitOverRadio});
  sink.Save(&settings, "comms_settings");
  settings.hide();
  // A unit of a system file from another machine, on a port not present here.
  settings.Execute({41, page->Unit().RetryLimitOverRadio});
  sink.Save(&settings, "comms_settings_port_not_present");
  settings.hide();

  // Read as the tool button reads, with the window locked meanwhile.
  page->SetComPort(kPort);
  window.findChild<QAction*>("ToolButton_ReadUnit")->trigger();
  window.UpdateCaption();
  sink.Save(&window, "single_mode_after_read");
}
