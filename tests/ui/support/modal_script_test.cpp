/*
 * Checks the script against the program's message boxes. An unscripted box is refused with its
 * cancel button and recorded as unexpected; a box opened by a dialog's act is met by the polls of
 * the nested loop; a box of the wrong kind does not match its step.
 */
#include "modal_script.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/widgets/message_box.h"

namespace {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;

TEST(ModalScript, RefusesAndRecordsAnUnexpectedBox) {
  uitest::ModalScript script;
  // The call returns only once the box is closed, and the script's polls, run while it waits,
  // refuse the box, so the answer is Cancel.
  EXPECT_EQ(ui::ShowMessage(nullptr, MessageKind::Warning, MessageButtons::OkCancel, "Surprise"),
            MessageAnswer::Cancel);
  EXPECT_FALSE(script.Finished());
  ASSERT_EQ(script.Unexpected().size(), 1u);
  EXPECT_EQ(script.Unexpected()[0], "MessageBox: Surprise");
}

TEST(ModalScript, MeetsABoxOpenedByTheActOfAnother) {
  QDialog dialog;
  dialog.setObjectName("Outer");
  auto* ok = new QPushButton("&OK", &dialog);
  (new QVBoxLayout(&dialog))->addWidget(ok);
  MessageAnswer inner = MessageAnswer::Cancel;
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    inner = ui::ShowMessage(&dialog, MessageKind::Confirmation, MessageButtons::YesNo, "Sure?");
    dialog.accept();
  });

  uitest::ModalScript script;
  script.Dialog("Outer", [](QWidget* w) { uitest::ClickButton(w, "OK"); })
      .Message("Sure?", MessageAnswer::Yes, MessageKind::Confirmation);
  // The polls run inside exec's loop: "Outer" is met, OK is clicked, and the box the click opens
  // is met in turn.
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(inner, MessageAnswer::Yes);
}

TEST(ModalScript, AWrongKindIsNotTheExpectedBox) {
  uitest::ModalScript script;
  script.Message("Gone", MessageAnswer::Ok, MessageKind::Error);
  ui::ShowMessage(nullptr, MessageKind::Information, MessageButtons::Ok, "Gone");
  // The step can never run, so a short timeout keeps the failing wait brief.
  EXPECT_FALSE(script.Finished(std::chrono::milliseconds(200)));
  EXPECT_EQ(script.Unexpected().size(), 1u);
}

}  // namespace
