// The key entry dialog: which field texts make a byte, the messages that keep the dialog open,
// typing across the fields, and what the confirmation mode keeps between showings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "modal_script.h"
#include "ui/dialogs/aes_form.h"
#include "ui/widgets/aes_frame.h"

namespace {

using uitest::ClickButton;
using uitest::ModalScript;
using model::MessageAnswer;
using model::MessageKind;

// Finds a frame by object name; the dialog tests use "AESx" for the key and "AESxConfirm" for the
// confirmation.
ui::TFrame_AES* Frame(QWidget* w, const char* name) { return w->findChild<ui::TFrame_AES*>(name); }

// Fields are numbered from 1 to kFields; a field beyond the list is cleared. For example, 11 texts
// leave fields 12 to 16 empty, which the confirmation test relies on to get an error in field 12.
void FillFields(ui::TFrame_AES* frame, const QStringList& texts) {
  for (int n = 1; n <= ui::TFrame_AES::kFields; ++n) {
    frame->Edit(n)->setText(n <= texts.size() ? texts[n - 1] : QString());
  }
}

// Gives from, from+1, ... as texts, so typing Counting(n) and accepting it yields CountingKey(n).
QStringList Counting(int from) {
  QStringList texts;
  for (int n = 0; n < ui::TFrame_AES::kFields; ++n) texts << QString::number(from + n);
  return texts;
}

model::TAESKey CountingKey(int from) {
  model::TAESKey key{};
  // The cast wraps past 255: from 250, byte 6 becomes 0.
  for (std::size_t n = 0; n < key.size(); ++n) key[n] = static_cast<std::uint8_t>(from + n);
  return key;
}

// Red text is how the frame marks a field it refused.
bool ShownRed(QLineEdit* edit) { return edit->palette().color(QPalette::Text) == QColor(Qt::red); }

// Whole numbers from 0 to 255 are accepted, even with leading zeros or a leading space; a sign, a
// decimal point, hex and an empty text are refused.
TEST(AESFrame, AFieldMakesAByteOnlyFromAWholeNumberUpTo255) {
  struct Case {
    const char* text;
    int byte;  // -1: refused
  } const cases[] = {
      {"", -1}, {"abc", -1}, {"256", -1}, {"-1", -1}, {"1.5", -1}, {"0x1", -1},
      {"0", 0}, {"255", 255}, {"007", 7}, {" 42", 42},
  };
  ui::TFrame_AES frame;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from CountingKey(100), so field 3 (byte index 2) holds 102 until an
    // accepted text replaces it.
    frame.SetKey(CountingKey(100));
    frame.Edit(3)->setText(c.text);
    EXPECT_EQ(frame.ValidateField(3), c.byte >= 0);
    EXPECT_EQ(ShownRed(frame.Edit(3)), c.byte < 0);
    // A refused text leaves the key's byte as it was.
    EXPECT_EQ(frame.Key()[2], c.byte >= 0 ? c.byte : 102);
  }
}

// Fields 2, 5 and 10 are set to " 12 ", "300" and "x". Validation stops at field 5, so FailedField
// is 5, field 2 has been trimmed and stored as 12, and field 10 is never looked at.
TEST(AESFrame, ValidateFieldsStopsAtTheFirstBadFieldAndTrimsThoseBefore) {
  ui::TFrame_AES frame;
  QStringList texts = Counting(1);
  texts[1] = " 12 ";
  texts[4] = "300";
  texts[9] = "x";
  FillFields(&frame, texts);
  EXPECT_FALSE(frame.ValidateFields());
  EXPECT_EQ(frame.FailedField(), 5);
  EXPECT_EQ(frame.Edit(2)->text(), "12");
  EXPECT_EQ(frame.Key()[1], 12);

  // Sixteen "0" texts pass and give an all-zero key.
  FillFields(&frame, QStringList(16, "0"));
  EXPECT_TRUE(frame.ValidateFields());
  EXPECT_EQ(frame.Key(), model::TAESKey{});
}

// A field holds at most three digits; a fourth moves on to the next field only when that field is
// empty. The frame is parented to the window so that it has focus once the window is active.
TEST(AESFrame, TypingCarriesOnIntoTheNextEmptyFieldAndBackspaceGoesBack) {
  QWidget window;
  auto* frame = new ui::TFrame_AES(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  frame->Edit(1)->setFocus();
  QTest::keyClicks(frame->Edit(1), "1234");
  EXPECT_EQ(frame->Edit(1)->text(), "123");
  EXPECT_EQ(frame->Edit(2)->text(), "4");
  EXPECT_TRUE(frame->Edit(2)->hasFocus());

  // The next field holds text already: the digit goes nowhere.
  frame->Edit(3)->setText("9");
  // Field 3 already holds "9", so the digit typed at the end of the full field 2 is dropped and
  // focus stays in field 2.
  frame->Edit(2)->setText("111");
  frame->Edit(2)->setFocus();
  frame->Edit(2)->end(false);
  QTest::keyClick(frame->Edit(2), Qt::Key_5);
  EXPECT_EQ(frame->Edit(3)->text(), "9");
  EXPECT_TRUE(frame->Edit(2)->hasFocus());

  // Field 16 is the last.
  frame->Edit(16)->setText("200");
  // No field follows field 16, so an extra digit there is dropped.
  frame->Edit(16)->setFocus();
  frame->Edit(16)->end(false);
  QTest::keyClick(frame->Edit(16), Qt::Key_7);
  EXPECT_EQ(frame->Edit(16)->text(), "200");
  EXPECT_TRUE(frame->Edit(16)->hasFocus());

  // A full field whose text is selected takes the digit in its place.
  frame->Edit(5)->setText("250");
  // With the whole text selected, the digit replaces it and nothing spills into field 6.
  frame->Edit(5)->setFocus();
  frame->Edit(5)->selectAll();
  QTest::keyClick(frame->Edit(5), Qt::Key_8);
  EXPECT_EQ(frame->Edit(5)->text(), "8");
  EXPECT_TRUE(frame->Edit(6)->text().isEmpty());

  frame->Edit(4)->setText("77");
  // Backspace in an empty field moves focus to the previous field, with the cursor at its end (2
  // for "77"), and deletes nothing there.
  frame->Edit(5)->clear();
  frame->Edit(5)->setFocus();
  QTest::keyClick(frame->Edit(5), Qt::Key_Backspace);
  EXPECT_TRUE(frame->Edit(4)->hasFocus());
  EXPECT_EQ(frame->Edit(4)->cursorPosition(), 2);
  EXPECT_EQ(frame->Edit(4)->text(), "77");

  frame->Edit(1)->clear();
  // Field 1 has no field before it, so focus stays put.
  frame->Edit(1)->setFocus();
  QTest::keyClick(frame->Edit(1), Qt::Key_Backspace);
  EXPECT_TRUE(frame->Edit(1)->hasFocus());
}

// SetKey before Execute fills fields 1 to 16 with 10 to 25, as plain text because the confirmation
// mode is off. The edit of field 16 to 99 shows up as byte index 15 of the returned key.
TEST(AESForm, WithoutConfirmationItShowsTheKeyGivenAndReturnsTheOneTyped) {
  ui::TForm_AES form;
  form.AESx()->SetKey(CountingKey(10));
  ModalScript script;
  script.Dialog("Form_AES", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Advanced Encryption Security Key");
    EXPECT_FALSE(Frame(w, "AESxConfirm")->isVisible());
    auto* key = Frame(w, "AESx");
    EXPECT_EQ(key->Caption()->text(), "Enter AES Key");
    EXPECT_EQ(key->Edit(1)->text(), "10");
    EXPECT_EQ(key->Edit(16)->text(), "25");
    EXPECT_EQ(key->Edit(1)->echoMode(), QLineEdit::Normal);
    key->Edit(16)->setText("99");
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(form.Execute());
  EXPECT_TRUE(script.Finished());
  model::TAESKey expected = CountingKey(10);
  expected[15] = 99;
  EXPECT_EQ(form.AESx()->Key(), expected);
}

TEST(AESForm, ABadFieldIsReportedByNumberAndKeepsTheDialogOpen) {
  ui::TForm_AES form;
  form.AESx()->SetKey(CountingKey(0));
  // Before the confirmation mode was ever set the message has no caption in front.
  ModalScript script;
  // OK with "abc" in field 3 shows the error message and leaves the dialog open; only Cancel
  // closes it, and Execute then returns false.
  script
      .Dialog("Form_AES",
              [](QWidget* w) {
                Frame(w, "AESx")->Edit(3)->setText("abc");
                ClickButton(w, "OK");
                EXPECT_TRUE(w->isVisible());
                ClickButton(w, "Cancel");
              })
      .Message("Error in field 3\n\nPlease enter numbers in the range 0 to 255", MessageAnswer::Ok,
               MessageKind::Error);
  EXPECT_FALSE(form.Execute());
  EXPECT_TRUE(script.Finished());
}

// Confirmation: masked fields, each frame's caption in front of its message, and only two equal
// valid keys accepted.
TEST(AESForm, WithConfirmationOnlyTwoEqualValidKeysAreAccepted) {
  ui::TForm_AES form;
  // In confirmation mode the second frame is shown and both frames mask their fields with Password
  // echo.
  form.SetConfirmMode(true);
  ModalScript script;
  script
      .Dialog("Form_AES",
              [](QWidget* w) {
                auto* key = Frame(w, "AESx");
                auto* confirm = Frame(w, "AESxConfirm");
                EXPECT_TRUE(confirm->isVisible());
                EXPECT_EQ(confirm->Caption()->text(), "Confirm AES Key");
                EXPECT_EQ(key->Edit(7)->echoMode(), QLineEdit::Password);
                EXPECT_EQ(confirm->Edit(7)->echoMode(), QLineEdit::Password);
                // Every field of the key frame is invalid, so the first error names field 1 with
                // the key frame's caption in front.
                FillFields(key, QStringList(16, "x"));
                ClickButton(w, "OK");  // the key frame's message
                FillFields(key, Counting(1));
                // With only 11 texts, confirmation field 12 is empty and is reported.
                FillFields(confirm, Counting(1).mid(0, 11));
                ClickButton(w, "OK");  // the confirmation frame's message
                // Counting(2) is valid but differs from the key, so the keys are reported as not
                // identical.
                FillFields(confirm, Counting(2));
                ClickButton(w, "OK");  // not identical
                EXPECT_TRUE(w->isVisible());
                ClickButton(w, "Cancel");
              })
      .Message("Enter AES Key: Error in field 1\n\nPlease enter numbers in the range 0 to 255",
               MessageAnswer::Ok, MessageKind::Error)
      .Message("Confirm AES Key: Error in field 12\n\nPlease enter numbers in the range 0 to 255",
               MessageAnswer::Ok, MessageKind::Error)
      .Message("The AES Keys entered are not identical", MessageAnswer::Ok, MessageKind::Error);
  EXPECT_FALSE(form.Execute());
  EXPECT_TRUE(script.Finished());

  // The fields kept their text: typing the confirmation again is enough.
  script.Dialog("Form_AES", [](QWidget* w) {
    EXPECT_EQ(Frame(w, "AESx")->Edit(16)->text(), "16");
    FillFields(Frame(w, "AESxConfirm"), Counting(1));
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(form.Execute());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(form.AESx()->Key(), CountingKey(1));
}

// Setting the mode off and back on clears both frames at the next showing, even though the mode
// ends where it started.
TEST(AESForm, AChangeOfModeEmptiesTheFieldsAtTheNextShowing) {
  ui::TForm_AES form;
  form.SetConfirmMode(true);
  ModalScript script;
  script.Dialog("Form_AES", [](QWidget* w) {
    FillFields(Frame(w, "AESx"), Counting(1));
    FillFields(Frame(w, "AESxConfirm"), Counting(1));
    ClickButton(w, "OK");
  });
  ASSERT_TRUE(form.Execute());
  ASSERT_TRUE(script.Finished());

  // The mode ends where it started, yet the fields come up empty.
  form.SetConfirmMode(false);
  form.SetConfirmMode(true);
  script.Dialog("Form_AES", [](QWidget* w) {
    EXPECT_TRUE(Frame(w, "AESx")->Edit(1)->text().isEmpty());
    EXPECT_TRUE(Frame(w, "AESxConfirm")->Edit(16)->text().isEmpty());
    ClickButton(w, "Cancel");
  });
  EXPECT_FALSE(form.Execute());
  EXPECT_TRUE(script.Finished());
}

// EnterConfirmedKey shows the dialog in confirmation mode over the given page and, once OK accepts
// two equal keys, writes the accepted key into its argument.
TEST(AESForm, APagesNewKeyIsTypedTwice) {
  QWidget page;
  model::TAESKey key{};
  ModalScript script;
  script.Dialog("Form_AES", [](QWidget* w) {
    EXPECT_TRUE(Frame(w, "AESxConfirm")->isVisible());
    FillFields(Frame(w, "AESx"), Counting(40));
    FillFields(Frame(w, "AESxConfirm"), Counting(40));
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(ui::EnterConfirmedKey(&page, key));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(key, CountingKey(40));
}

}  // namespace
