// The modem page: every tab after a read from the fake modem, with advanced access so that the
// "Modem", "S Regs" and "Config Settings" tabs show.
#include <QTabWidget>

#include "../pages/page_services.h"
#include "fake_modem.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "scoped_env.h"
#include "screenshots.h"
#include "ui/pages/modem_page.h"

namespace {

constexpr int kPort = 3;

struct TabShot {
  const char* tab;       // objectName of the page of PageControl
  const char* subTab;    // and of the sub-page, when it has one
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

// Shows the tab (and sub-tab) of the page that holds the named widgets.
void ShowTab(ui::TFrame_Modem& page, const TabShot& shot) {
  auto* tabs = page.findChild<QTabWidget*>("PageControl");
  tabs->setCurrentWidget(page.findChild<QWidget*>(shot.tab));
  if (shot.subTab == nullptr) return;
  QWidget* sub = page.findChild<QWidget*>(shot.subTab);
  for (auto* inner : page.findChildren<QTabWidget*>()) {
    if (inner->indexOf(sub) >= 0) inner->setCurrentWidget(sub);
  }
}

}  // namespace

K762_SCREENSHOTS(page) {
  testsupport::FakeModem modem;
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.set("&U", 5);
    unit.settings.set("&M", 1);
    unit.settings.set("&L", 2);
  });
  testsupport::ScopedEnv ports("K762_PORTS", modem.portsEntry(kPort));
  model::NullUnitHost host;
  uitest::PageServices services(host);
  ui::TFrame_Modem page(services.services);
  page.SetSystemMode(false);
  page.SetAdvancedAccess(true);
  page.Unit().OwnLink->CommPort = kPort;
  page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
  page.Unit().ReadConnectedFull();
  page.Unit().SetChanged(false);
  page.UnitToControls();
  page.UpdateButtonStates();
  for (const TabShot& shot : kTabs) {
    ShowTab(page, shot);
    sink.Save(&page, shot.name);
  }
}
