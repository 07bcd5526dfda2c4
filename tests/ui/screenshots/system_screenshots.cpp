// The program in system mode with a few units: the system settings page, a unit's page, and the
// tree's context menu on a unit.
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "program_fixture.h"
#include "screenshots.h"
#include "ui/main/system_mode.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_tree.h"

K762_SCREENSHOTS(system) {
  uitest::ProgramFixture fixture;
  ui::StartResult started = fixture.Start({});
  ui::TMainForm& window = started.program->Window();
  auto* tree = window.findChild<ui::TFrame_Connections*>();
  if (tree == nullptr) return;
  for (int i = 0; i < 3; ++i) tree->AddUnitNode();
  tree->SelectNode(tree->RootNode());
  sink.Save(&window, "system_settings_page");
  sink.Save(&tree->SystemPage(), "system_settings_page_alone");

  QTreeWidgetItem* unit = tree->GetUnitNodes()[1];
  tree->SelectNode(unit);
  sink.Save(&window, "system_unit_page");

  tree->UpdatePopupMenu(unit);
  sink.Save(tree->PopupMenu(), "system_context_menu_unit");
  tree->PopupMenu()->hide();
  tree->UpdatePopupMenu(tree->RootNode());
  sink.Save(tree->PopupMenu(), "system_context_menu_root");
  tree->PopupMenu()->hide();
}
