#pragma once
// The program's message boxes: a kind (warning, error, information, confirmation), a set of
// buttons and a plain text. Texts arrive with "\r\n" line breaks, as the model writes them; the
// box shows them as plain text, so a unit's name or a modem's answer is never read as markup.

#include <string_view>

#include "model/unit/unit_host.h"

class QMessageBox;
class QString;
class QWidget;

namespace ui {

// The window title of each kind ("Warning", "Error", "Information", "Confirm").
QString MessageKindTitle(model::MessageKind kind);

// Builds the box without showing it: plain text with "\r\n" made "\n", the kind's icon and title,
// the buttons with the first one (OK or Yes) as default, Escape on Cancel (or No when there is no
// Cancel). Its objectName is "MessageBox"; the kind is kept in the property "messageKind".
QMessageBox* CreateMessageBox(QWidget* parent, model::MessageKind kind,
                              model::MessageButtons buttons, std::string_view text);

// Shows the box modally and returns the button that closed it; closing the box with the window
// manager counts as the escape button.
model::MessageAnswer ShowMessage(QWidget* parent, model::MessageKind kind,
                                 model::MessageButtons buttons, std::string_view text);

// Shorthands for the common boxes with one OK button.
void ShowError(QWidget* parent, std::string_view text);
void ShowWarning(QWidget* parent, std::string_view text);
void ShowInformation(QWidget* parent, std::string_view text);

}  // namespace ui
