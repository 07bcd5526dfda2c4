#pragma once
// Small helpers for text-bearing controls: an editable combo's typed text, a memo's caret,
// captions shown literally and numbers typed in the user's own format.

#include <QLocale>

class QComboBox;
class QPlainTextEdit;
class QString;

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

// Converts text written in the given number format (by default the user's own); false when the
// text is not a number. Surrounding blanks are allowed; group separators ("1,234") and values that
// are not finite are refused, so a typed "nan" never reaches a setting.
bool TryStrToFloat(const QString& text, double& value, const QLocale& locale = QLocale::system());

}  // namespace ui
