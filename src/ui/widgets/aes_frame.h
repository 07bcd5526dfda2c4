#pragma once
// The sixteen fields in which an encryption key is typed, one decimal byte (0 to 255) each, in
// two rows of eight. A field that holds no such number turns red at once; the key takes a field's
// byte only when it is valid. Typing on past a full field carries on in the next one, and
// Backspace in an empty field goes back to the one before, so a key can be typed in one go.

#include <QWidget>

#include <array>
#include <optional>
#include <string_view>

#include "model/unit/unit_aes.h"

class QLabel;
class QLineEdit;

namespace ui {

// The byte a key field's text stands for: a whole decimal number from 0 to 255, blanks around it
// allowed; nothing for anything else (an empty field included).
std::optional<std::uint8_t> KeyFieldByte(std::string_view text);

// The error text for the first field of a frame that failed: "<caption>: " when the frame has an
// error caption, then "Error in field <n>", an empty line and the range.
std::string KeyFieldErrorText(std::string_view errorCaption, int field);

class TFrame_AES : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFields = 16;

  explicit TFrame_AES(QWidget* parent = nullptr);

  // Checks one field (1..16): a valid one gives its byte to the key and shows in the window-text
  // colour, an invalid one shows red and leaves the key as it was.
  bool ValidateField(int field);
  // Checks the fields in order, each trimmed as it passes; false at the first that fails, whose
  // number FailedField() then gives.
  bool ValidateFields();
  int FailedField() const { return FailedField_; }
  // The error box for the field that failed.
  void ShowFieldError();

  // Shows every field masked, or as typed.
  void SetMasked(bool flag);
  bool Masked() const { return Masked_; }
  // Shows the key's bytes in the fields; empties the fields (the key stays as it was).
  void ShowKey();
  void ClearFields();

  void SetErrorCaption(const QString& text) { ErrorCaption = text; }
  // The label above the fields.
  QLabel* Caption() const { return Caption_; }
  // Sets that label; each field is then named for a screen reader after it and its number
  // ("Enter AES Key, field 1"), as the error box names a field.
  void SetCaption(const QString& text);
  QLineEdit* Edit(int field) const { return Edits[static_cast<std::size_t>(field - 1)]; }

  // The key of the fields that passed, Key()[0] from field 1; the caller sets it before ShowKey.
  const model::TAESKey& Key() const { return Key_; }
  void SetKey(const model::TAESKey& key) { Key_ = key; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The keyboard help between fields; true when the key was dealt with here.
  bool EditnKeyPress(int field, int key, const QString& text);

  QLabel* Caption_;
  std::array<QLineEdit*, kFields> Edits{};
  QString ErrorCaption;
  model::TAESKey Key_{};
  int FailedField_ = 0;
  bool Masked_ = false;
};

}  // namespace ui
