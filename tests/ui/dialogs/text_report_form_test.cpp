// The report window: the report's text in the memo, saved line for line with CR LF, and windows
// that stay open side by side, each going on its own two seconds after it was closed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "modal_script.h"
#include "model/reports/reports.h"
#include "ui/dialogs/text_report_form.h"
#include "ui_test_support.h"

namespace {

using uitest::ClickButton;
using uitest::ModalScript;

std::unique_ptr<model::TSimpleReport> Report(const std::string& title) {
  auto report = std::make_unique<model::TCompoundReport>(0, title);
  report->Add<model::TFieldReport>(0, "Unit_Address", "12", "", "AT&U");
  auto& section = report->Add<model::TSimpleReport>(0, "Modem Tab");
  section.Add<model::TFieldReport>(0, "Inactivitiy Time-out", "30", "Sec", "AT\\T");
  section.Add<model::TReportNote>(0, "a note");
  return report;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TextReportForm, SaveToFileWritesTheMemoLinesWithCRLF) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto report = Report("Summary - North");
  std::string text = report->GetText("", "");
  ASSERT_TRUE(text.ends_with("a note\r\n"));
  text.resize(text.size() - 2);  // no line break after the last line

  QWidget owner;
  QPointer<ui::TForm_TextReport> window = ui::ShowTextReport(&owner, std::move(report));
  EXPECT_EQ(window->windowTitle(), "Report");
  auto* memo = window->findChild<QPlainTextEdit*>("Memo");
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->toPlainText().toStdString().find('\r'), std::string::npos);
  EXPECT_EQ(memo->document()->lastBlock().text().toStdString(), "a note")
      << "no empty line after the last";

  const QString path = dir.filePath("north.txt");
  ModalScript script;
  script.Dialog("SaveDialog", uitest::ChooseFile(path));
  ClickButton(window, "Save to File");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FileBytes(path).toStdString(), text) << "the lines joined by CR LF, the last one alone";

  // A file that cannot be written is said so, and the window stays.
  script.Dialog("SaveDialog", uitest::ChooseFile(dir.filePath("missing/north.txt")));
  script.Dialog("MessageBox", [](QWidget* box) {
    EXPECT_NE(box->property("messageKind").toInt(),
              static_cast<int>(model::MessageKind::Information));
    ClickButton(box, "OK");
  });
  ClickButton(window, "Save to File");
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(window->isVisible());
}

TEST(TextReportForm, ClosedWindowsGoTwoSecondsLaterAndTheOthersStay) {
  QWidget owner;
  QPointer<ui::TForm_TextReport> first = ui::ShowTextReport(&owner, Report("first"));
  QPointer<ui::TForm_TextReport> second = ui::ShowTextReport(&owner, Report("second"));
  ASSERT_TRUE(first->isVisible());
  ASSERT_TRUE(second->isVisible());

  QElapsedTimer sinceClose;
  sinceClose.start();
  ClickButton(first, "Cancel");
  EXPECT_FALSE(first.isNull());
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(first->Report(), nullptr);
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return first.isNull(); }, std::chrono::seconds(4)));
  // Gone at its timer, not at once: the two seconds run from the close (a coarse timer may
  // fire up to 5% early).
  EXPECT_GE(sinceClose.elapsed(), 1800);
  ASSERT_FALSE(second.isNull());
  EXPECT_TRUE(second->isVisible());
  EXPECT_NE(second->Report(), nullptr);
}

}  // namespace
