// The page's status bar: the unit's name, its serial number, the file's state, the channel and
// port the page reaches the unit on (each with its pop-up menu) and whether the page is in step
// with the unit.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include <algorithm>

#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"

namespace ui::page {
namespace {

// A panel keeps at least its design width and grows to its text, which it never clips.
class StatusPanel : public QLabel {
 public:
  StatusPanel(int designWidth, QWidget* parent) : QLabel(parent), designWidth_(designWidth) {}

  QSize minimumSizeHint() const override { return AtDesignWidth(QLabel::minimumSizeHint()); }
  QSize sizeHint() const override { return AtDesignWidth(QLabel::sizeHint()); }

 private:
  QSize AtDesignWidth(QSize size) const {
    size.setWidth(std::max(size.width(), designWidth_));
    return size;
  }

  int designWidth_;
};

struct PanelInfo {
  const char* name;
  int minimumWidth;
  QLabel* StatusBarControls::*panel;
};
constexpr PanelInfo kPanels[] = {
    {"Panel_UnitName", 90, &StatusBarControls::Panel_UnitName},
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
  for (const PanelInfo& info : kPanels) {
    auto* panel = new StatusPanel(info.minimumWidth, s.StatusBar);
    panel->setObjectName(info.name);
    panel->setTextFormat(Qt::PlainText);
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
