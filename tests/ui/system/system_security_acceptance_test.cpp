// System security through the settings page, end to end: chosen with units in the system (which
// asks first), a system string and a password, saved protected, and opened again only with the
// right password; every unit page follows the system's encryption. A file whose system string
// gives no key opens, and a unit's write then sends no key.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/operations/write_errors.h"
#include "model/text/windows1252.h"
#include "model/unit/unit_aes.h"
#include "program_test.h"
#include "scoped_env.h"
#include "ui/main/main_form.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/widgets/aes_frame.h"
#include "ui/system/system_tree.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ClickButton;
using uitest::ModalScript;
using uitest::TypeInto;

const char kReprogramming[] =
    "Changing the system security settings will require the reprogramming of all units in the "
    "system";

model::TAESKey KeyOf(const char* systemString) {
  model::TAESKey key{};
  model::UnitAES::SystemStringToKey(*model::Windows1252Text::FromUtf8(systemString), key);
  return key;
}

// Types the text in both edits of the dialog (the system string or the new password) and OKs it.
uitest::WindowAct TypedTwice(const char* first, const char* second, const char* text) {
  return [=](QWidget* w) {
    TypeInto(w, first, text);
    TypeInto(w, second, text);
    ClickButton(w, "OK");
  };
}

// Types the text into the edit key by key, as a keyboard with any letters would.
void TypeCharacters(QWidget* window, const char* name, const QString& text) {
  TypeInto(window, name, "");
  auto* edit = window->findChild<QWidget*>(name);
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
}

uitest::WindowAct SystemString(const char* text) {
  return TypedTwice("Edit_SystemString", "Edit_SystemStringConfirm", text);
}

class SecurityProgram : public uitest::SystemProgramTest {
 protected:
  void ClickIndicator(const char* name) {
    auto* button = Control<QAbstractButton>(name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }
  // System security with the system string, then the password box checked with the password.
  void ProtectWithSystemString(const char* text, const char* password) {
    script.Dialog("Form_SecurityChoice", [](QWidget* w) { ClickButton(w, "Enter System String"); })
        .Dialog("Form_SystemString", SystemString(text))
        .Dialog("Form_Password", TypedTwice("Edit_Password", "Edit_reEnterPassword", password));
    ClickIndicator("RadioButton_SystemSecurity");
    ClickIndicator("CheckBox_PasswordProtection");
  }
  // File, Save As, the file chosen in the dialog.
  void SaveAs(const std::filesystem::path& file) {
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
    Action("Menu_FileSaveAs")->trigger();
  }
  // Opens the file with the password; `refusal` is the message a wrong one gives.
  void Open(const std::filesystem::path& file, const char* password, const char* refusal = nullptr) {
    script.Dialog("OpenDialog", uitest::ChooseFile(QString::fromStdString(file.string())))
        .Dialog("Form_Password", [password](QWidget* w) {
          EXPECT_EQ(w->windowTitle(), "Password");
          TypeInto(w, "Edit_Password", password);
          ClickButton(w, "OK");
        });
    if (refusal != nullptr) script.Message(refusal, MessageAnswer::Ok);
    Action("Menu_FileOpen")->trigger();
  }
  // Each unit's page: the system's encryption, not to be changed on the page.
  void ExpectUnitsEncrypted() {
    for (QTreeWidgetItem* node : tree().GetUnitNodes()) {
      auto* combo = tree().UnitFrameOfNode(node)->findChild<QComboBox*>("ComboBox_Encryption");
      EXPECT_EQ(combo->currentText().toStdString(), "Enabled on TX, forced on RX");
      EXPECT_FALSE(combo->isEnabled());
    }
  }

  ModalScript script;
};

TEST_F(SecurityProgram, ASystemStringAndPasswordSavedProtectedAndOpenedWithThePassword) {
  tree().AddUnitNode();
  tree().AddUnitNode();
  tree().ClearModified();
  settings().SetSaved(true);

  // With units, the choice asks first; then the system string, typed twice.
  script.Message(kReprogramming, MessageAnswer::Ok, MessageKind::Warning)
      .Dialog("Form_SecurityChoice", [](QWidget* w) { ClickButton(w, "Enter System String"); })
      .Dialog("Form_SystemString", SystemString("abcdef"));
  ClickIndicator("RadioButton_SystemSecurity");
  ASSERT_TRUE(script.Finished());
  EXPECT_TRUE(Control<QRadioButton>("RadioButton_SystemSecurity")->isChecked());
  EXPECT_EQ(settings().GetSecurityMode(), 1);
  EXPECT_EQ(settings().GetAESKey(), KeyOf("abcdef"));
  // Unsaved work: closing would ask.
  EXPECT_TRUE(tree().IsModified());
  EXPECT_FALSE(tree().IsSaved());
  ExpectUnitsEncrypted();

  // A new password cancelled leaves the box unchecked (one of 35 characters cannot be given);
  // then one given.
  script.Dialog("Form_Password", [](QWidget* w) {
    const QString tooLong(35, QLatin1Char('k'));
    TypeInto(w, "Edit_Password", tooLong);
    TypeInto(w, "Edit_reEnterPassword", tooLong);
    EXPECT_FALSE(w->findChild<QPushButton*>("Button_OK")->isEnabled());
    ClickButton(w, "Cancel");
  });
  ClickIndicator("CheckBox_PasswordProtection");
  ASSERT_TRUE(script.Finished());
  EXPECT_FALSE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());
  script.Dialog("Form_Password", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "New Password");
    TypeInto(w, "Edit_Password", "secret1");
    TypeInto(w, "Edit_reEnterPassword", "secret1");
    ClickButton(w, "OK");
  });
  ClickIndicator("CheckBox_PasswordProtection");
  ASSERT_TRUE(script.Finished());
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());

  const std::filesystem::path file = sandbox_.Folder() / "s.762S";
  SaveAs(file);
  ASSERT_TRUE(script.Finished());
  ASSERT_TRUE(std::filesystem::exists(file));

  Action("Menu_New")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(tree().UnitCount(), 0);
  EXPECT_EQ(settings().GetSecurityMode(), 0);

  Open(file, "secret1");
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(tree().UnitCount(), 2);
  EXPECT_TRUE(Control<QRadioButton>("RadioButton_SystemSecurity")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());
  EXPECT_EQ(settings().GetAESKey(), KeyOf("abcdef"));
  ExpectUnitsEncrypted();

  // A wrong password: the system and its file stay.
  tree().AddUnitNode();
  script.Message("The system configuration has not been saved to file\r\n\r\nSave to file?",
                 MessageAnswer::No);
  Open(file, "wrong12", "Incorrect password");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(tree().UnitCount(), 3);
  EXPECT_EQ(tree().GetSystemFileName(), file.string());
}

// A password outside Windows-1252 is refused where it is typed, so the system still saves; an
// accented one is taken, saved, and opens the file again.
TEST_F(SecurityProgram, APasswordTheFileCannotHoldIsRefusedWhereItIsTyped) {
  script.Dialog("Form_SecurityChoice", [](QWidget* w) { ClickButton(w, "Enter System String"); })
      .Dialog("Form_SystemString", SystemString("MySystem01"))
      .Dialog("Form_Password",
              [](QWidget* w) {
                const auto typeTwice = [w](const QString& password) {
                  TypeCharacters(w, "Edit_Password", password);
                  TypeCharacters(w, "Edit_reEnterPassword", password);
                  ClickButton(w, "OK");
                };
                typeTwice("Пароль12");
                EXPECT_TRUE(w->isVisible()) << "the dialog stays open";
                typeTwice("café123");
              })
      .Message("The character 'П' (U+041F) cannot be used here: only characters of the "
               "Windows-1252 (Western European) set are allowed.",
               MessageAnswer::Ok, MessageKind::Error);
  ClickIndicator("RadioButton_SystemSecurity");
  ClickIndicator("CheckBox_PasswordProtection");
  ASSERT_TRUE(script.Finished());
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());

  const std::filesystem::path file = sandbox_.Folder() / "accented.762S";
  SaveAs(file);
  ASSERT_TRUE(script.Finished()) << "no error: the save succeeds";
  EXPECT_TRUE(tree().IsSaved());

  Action("Menu_New")->trigger();
  ASSERT_TRUE(script.Finished());
  script.Dialog("OpenDialog", uitest::ChooseFile(QString::fromStdString(file.string())))
      .Dialog("Form_Password", [](QWidget* w) {
        TypeCharacters(w, "Edit_Password", "café123");
        ClickButton(w, "OK");
      });
  Action("Menu_FileOpen")->trigger();
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(settings().GetAESKey(), KeyOf("MySystem01"));
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());
}

// A new system keeps no protection of the last one: choosing system security there asks for no
// password, the box stays unchecked, and the next edit asks for none either.
TEST_F(SecurityProgram, ANewSystemDoesNotAskForThePreviousSystemsPassword) {
  ProtectWithSystemString("abcdef", "secret1");
  ASSERT_TRUE(script.Finished());
  ASSERT_TRUE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());
  tree().ClearModified();
  settings().SetSaved(true);

  Action("Menu_New")->trigger();
  ASSERT_TRUE(script.Finished());
  EXPECT_TRUE(Control<QRadioButton>("RadioButton_NoSecurity")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());

  script.Dialog("Form_SecurityChoice", [](QWidget* w) { ClickButton(w, "Enter System String"); })
      .Dialog("Form_SystemString", SystemString("ghijkl"));
  ClickIndicator("RadioButton_SystemSecurity");
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(settings().GetAESKey(), KeyOf("ghijkl"));
  EXPECT_FALSE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());

  script.Dialog("Form_SystemString", SystemString("mnopqr"));
  QTest::mouseClick(Control<QPushButton>("BitBtn_EditSystemString"), Qt::LeftButton);
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(settings().GetAESKey(), KeyOf("mnopqr"));
}

TEST_F(SecurityProgram, AWrongPasswordKeepsTheSecurityAndTheBox) {
  ProtectWithSystemString("abcdef", "secret1");
  ASSERT_TRUE(script.Finished());

  // Back to individual security: the password is asked, and a wrong one changes nothing.
  script
      .Dialog("Form_Password",
              [](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), "Password");
                TypeInto(w, "Edit_Password", "secret2");
                ClickButton(w, "OK");
              })
      .Message("Incorect password", MessageAnswer::Ok, MessageKind::Error);
  ClickIndicator("RadioButton_NoSecurity");
  ASSERT_TRUE(script.Finished());
  EXPECT_TRUE(Control<QRadioButton>("RadioButton_SystemSecurity")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());
  EXPECT_EQ(settings().GetSecurityMode(), 1);

  // Protection off, answered Yes, with the right password.
  script.Message("Are you sure you want to turn password protection off?", MessageAnswer::Yes,
                 MessageKind::Information)
      .Dialog("Form_Password", [](QWidget* w) {
        TypeInto(w, "Edit_Password", "secret1");
        ClickButton(w, "OK");
      });
  ClickIndicator("CheckBox_PasswordProtection");
  ASSERT_TRUE(script.Finished());
  EXPECT_FALSE(Control<QCheckBox>("CheckBox_PasswordProtection")->isChecked());
  EXPECT_TRUE(settings().Settings().Password.empty());

  // Edit AES Key: the key typed twice becomes the system's key; the next edit shows it.
  script.Dialog("Form_AES", [](QWidget* w) {
    auto* key = w->findChild<ui::TFrame_AES*>("AESx");
    auto* confirm = w->findChild<ui::TFrame_AES*>("AESxConfirm");
    EXPECT_TRUE(key->Edit(1)->text().isEmpty());
    for (int n = 1; n <= ui::TFrame_AES::kFields; ++n) {
      key->Edit(n)->setText(QString::number(n * 10));
      confirm->Edit(n)->setText(QString::number(n * 10));
    }
    ClickButton(w, "OK");
  });
  QTest::mouseClick(Control<QPushButton>("BitBtn_EditAESKey"), Qt::LeftButton);
  ASSERT_TRUE(script.Finished());
  model::TAESKey typed{};
  for (std::size_t n = 0; n < typed.size(); ++n) typed[n] = static_cast<std::uint8_t>((n + 1) * 10);
  EXPECT_EQ(settings().GetSecurityMode(), 2);
  EXPECT_EQ(settings().GetAESKey(), typed);
  EXPECT_TRUE(settings().Settings().SystemString.empty());

  script.Dialog("Form_AES", [](QWidget* w) {
    EXPECT_EQ(w->findChild<ui::TFrame_AES*>("AESx")->Edit(16)->text(), "160");
    EXPECT_EQ(w->findChild<ui::TFrame_AES*>("AESxConfirm")->Edit(1)->text(), "10");
    ClickButton(w, "Cancel");
  });
  QTest::mouseClick(Control<QPushButton>("BitBtn_EditAESKey"), Qt::LeftButton);
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(settings().GetAESKey(), typed);
}

// A system file whose system string, stored without a password, gives no key (empty here) opens
// with its units and one warning; a unit's write then refuses to send the key of zero bytes it
// would give, and sends no "AT#S".
class SecurityOnFakeModem : public SecurityProgram {
 protected:
  static constexpr int kPort = 3;
  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
};

TEST_F(SecurityOnFakeModem, AFileWhoseSystemStringGivesNoKeyOpensAndWritesNoKey) {
  // One unit, the fake's, in a system with a system string and no password; saved, and the string
  // then emptied in the file.
  script.Dialog("Form_SecurityChoice", [](QWidget* w) { ClickButton(w, "Enter System String"); })
      .Dialog("Form_SystemString", SystemString("abcdef"));
  ClickIndicator("RadioButton_SystemSecurity");
  QTreeWidgetItem* unit = tree().AddUnitNode();
  PageOf(unit).SetComPort(kPort);
  PageOf(unit).Unit().StoredIdentity.SerialNumber = 1234567890;  // the fake's
  const std::filesystem::path file = sandbox_.Folder() / "no-key.762S";
  SaveAs(file);
  ASSERT_TRUE(script.Finished());
  std::string text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string stored = "SS=\"abcdef\"";
  ASSERT_NE(text.find(stored), std::string::npos) << text;
  text.replace(text.find(stored), stored.size(), "SS=\"\"");
  std::ofstream(file) << text;
  Action("Menu_New")->trigger();
  ASSERT_TRUE(script.Finished());

  script.Dialog("OpenDialog", uitest::ChooseFile(QString::fromStdString(file.string())))
      .Dialog("Form_Password", [](QWidget* w) { ClickButton(w, "OK"); })
      .Message("The system string in the file gives no encryption key. A system string or key "
               "must be entered before units are written.\r\n\r\nThe system string must be 6 "
               "to 34 characters long",
               MessageAnswer::Ok, MessageKind::Warning);
  Action("Menu_FileOpen")->trigger();
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(tree().UnitCount(), 1);
  EXPECT_EQ(tree().GetSystemFileName(), file.string());
  EXPECT_EQ(settings().GetSecurityMode(), 1);
  EXPECT_TRUE(Control<QRadioButton>("RadioButton_SystemSecurity")->isChecked());

  tree().SelectNode(tree().GetUnitNodes().front());
  modem.transcript().clear();
  script.Message(model::kZeroKeyRefused, MessageAnswer::Ok, MessageKind::Error);
  Action("Menu_WriteUnitAll")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.transcript().count("AT#S\r"), 0) << modem.transcript().received();
}

}  // namespace
