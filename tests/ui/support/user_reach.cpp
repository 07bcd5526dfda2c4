/*
 * Drives widgets the way a user reaches them and returns gtest assertion results whose messages
 * say what went wrong. DrawnAt is the shared check: the point must lie in the control's visible
 * region, and the window's deepest child there must be the control or one of its descendants.
 * DrawnAtItsCentre, ClickWhereDrawn, ClickTab and ChooseMenuItem run it before they click, so a
 * click that would land on an overlapping widget is reported instead of made. DropFile sends a
 * drag-enter and then a drop carrying the file's URL, and DoAccessibleAction goes through the
 * accessibility action interface. DrawnCaption and LostAmpersands read captions the way
 * mnemonic-reading widgets do, to find an "&" that would vanish.
 */
#include "user_reach.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace uitest {
namespace {

// Labels a widget in failure messages by its class name, then its object name when it has one. A
// null widget reads "nothing", which DrawnAt relies on when childAt finds no widget at the point.
QString NameOf(const QWidget* widget) {
  if (widget == nullptr) return QStringLiteral("nothing");
  const QString name = widget->objectName();
  return QString::fromLatin1(widget->metaObject()->className()) +
         (name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

// Whether the point of the control is drawn as the control: inside its visible region, and the
// deepest widget of its window there is the control or one of its children.
testing::AssertionResult DrawnAt(QWidget* control, QPoint point) {
  // A null control fails here before its geometry or window is touched; DrawnAtItsCentre passes a
  // default point for it only so the argument can be computed.
  if (control == nullptr) return testing::AssertionFailure() << "no control";
  const std::string name = NameOf(control).toStdString();
  if (!control->isVisible()) return testing::AssertionFailure() << name << " is not visible";
  // isVisible also fails for a hidden ancestor; visibleRegion then rejects a point of a shown
  // control that lies in a part clipped away.
  if (!control->visibleRegion().contains(point))
    return testing::AssertionFailure() << name << " is not visible at its point";
  QWidget* window = control->window();
  // childAt works in window coordinates, hence mapTo, and it returns the deepest widget. For a
  // composite control that is often an inner child, so descendants count as the control. A null
  // result fails with "nothing is drawn over".
  QWidget* drawn = window->childAt(control->mapTo(window, point));
  if (drawn != control && !control->isAncestorOf(drawn))
    return testing::AssertionFailure() << NameOf(drawn).toStdString() << " is drawn over " << name;
  return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult DrawnAtItsCentre(QWidget* control) {
  return DrawnAt(control, control == nullptr ? QPoint() : control->rect().center());
}

// The check's result is returned unchanged, so on failure no click is sent and the message says
// why.
testing::AssertionResult ClickWhereDrawn(QWidget* control) {
  testing::AssertionResult drawn = DrawnAtItsCentre(control);
  if (drawn) QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
  return drawn;
}

testing::AssertionResult ClickTab(QTabWidget* tabs, QWidget* page) {
  const int index = tabs->indexOf(page);
  // indexOf gives -1 for a page that is not in this tab widget, and a hidden tab has nowhere to
  // click; both fail before any geometry is read.
  if (index < 0 || !tabs->isTabVisible(index))
    return testing::AssertionFailure() << "no tab shown for " << NameOf(page).toStdString();
  QTabBar* bar = tabs->tabBar();
  // The tab's rectangle is in tab-bar coordinates, so both the check and the click are made on the
  // bar, not on the tab widget.
  const QPoint centre = bar->tabRect(index).center();
  testing::AssertionResult drawn = DrawnAt(bar, centre);
  if (!drawn) return drawn << " (tab " << tabs->tabText(index).toStdString() << ")";
  QTest::mouseClick(bar, Qt::LeftButton, {}, centre);
  // The effect is checked too: a click that lands but does not switch to the page still fails.
  if (tabs->currentWidget() != page)
    return testing::AssertionFailure() << "the click did not show " << NameOf(page).toStdString();
  return testing::AssertionSuccess();
}

testing::AssertionResult DropFile(QWidget* target, const QString& path, Qt::DropActions actions) {
  // The mime data lives on the stack; sendEvent delivers both events synchronously, so neither
  // event outlives it.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPoint point = target->rect().center();
  QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &enter);
  // A refused drag-enter stops the helper here, and the drop is then not sent.
  if (!enter.isAccepted())
    return testing::AssertionFailure() << NameOf(target).toStdString() << " refused the drag";
  QDropEvent dropped(QPointF(point), actions, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &dropped);
  if (!dropped.isAccepted())
    return testing::AssertionFailure() << NameOf(target).toStdString() << " refused the drop";
  return testing::AssertionSuccess();
}

testing::AssertionResult ChooseMenuItem(QMenuBar* bar, QAction* item) {
  QMenu* menu = nullptr;
  // Of the item's associated objects, only a menu whose title action sits on this bar is kept, so
  // the same action in a context menu or toolbar is passed over. When several bar menus hold it,
  // the last one found is used.
  for (QObject* owner : item->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(owner);
        m != nullptr && bar->actions().contains(m->menuAction()))
      menu = m;
  if (menu == nullptr) return testing::AssertionFailure() << "no menu of the bar holds the item";
  const QPoint title = bar->actionGeometry(menu->menuAction()).center();
  testing::AssertionResult drawn = DrawnAt(bar, title);
  if (!drawn) return drawn;
  QTest::mouseClick(bar, Qt::LeftButton, {}, title);
  // The popup is its own window; waiting until it is exposed gives it a valid geometry before the
  // item is clicked.
  if (!QTest::qWaitForWindowExposed(menu))
    return testing::AssertionFailure()
           << "the menu " << NameOf(menu).toStdString() << " did not open";
  const std::string name = item->objectName().toStdString();
  const QRect place = menu->actionGeometry(item);
  // An item that is hidden or has an empty rectangle in the opened menu cannot be clicked. The
  // menu is closed before each failure so it does not stay open over later steps.
  if (!item->isVisible() || place.isEmpty()) {
    menu->close();
    return testing::AssertionFailure() << name << " is not shown";
  }
  if (!item->isEnabled()) {
    menu->close();
    return testing::AssertionFailure() << name << " is disabled";
  }
  // Success means only that the item was clicked; what the action did is left to the caller to
  // check.
  QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
  return testing::AssertionSuccess();
}

testing::AssertionResult DoAccessibleAction(QWidget* control, const QString& action) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  QAccessibleActionInterface* actions =
      accessible != nullptr ? accessible->actionInterface() : nullptr;
  // A widget without an accessible interface, one without an action interface, and one that lacks
  // the named action all give the same failure.
  if (actions == nullptr || !actions->actionNames().contains(action))
    return testing::AssertionFailure() << NameOf(control).toStdString() << " offers no "
                                       << action.toStdString();
  actions->doAction(action);
  return testing::AssertionSuccess();
}

namespace {

// Whether the text has a "&" that is neither doubled nor marks a letter or digit.
bool LosesAnAmpersand(const QString& text) {
  // Walks the text, taking "&&" as one literal ampersand and skipping its second half. Examples:
  // "Save && Exit" passes, "R&D" passes (the "&" marks D), "Tom & Jerry" fails (a space follows),
  // and a trailing "&" fails.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    if (i + 1 >= text.size() || !text[i + 1].isLetterOrNumber()) return true;
  }
  return false;
}

// The texts of the widget that Qt reads with shortcut markers.
QStringList MnemonicTexts(QWidget* widget) {
  // Gathers button text, group box titles, tab texts and the widget's own action texts; a label's
  // text is counted only when the label has a buddy.
  QStringList texts;
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
  if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->buddy() != nullptr)
    texts << label->text();
  if (auto* bar = qobject_cast<QTabBar*>(widget))
    for (int i = 0; i < bar->count(); ++i) texts << bar->tabText(i);
  for (QAction* action : widget->actions()) texts << action->text();
  return texts;
}

}  // namespace

QString DrawnCaption(const QString& text) {
  QString drawn;
  // An "&" is dropped and the character after it kept whatever it is, so "&&" yields "&". A final
  // "&" is dropped with nothing after it. Trace: "A&&B&" gives A, then "&" from the pair, then B,
  // then the loop breaks, so the result is "A&B".
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && ++i >= text.size()) break;
    drawn += text[i];
  }
  return drawn;
}

QStringList LostAmpersands(QWidget* root) {
  // findChildren searches recursively; root is put in front so that its own captions are checked
  // too, and results come in that order.
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  QStringList lost;
  for (QWidget* widget : widgets)
    for (const QString& text : MnemonicTexts(widget))
      if (LosesAnAmpersand(text)) lost << widget->objectName() + QStringLiteral(": ") + text;
  return lost;
}

}  // namespace uitest
