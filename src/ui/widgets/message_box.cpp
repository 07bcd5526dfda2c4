/*
 * Maps the model's message kinds and button sets onto QMessageBox icons, titles and standard
 * buttons, and maps the clicked button back onto a MessageAnswer. CreateMessageBox builds a
 * plain-text box. ShowMessage runs that box modally, deletes it and translates the exec result,
 * falling back on the set's escape button when the result is none of its buttons. The Show
 * functions are shorthands with a single OK button.
 */
#include "ui/widgets/message_box.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

namespace ui {
namespace {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
  }
  // Reached only for a value outside the enumeration; the box then shows no icon.
  return QMessageBox::NoIcon;
}

struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
  QMessageBox::StandardButton escapeButton;
};

ButtonSet ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    case MessageButtons::OkCancel:
      return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
    case MessageButtons::YesNo:
      return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
    case MessageButtons::YesNoCancel:
      return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
              QMessageBox::Cancel};
  }
  // A value outside the enumeration falls back to a single OK button.
  return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
}

MessageAnswer AnswerOf(int result, QMessageBox::StandardButton escape) {
  switch (result) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Any other result, such as the one exec gives when the box is closed without a button, is
    // read as the escape button; for YesNo that is No. The recursion stops after one step, because
    // every escape button ButtonsOf gives is one of the four cases.
    default: return AnswerOf(escape, escape);
  }
}

}  // namespace

QString MessageKindTitle(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return QMessageBox::tr("Warning");
    case MessageKind::Error: return QMessageBox::tr("Error");
    case MessageKind::Information: return QMessageBox::tr("Information");
    case MessageKind::Confirmation: return QMessageBox::tr("Confirm");
  }
  return {};
}

QMessageBox* CreateMessageBox(QWidget* parent, MessageKind kind, MessageButtons buttons,
                              std::string_view text) {
  const ButtonSet set = ButtonsOf(buttons);
  QString plain = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Only "\r\n" pairs change; a lone "\r" stays as it is.
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

  auto* box = new QMessageBox(IconOf(kind), MessageKindTitle(kind), plain, set.buttons, parent);
  box->setObjectName(QStringLiteral("MessageBox"));
  box->setProperty("messageKind", static_cast<int>(kind));
  // Qt's default text format would otherwise guess rich text from the content.
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(set.defaultButton);
  box->setEscapeButton(set.escapeButton);
  return box;
}

MessageAnswer ShowMessage(QWidget* parent, MessageKind kind, MessageButtons buttons,
                          std::string_view text) {
  // QPointer goes null if the box is destroyed during exec, for instance along with its parent;
  // the delete then does nothing.
  QPointer<QMessageBox> box = CreateMessageBox(parent, kind, buttons, text);
  const int result = box->exec();
  delete box.data();
  // The escape button is taken again from the same button set, so the answer matches the escape
  // button set on the box.
  return AnswerOf(result, ButtonsOf(buttons).escapeButton);
}

void ShowError(QWidget* parent, std::string_view text) {
  ShowMessage(parent, MessageKind::Error, MessageButtons::Ok, text);
}

void ShowWarning(QWidget* parent, std::string_view text) {
  ShowMessage(parent, MessageKind::Warning, MessageButtons::Ok, text);
}

void ShowInformation(QWidget* parent, std::string_view text) {
  ShowMessage(parent, MessageKind::Information, MessageButtons::Ok, text);
}

}  // namespace ui
