// "Radio Stats": the radio's alarms, temperature, signal strength, voltages, duty cycle and
// digital I/O state, as the unit reported them in its status registers.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/page_widgets.h"

namespace ui::page {

// Every value label is created and stored in c.stats before any layout, so the page can later
// write the unit's reported values into them. The function returns the filled tab page.
QWidget* BuildRadioStatsTab(PageControls& c) {
  // MakeTabPage sets grid through its reference parameter, so grid is valid only after the next
  // line.
  QGridLayout* grid = nullptr;
  QWidget* page = MakeTabPage("TabSheet_RadioStats", grid);
  RadioStatsControls& s = c.stats;
  // Alarms and digital I/O get wider minimums (200 and 260) than the default 120. Temperature gets
  // a narrow 60 because its unit labels follow it.
  s.Label_Alarms = MakeValueLabel(page, "Label_Alarms", 200);
  s.Label_Temperature = MakeValueLabel(page, "Label_Temperature", 60);
  s.Label89 = MakeLabel(page, kDegree, "Label89");
  s.Label90 = MakeLabel(page, kCelsius, "Label90");
  s.Label_RSSI = MakeValueLabel(page, "Label_RSSI");
  s.Label_SupplyVoltage = MakeValueLabel(page, "Label_SupplyVoltage");
  s.Label_BatteryVoltage = MakeValueLabel(page, "Label_BatteryVoltage");
  s.Label_DutyCycle = MakeValueLabel(page, "Label_DutyCycle");
  s.Label_DIO = MakeValueLabel(page, "Label_DIO", 260);
  s.BitBtn_Update = MakeButton(page, "BitBtn_Update", kUpdate);

  AddGridRow(grid, 0, page, kAlarms, s.Label_Alarms);
  // Temperature is the one row not built by AddGridRow, so that the value and its degree and
  // Celsius labels can share column 1 as a single row.
  grid->addWidget(MakeLabel(page, kTemperature), 1, 0);
  auto* temperature = new QHBoxLayout;
  // A spacing of 1 keeps the unit labels against the number, and the stretch pushes all three
  // left.
  temperature->setSpacing(1);
  temperature->addWidget(s.Label_Temperature);
  temperature->addWidget(s.Label89);
  temperature->addWidget(s.Label90);
  temperature->addStretch();
  grid->addLayout(temperature, 1, 1);
  AddGridRow(grid, 2, page, kRSSI, s.Label_RSSI);
  AddGridRow(grid, 3, page, kSupplyVoltage, s.Label_SupplyVoltage);
  AddGridRow(grid, 4, page, kBatteryVoltage, s.Label_BatteryVoltage);
  AddGridRow(grid, 5, page, kDutyCycle, s.Label_DutyCycle);
  AddGridRow(grid, 6, page, kDigitalIO, s.Label_DIO);
  // The Update button sits in column 0 of the last row, under the captions.
  grid->addWidget(s.BitBtn_Update, 7, 0);
  return page;
}

}  // namespace ui::page
