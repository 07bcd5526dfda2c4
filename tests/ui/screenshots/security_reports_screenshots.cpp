// The key entry dialog in both modes, the settings page with system security, a unit's report
// window, the unit list of Find, and the system window with connections.
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <memory>

#include "modal_script.h"
#include "model/unit/unit_model.h"
#include "screenshots.h"
#include "system_with_units.h"
#include "ui/dialogs/aes_form.h"
#include "ui/dialogs/text_report_form.h"
#include "ui/dialogs/unit_list_form.h"
#include "ui/main/main_form.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_connections.h"
#include "ui/system/system_tree.h"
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

// The system window with connections: their captions (one to a unit without remote access), the
// connection dialog as the tree opens it, and the context menu of a connection.
K762_SCREENSHOTS(connections) {
  uitest::SystemWithUnits program(3);
  ui::TMainForm& window = program.Window();
  ui::TFrame_Connections* tree = program.Tree();
  if (tree == nullptr) return;
  const std::vector<QTreeWidgetItem*> units = tree->GetUnitNodes();
  tree->UnitFrameOfNode(units[1])->Unit().Edited.Configuration.RemoteAccess = 1;
  for (const char* target : {"Unit_2", "Unit_3"}) {
    uitest::ModalScript script;
    script.Dialog("Form_ConnectionAndAssociation", [&sink, target](QWidget* w) {
      auto* list = w->findChild<QTreeWidget*>("ListView_Units");
      list->setCurrentItem(list->findItems(target, Qt::MatchExactly).front());
      if (QString(target) == "Unit_3") sink.Save(w, "connection_dialog_from_tree");
      uitest::ClickButton(w, "OK");
    });
    tree->SelectNode(units[0]);
    tree->Connections().AddConnection(units[0]);
    script.WaitDone();
  }
  QTreeWidgetItem* connection = units[0]->child(0);
  tree->SelectNode(connection);
  // The window widened, which widens the tree, so that the captions show whole.
  window.show();
  window.resize(window.width() + 140, window.height());
  sink.Save(&window, "system_connections");
  tree->UpdatePopupMenu(connection);
  sink.Save(tree->PopupMenu(), "system_context_menu_connection");
  tree->PopupMenu()->hide();
}
