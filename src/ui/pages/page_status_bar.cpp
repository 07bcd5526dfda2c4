// The page's status bar: the unit's name, its serial number, the file's state, the channel and
// port the page reaches the unit on (each with its pop-up menu) and whether the page is in step
// with the unit.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/status_panels.h"

namespace ui::page {
namespace {

// The unit's name, then the panels of the program's own texts; each with its design width, which
// is also its share of the room the status bar has over.
constexpr int kNameWidth = 90;
struct PanelInfo {
  const char* name;
  int minimumWidth;
  QLabel* StatusBarControls::*panel;
};
constexpr PanelInfo kPanels[] = {
    {"Panel_DeviceSerialNumber", 120, &StatusBarControls::Panel_DeviceSerialNumber},
    {"Panel_FileStatus", 60, &StatusBarControls::Panel_FileStatus},
    {"Panel_ConfigChannel", 90, &StatusBarControls::Panel_ConfigChannel},
    {"Panel_ComPort", 60, &StatusBarControls::Panel_ComPort},
    {"Panel_Sychronised", 130, &StatusBarControls::Panel_Sychronised},
};

struct MenuItemInfo {
  const char* name;
  const char* text;
  QAction* StatusBarControls::*action;
};
constexpr MenuItemInfo kChannelItems[] = {
    {"MenuItem_Disconnect", kMenuDisconnect, &StatusBarControls::MenuItem_Disconnect},
    {"MenuItem_ConfigPort", kMenuConfigPort, &StatusBarControls::MenuItem_ConfigPort},
    {"MenuItem_RS232", kMenuRS232, &StatusBarControls::MenuItem_RS232},
    {"MenuItem_RS485", kMenuRS485, &StatusBarControls::MenuItem_RS485},
    {"MenuItem_BER", kMenuBER, &StatusBarControls::MenuItem_BER},
    {"MenuItem_ConfigOverRadio", kMenuConfigOverRadio,
     &StatusBarControls::MenuItem_ConfigOverRadio},
};

}  // namespace

QStatusBar* BuildStatusBar(PageControls& c) {
  StatusBarControls& s = c.status;
  s.StatusBar = new QStatusBar;
  s.StatusBar->setObjectName("StatusBar");
  s.StatusBar->setSizeGripEnabled(false);
  s.Panel_UnitName = new NamePanel(kNameWidth, s.StatusBar);
  s.Panel_UnitName->setObjectName("Panel_UnitName");
  s.StatusBar->addPermanentWidget(s.Panel_UnitName, kNameWidth);
  for (const PanelInfo& info : kPanels) {
    auto* panel = new StatusPanel(info.minimumWidth, s.StatusBar);
    panel->setObjectName(info.name);
    s.StatusBar->addPermanentWidget(panel, info.minimumWidth);
    s.*info.panel = panel;
  }
  s.PopupMenu_ConfigChannel = new QMenu(s.StatusBar);
  s.PopupMenu_ConfigChannel->setObjectName("PopupMenu_ConfigChannel");
  for (const MenuItemInfo& info : kChannelItems) {
    QAction* action = s.PopupMenu_ConfigChannel->addAction(PageText(info.text));
    action->setObjectName(info.name);
    s.*info.action = action;
  }
  s.PopupMenu_ComPort = new QMenu(s.StatusBar);
  s.PopupMenu_ComPort->setObjectName("PopupMenu_ComPort");
  return s.StatusBar;
}

}  // namespace ui::page
