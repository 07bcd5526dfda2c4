/*
 * Builds a free-standing report window. SetReport takes ownership of a report and loads its text
 * into a read-only, fixed-pitch memo. Save to File writes the memo's lines to a chosen file.
 * Closing the window drops the report at once and starts a timer whose first timeout stops it and
 * deletes the window. ShowTextReport creates, fills and shows one such window per call.
 */
#include "ui/dialogs/text_report_form.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "model/program/file_util.h"
#include "ui/widgets/file_dialogs.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/rescale.h"

namespace ui {

namespace {

// Plain English literals, each passed through tr() where the window uses it.
constexpr const char* kCaption = "Report";
constexpr const char* kSaveToFile = "Save to File";
constexpr const char* kCancel = "Cancel";
constexpr const char* kTextFilter = "*.txt";
constexpr const char* kTextSuffix = "txt";
constexpr int kMinimumWidth = 820;
constexpr int kMinimumHeight = 600;

}  // namespace

// Qt::Window makes it a top-level window even with an owner; the owner, as parent, still deletes
// it with itself.
TForm_TextReport::TForm_TextReport(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("Form_TextReport");
  setWindowTitle(tr(kCaption));
  // The minimum size is scaled the same way as the rest of the form.
  setMinimumSize(Rescale::ScaleValue(kMinimumWidth), Rescale::ScaleValue(kMinimumHeight));
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setAccessibleName(tr(kCaption));
  Memo->setReadOnly(true);
  // The report's columns are aligned by characters.
  Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  BitBtn_Save = new QPushButton(tr(kSaveToFile), this);
  BitBtn_Save->setObjectName("BitBtn_Save");
  BitBtn_Cancel = new QPushButton(tr(kCancel), this);
  BitBtn_Cancel->setObjectName("BitBtn_Cancel");
  // A plain QWidget does not close on Escape, so the shortcut on Cancel gives it the same path as
  // the close box.
  BitBtn_Cancel->setShortcut(Qt::Key_Escape);
  TimerDestroy = new QTimer(this);
  TimerDestroy->setObjectName("TimerDestroy");
  TimerDestroy->setInterval(kDestroyDelay);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn_Save);
  buttons->addStretch();
  buttons->addWidget(BitBtn_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo);
  layout->addLayout(buttons);
  Rescale::RescaleForm(this);

  connect(BitBtn_Save, &QPushButton::clicked, this, &TForm_TextReport::saveClicked);
  connect(BitBtn_Cancel, &QPushButton::clicked, this, &QWidget::close);
  // The timer is stopped so no second timeout follows. deleteLater is used because this runs
  // inside the timer's own signal delivery.
  connect(TimerDestroy, &QTimer::timeout, this, [this] {
    TimerDestroy->stop();
    deleteLater();
  });
}

TForm_TextReport::~TForm_TextReport() = default;

void TForm_TextReport::SetReport(std::unique_ptr<model::TSimpleReport> report) {
  report_ = std::move(report);
  if (!report_) return;
  QString text = QString::fromStdString(report_->GetText("", ""));
  // Line breaks become bare LF for the memo. For example, "A\r\nB\r\n" becomes "A\nB\n", which the
  // chop below turns into "A\nB".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The report ends each line with a break; the one after its last line starts no line of the
  // memo's, so the memo and a saved file end with the last line.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  Memo->setPlainText(text);
}

std::vector<std::string> TForm_TextReport::Lines() const {
  std::vector<std::string> lines;
  // The inverse of the memo's line joining: "A\nB" gives {"A", "B"}, and an empty memo gives one
  // empty line.
  const QStringList memoLines = Memo->toPlainText().split(QLatin1Char('\n'));
  lines.reserve(static_cast<std::size_t>(memoLines.size()));
  for (const QString& line : memoLines) lines.push_back(line.toStdString());
  return lines;
}

void TForm_TextReport::SaveToFile(const QString& fileName) const {
  model::SaveLinesToFile(fileName.toStdString(), Lines());
}

void TForm_TextReport::saveClicked() {
  FileDialogSetup setup;
  setup.filter = QString::fromLatin1(kTextFilter);
  setup.defaultSuffix = QString::fromLatin1(kTextSuffix);
  const std::optional<QString> file = ChooseFileToSave(this, setup);
  // A cancelled file dialog gives no name, and nothing is written.
  if (!file) return;
  try {
    SaveToFile(*file);
  } catch (const model::EInOutError& error) {
    ShowError(this, error.what());
  }
}

void TForm_TextReport::closeEvent(QCloseEvent* event) {
  // The report is released on close even though the window itself lingers until the timer fires.
  report_.reset();
  QWidget::closeEvent(event);
  // Started only after the base handler has accepted the close, so the window goes kDestroyDelay
  // after it was hidden.
  TimerDestroy->start();
}

TForm_TextReport* ShowTextReport(QWidget* owner, std::unique_ptr<model::TSimpleReport> report) {
  // Each call makes a new window parented to owner, so several reports can be open at once.
  auto* window = new TForm_TextReport(owner);
  window->SetReport(std::move(report));
  window->show();
  return window;
}

}  // namespace ui
