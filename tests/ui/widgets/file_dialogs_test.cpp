/*
 * Checks the conversion of pipe-separated filter strings into Qt's filter syntax, and the settings
 * of the save dialog factory.
 */
#include "ui/widgets/file_dialogs.h"

#include <QFileDialog>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each name and pattern pair becomes one Qt filter, joined by ;;. A name that already shows its
// patterns in brackets does not get them twice. Semicolon-separated patterns become
// space-separated, and text without a pipe passes through unchanged.
TEST(FileDialogs, FiltersFromTheIniForm) {
  struct Case {
    const char* pipe;
    const char* qt;
  };
  const Case cases[] = {
      {"762R-M System Files (*.762S)|*.762S|All Files (*)|*",
       "762R-M System Files (*.762S);;All Files (*)"},
      {"Text|*.txt", "Text (*.txt)"},
      {"Units|*.762;*.762U", "Units (*.762 *.762U)"},
      {"*.txt", "*.txt"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pipe);
    EXPECT_EQ(ui::QtFileFilter(c.pipe).toStdString(), c.qt);
  }
}

TEST(FileDialogs, SaveDialogIsQtsOwnWithTheDefaultSuffix) {
  std::unique_ptr<QFileDialog> dialog(
      ui::CreateSaveDialog(nullptr, {"Save As", "Text|*.txt", "txt", {}, "report", true}));
  EXPECT_EQ(dialog->objectName(), "SaveDialog");
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog->defaultSuffix(), "txt");
}

}  // namespace
