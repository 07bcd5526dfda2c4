#pragma once
// Reaching a control the way a user does: a click where it is drawn, after checking that what is
// drawn there is the control itself and not a widget above it, or an action of the accessibility
// interface, as a screen reader or keyboard-driven automation runs it.

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QAction;
class QMenuBar;
class QTabWidget;
class QWidget;

namespace uitest {

// Whether the control's centre is inside its visible region and the widget drawn there in its
// window is the control (or one of its children).
testing::AssertionResult DrawnAtItsCentre(QWidget* control);
// Clicks the control's centre with the left button once DrawnAtItsCentre holds.
testing::AssertionResult ClickWhereDrawn(QWidget* control);
// Clicks the centre of the tab that shows `page`, once the tab is shown and the point is the tab
// bar's own; the tab widget must show the page afterwards.
testing::AssertionResult ClickTab(QTabWidget* tabs, QWidget* page);
// Opens the menu that holds `item` by a click on its title in the menu bar and clicks the item;
// fails when the item is not shown or is disabled.
testing::AssertionResult ChooseMenuItem(QMenuBar* bar, QAction* item);
// Drags the file over the middle of the target, offering the actions, and drops it there, as a
// file manager does; fails when the target refuses the drag or the drop.
testing::AssertionResult DropFile(QWidget* target, const QString& path,
                                  Qt::DropActions actions = Qt::CopyAction);
// Runs the named action (QAccessibleActionInterface::toggleAction(), pressAction(), ...) of the
// control's accessibility interface; fails when the interface does not offer it.
testing::AssertionResult DoAccessibleAction(QWidget* control, const QString& action);

// The text a mnemonic-reading control draws for its caption: "&&" as "&", a lone "&" not at all.
QString DrawnCaption(const QString& text);
// The texts under root that a mnemonic-reading control (button, group box, tab, menu item, label
// with a buddy) would draw without one of their "&": a lone "&" before anything but a letter or a
// digit is a literal ampersand taken as a shortcut marker. Each entry names the control.
QStringList LostAmpersands(QWidget* root);

}  // namespace uitest
