// The routing windows: the path editor in its dialogs, the priority list of a routing table, the
// dial path and the association dialogs of a connection, each with a path of several hops.
#include <QTreeWidget>

#include <vector>

#include "modal_script.h"
#include "routing_test_support.h"
#include "screenshots.h"
#include "ui/dialogs/connection_and_association_form.h"
#include "ui/dialogs/connection_association_form.h"
#include "ui/dialogs/dial_path_form.h"
#include "ui/dialogs/routing_form.h"
#include "ui/dialogs/routing_paths_form.h"
#include "ui/widgets/routing_frame.h"

namespace {

using uitest::Path;

// A dialog prepared by a call that shows it modally: the picture is taken while it shows, then
// the dialog is cancelled.
void SaveWhileShown(uitest::ScreenshotSink& sink, const char* objectName, const QString& name,
                    const std::function<void()>& run) {
  uitest::ModalScript script;
  script.Dialog(objectName, [&sink, name](QWidget* w) {
    sink.Save(w, name);
    uitest::ClickButton(w, "Cancel");
  });
  run();
  script.WaitDone();
}

}  // namespace

K762_SCREENSHOTS(routing) {
  ui::TFrame_Routing frame;
  frame.SetPath(Path({12, 7, 12, 133}));
  sink.Save(&frame, "routing_frame_repeated_address");

  ui::TForm_Routing routing;
  model::TRoutingPath stored = Path({3, 45, 17, 9});
  SaveWhileShown(sink, "Form_Routing", "routing_path", [&] { routing.EditPath(stored, false); });
  model::TRoutingTableEntry entry{1, 100, 120, Path({4, 21, 110})};
  SaveWhileShown(sink, "Form_Routing", "routing_entry", [&] { routing.EditRoute(entry, true); });

  ui::TForm_RoutingPaths paths;
  paths.RoutingPaths().SetEntry(0, {1, 5, -1, Path({12})});
  paths.RoutingPaths().SetEntry(1, {1, 10, 19, Path({3, 45, 20})});
  paths.RoutingPaths().SetEntry(2, {1, 200, -1, Path({3, 45, 17, 9, 130})});
  paths.RoutingPaths().SetEntry(4, {1, 1000, 1100, Path({1, 2, 3, 4, 5, 6, 60})});
  // A row selected as a click selects it: its text must read on the selection's colour.
  auto* rows = paths.findChild<QTreeWidget*>("ListView_RoutingPaths");
  paths.show();
  rows->setCurrentItem(rows->topLevelItem(1));
  sink.Save(&paths, "routing_paths");
  paths.hide();

  ui::TForm_DialPath dial;
  model::TRoutingPath dialled = Path({0, 14, 22});
  SaveWhileShown(sink, "Form_DialPath", "dial_path", [&] { dial.Execute(dialled); });

  QTreeWidgetItem north, south, bay, hill;
  const std::vector<ui::UnitCandidate> candidates = {
      {"North Reservoir", 14, false, &north},
      {"South Pump Station", 22, true, &south},
      {"Bay Road", 9, false, &bay},
      {"Hill Tank", 103, false, &hill},
  };
  ui::TForm_ConnectionAssociation association;
  association.LoadUnits(candidates);
  auto* units = association.findChild<QTreeWidget*>("ListBox_UnitList");
  units->setCurrentItem(units->topLevelItem(1));
  sink.Save(&association, "connection_association");
  association.hide();

  ui::TForm_ConnectionAndAssociation connection;
  connection.ExecuteEdit(nullptr, candidates, Path({14, 22}), &south);
  connection.SetPathCheck([](QTreeWidgetItem*, const model::TRoutingPath&) { return false; });
  connection.Frame()->EnterDestination(22);
  sink.Save(&connection, "connection_and_association");
  connection.hide();
}
