// The security edits of the system settings page on their own: what each edit asks, in order,
// and what it leaves in the page's record when the user goes on, refuses or gives a wrong
// password.
#include "ui/pages/system_security_edits.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using ui::SecurityEditResult;
using ui::SystemSecurityEdits;

// The user's answers, queued, and the prompts shown, in order.
struct ScriptedPrompts : ui::SecurityPrompts {
  // When true, every edit asks about reprogramming before anything else.
  bool holdsUnits = false;
  bool reprogram = true;
  // Each password prompt takes the next queued answer. An empty queue or a queued nullopt acts as
  // a cancel.
  std::deque<std::optional<std::string>> passwords;     // entered
  std::deque<std::optional<std::string>> newPasswords;  // typed twice
  bool protectionOff = true;
  int choice = 1;
  // With the defaults, choice 1 and a string ready, ChooseSystemSecurity takes the system string
  // way and succeeds with no further setup.
  std::optional<std::string> systemString = "abcdef";  // nothing: cancelled
  std::optional<model::TAESKey> key;                   // nothing: cancelled
  // Each prompt appends a fixed label, so a test compares the whole list to check both which
  // prompts ran and in what order.
  std::vector<std::string> shown;

  bool SystemHoldsUnits() override { return holdsUnits; }
  bool ConfirmReprogramming() override {
    shown.push_back("reprogram?");
    return reprogram;
  }
  std::optional<std::string> EnterPassword() override {
    shown.push_back("password");
    return Next(passwords);
  }
  void ShowIncorrectPassword() override { shown.push_back("Incorect password"); }
  std::optional<std::string> NewPassword() override {
    shown.push_back("new password");
    return Next(newPasswords);
  }
  bool ConfirmProtectionOff() override {
    shown.push_back("protection off?");
    return protectionOff;
  }
  int ChooseSecurity() override {
    shown.push_back("choice");
    return choice;
  }
  // The label carries the text the edit starts from, so a test can see what the page offered. That
  // text is empty in every case here.
  bool EditSystemString(std::string& text) override {
    shown.push_back("system string from '" + text + "'");
    if (!systemString) return false;
    text = *systemString;
    return true;
  }
  // The label records whether a key was offered to show and whether a confirmation was asked.
  bool EditAESKey(model::TAESKey& k, bool haveKey, bool confirm) override {
    shown.push_back(std::string("key") + (haveKey ? " shown" : " empty") +
                    (confirm ? " confirmed" : ""));
    if (!key) return false;
    k = *key;
    return true;
  }

  // Pops the front answer. An empty queue yields nullopt, so a prompt the test did not script
  // reads as a cancel instead of failing.
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto value = queue.front();
    queue.pop_front();
    return value;
  }
};

using Strings = std::vector<std::string>;

// A record in key security (mode 2, encryption 2) with an entered key and a password, so the
// security edits must check the password first. Each call builds an equal fresh record, which lets
// a test compare a record after an edit against an untouched one.
files::TSystemSettings KeyedRecord() {
  files::TSystemSettings record;
  record.SecurityMode = 2;
  record.Encryption = 2;
  record.AESKey = {1, 2, 3};
  record.AESKeyEntered = true;
  record.Password = "secret1";
  return record;
}

// True only when the edit reports neither a change nor a need to reprogram the units.
bool Unchanged(const SecurityEditResult& result) { return !result.changed && !result.applyToUnits; }

TEST(SystemSecurityEdits, ChoosingSystemSecurityTakesTheStringOrTheKeyAndMarksTheChange) {
  {
    SCOPED_TRACE("system_string_in_an_empty_unprotected_system");
    files::TSystemSettings record;
    ScriptedPrompts prompts;
    const auto result = SystemSecurityEdits(record, prompts).ChooseSystemSecurity();
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.applyToUnits);
    EXPECT_EQ(prompts.shown, Strings({"choice", "system string from ''"}));
    // Choice 1 sets mode 1 but encryption 2, the same encryption the key choice gives.
    EXPECT_EQ(record.SecurityMode, 1);
    EXPECT_EQ(record.Encryption, 2);
    EXPECT_EQ(record.SystemString, "abcdef");
  }
  {
    SCOPED_TRACE("key_with_units_asks_about_reprogramming_first");
    files::TSystemSettings record;
    record.SystemString = "old string";
    ScriptedPrompts prompts;
    prompts.holdsUnits = true;
    prompts.choice = 2;
    prompts.key = model::TAESKey{9, 9, 9};
    const auto result = SystemSecurityEdits(record, prompts).ChooseSystemSecurity();
    EXPECT_TRUE(result.changed);
    // With units held, the reprogramming question comes first. No password is asked because the
    // record has none. The key prompt starts empty, since no key was entered, and asks for
    // confirmation.
    EXPECT_EQ(prompts.shown, Strings({"reprogram?", "choice", "key empty confirmed"}));
    EXPECT_EQ(record.SecurityMode, 2);
    EXPECT_EQ(record.Encryption, 2);
    EXPECT_EQ(record.AESKey, (model::TAESKey{9, 9, 9}));
    EXPECT_TRUE(record.AESKeyEntered);
    // Choosing the key clears the system string kept from before.
    EXPECT_EQ(record.SystemString, "");
  }
  {
    SCOPED_TRACE("a_password_kept_by_a_new_system_is_neither_asked_nor_kept");
    files::TSystemSettings record;
    record.Password = "secret1";
    ScriptedPrompts prompts;
    // With no units held, nothing asks for the stored password, and the new system security clears
    // it.
    EXPECT_TRUE(SystemSecurityEdits(record, prompts).ChooseSystemSecurity().changed);
    EXPECT_EQ(prompts.shown, Strings({"choice", "system string from ''"}));
    EXPECT_EQ(record.SecurityMode, 1);
    EXPECT_EQ(record.Password, "");
  }
}

TEST(SystemSecurityEdits, ARefusalAWrongPasswordOrACancelChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(ScriptedPrompts&)> answers;
    Strings shown;
  } const cases[] = {
      {"reprogramming_refused", [](ScriptedPrompts& p) { p.reprogram = false; }, {"reprogram?"}},
      {"wrong_password",
       [](ScriptedPrompts& p) { p.passwords = {"secret2"}; },
       {"reprogram?", "password", "Incorect password"}},
      {"password_cancelled", [](ScriptedPrompts& p) { p.passwords = {std::nullopt}; },
       {"reprogram?", "password"}},
      {"choice_cancelled",
       [](ScriptedPrompts& p) {
         // The right password passes the check, so the cancel at the choice (0) is what stops the
         // edit.
         p.passwords = {"secret1"};
         p.choice = 0;
       },
       {"reprogram?", "password", "choice"}},
      {"string_cancelled",
       [](ScriptedPrompts& p) {
         p.passwords = {"secret1"};
         // With no string queued, EditSystemString returns false, as a cancelled dialog does.
         p.systemString.reset();
       },
       {"reprogram?", "password", "choice", "system string from ''"}},
  };
  // Every case starts from the keyed record with units held. The prompt list stops at the step
  // that refused or cancelled, and the record must still equal a fresh KeyedRecord.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files::TSystemSettings record = KeyedRecord();
    ScriptedPrompts prompts;
    prompts.holdsUnits = true;
    c.answers(prompts);
    EXPECT_TRUE(Unchanged(SystemSecurityEdits(record, prompts).ChooseSystemSecurity()));
    EXPECT_EQ(prompts.shown, c.shown);
    EXPECT_EQ(record, KeyedRecord());
  }
}

TEST(SystemSecurityEdits, IndividualSecurityDropsTheStringAndThePassword) {
  // From system-string security with no units held, only the password is asked. Mode, encryption,
  // string and password are all cleared, and the result asks for the units to be updated.
  files::TSystemSettings record = KeyedRecord();
  record.SecurityMode = 1;
  record.SystemString = "abcdef";
  ScriptedPrompts prompts;
  prompts.passwords = {"secret1"};
  const auto result = SystemSecurityEdits(record, prompts).ChooseIndividualSecurity();
  EXPECT_TRUE(result.changed);
  EXPECT_TRUE(result.applyToUnits);
  EXPECT_EQ(prompts.shown, Strings({"password"}));
  EXPECT_EQ(record.SecurityMode, 0);
  EXPECT_EQ(record.Encryption, 0);
  EXPECT_EQ(record.SystemString, "");
  EXPECT_EQ(record.Password, "");
}

// An edited string makes the system's key come from the string, an edited key makes it the key,
// whichever there was: the other would leave the units with a key from an empty string.
TEST(SystemSecurityEdits, TheEditButtonsSwitchToWhatTheyEdit) {
  files::TSystemSettings record = KeyedRecord();
  ScriptedPrompts prompts;
  // One password is queued for each edit button, because the record keeps its password and each
  // click asks for it again.
  prompts.passwords = {"secret1", "secret1"};
  prompts.systemString = "MySystem01";
  EXPECT_TRUE(SystemSecurityEdits(record, prompts).EditSystemStringClicked().changed);
  EXPECT_EQ(record.SecurityMode, 1);
  EXPECT_EQ(record.SystemString, "MySystem01");
  // Editing the string switches to mode 1 and drops the entered-key flag.
  EXPECT_FALSE(record.AESKeyEntered);

  prompts.key = model::TAESKey{7};
  EXPECT_TRUE(SystemSecurityEdits(record, prompts).EditAESKeyClicked().changed);
  // The key prompt starts empty because the string edit had already cleared the entered-key flag.
  EXPECT_EQ(prompts.shown, Strings({"password", "system string from ''", "password",
                                    "key empty confirmed"}));
  EXPECT_EQ(record.SecurityMode, 2);
  EXPECT_EQ(record.Encryption, 2);
  // The key edit in turn clears the string. The password survives both edits.
  EXPECT_EQ(record.SystemString, "");
  EXPECT_EQ(record.AESKey, model::TAESKey{7});
  EXPECT_EQ(record.Password, "secret1");
}

TEST(SystemSecurityEdits, ThePasswordBoxAndChangePassword) {
  struct Case {
    const char* name;
    std::string password;  // before
    std::function<SecurityEditResult(SystemSecurityEdits&)> edit;
    std::function<void(ScriptedPrompts&)> answers;
    std::string after;
    Strings shown;
  };
  const auto checked = [](SystemSecurityEdits& e) { return e.PasswordBoxChecked(); };
  const auto unchecked = [](SystemSecurityEdits& e) { return e.PasswordBoxUnchecked(); };
  const auto change = [](SystemSecurityEdits& e) { return e.ChangePasswordClicked(); };
  const Case cases[] = {
      {"box_checked", "", checked, [](ScriptedPrompts& p) { p.newPasswords = {"secret1"}; },
       "secret1", {"new password"}},
      {"box_checked_then_cancelled", "", checked, [](ScriptedPrompts&) {}, "", {"new password"}},
      {"off_answered_no", "secret1", unchecked, [](ScriptedPrompts& p) { p.protectionOff = false; },
       "secret1", {"protection off?"}},
      {"off_with_wrong_password", "secret1", unchecked,
       [](ScriptedPrompts& p) { p.passwords = {"secret"}; }, "secret1",
       {"protection off?", "password", "Incorect password"}},
      {"off_with_password", "secret1", unchecked,
       [](ScriptedPrompts& p) { p.passwords = {"secret1"}; }, "", {"protection off?", "password"}},
      {"change_with_wrong_password", "secret1", change,
       [](ScriptedPrompts& p) { p.passwords = {"x"}; }, "secret1", {"password", "Incorect password"}},
      {"change_cancelled_keeps_the_old", "secret1", change,
       [](ScriptedPrompts& p) { p.passwords = {"secret1"}; }, "secret1",
       {"password", "new password"}},
      {"change", "secret1", change,
       [](ScriptedPrompts& p) {
         // This is the only change case that queues a new password. The cancelled case above, with
         // an empty new-password queue, keeps the old one.
         p.passwords = {"secret1"};
         p.newPasswords = {"secret2"};
       },
       "secret2", {"password", "new password"}},
  };
  // Each case starts from the keyed record with its password replaced. The result counts as
  // changed exactly when the password differs afterwards. No password edit asks to reprogram the
  // units or touches the security mode.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files::TSystemSettings record = KeyedRecord();
    record.Password = c.password;
    ScriptedPrompts prompts;
    c.answers(prompts);
    SystemSecurityEdits edits(record, prompts);
    const SecurityEditResult result = c.edit(edits);
    EXPECT_EQ(record.Password, c.after);
    EXPECT_EQ(result.changed, c.after != c.password);
    EXPECT_FALSE(result.applyToUnits);
    EXPECT_EQ(prompts.shown, c.shown);
    EXPECT_EQ(record.SecurityMode, 2);
  }
}

}  // namespace
