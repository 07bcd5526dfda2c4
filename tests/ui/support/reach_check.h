#pragma once
// What a user who does not see the window as it is drawn, or sees it poorly, meets in it: inputs a
// screen reader can name, and selected rows whose text can be read on the selection's colour.
// Like the layout check, it walks a shown window's visible widgets (Qt's own parts of a control
// aside) and returns its findings.

#include <QString>

#include <vector>

#include "layout_check.h"

class QWidget;

namespace uitest {

// The smallest contrast (WCAG's ratio of relative luminances) between a text and the background it
// is drawn on that still reads: the one asked of large text and of the parts of a control.
inline constexpr double kLeastReadableContrast = 3.0;

// Every visible input of the window (edit, spin box, combo box, list, slider, a control that takes
// the focus by Tab) carries a name for a screen reader: its own accessible name, or the text of a
// label beside it whose buddy it is. A name that comes only from the group box around it (every
// input of a group would have the same) does not count; nor does a button's text without a letter
// or digit in it ("...").
std::vector<LayoutFinding> CheckInputsNamed(const QWidget& window);

// The first selected row of every visible list of the window: in each of its cells that holds
// text, the text's colour against the selection's is at least kLeastReadableContrast. The colours
// are taken from the list as it draws itself.
std::vector<LayoutFinding> CheckSelectedRowsReadable(const QWidget& window);

// The visible lists of the window that show rows, by name, each with whether a row is selected:
// the check above looks only at those with one.
struct ShownList {
  QString name;
  bool selected;
};
std::vector<ShownList> ListsWithRows(const QWidget& window);

}  // namespace uitest
