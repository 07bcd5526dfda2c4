/*
 * Builds Qt file dialogs from a FileDialogSetup and runs them modally. CreateDialog configures one
 * dialog for either opening or saving. ChooseFileToOpen and ChooseFileToSave hand a newly built
 * dialog to Choose, which runs it, takes the first selected file and deletes the dialog.
 * QtFileFilter turns the INI files' pipe-separated pairs into Qt's ";;"-separated filter list.
 */
#include "ui/widgets/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>

namespace ui {
namespace {

QFileDialog* CreateDialog(QWidget* parent, const FileDialogSetup& setup, bool save) {
  auto* dialog = new QFileDialog(parent, setup.caption);
  dialog->setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // The Qt option is the inverse of the setup field, so overwrites are confirmed unless the setup
  // turns this off.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !setup.confirmOverwrite);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open dialog accepts only a file that exists; a save dialog accepts any name.
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!setup.filter.isEmpty()) dialog->setNameFilter(QtFileFilter(setup.filter));
  dialog->setDefaultSuffix(setup.defaultSuffix);
  dialog->setDirectory(setup.folder.isEmpty() ? QDir::currentPath() : setup.folder);
  if (!setup.fileName.isEmpty()) dialog->selectFile(setup.fileName);
  return dialog;
}

std::optional<QString> Choose(QFileDialog* created) {
  // QPointer goes null if the dialog is destroyed while exec runs, for instance along with its
  // parent; the result is then read only if the dialog still exists, and deleting a null pointer
  // does nothing.
  QPointer<QFileDialog> dialog(created);
  std::optional<QString> chosen;
  if (dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty()) {
    chosen = dialog->selectedFiles().front();
  }
  delete dialog.data();
  return chosen;
}

}  // namespace

QString QtFileFilter(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are taken two at a time, and a trailing description with no pattern is dropped. Example:
  // "A|*.a;*.b" gives "A (*.a *.b)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
    // A description that already shows its patterns in brackets is kept as it is.
    filters << (description.contains(QLatin1Char('('))
                    ? description
                    : QStringLiteral("%1 (%2)").arg(description, patterns));
  }
  // Text with no pair at all, such as "*.txt", passes through trimmed as a single filter; empty
  // text gives an empty string.
  if (filters.isEmpty() && !pipeFilter.trimmed().isEmpty()) filters << pipeFilter.trimmed();
  return filters.join(QStringLiteral(";;"));
}

QFileDialog* CreateOpenDialog(QWidget* parent, const FileDialogSetup& setup) {
  return CreateDialog(parent, setup, false);
}

QFileDialog* CreateSaveDialog(QWidget* parent, const FileDialogSetup& setup) {
  return CreateDialog(parent, setup, true);
}

std::optional<QString> ChooseFileToOpen(QWidget* parent, const FileDialogSetup& setup) {
  return Choose(CreateOpenDialog(parent, setup));
}

std::optional<QString> ChooseFileToSave(QWidget* parent, const FileDialogSetup& setup) {
  return Choose(CreateSaveDialog(parent, setup));
}

}  // namespace ui
