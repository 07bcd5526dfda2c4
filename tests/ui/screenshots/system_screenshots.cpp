// The program in system mode with a few units: the system settings page, a unit's page, and the
// tree's context menu on a unit.
#include <QMenu>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <fstream>

#include "screenshots.h"
#include "system_with_units.h"
#include "xml_test_support.h"
#include "ui/main/system_mode.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_tree.h"

K762_SCREENSHOTS(system) {
  uitest::SystemWithUnits program(3);
  ui::TMainForm& window = program.Window();
  ui::TFrame_Connections* tree = program.Tree();
  if (tree == nullptr) return;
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

  // A system opened from its file: a unit with a connection to another, whose caption names it.
  const std::filesystem::path file = program.Sandbox().Folder() / "plant.762S";
  std::ofstream(file, std::ios::binary) << filestest::Sample("mode0.762S");
  if (!tree->LoadSystemFile(file.string())) return;
  tree->Tree()->expandAll();
  tree->SelectNode(tree->GetUnitNodes()[0]);
  sink.Save(&window, "system_loaded_with_connection");
  // A wider window widens the tree: the whole caption shows. A user widens it as far as the
  // screen goes.
  const int screenWidth = window.screen()->availableGeometry().width();
  window.resize(std::min(window.width() + 260, screenWidth), window.height());
  sink.Save(&window, "system_loaded_wider");
}
