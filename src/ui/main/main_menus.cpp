/*
 * Builds the menu bar and tool bar from constant tables. Each MenuDef names a menu and its rows,
 * each row becomes a QAction recorded in MainActions, and each ToolRow becomes a tool-bar action
 * with a drawn icon. AddMenuRow and AddToolButton fill one shared MainActions, so the window later
 * finds items by command, the recent-file rows by number and the two Advanced Mode actions by
 * their own fields. Captions and hints are translated in the MainForm context. Nothing here
 * connects signals; the window does that afterwards from the returned MainActions.
 */
#include "ui/main/main_menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <span>

#include "ui/main/tool_icons.h"

namespace ui {
namespace {

// Separator rows become plain separators that are not recorded anywhere. The RecentSeparator row
// is recorded so that it can be shown and hidden with the recent files.
enum class RowKind { Item, Separator, RecentFile, RecentSeparator };

// One row of a menu: an item with its command, a separator, or one of the recent-file rows.
struct MenuRow {
  const char* objectName;
  const char* caption;
  Command command;
  RowKind kind = RowKind::Item;
  // Used only by RecentFile rows, where it indexes recentFiles at recentFile - 1. It must be 1 to
  // 4: row 3 goes into recentFiles[2].
  int recentFile = 0;  // MenuFileName1..4
};

// The command here is never read, because AddMenuRow returns for Separator rows before it looks at
// the command.
constexpr MenuRow kSeparator{"", "", Command::About, RowKind::Separator};

// Row order here becomes the order of the entries in menuItems. The MenuFileNameSep row carries
// OpenRecent, but it returns before it is added to menuItems.
constexpr MenuRow kFileMenu[] = {
    {"Menu_New", "&New", Command::New},
    kSeparator,
    {"Menu_FileOpen", "&Open", Command::Open},
    {"Menu_FileSave", "&Save", Command::Save},
    {"Menu_FileSaveAs", "Save &As", Command::SaveAs},
    kSeparator,
    {"MenuFileName1", "", Command::OpenRecent, RowKind::RecentFile, 1},
    {"MenuFileName2", "", Command::OpenRecent, RowKind::RecentFile, 2},
    {"MenuFileName3", "", Command::OpenRecent, RowKind::RecentFile, 3},
    {"MenuFileName4", "", Command::OpenRecent, RowKind::RecentFile, 4},
    {"MenuFileNameSep", "", Command::OpenRecent, RowKind::RecentSeparator},
    {"Exit1", "E&xit", Command::Exit},
};

constexpr MenuRow kCommunicationMenu[] = {
    {"Menu_Settings", "&Settings", Command::Settings},
    kSeparator,
    {"Menu_ReadUnit", "&Read Unit", Command::ReadUnit},
    {"Menu_WriteUnit", "&Write Unit", Command::WriteUnit},
    {"Menu_WriteUnitAll", "Write Unit (&All)", Command::WriteUnitAll},
    kSeparator,
    {"Menu_SetDefaults", "Set &Defaults", Command::SetDefaults},
    {"Menu_LoadRadioStatistics", "Read Radio &Statistics", Command::LoadRadioStatistics},
    {"Menu_LoadAllCommsStats", "Read All Communication Statistics", Command::LoadAllCommsStats},
    {"Menu_LoadCommsStats", "Read Communication Statistics", Command::LoadCommsStats},
    kSeparator,
    {"Menu_RSSI", "R&SSI", Command::RSSI},
    {"Menu_BERTest", "&BER Test", Command::BERTest},
    {"Menu_ConfigureOverRadio", "Configure &Over Radio", Command::ConfigureOverRadio},
    {"Menu_Disconnect", "Disconnect", Command::Disconnect},
    kSeparator,
    {"Menu_InitSerialNumber", "Initialise Serial Number", Command::InitSerialNumber},
    {"Menu_InitHardwareRevision", "Initialise Hardware Revision", Command::InitHardwareRevision},
    kSeparator,
    {"Menu_CommunicationHangup", "Send hang up command", Command::Hangup},
    {"Menu_CommunicationReset", "Send Reset Command", Command::Reset},
    {"Menu_Terminal", "Open Terminal Window", Command::Terminal},
};

constexpr MenuRow kToolsMenu[] = {
    {"MenuAdvanced", "&Advanced Mode", Command::AdvancedMode},
    {"MenuFind", "&Find", Command::Find},
    {"MenuIdentify", "&Identify Connected Modem", Command::Identify},
    {"MenuUnitVersion", "Modem Firmware &Versions", Command::UnitVersion},
};

constexpr MenuRow kHelpMenu[] = {
    {"MenuItem_About", "&About", Command::About},
};

struct MenuDef {
  const char* objectName;
  const char* caption;
  std::span<const MenuRow> rows;
  // A pointer to the MainActions field that receives this menu, assigned through
  // actions.*def.slot.
  QMenu* MainActions::*slot;
};

const MenuDef kMenus[] = {
    {"MenuFile", "&File", kFileMenu, &MainActions::file},
    {"Communication1", "&Communication", kCommunicationMenu, &MainActions::communication},
    {"MenuTools", "&Tools", kToolsMenu, &MainActions::tools},
    {"MenuHelp", "&Help", kHelpMenu, &MainActions::help},
};

struct ToolRow {
  const char* objectName;
  const char* hint;
  Command command;
  ToolIcon icon;
  // False unless given; only New, Open and Save set it, so only they are disabled along with the
  // File menu.
  bool followsFileMenu = false;
};

constexpr ToolRow kToolBar[] = {
    {"ToolButton_New", "New", Command::New, ToolIcon::New, true},
    {"ToolButton_Open", "Open", Command::Open, ToolIcon::Open, true},
    {"ToolButton_Save", "Save", Command::Save, ToolIcon::Save, true},
    {"ToolButton_ReadUnit", "Read", Command::ReadUnit, ToolIcon::Read},
    {"ToolButton_WriteUnit", "Write", Command::WriteUnit, ToolIcon::Write},
    {"ToolButton_Defaults", "Defaults", Command::SetDefaults, ToolIcon::Defaults},
    {"ToolButton_Stats", "Reload Radio Statisitcs", Command::LoadRadioStatistics, ToolIcon::Stats},
    {"ToolButton_Help", "Help", Command::About, ToolIcon::Help},
    {"ToolButton_TerminalWindow", "Serial Communications Terminal", Command::Terminal,
     ToolIcon::Terminal},
    {"ToolButton_ModemReset", "Reset Modem", Command::Reset, ToolIcon::Reset},
    {"ToolButton_Advanced", "Advanced Mode", Command::AdvancedMode, ToolIcon::Advanced},
};

// One translation context for every caption and hint, so each is looked up under MainForm.
QString Tr(const char* text) { return QCoreApplication::translate("MainForm", text); }

// Advanced Mode from the keys, in both modes: the tool button takes no focus, and single mode
// shows no Tools menu. No menu item or control of the window takes these keys.
const QKeySequence kAdvancedModeKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_A);

// Every row except the two separator kinds ends up in menuItems, recent-file rows included, with
// its row's command.
void AddMenuRow(QMenu* menu, const MenuRow& row, MainActions& actions) {
  if (row.kind == RowKind::Separator) {
    menu->addSeparator();
    return;
  }
  const bool separator = row.kind == RowKind::RecentSeparator;
  QAction* action = separator ? menu->addSeparator() : menu->addAction(Tr(row.caption));
  action->setObjectName(QString::fromLatin1(row.objectName));
  // The recent-file rows show once there are recent files.
  if (row.kind != RowKind::Item) action->setVisible(false);
  if (separator) {
    actions.recentSeparator = action;
    return;
  }
  if (row.kind == RowKind::RecentFile) {
    // The number stored as data is what the window passes on as the recent-file argument when the
    // row is triggered.
    action->setData(row.recentFile);
    actions.recentFiles[static_cast<std::size_t>(row.recentFile - 1)] = action;
  }
  if (row.command == Command::AdvancedMode) {
    action->setCheckable(true);
    // Shown beside the item; the tool button's action alone takes the keys, so that the two
    // never compete for them.
    action->setShortcut(kAdvancedModeKeys);
    action->setShortcutContext(Qt::WidgetShortcut);
    // Checkable, so its toggled signal carries the new state that the window runs the command
    // with.
    actions.advancedItem = action;
  }
  actions.menuItems.emplace_back(row.command, action);
}

void AddToolButton(const ToolRow& row, MainActions& actions) {
  QAction* action = actions.toolBar->addAction(DrawnToolIcon(row.icon), Tr(row.hint));
  const QString name = QString::fromLatin1(row.objectName);
  action->setObjectName(name);
  action->setToolTip(Tr(row.hint));
  action->setStatusTip(Tr(row.hint));
  // The button widget gets the same object name as its action, so either can be found by that
  // name.
  actions.toolBar->widgetForAction(action)->setObjectName(name);
  if (row.command == Command::AdvancedMode) {
    action->setCheckable(true);
    action->setShortcut(kAdvancedModeKeys);
    // The tool tip appends the keys in the platform's own form, e.g. "Advanced Mode
    // (Ctrl+Shift+A)" where the native text reads so.
    action->setToolTip(Tr(row.hint) + QStringLiteral(" (") +
                       kAdvancedModeKeys.toString(QKeySequence::NativeText) + u')');
    actions.advancedButton = action;
  }
  // Buttons are recorded left to right, each with its followsFileMenu flag copied from the table.
  actions.toolButtons.push_back({row.command, action, row.followsFileMenu});
}

}  // namespace

MainActions BuildMenusAndToolBar(QMainWindow* window) {
  MainActions actions;
  QMenuBar* bar = window->menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  // Menus are added to the bar in kMenus order, and each row is added to its menu as the row
  // comes.
  for (const MenuDef& def : kMenus) {
    QMenu* menu = bar->addMenu(Tr(def.caption));
    menu->setObjectName(QString::fromLatin1(def.objectName));
    actions.*def.slot = menu;
    for (const MenuRow& row : def.rows) AddMenuRow(menu, row, actions);
  }

  actions.toolBar = window->addToolBar(Tr("Tool bar"));
  actions.toolBar->setObjectName(QStringLiteral("ToolBar1"));
  // The tool bar is fixed in place. With its view toggle disabled, the bar's context menu cannot
  // hide it either.
  actions.toolBar->setMovable(false);
  actions.toolBar->setFloatable(false);
  actions.toolBar->toggleViewAction()->setEnabled(false);
  for (const ToolRow& row : kToolBar) AddToolButton(row, actions);
  return actions;
}

}  // namespace ui
