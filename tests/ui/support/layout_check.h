#pragma once
// The layout check: walks a window's widgets as they are laid out and shown, and returns what a
// user would find clipped, covered or out of reach. Hidden widgets and Qt's own parts of a
// control (objects named "qt_...") are not looked at.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace uitest {

struct LayoutFinding {
  QString rule;    // which rule the widget breaks
  QString object;  // the widget's object name, or its class when it has none
  QString detail;  // the rectangles, or the text and its room
};

// The widgets of `window` (itself included): a visible control outside its parent's visible
// area (a scroll area's contents aside), two visible siblings that overlap, a label's, button's,
// tab's or group box title's text wider than its room, a shown tab outside its visible tab bar.
std::vector<LayoutFinding> CheckLayout(const QWidget& window);

// A main window or dialog fits a screen of `available` size.
std::vector<LayoutFinding> CheckFitsScreen(const QWidget& window, QSize available);

// The window's status bars, and its widgets named in `names` (its log boxes), are wholly in view:
// not cut by a parent, scrolled away in a scroll area or outside the window.
std::vector<LayoutFinding> CheckWhollyInView(const QWidget& window, const QStringList& names);

// No scroll area of a main window or dialog scrolls while the screen has room for the window to
// grow: only a smaller screen scrolls.
std::vector<LayoutFinding> CheckScrollsOnlyWithoutRoom(const QWidget& window, QSize available);

// The widget's object name, after its parent's when it has none of its own
// ("PageControl/qt_tabwidget_tabbar", "Panel_Log/QLabel"): how findings name a widget.
QString WidgetName(const QWidget& widget);

// "window: rule: object: detail", for a test's failure message.
QString Describe(const QString& window, const LayoutFinding& finding);

}  // namespace uitest
