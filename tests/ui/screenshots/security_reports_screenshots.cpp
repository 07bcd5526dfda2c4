// The key entry dialog in both modes, a unit's report window and the unit list of Find.
#include <QLineEdit>
#include <QTreeWidget>

#include <memory>

#include "model/unit/unit_model.h"
#include "screenshots.h"
#include "ui/dialogs/aes_form.h"
#include "ui/dialogs/text_report_form.h"
#include "ui/dialogs/unit_list_form.h"
#include "ui/pages/system_settings_page.h"
#include "ui/widgets/aes_frame.h"
#include "ui/widgets/list_frame.h"

K762_SCREENSHOTS(security) {
  ui::TForm_AES key;
  key.AESx()->SetKey({0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 1, 2, 3, 4, 200, 201, 255, 0});
  sink.Save(&key, "aes_key");
  key.AESx()->Edit(6)->setText("300");
  sink.Save(&key, "aes_key_bad_field");
  key.hide();

  ui::TForm_AES confirm;
  confirm.SetConfirmMode(true);
  sink.Save(&confirm, "aes_key_confirm");
  confirm.hide();

  // The settings page of a system with a system string and a password.
  ui::TFrame_SystemConfig settings;
  files::TSystemSettings record;
  record.SystemName = "System";
  record.SecurityMode = 1;
  record.Encryption = 2;
  record.SystemString = "MySystem01";
  record.Password = "secret1";
  record.SystemAddress = 4660;
  settings.SetSettings(record);
  settings.resize(520, 320);
  sink.Save(&settings, "system_settings_security");
  settings.hide();
}

K762_SCREENSHOTS(reports) {
  model::NullUnitHost host;
  model::TK762Runit unit(host);
  unit.Name = "North Reservoir";
  unit.Edited.Configuration.UnitAddress = 14;
  QWidget owner;
  auto* report = ui::ShowTextReport(&owner, unit.BuildConfigurationSummary(0, true, {"Mode A", "Mode B"}));
  sink.Save(report, "text_report");
  report->hide();

  QTreeWidgetItem north, south, bay, hill;
  ui::TForm_UnitList list;
  list.LoadUnits("", {{{"North Reservoir", 14, 10000000014}, &north},
                      {{"South Pump Station", 9, 10000000009}, &south},
                      {{"Bay Road", 100, 0}, &bay},
                      {{"Hill Tank", 22, 10000000022}, &hill}});
  list.Frame_List1()->ColumnClick(1);
  list.Frame_List1()->ColumnClick(1);
  auto* view = list.Frame_List1()->ListView();
  view->setCurrentItem(view->topLevelItem(1));
  sink.Save(&list, "unit_list");
  list.hide();
}
