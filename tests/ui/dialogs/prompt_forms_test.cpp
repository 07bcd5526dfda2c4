// The prompt dialogs on their own: when each lets the user press OK (typed with real key
// events), what the retries window and the stream monitor do with their closing, and the panels
// of the connection-change warning.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "layout_check.h"
#include "modal_script.h"
#include "model/text/windows1252.h"
#include "model/unit/unit_aes.h"
#include "ui/dialogs/comms_retries_form.h"
#include "ui/dialogs/connection_change_warning_form.h"
#include "ui/dialogs/enter_field_form.h"
#include "ui/dialogs/password_form.h"
#include "ui/dialogs/rssi_form.h"
#include "ui/dialogs/system_string_form.h"

namespace {

// Finds a push button by object name; the tests dereference the result directly, so the name must
// exist in the form.
QPushButton* Button(QWidget& window, const char* name) {
  return window.findChild<QPushButton*>(name);
}
// `isVisibleTo(&window)` tells whether the widget would show along with the window, so it works
// the same whether or not the window itself is on screen.
bool Shown(QWidget& window, const char* name) {
  return window.findChild<QWidget*>(name)->isVisibleTo(&window);
}
// Builds long inputs for the length limits, e.g. `Repeat("k", 35)` for one character past a
// 34-character maximum.
QString Repeat(const QString& text, int times) { return text.repeated(times); }

// Types the text into the edit as the keyboard would, accented and other characters included.
void TypeText(QWidget* window, const char* name, const QString& text) {
  // Empties the edit first so each case starts blank, and a case's text never adds to the previous
  // one's.
  uitest::TypeInto(window, name, "");
  auto* edit = window->findChild<QWidget*>(name);
  // Each QChar is sent as its own key click carrying the character as text and `Key_unknown` as
  // key, so characters with no key code, such as 'é', arrive like typed ones.
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
}

// One row of a table: the name shown in the failure trace, the texts for the two edits, and
// whether OK should then be enabled.
struct TwoTextsCase {
  std::string_view name;
  QString first, second;
  bool ok;
};

// New password mode with the system passwords' lengths (6 to 34).
TEST(PasswordForm, NewPasswordNeedsTwoEqualTextsWithinTheLengths) {
  // All cases run in order on one shown form; they pass only because `TypeText` clears each edit
  // before typing.
  const TwoTextsCase cases[] = {
      {"five_equal_characters", "abcde", "abcde", false},
      {"six_equal_characters", "abcdef", "abcdef", true},
      {"different_texts", "abcdef", "abcdeg", false},
      {"re_entry_missing", "abcdefgh", "", false},
      {"thirty_four_characters", Repeat("k", 34), Repeat("k", 34), true},
      {"thirty_five_characters", Repeat("k", 35), Repeat("k", 35), false},
      // Ten bytes of UTF-8, but five characters.
      {"five_accented_characters", "ééééé", "ééééé", false},
      {"six_accented_characters", "éééééé", "éééééé", true},
  };
  ui::TForm_Password form;
  // The limits are inclusive and count characters: 6 and 34 pass, 5 and 35 do not, and five 'é'
  // fail though they are ten UTF-8 bytes.
  form.SetMinLength(6);
  form.SetMaxLength(34);
  form.show();
  EXPECT_TRUE(Shown(form, "Edit_reEnterPassword"));
  EXPECT_TRUE(Shown(form, "Panel_MinLength"));
  EXPECT_EQ(form.findChild<QLabel*>("Label_MinLen")->text(), "6");
  EXPECT_EQ(form.findChild<QLabel*>("Label_MaxLen")->text(), "34");
  EXPECT_FALSE(Button(form, "Button_OK")->isEnabled()) << "two empty texts are too short";
  for (const auto& c : cases) {
    // Names the failing case in the output, since the loop itself gives no hint.
    SCOPED_TRACE(std::string(c.name));
    TypeText(&form, "Edit_Password", c.first);
    TypeText(&form, "Edit_reEnterPassword", c.second);
    EXPECT_EQ(Button(form, "Button_OK")->isEnabled(), c.ok);
  }
}

// A system password feeds a digest of its Windows-1252 bytes: OK refuses one with another
// character, with the message the system string dialog gives, and the dialog stays open; one too
// long cannot be given at all.
TEST(PasswordForm, ANewSystemPasswordMustBeWindows1252) {
  const struct {
    const char* name;
    QString password;
    bool accepted;
    std::string message;
  } cases[] = {
      {"ascii", "secret1", true, ""},
      {"accented", "café123", true, ""},
      {"euro_sign", "€uro123", true, ""},
      {"cyrillic", "Пароль12", false,
       "The character 'П' (U+041F) cannot be used here: only characters of the Windows-1252 "
       "(Western European) set are allowed."},
      {"thirty_five_characters", Repeat("k", 35), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form per case, since each case runs a full modal session through `GetNewPassword`.
    ui::TForm_Password form;
    form.SetMinLength(6);
    form.SetMaxLength(34);
    // With this set, OK checks the text against the Windows-1252 set and refuses it with an error
    // message instead of closing.
    form.SetWindows1252Only(true);
    uitest::ModalScript script;
    bool stillOpen = false;
    // The dialog is modal here; if OK did not close it, the refusal left it open and Cancel is
    // pressed so that `GetNewPassword` returns.
    script.Dialog("Form_Password", [&](QWidget* w) {
      TypeText(w, "Edit_Password", c.password);
      TypeText(w, "Edit_reEnterPassword", c.password);
      uitest::ClickButton(w, "OK");
      stillOpen = w->isVisible();
      if (stillOpen) uitest::ClickButton(w, "Cancel");
    });
    // Only the Cyrillic case expects a message; the 35-character case is refused without one,
    // because OK stays disabled and the click does nothing.
    if (!c.message.empty())
      script.Message(c.message, model::MessageAnswer::Ok, model::MessageKind::Error);
    QString password;
    // The result is true only when OK closed the dialog with an accepted password.
    EXPECT_EQ(form.GetNewPassword(password), c.accepted);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(stillOpen, !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(password, c.password);
    }
  }
}

// Entry mode ignores the minimum length: an empty password still enables OK, and the text stays
// masked.
TEST(PasswordForm, EntryModeTakesAnyTextAndHidesTheSecondEdit) {
  ui::TForm_Password form;
  form.SetMinLength(6);
  // Switching off new-password mode hides the re-entry edit and the minimum-length panel.
  form.SetNewPasswordMode(false);
  form.SetInitialText("before");
  form.show();
  EXPECT_FALSE(Shown(form, "Edit_reEnterPassword"));
  EXPECT_FALSE(Shown(form, "Panel_MinLength"));
  // `Password()` reads the edit, which `SetInitialText` filled.
  EXPECT_EQ(form.Password(), "before");
  TypeText(&form, "Edit_Password", "");
  EXPECT_TRUE(Button(form, "Button_OK")->isEnabled());
  EXPECT_EQ(form.findChild<QLineEdit*>("Edit_Password")->echoMode(), QLineEdit::Password);
}

TEST(PasswordForm, GetPasswordAndGetNewPasswordSetTheirCaptions) {
  ui::TForm_Password form;
  uitest::ModalScript script;
  // The two Dialog steps are consumed in order, the first by `GetNewPassword` and the second by
  // `GetPassword`, on the same form.
  script
      .Dialog("Form_Password",
              [](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), "New Password");
                TypeText(w, "Edit_Password", "secret1");
                TypeText(w, "Edit_reEnterPassword", "secret1");
                uitest::ClickButton(w, "OK");
              })
      .Dialog("Form_Password", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Password");
        TypeText(w, "Edit_Password", "typed");
        uitest::ClickButton(w, "Cancel");
      });
  QString password;
  EXPECT_TRUE(form.GetNewPassword(password));
  EXPECT_EQ(password, "secret1");
  // `GetPassword` returns false on Cancel and leaves its out-parameter alone, so it still holds
  // the password from the first call.
  EXPECT_FALSE(form.GetPassword(password));
  EXPECT_EQ(password, "secret1") << "a cancelled dialog gives no password";
  EXPECT_TRUE(form.Cancelled());
  EXPECT_TRUE(script.Finished());
}

// Table row: whether confirm mode is on, the text and its confirmation, and the expected OK state.
struct SystemStringCase {
  std::string_view name;
  bool confirmMode;
  QString text, confirmation;
  bool ok;
};

TEST(SystemStringForm, SixToThirtyFourCharactersAndAnEqualConfirmation) {
  // The limits are 6 to 34 characters; in confirm mode the two texts must also match exactly, with
  // case counting ("abcdeF" fails).
  const SystemStringCase cases[] = {
      {"five_characters", false, "abcde", "", false},
      {"six_characters", false, "abcdef", "", true},
      {"thirty_four_characters", false, Repeat("s", 34), "", true},
      {"thirty_five_characters", false, Repeat("s", 35), "", false},
      {"six_accented_characters", false, "ëëëëëë", "", true},
      {"confirmed", true, "abcdef", "abcdef", true},
      {"confirmation_differs", true, "abcdef", "abcdeF", false},
      {"confirmed_but_five_characters", true, "abcde", "abcde", false},
  };
  ui::TForm_SystemString form;
  form.show();
  EXPECT_FALSE(Button(form, "Button_OK")->isEnabled());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // Confirm mode is switched per case on the same form; it shows the confirm edit and masks the
    // main one.
    form.SetConfirmMode(c.confirmMode);
    EXPECT_EQ(Shown(form, "Edit_SystemStringConfirm"), c.confirmMode);
    EXPECT_EQ(form.findChild<QLineEdit*>("Edit_SystemString")->echoMode(),
              c.confirmMode ? QLineEdit::Password : QLineEdit::Normal);
    TypeText(&form, "Edit_SystemString", c.text);
    // The confirm edit is typed into even when hidden; the cases leave it empty then.
    TypeText(&form, "Edit_SystemStringConfirm", c.confirmation);
    EXPECT_EQ(Button(form, "Button_OK")->isEnabled(), c.ok);
  }
}

// Keys already in units were derived from the Windows-1252 bytes of the string, not from UTF-8.
TEST(SystemStringForm, TheKeyComesFromTheWindows1252Bytes) {
  ui::TForm_SystemString form;
  uitest::ModalScript script;
  script.Dialog("Form_SystemString", [](QWidget* w) {
    TypeText(w, "Edit_SystemString", "Système1");
    uitest::ClickButton(w, "OK");
  });
  // Zeroed, so a refusal would leave it recognisably unchanged.
  model::TAESKey key{};
  ASSERT_TRUE(form.ExecuteForKey(key));
  EXPECT_TRUE(script.Finished());
  model::TAESKey expected{};
  // The expected key is derived from the Windows-1252 byte string, where '\xE8' is the single byte
  // for the 'è' typed above.
  ASSERT_TRUE(model::UnitAES::SystemStringToKey(
      model::Windows1252Text::FromBytes("Syst\xE8me1"), expected));
  EXPECT_EQ(key, expected);
}

// A text the key or the system file cannot take is refused with a message, pasted or typed, and
// the dialog stays open.
TEST(SystemStringForm, TextThatCannotBeKeptIsRefusedAndTheDialogStaysOpen) {
  // The control-character text is split into two literals so the hex escape ends at `\x1B` instead
  // of taking in the 'A'. "Plant" has five characters, so the escape is character 6, which is what
  // the message reports.
  const struct {
    const char* name;
    QString text;
    std::string message;
  } cases[] = {
      {"outside_windows_1252", "abcdefĀ",
       "The character 'Ā' (U+0100) cannot be used here: only characters of the "
       "Windows-1252 (Western European) set are allowed."},
      {"control_character", "Plant\x1B" "Alpha",
       "The system string holds the control character 27 at character 6, which a file cannot "
       "hold. Only tab and line ends are allowed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TForm_SystemString form;
    uitest::ModalScript script;
    bool stillOpen = false;
    script
        .Dialog("Form_SystemString",
                [&](QWidget* w) {
                  uitest::TypeInto(w, "Edit_SystemString", "");
                  // The text is pasted through the clipboard with Ctrl+V, so the check on OK must
                  // also catch text that never came through typed keys.
                  QGuiApplication::clipboard()->setText(c.text);
                  QTest::keyClick(w->findChild<QLineEdit*>("Edit_SystemString"), Qt::Key_V,
                                  Qt::ControlModifier);
                  uitest::ClickButton(w, "OK");
                  stillOpen = w->isVisible();
                  // Cancel ends the modal run after the refused OK; `ExecuteForKey` must then
                  // return false.
                  uitest::ClickButton(w, "Cancel");
                })
        .Message(c.message, model::MessageAnswer::Ok, model::MessageKind::Error);
    model::TAESKey key{};
    EXPECT_FALSE(form.ExecuteForKey(key));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(stillOpen);
    // A refused text leaves the key untouched.
    EXPECT_EQ(key, model::TAESKey{});
  }
}

TEST(SystemStringForm, ExecuteOffersTheTextAndReturnsTheEditedOne) {
  ui::TForm_SystemString form;
  form.SetConfirmMode(true);
  uitest::ModalScript script;
  script.Dialog("Form_SystemString", [](QWidget* w) {
    // In confirm mode the old string is offered in the confirm edit, so it has to be retyped to
    // match the new text.
    EXPECT_EQ(w->findChild<QLineEdit*>("Edit_SystemStringConfirm")->text(), "old string");
    TypeText(w, "Edit_SystemString", "new string");
    TypeText(w, "Edit_SystemStringConfirm", "new string");
    uitest::ClickButton(w, "OK");
  });
  std::string text = "old string";
  EXPECT_TRUE(form.Execute(text));
  EXPECT_TRUE(script.Finished());
  // `Execute` writes the edited text back only on OK.
  EXPECT_EQ(text, "new string");
}

// Table row: the field kind, the texts for the password and field edits, and the expected OK
// state.
struct FieldCase {
  std::string_view name;
  ui::TForm_EnterField::FieldKind kind;
  QString password, field;
  bool ok;
};

// A serial number's field shows the range it takes under it, wholly drawn, whatever was typed; a
// hardware revision takes any text and shows none.
TEST(EnterFieldForm, OkNeedsThePasswordAndForASerialNumberOneInTheRangeShown) {
  using Kind = ui::TForm_EnterField;
  // Serial numbers range from 1000000000 to 12999999999 inclusive; 999999999 and 13000000000 are
  // one outside each end. The label shows both bounds with 11 digits, hence the leading zero.
  const FieldCase cases[] = {
      {"valid_serial_without_password", Kind::kSerialNumber, "", "1234567890", false},
      {"serial_too_small", Kind::kSerialNumber, "advanced", "999999999", false},
      {"serial_too_large", Kind::kSerialNumber, "advanced", "13000000000", false},
      {"serial_far_too_large", Kind::kSerialNumber, "advanced", "98765432101", false},
      {"serial_not_a_number", Kind::kSerialNumber, "advanced", "12345x7890", false},
      {"first_serial", Kind::kSerialNumber, "advanced", "1000000000", true},
      {"last_serial", Kind::kSerialNumber, "advanced", "12999999999", true},
      {"revision_with_password", Kind::kText, "advanced", "D", true},
      {"revision_without_password", Kind::kText, "", "D", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    ui::TForm_EnterField form;
    // Each case gets a fresh form prepared with its kind, so neither the range label nor the edits
    // carry over.
    form.Prepare("Set Modem Serial Number", "Serial Number", c.kind);
    form.show();
    EXPECT_FALSE(Button(form, "Button_OK")->isEnabled()) << "nothing typed yet";
    // The field is typed before the password, so OK must react to whichever edit changes last.
    TypeText(&form, "Edit_Field", c.field);
    TypeText(&form, "Edit_PassWord", c.password);
    EXPECT_EQ(Button(form, "Button_OK")->isEnabled(), c.ok);

    auto* range = form.findChild<QLabel*>("Label_FieldRange");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->isVisible(), c.kind == Kind::kSerialNumber);
    if (c.kind == Kind::kSerialNumber) {
      EXPECT_EQ(range->text(), "Valid range: 01000000000 to 12999999999");
    }
    // Every layout problem the checker finds, such as a clipped range label, becomes its own
    // failure naming the form.
    for (const uitest::LayoutFinding& finding : uitest::CheckLayout(form))
      ADD_FAILURE() << uitest::Describe("Form_EnterField", finding).toStdString();
  }
}

TEST(ConnectionChangeWarningForm, EachKindShowsItsPanel) {
  const struct {
    int kind;
    bool full, smart, disconnect;
  } cases[] = {
      {0, false, false, false},
      {1, true, false, false},
      {2, false, true, false},
      {3, false, false, true},
      {9, false, false, true},  // another kind leaves the panels of the kind before
  };
  // One form takes all kinds in order, which is why kind 9 is checked against the panels kind 3
  // left.
  ui::TForm_ConnectionChangeWarning form;
  // The text is given with CR LF line ends, and the memo shows each as a single line break.
  form.SetChangingItems("Unit Address 1 -> 5\r\nRadio Baud 9600 -> 4800\r\n");
  form.show();
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("Memo_ChangingItems")->toPlainText(),
            "Unit Address 1 -> 5\nRadio Baud 9600 -> 4800\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    form.SetWarningKind(c.kind);
    // The kind is reported back as given, even for a value with no panel of its own.
    EXPECT_EQ(form.WarningKind(), c.kind);
    EXPECT_EQ(Shown(form, "Panel_FullWrite"), c.full);
    EXPECT_EQ(Shown(form, "Panel_SmartWrite"), c.smart);
    EXPECT_EQ(Shown(form, "Panel_ConnectionDisconnect"), c.disconnect);
  }
}

// The user's closing aborts the retries in every form; the command's own closing does not.
TEST(CommsRetriesForm, EveryCloseByTheUserAborts) {
  const struct {
    std::string_view name;
    // Captureless lambdas convert to this plain function pointer, one way of closing per case.
    void (*close)(ui::TForm_CommsRetries&);
    bool aborted;
  } cases[] = {
      {"cancel_button", [](ui::TForm_CommsRetries& f) { uitest::ClickButton(&f, "Cancel"); },
       true},
      {"escape", [](ui::TForm_CommsRetries& f) { QTest::keyClick(&f, Qt::Key_Escape); }, true},
      {"close_box", [](ui::TForm_CommsRetries& f) { f.close(); }, true},
      {"closed_by_the_command", [](ui::TForm_CommsRetries& f) { f.CloseRetries(); }, false},
  };
  ui::TForm_CommsRetries form;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // One window serves every case; `ShowRetries` reopens it, and the check below shows it clears
    // the abort flag.
    form.ShowRetries();
    form.DisplayRetries(3);
    EXPECT_EQ(form.findChild<QLabel*>("Label_Retries")->text(), "3");
    EXPECT_FALSE(form.Aborted()) << "showing clears the flag";
    c.close(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Aborted(), c.aborted);
    // Also reset here, so every case starts from not aborted.
    form.ClearAborted();
  }
}

TEST(RssiForm, ShowsTheStreamLineByLineAndKeepsTheLastHundredPastTwoHundred) {
  ui::TForm_RSSI form;
  // On a fresh form, `Stop` leaves `Running()` true, as the next line checks.
  form.Stop();
  EXPECT_TRUE(form.Running());
  // The chunks break mid-line and split a CR LF pair across calls, yet the memo still shows four
  // whole lines with no empty one between "Signal Strength" and "-87 dBm".
  form.AddText("RSSI Test\r\nPress Enter to stop\nSignal");
  form.AddText(" Strength\r");
  form.AddText("\n-87 dBm\r\n");
  auto* memo = form.findChild<QPlainTextEdit*>("Memo_Serial");
  EXPECT_EQ(memo->toPlainText(), "RSSI Test\nPress Enter to stop\nSignal Strength\n-87 dBm\n");

  // 200 lines and the empty one after them are more than 200: the last 100 stay.
  form.Stop();
  for (int i = 0; i < 200; ++i) form.AddText("line " + std::to_string(i) + "\r\n");
  EXPECT_EQ(form.Monitor().lines().size(), 100u);
  EXPECT_EQ(form.Monitor().lines().front(), "line 101");
  EXPECT_TRUE(memo->toPlainText().startsWith("line 101\n"));

  // `Stop` empties the memo and again leaves `Running()` true.
  form.Stop();
  EXPECT_EQ(memo->toPlainText(), "");
  EXPECT_TRUE(form.Running());
}

// A unit's statistics come as a table laid out with blanks: its columns line up only in a font
// whose characters are all as wide as each other.
TEST(RssiForm, TheStreamIsShownInAFixedPitch) {
  ui::TForm_RSSI form;
  const QFontMetrics drawn(form.findChild<QPlainTextEdit*>("Memo_Serial")->font());
  // Eight 'i' and eight 'M' take the same width only when every character is as wide as any other.
  EXPECT_EQ(drawn.horizontalAdvance("iiiiiiii"), drawn.horizontalAdvance("MMMMMMMM"));
}

TEST(RssiForm, FinishAndTheCloseBoxEndTheStream) {
  ui::TForm_RSSI form;
  // Both ways of closing run on the same form; `Stop` and `show` before each put it back in the
  // running, visible state.
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Finish");
    form.Stop();
    form.show();
    if (closeBox) {
      form.close();
    } else {
      uitest::ClickButton(&form, "Finish");
    }
    // Finish and the close box both leave `Running()` false, unlike `Stop`.
    EXPECT_FALSE(form.Running());
    EXPECT_FALSE(form.isVisible());
  }
}

}  // namespace
