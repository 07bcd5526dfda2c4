#include "user_reach.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace uitest {
namespace {

QString NameOf(const QWidget* widget) {
  if (widget == nullptr) return QStringLiteral("nothing");
  const QString name = widget->objectName();
  return QString::fromLatin1(widget->metaObject()->className()) +
         (name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

// Whether the point of the control is drawn as the control: inside its visible region, and the
// deepest widget of its window there is the control or one of its children.
testing::AssertionResult DrawnAt(QWidget* control, QPoint point) {
  if (control == nullptr) return testing::AssertionFailure() << "no control";
  const std::string name = NameOf(control).toStdString();
  if (!control->isVisible()) return testing::AssertionFailure() << name << " is not visible";
  if (!control->visibleRegion().contains(point))
    return testing::AssertionFailure() << name << " is not visible at its point";
  QWidget* window = control->window();
  QWidget* drawn = window->childAt(control->mapTo(window, point));
  if (drawn != control && !control->isAncestorOf(drawn))
    return testing::AssertionFailure() << NameOf(drawn).toStdString() << " is drawn over " << name;
  return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult DrawnAtItsCentre(QWidget* control) {
  return DrawnAt(control, control == nullptr ? QPoint() : control->rect().center());
}

testing::AssertionResult ClickWhereDrawn(QWidget* control) {
  testing::AssertionResult drawn = DrawnAtItsCentre(control);
  if (drawn) QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
  return drawn;
}

testing::AssertionResult ClickTab(QTabWidget* tabs, QWidget* page) {
  const int index = tabs->indexOf(page);
  if (index < 0 || !tabs->isTabVisible(index))
    return testing::AssertionFailure() << "no tab shown for " << NameOf(page).toStdString();
  QTabBar* bar = tabs->tabBar();
  const QPoint centre = bar->tabRect(index).center();
  testing::AssertionResult drawn = DrawnAt(bar, centre);
  if (!drawn) return drawn << " (tab " << tabs->tabText(index).toStdString() << ")";
  QTest::mouseClick(bar, Qt::LeftButton, {}, centre);
  if (tabs->currentWidget() != page)
    return testing::AssertionFailure() << "the click did not show " << NameOf(page).toStdString();
  return testing::AssertionSuccess();
}

testing::AssertionResult ChooseMenuItem(QMenuBar* bar, QAction* item) {
  QMenu* menu = nullptr;
  for (QObject* owner : item->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(owner); m != nullptr && bar->actions().contains(m->menuAction()))
      menu = m;
  if (menu == nullptr) return testing::AssertionFailure() << "no menu of the bar holds the item";
  const QPoint title = bar->actionGeometry(menu->menuAction()).center();
  testing::AssertionResult drawn = DrawnAt(bar, title);
  if (!drawn) return drawn;
  QTest::mouseClick(bar, Qt::LeftButton, {}, title);
  if (!QTest::qWaitForWindowExposed(menu))
    return testing::AssertionFailure() << "the menu " << NameOf(menu).toStdString() << " did not open";
  const std::string name = item->objectName().toStdString();
  const QRect place = menu->actionGeometry(item);
  if (!item->isVisible() || place.isEmpty()) {
    menu->close();
    return testing::AssertionFailure() << name << " is not shown";
  }
  if (!item->isEnabled()) {
    menu->close();
    return testing::AssertionFailure() << name << " is disabled";
  }
  QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
  return testing::AssertionSuccess();
}

testing::AssertionResult DoAccessibleAction(QWidget* control, const QString& action) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  QAccessibleActionInterface* actions =
      accessible != nullptr ? accessible->actionInterface() : nullptr;
  if (actions == nullptr || !actions->actionNames().contains(action))
    return testing::AssertionFailure() << NameOf(control).toStdString() << " offers no "
                                       << action.toStdString();
  actions->doAction(action);
  return testing::AssertionSuccess();
}

}  // namespace uitest
