/*
 * Builds the key-entry frame: sixteen line edits in two rows of eight, plus a caption and the
 * first and last field numbers beside each row. Each edit's text change runs ValidateField, which
 * recolours the field and copies a valid byte into Key_, so the key always holds the last valid
 * value of every field. The frame filters key presses on its own edits to move between fields
 * while typing. ValidateFields records the first failing field for ShowFieldError, and ShowKey
 * writes Key_ back into the fields.
 */
#include "ui/widgets/aes_frame.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

#include <string>

#include "model/text/text_fields.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/rescale.h"

namespace ui {

namespace {

// Three digits is the most a value up to 255 needs; it is both the edit's maximum length and the
// point at which EditnKeyPress treats a field as full.
constexpr int kFieldLength = 3;
// Field n sits at row (n - 1) / 8 and column 1 + (n - 1) % 8, so field 9 goes to row 1, column 1,
// leaving columns 0 and 9 for the markers.
constexpr int kFieldsPerRow = 8;
constexpr std::string_view kErrorInField = "Error in field ";
constexpr std::string_view kFieldRange = "Please enter numbers in the range 0 to 255";

// The row markers: the first and last field number of each row.
struct RowMarker {
  const char* name;
  const char* text;
  int row;
  bool first;
};
constexpr RowMarker kMarkers[] = {
    {"Label1", "1", 0, true},
    {"Label2", "8", 0, false},
    {"Label3", "9", 1, true},
    {"Label4", "16", 1, false},
};

}  // namespace

// A signed parse lets a negative number through to the range check below, so "-1" and "256" both
// give nothing rather than wrapping into a byte.
std::optional<std::uint8_t> KeyFieldByte(std::string_view text) {
  std::int32_t value = 0;
  if (!model::TextFields::ParseSignedDecimal(model::TextFields::TrimControls(text), value)) {
    return std::nullopt;
  }
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

// For caption "Key" and field 3 this gives "Key: Error in field 3", an empty line, then the range
// sentence.
std::string KeyFieldErrorText(std::string_view errorCaption, int field) {
  std::string text;
  if (!errorCaption.empty()) {
    text.append(errorCaption);
    text.append(": ");
  }
  text.append(kErrorInField);
  text.append(std::to_string(field));
  text.append("\r\n\r\n");
  text.append(kFieldRange);
  return text;
}

TFrame_AES::TFrame_AES(QWidget* parent) : QWidget(parent) {
  setObjectName("Frame_AES");
  Caption_ = new QLabel(this);
  Caption_->setObjectName("Caption");
  Caption_->setTextFormat(Qt::PlainText);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  const int width = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12;
  for (int n = 1; n <= kFields; ++n) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Edit%1").arg(n));
    // The Tag property is how eventFilter tells these edits apart and learns their field number.
    edit->setProperty("Tag", n);
    edit->setMaxLength(kFieldLength);
    edit->setFixedWidth(width);
    edit->setAlignment(Qt::AlignRight);
    edit->installEventFilter(this);
    const int row = (n - 1) / kFieldsPerRow;
    grid->addWidget(edit, row, 1 + (n - 1) % kFieldsPerRow);
    Edits[static_cast<std::size_t>(n - 1)] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, n] { ValidateField(n); });
  }
  for (const RowMarker& marker : kMarkers) {
    auto* label = new QLabel(QString::fromLatin1(marker.text), this);
    label->setObjectName(QString::fromLatin1(marker.name));
    label->setAlignment(marker.first ? (Qt::AlignRight | Qt::AlignVCenter)
                                     : (Qt::AlignLeft | Qt::AlignVCenter));
    grid->addWidget(label, marker.row, marker.first ? 0 : kFieldsPerRow + 1);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Caption_);
  layout->addLayout(grid);
  Rescale::RescaleFrame(this);
}

void TFrame_AES::SetCaption(const QString& text) {
  Caption_->setText(text);
  for (int n = 1; n <= kFields; ++n)
    Edit(n)->setAccessibleName(tr("%1, field %2").arg(text).arg(n));
}

bool TFrame_AES::ValidateField(int field) {
  QLineEdit* edit = Edit(field);
  const std::optional<std::uint8_t> byte = KeyFieldByte(edit->text().toStdString());
  QPalette palette = edit->palette();
  // A valid field takes the default palette's window-text colour, so it loses the red from an
  // earlier failure.
  palette.setColor(QPalette::Text, byte ? QPalette().color(QPalette::WindowText) : QColor(Qt::red));
  edit->setPalette(palette);
  // A field that fails leaves its byte in Key_ as it was.
  if (byte) Key_[static_cast<std::size_t>(field - 1)] = *byte;
  return byte.has_value();
}

bool TFrame_AES::ValidateFields() {
  for (int n = 1; n <= kFields; ++n) {
    if (!ValidateField(n)) {
      FailedField_ = n;
      return false;
    }
    QLineEdit* edit = Edit(n);
    const QString trimmed = edit->text().trimmed();
    // setText fires textChanged, so the trimmed field is validated again; it still passes.
    if (trimmed != edit->text()) edit->setText(trimmed);
  }
  return true;
}

void TFrame_AES::ShowFieldError() {
  ShowError(window(), KeyFieldErrorText(ErrorCaption.toStdString(), FailedField_));
}

void TFrame_AES::SetMasked(bool flag) {
  for (QLineEdit* edit : Edits) edit->setEchoMode(flag ? QLineEdit::Password : QLineEdit::Normal);
  Masked_ = flag;
}

void TFrame_AES::ShowKey() {
  for (int n = 1; n <= kFields; ++n) {
    Edit(n)->setText(QString::number(Key_[static_cast<std::size_t>(n - 1)]));
  }
}

void TFrame_AES::ClearFields() {
  for (QLineEdit* edit : Edits) edit->clear();
}

bool TFrame_AES::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && edit->property("Tag").isValid()) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Returning true consumes the key, so the edit itself never sees it.
      if (EditnKeyPress(edit->property("Tag").toInt(), key->key(), key->text())) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TFrame_AES::EditnKeyPress(int field, int key, const QString& text) {
  QLineEdit* edit = Edit(field);
  // Backspace in an empty field from 2 on moves the cursor to the end of the previous field
  // without deleting anything there.
  if (key == Qt::Key_Backspace && field >= 2 && edit->text().isEmpty()) {
    QLineEdit* previous = Edit(field - 1);
    previous->setFocus(Qt::OtherFocusReason);
    previous->deselect();
    previous->end(false);
    return true;
  }
  // A full field with a selection takes the digit in place of the selection, as any edit does.
  const bool digit = text.size() == 1 && text.front() >= u'0' && text.front() <= u'9';
  // With "255" in field 1 and an empty field 2, typing 7 puts "7" in field 2 and moves there.
  // Field 16 never carries, and a full field whose next field is not empty falls through to the
  // edit, whose maximum length refuses the digit.
  if (digit && field < kFields && edit->text().size() >= kFieldLength && !edit->hasSelectedText() &&
      Edit(field + 1)->text().isEmpty()) {
    QLineEdit* next = Edit(field + 1);
    next->setText(text);
    next->setFocus(Qt::OtherFocusReason);
    next->deselect();
    next->end(false);
    return true;
  }
  return false;
}

}  // namespace ui
