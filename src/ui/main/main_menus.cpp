#include "ui/main/main_menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <span>

namespace ui {
namespace {

enum class RowKind { Item, Separator, RecentFile, RecentSeparator };

// One row of a menu: an item with its command, a separator, or one of the recent-file rows.
struct MenuRow {
  const char* objectName;
  const char* caption;
  Command command;
  RowKind kind = RowKind::Item;
  int recentFile = 0;  // MenuFileName1..4
};

constexpr MenuRow kSeparator{"", "", Command::About, RowKind::Separator};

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
  QMenu* MainActions::*slot;
};

const MenuDef kMenus[] = {
    {"MenuFile", "&File", kFileMenu, &MainActions::file},
    {"Communication1", "&Communication", kCommunicationMenu, &MainActions::communication},
    {"MenuTools", "&Tools", kToolsMenu, &MainActions::tools},
    {"MenuHelp", "&Help", kHelpMenu, &MainActions::help},
};

// Icons the style has; the Advanced button draws its own, as no standard icon means "advanced".
enum class Icon {
  New, Open, Save, Read, Write, Defaults, Stats, Help, Terminal, Reset, Advanced
};

struct ToolRow {
  const char* objectName;
  const char* hint;
  Command command;
  Icon icon;
  bool followsFileMenu = false;
};

constexpr ToolRow kToolBar[] = {
    {"ToolButton_New", "New", Command::New, Icon::New, true},
    {"ToolButton_Open", "Open", Command::Open, Icon::Open, true},
    {"ToolButton_Save", "Save", Command::Save, Icon::Save, true},
    {"ToolButton_ReadUnit", "Read", Command::ReadUnit, Icon::Read},
    {"ToolButton_WriteUnit", "Write", Command::WriteUnit, Icon::Write},
    {"ToolButton_Defaults", "Defaults", Command::SetDefaults, Icon::Defaults},
    {"ToolButton_Stats", "Reload Radio Statisitcs", Command::LoadRadioStatistics, Icon::Stats},
    {"ToolButton_Help", "Help", Command::About, Icon::Help},
    {"ToolButton_TerminalWindow", "Serial Communications Terminal", Command::Terminal,
     Icon::Terminal},
    {"ToolButton_ModemReset", "Reset Modem", Command::Reset, Icon::Reset},
    {"ToolButton_Advanced", "Advanced Mode", Command::AdvancedMode, Icon::Advanced},
};

QString Tr(const char* text) { return QCoreApplication::translate("MainForm", text); }

// A bold "A" on a rounded square in the colour of the window's text: the advanced mode, on or
// off as the button's state shows. No standard icon means "advanced".
QPixmap AdvancedPixmap(const QWidget* window, QPalette::ColorGroup group) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(window->palette().color(group, QPalette::WindowText), 2));
  painter.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
  QFont font = window->font();
  font.setBold(true);
  font.setPixelSize(20);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("A"));
  return pixmap;
}

QIcon AdvancedIcon(const QWidget* window) {
  QIcon icon(AdvancedPixmap(window, QPalette::Active));
  icon.addPixmap(AdvancedPixmap(window, QPalette::Disabled), QIcon::Disabled);
  return icon;
}

QIcon IconOf(Icon icon, const QWidget* window) {
  const QStyle* style = window->style();
  switch (icon) {
    case Icon::New: return style->standardIcon(QStyle::SP_FileIcon);
    case Icon::Open: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case Icon::Save: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case Icon::Read: return style->standardIcon(QStyle::SP_ArrowDown);
    case Icon::Write: return style->standardIcon(QStyle::SP_ArrowUp);
    case Icon::Defaults: return style->standardIcon(QStyle::SP_DialogResetButton);
    case Icon::Stats: return style->standardIcon(QStyle::SP_BrowserReload);
    case Icon::Help: return style->standardIcon(QStyle::SP_DialogHelpButton);
    case Icon::Terminal: return style->standardIcon(QStyle::SP_ComputerIcon);
    case Icon::Reset: return style->standardIcon(QStyle::SP_BrowserStop);
    case Icon::Advanced: return AdvancedIcon(window);
  }
  return {};
}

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
    action->setData(row.recentFile);
    actions.recentFiles[static_cast<std::size_t>(row.recentFile - 1)] = action;
  }
  if (row.command == Command::AdvancedMode) {
    action->setCheckable(true);
    actions.advancedItem = action;
  }
  actions.menuItems.emplace_back(row.command, action);
}

void AddToolButton(QMainWindow* window, const ToolRow& row, MainActions& actions) {
  QAction* action = actions.toolBar->addAction(IconOf(row.icon, window), Tr(row.hint));
  const QString name = QString::fromLatin1(row.objectName);
  action->setObjectName(name);
  action->setToolTip(Tr(row.hint));
  action->setStatusTip(Tr(row.hint));
  actions.toolBar->widgetForAction(action)->setObjectName(name);
  if (row.command == Command::AdvancedMode) {
    action->setCheckable(true);
    actions.advancedButton = action;
  }
  actions.toolButtons.push_back({row.command, action, row.followsFileMenu});
}

}  // namespace

MainActions BuildMenusAndToolBar(QMainWindow* window) {
  MainActions actions;
  QMenuBar* bar = window->menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  for (const MenuDef& def : kMenus) {
    QMenu* menu = bar->addMenu(Tr(def.caption));
    menu->setObjectName(QString::fromLatin1(def.objectName));
    actions.*def.slot = menu;
    for (const MenuRow& row : def.rows) AddMenuRow(menu, row, actions);
  }

  actions.toolBar = window->addToolBar(Tr("Tool bar"));
  actions.toolBar->setObjectName(QStringLiteral("ToolBar1"));
  actions.toolBar->setMovable(false);
  actions.toolBar->setFloatable(false);
  actions.toolBar->toggleViewAction()->setEnabled(false);
  for (const ToolRow& row : kToolBar) AddToolButton(window, row, actions);
  return actions;
}

}  // namespace ui
