// The log of the unit's links: every received byte as a simple terminal shows it, read-only;
// below it, in development only, two edits that send a command line on the debug port.
#include <QFontDatabase>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"

namespace ui::page {
namespace {

// The log shows what goes over the link while an exchange runs, when the page is locked
// (disabled): it keeps its active colours then, so it stays readable, and a dialog over it keeps a
// visible edge (a disabled log takes the dialogs' own background colour, and a dialog without a
// window frame seems to cut the first column off the lines it covers).
void KeepColoursWhenLocked(QPlainTextEdit* log) {
  QPalette palette = log->palette();
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text})
    palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
  log->setPalette(palette);
}

}  // namespace

QWidget* BuildLogGroup(PageControls& c) {
  auto* box = new QWidget;
  box->setObjectName("Panel_Log");
  LogControls& l = c.log;
  l.Memo_SerialComms = new QPlainTextEdit(box);
  l.Memo_SerialComms->setObjectName("Memo_SerialComms");
  l.Memo_SerialComms->setReadOnly(true);
  l.Memo_SerialComms->setLineWrapMode(QPlainTextEdit::NoWrap);
  l.Memo_SerialComms->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  l.Memo_SerialComms->setMinimumWidth(200);
  l.Memo_SerialComms->setAccessibleName(PageText(kCommunicationLog));
  KeepColoursWhenLocked(l.Memo_SerialComms);
  l.Edit_Command1 = new QLineEdit(box);
  l.Edit_Command1->setObjectName("Edit_Command1");
  l.Edit_Command2 = new QLineEdit(box);
  l.Edit_Command2->setObjectName("Edit_Command2");
  l.Edit_Command1->setVisible(false);
  l.Edit_Command2->setVisible(false);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(l.Memo_SerialComms, 1);
  layout->addWidget(l.Edit_Command1);
  layout->addWidget(l.Edit_Command2);
  return box;
}

}  // namespace ui::page
