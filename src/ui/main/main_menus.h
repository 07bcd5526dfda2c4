#pragma once
// The main window's menu bar and tool bar, built from one table of items: each item's objectName,
// caption (or hint) and command. The window connects the items to its commands and enables them.

#include <array>
#include <utility>
#include <vector>

#include "ui/main/command_target.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace ui {

struct MainActions {
  QMenu* file = nullptr;           // "&File"
  QMenu* communication = nullptr;  // "&Communication", Communication1
  QMenu* tools = nullptr;          // "&Tools", MenuTools (system mode only)
  QMenu* help = nullptr;           // "&Help"
  QToolBar* toolBar = nullptr;     // ToolBar1

  // Every menu item with its command (the recent-file items too), in menu order.
  std::vector<std::pair<Command, QAction*>> menuItems;
  // Every tool button with its command, left to right.
  struct ToolButton {
    Command command;
    QAction* action;
    bool followsFileMenu;  // New, Open and Save are shut with the File menu
  };
  std::vector<ToolButton> toolButtons;

  std::array<QAction*, 4> recentFiles{};  // MenuFileName1..4, their number as data
  QAction* recentSeparator = nullptr;      // MenuFileNameSep
  QAction* advancedItem = nullptr;         // MenuAdvanced, checkable
  QAction* advancedButton = nullptr;       // ToolButton_Advanced, a check button
};

// Builds the menus and the tool bar into the window.
MainActions BuildMenusAndToolBar(QMainWindow* window);

}  // namespace ui
