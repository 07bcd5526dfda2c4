#pragma once
// The open and save dialogs of the program. Filters come from the application INI files in their
// "Description|pattern|Description|pattern" form; the dialogs are Qt's own (never the desktop's),
// named "OpenDialog" and "SaveDialog", so tests answer them like any other dialog.

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

namespace ui {

struct FileDialogSetup {
  QString caption;
  QString filter;            // "Description|pattern|..." as the INI files write it
  QString defaultSuffix;     // without the dot ("762S"); added when the typed name has none
  QString folder;            // where the dialog starts; empty: the current folder
  QString fileName;          // the name it proposes
  bool confirmOverwrite = true;
};

// "A (*.x)|*.x|B|*" -> "A (*.x);;B (*)": each description with its patterns, as Qt lists them.
QString QtFileFilter(const QString& pipeFilter);

// Builds the dialog without showing it (tests and callers that keep it).
QFileDialog* CreateOpenDialog(QWidget* parent, const FileDialogSetup& setup);
QFileDialog* CreateSaveDialog(QWidget* parent, const FileDialogSetup& setup);

// Shows the dialog modally; the chosen file, or nothing when cancelled.
std::optional<QString> ChooseFileToOpen(QWidget* parent, const FileDialogSetup& setup);
std::optional<QString> ChooseFileToSave(QWidget* parent, const FileDialogSetup& setup);

}  // namespace ui
