/*
 * Tests the message box factory and the blocking ShowMessage call. The factory maps a message kind
 * to the window title and stores it in the messageKind property. It also maps the button set to
 * standard buttons and chooses the escape button. ShowMessage returns the pressed button as a
 * MessageAnswer, and a ModalScript answers the box while it is open.
 */
#include "ui/widgets/message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

#include "modal_script.h"

namespace {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;

struct BoxCase {
  const char* name;
  MessageKind kind;
  MessageButtons buttons;
  const char* title;
  QMessageBox::StandardButtons shown;
  QMessageBox::StandardButton escape;
};

// The escape button is Cancel where there is one, otherwise No, and Ok for a box with only Ok.
const BoxCase kBoxes[] = {
    {"error_ok", MessageKind::Error, MessageButtons::Ok, "Error", QMessageBox::Ok,
     QMessageBox::Ok},
    {"warning_ok_cancel", MessageKind::Warning, MessageButtons::OkCancel, "Warning",
     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
    {"confirm_yes_no", MessageKind::Confirmation, MessageButtons::YesNo, "Confirm",
     QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
    {"information_yes_no_cancel", MessageKind::Information, MessageButtons::YesNoCancel,
     "Information", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
     QMessageBox::Cancel},
};

TEST(MessageBox, KindTitleButtonsAndEscape) {
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QMessageBox> box(ui::CreateMessageBox(nullptr, c.kind, c.buttons, "text"));
    EXPECT_EQ(box->windowTitle().toStdString(), c.title);
    EXPECT_EQ(box->standardButtons(), c.shown);
    EXPECT_EQ(box->escapeButton(), box->button(c.escape));
    EXPECT_EQ(box->property("messageKind").toInt(), static_cast<int>(c.kind));
  }
}

TEST(MessageBox, ShowsTextPlainWithLineBreaks) {
  std::unique_ptr<QMessageBox> box(ui::CreateMessageBox(
      nullptr, MessageKind::Error, MessageButtons::Ok, "Unit <b>1</b>\r\n\r\nContinue?"));
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  // CR LF pairs become single line breaks, and the markup stays literal because the format is
  // plain text.
  EXPECT_EQ(box->text().toStdString(), "Unit <b>1</b>\n\nContinue?");
}

TEST(MessageBox, ReturnsTheButtonTheUserPressed) {
  const MessageAnswer answers[] = {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
  for (MessageAnswer answer : answers) {
    uitest::ModalScript script;
    // The script expects a warning with this text and presses the given answer; Finished checks
    // that the scripted step was used.
    script.Message("Save?", answer, MessageKind::Warning);
    EXPECT_EQ(ui::ShowMessage(nullptr, MessageKind::Warning, MessageButtons::YesNoCancel, "Save?"),
              answer);
    EXPECT_TRUE(script.Finished());
  }
}

TEST(MessageBox, ClosedByTheWindowManagerCountsAsEscape) {
  uitest::ModalScript script;
  // Closing the box without pressing a button yields the escape answer, which is Cancel for an Ok
  // and Cancel box.
  script.Dialog("MessageBox", [](QWidget* box) { box->close(); });
  EXPECT_EQ(ui::ShowMessage(nullptr, MessageKind::Warning, MessageButtons::OkCancel, "Go on?"),
            MessageAnswer::Cancel);
  EXPECT_TRUE(script.Finished());
}

}  // namespace
