/*
 * Builds the warning shown before a write that changes how the unit is reached. It holds a
 * read-only memo with the summary of changing items, three framed warning panels of which at most
 * one shows, and Write and Cancel buttons. SetWarningKind picks the panel and SetChangingItems
 * fills the memo, both between construction and the run. The constructor ends with
 * SetWarningKind(kNoPanel), so all panels start hidden. Write accepts the dialog and Cancel
 * rejects it.
 */
#include "ui/dialogs/connection_change_warning_form.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/prompt_texts.h"

namespace ui {
namespace {

using namespace prompt_texts;

// Room in the memo for the longest summary line (label, current and new value) and its lines.
constexpr int kSummaryColumns = 68;
// The memo is fixed to this many lines; a longer summary scrolls inside it.
constexpr int kSummaryRows = 9;

// A framed panel of two lines, the first in bold: what happens to the link, and what to do.
QWidget* WarningPanel(QWidget* parent, const QString& name, const char* line1, const char* line2) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::StyledPanel);
  // Child labels take names derived from the panel's, for example Panel_FullWriteLine1 and
  // Panel_FullWriteLine2.
  auto* first = MakeLabel(panel, name + "Line1", PromptText(line1));
  QFont bold = first->font();
  bold.setBold(true);
  first->setFont(bold);
  // Wrapping lets a long text break over several lines instead of widening the dialog.
  first->setWordWrap(true);
  auto* second = MakeLabel(panel, name + "Line2", PromptText(line2));
  second->setWordWrap(true);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(first);
  layout->addWidget(second);
  return panel;
}

}  // namespace

TForm_ConnectionChangeWarning::TForm_ConnectionChangeWarning(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_ConnectionChangeWarning"), false) {
  setWindowTitle(PromptText(kWarningCaption));
  Memo_ChangingItems = new QPlainTextEdit(this);
  Memo_ChangingItems->setObjectName("Memo_ChangingItems");
  Memo_ChangingItems->setAccessibleName(PromptText(kWarningCaption));
  Memo_ChangingItems->setReadOnly(true);
  // The summary's columns are padded with blanks: they line up only in a fixed-pitch font.
  Memo_ChangingItems->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // With no wrapping, each padded summary line stays on one line and its columns stay aligned; an
  // overlong line scrolls sideways instead.
  Memo_ChangingItems->setLineWrapMode(QPlainTextEdit::NoWrap);
  const QFontMetrics metrics(Memo_ChangingItems->font());
  Memo_ChangingItems->setFixedSize(metrics.horizontalAdvance(QString(kSummaryColumns, '0')),
                                   metrics.lineSpacing() * kSummaryRows);
  Panel_SmartWrite = WarningPanel(this, "Panel_SmartWrite", kSmartWriteLine1, kSmartWriteLine2);
  Panel_FullWrite = WarningPanel(this, "Panel_FullWrite", kFullWriteLine1, kFullWriteLine2);
  Panel_ConnectionDisconnect =
      WarningPanel(this, "Panel_ConnectionDisconnect", kDisconnectLine1, kDisconnectLine2);
  auto* remember = MakeLabel(this, "Label_Remember", PromptText(kWarningRemember));
  remember->setWordWrap(true);
  auto* write = MakeButton(this, "Button_OK", PromptText(kWriteToRadio));
  auto* cancel = MakeButton(this, "Button_Cancel", PromptText(kCancel));
  // Cancel, not Write, is the default, so pressing Enter does not start the write.
  cancel->setDefault(true);

  auto* layout = FixedLayout(this);
  layout->addWidget(MakeLabel(this, "Label_FirstLine", PromptText(kWarningFirstLine)));
  layout->addWidget(Memo_ChangingItems);
  layout->addWidget(remember);
  layout->addWidget(Panel_SmartWrite);
  layout->addWidget(Panel_FullWrite);
  layout->addWidget(Panel_ConnectionDisconnect);
  layout->addWidget(MakeLabel(this, "Label_Continue", PromptText(kWarningContinue)));
  layout->addLayout(ButtonRow({write, cancel}));
  // Starts with no panel shown; a caller picks one with SetWarningKind before the run.
  SetWarningKind(kNoPanel);

  connect(write, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_ConnectionChangeWarning::SetWarningKind(int kind) {
  kind_ = kind;
  // The range test relies on the enum running 0 to 3 in order; for kNoPanel all three comparisons
  // are false and every panel hides.
  if (kind < kNoPanel || kind > kConnectionDisconnect) return;
  Panel_FullWrite->setVisible(kind == kFullWrite);
  Panel_SmartWrite->setVisible(kind == kSmartWrite);
  Panel_ConnectionDisconnect->setVisible(kind == kConnectionDisconnect);
}

void TForm_ConnectionChangeWarning::SetChangingItems(const std::string& summary) {
  QString text = QString::fromStdString(summary);
  // Each CR-LF pair becomes a single break, so each summary line is one memo line; a lone carriage
  // return is left as it is.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Memo_ChangingItems->setPlainText(text);
}

}  // namespace ui
