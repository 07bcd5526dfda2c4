#pragma once
// Small helpers for text-bearing controls: an editable combo's typed text, a memo's caret,
// captions shown literally, numbers typed in the user's own format and a text's colour.

#include <QColor>
#include <QLocale>
#include <QPalette>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QString;
class QWidget;

namespace ui {

// Selects the item whose text equals the combo's current text (exact, case-sensitive) and returns
// its index, or -1 when no item matches. With no match nothing is selected, but the text the user
// typed into an editable combo stays (a plain selection of -1 would wipe it).
int ComboSelectText(QComboBox* combo);

// Puts the caret at the start of line `line` (0 = the first line) and clears the selection. A line
// past the end puts the caret at the end of the text; a negative line at its start.
void MemoGotoLine(QPlainTextEdit* memo, int line);

// The caption for a control that reads "&" as a shortcut marker (button, group box, tab, menu
// item, label with a buddy) that shows the text as it is: every "&" doubled.
QString LiteralCaption(QString text);

// Makes the label the control's name for a screen reader (its buddy, which takes the focus for
// it) and returns it. An "&" in the label's text stays a character: no label of the program
// carries a shortcut.
QLabel* NameByLabel(QLabel* label, QWidget* control);

// Converts text written in the given number format (by default the user's own); false when the
// text is not a number. Surrounding blanks are allowed; group separators ("1,234") and values that
// are not finite are refused, so a typed "nan" never reaches a setting.
bool TryStrToFloat(const QString& text, double& value, const QLocale& locale = QLocale::system());

// Draws the control's text (the role is WindowText for a label, Text for an edit) in the colour,
// in every state; without a colour, in its window's own text colours again, grey only while it is
// disabled. The control keeps no other colour of its own.
void SetTextColour(QWidget* control, QPalette::ColorRole role, std::optional<QColor> colour);

}  // namespace ui
