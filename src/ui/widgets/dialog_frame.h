#pragma once
// The window frame of the program's dialogs.

#include <QWidget>

namespace ui {

// Whether a dialog stays above the program's other windows: a prompt or a monitor of a running
// exchange that the user must not lose behind the main window does.
enum class DialogStacking { Normal, StaysOnTop };

// Gives the dialog a title bar with the window menu and a close button only: no help,
// minimise or maximise button, which none of the program's dialogs has a use for.
void SetDialogFrame(QWidget* dialog, DialogStacking stacking = DialogStacking::Normal);

}  // namespace ui
