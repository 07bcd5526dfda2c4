/*
 * Builds the non-modal, always-on-top stream window around a read-only, unwrapped, fixed-pitch
 * memo and makes itself its line monitor's observer. AddText feeds text into the monitor, which
 * trims it and calls monitorChanged. monitorChanged then rebuilds the whole memo from the
 * monitor's lines. Stop and done set and clear the flag that Running reports.
 */
#include "ui/dialogs/rssi_form.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>

#include "model/link/monitor_text.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/prompt_texts.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/rescale.h"

namespace ui {

using namespace prompt_texts;

TForm_RSSI::TForm_RSSI(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_RSSI");
  setWindowTitle(PromptText(kStreamCaption));
  SetDialogFrame(this, DialogStacking::StaysOnTop);
  setModal(false);
  Memo_Serial = new QPlainTextEdit(this);
  Memo_Serial->setObjectName("Memo_Serial");
  Memo_Serial->setAccessibleName(PromptText(kStreamText));
  Memo_Serial->setReadOnly(true);
  Memo_Serial->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The unit lays its statistics out in columns of characters: they line up in a fixed pitch.
  Memo_Serial->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* finish = MakeButton(this, "Button_Finish", PromptText(kFinish));
  finish->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo_Serial);
  layout->addLayout(ButtonRow({finish}));
  resize(420, 320);
  Rescale::RescaleForm(this);

  monitor_.setObserver(this);
  connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

// Detaches the observer first, so the monitor holds no pointer to this window while the window's
// members are torn down.
TForm_RSSI::~TForm_RSSI() { monitor_.setObserver(nullptr); }

void TForm_RSSI::Stop() {
  monitor_.clear();
  running_ = true;
}

void TForm_RSSI::AddText(const std::string& text) {
  monitor_.append(model::NormaliseLineBreaks(text), model::LineMonitor::Controls{}, kKeepLines,
                  kMaxLines);
}

void TForm_RSSI::done(int result) {
  // Cleared before the base class closes the dialog, so Running is already false once the window
  // is hidden.
  running_ = false;
  QDialog::done(result);
}

void TForm_RSSI::monitorChanged() {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(monitor_.lines().size()));
  for (const std::string& line : monitor_.lines()) lines.append(QString::fromStdString(line));
  // setPlainText replaces the whole text. Setting the scroll bar to its maximum afterwards keeps
  // the newest line in view.
  Memo_Serial->setPlainText(lines.join(QLatin1Char('\n')));
  QScrollBar* bar = Memo_Serial->verticalScrollBar();
  bar->setValue(bar->maximum());
}

}  // namespace ui
