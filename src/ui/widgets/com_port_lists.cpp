/*
 * Fills combo boxes and menus with serial port items that carry the port number as their data, and
 * reads the chosen number back. PresentComPorts takes one snapshot of the COM map and turns the
 * enumerated numbers into ports with device paths. The combo and menu fills both use
 * ComPortCaption. Each menu keeps one ComPortActionGroup as a direct child: later fills reuse its
 * actions by position, create any that are missing, hide the surplus, and replace the handler that
 * reportChoice calls when the user picks an item.
 */
#include "ui/widgets/com_port_lists.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>

#include "model/link/com_ports.h"
#include "ui/widgets/text_controls.h"

namespace ui {

// The port items of one menu and the handler of its latest fill. Being exclusive, the group
// keeps the chosen item checked when the user chooses it again.
class ComPortActionGroup : public QActionGroup {
  Q_OBJECT

public:
  explicit ComPortActionGroup(QMenu* menu) : QActionGroup(menu)
  {
    setExclusive(true);
    connect(this, &QActionGroup::triggered, this, &ComPortActionGroup::reportChoice);
  }

  // Replaced on each fill; an empty handler makes a choice report nothing.
  ComPortMenuHandler handler;

private:
  void reportChoice(QAction* action)
  {
    if (handler) {
      handler(action->data().toInt());
    }
  }
};

namespace {

ComPortActionGroup* PortGroupOf(QMenu* menu)
{
  // The group is parented to the menu, so the first fill creates it and later fills of the same
  // menu find and reuse it.
  auto* group = menu->findChild<ComPortActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
  return group ? group : new ComPortActionGroup(menu);
}

QAction* PortAction(QMenu* menu, ComPortActionGroup* group, int index)
{
  const QList<QAction*> actions = group->actions();
  // Existing actions are reused by position, so a refill changes their text and data in place
  // instead of rebuilding the menu.
  if (index < actions.size()) {
    return actions[index];
  }
  auto* action = new QAction(menu);
  action->setCheckable(true);
  group->addAction(action);
  // New items are added at the end of the menu, after anything already in it.
  menu->addAction(action);
  return action;
}

}  // namespace

QString ComPortCaption(const platform::ComPort& port)
{
  QString caption = QString::fromStdString(platform::comName(port.number));
  if (!port.path.empty()) {
    caption += QStringLiteral("  (") + QString::fromStdString(port.path) + QLatin1Char(')');
  }
  return caption;
}

std::vector<platform::ComPort> PresentComPorts()
{
  const platform::ComPortMap map = platform::ComPortMap::current();
  std::vector<int> numbers;
  model::EnumerateComPorts(numbers, map);
  std::vector<platform::ComPort> ports;
  for (int n : numbers) {
    // Numbers and paths come from the same map snapshot; a port without a known path gets an empty
    // path, which ComPortCaption shows as plain "COMn".
    ports.push_back({n, map.devicePath(n).value_or(std::string())});
  }
  return ports;
}

int ComboSelectComPort(QComboBox* combo, int n)
{
  const int index = combo->findData(n);
  // An index of -1, when no item carries n, clears the selection.
  combo->setCurrentIndex(index);
  return index;
}

int ComboGetComPort(const QComboBox* combo)
{
  return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

void FillComPortCombo(const std::vector<platform::ComPort>& ports, QComboBox* combo)
{
  const QSignalBlocker quiet(combo);
  // Read before clear(), because clearing drops the selection.
  const int selected = ComboGetComPort(combo);
  combo->clear();
  for (const platform::ComPort& port : ports) {
    combo->addItem(ComPortCaption(port), port.number);
  }
  // A previous value of 0 means nothing was selected, so nothing is selected again; a port that
  // has disappeared makes findData return -1.
  combo->setCurrentIndex(selected > 0 ? combo->findData(selected) : -1);
}

void RefreshComPortCombo(QComboBox* combo)
{
  FillComPortCombo(PresentComPorts(), combo);
}

void FillComPortMenu(const std::vector<platform::ComPort>& ports, QMenu* menu, int current,
                     const ComPortMenuHandler& handler)
{
  ComPortActionGroup* group = PortGroupOf(menu);
  group->handler = handler;
  int index = 0;
  for (const platform::ComPort& port : ports) {
    QAction* action = PortAction(menu, group, index++);
    // A "&" in a device path is text, not a keyboard accelerator.
    action->setText(LiteralCaption(ComPortCaption(port)));
    action->setData(port.number);
    action->setChecked(port.number == current);
    action->setVisible(true);
  }
  // Any action at an index at or past the count of ports is left over from an earlier, longer
  // fill.
  const QList<QAction*> actions = group->actions();
  for (qsizetype i = index; i < actions.size(); ++i) {
    actions[i]->setChecked(false);
    actions[i]->setVisible(false);
  }
}

void RefreshComPortMenu(QMenu* menu, int current, const ComPortMenuHandler& handler)
{
  FillComPortMenu(PresentComPorts(), menu, current, handler);
}

int CheckedComPortMenuTag(const QMenu* menu)
{
  // Walks every action of the menu, not only the port group, so any checked action before the port
  // items is the one read.
  for (const QAction* action : menu->actions()) {
    if (action->isChecked()) {
      return action->data().toInt();
    }
  }
  return 1;
}

int CountVisibleMenuItems(const QMenu* menu)
{
  int count = 0;
  for (const QAction* action : menu->actions()) {
    // Counts all of the menu's visible actions, including any that are not port items.
    count += action->isVisible() ? 1 : 0;
  }
  return count;
}

}  // namespace ui

#include "com_port_lists.moc"
