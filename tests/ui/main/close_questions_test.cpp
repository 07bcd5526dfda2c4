/*
 * Checks ui::MayCloseWindow, which decides whether the main window may close by asking questions
 * through the Ask function it is given. ScriptedUser replays a case's answers in order and records
 * each question's text and buttons, while uitest::ScriptedTarget holds the window's state: the
 * system file, the unsaved flags, whether a save succeeds and how many saves were made. System
 * mode asks at most one Yes/No/Cancel question. Single mode asks about the remote configuration,
 * then the local one, with OK/Cancel, and stops at the first Cancel.
 */
#include "ui/main/close_questions.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "scripted_target.h"

namespace {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;

// The questions are compared whole, including their CR LF line breaks.
const std::string kSystemQuestion =
    "The system configuration has not been saved to file\r\n\r\nSave configuration before exit?";
const std::string kRemoteQuestion =
    "The remote configuration has not been saved to file\r\n\r\nContinue to exit without saving?";
const std::string kLocalQuestion =
    "The local configuration has not been saved to file\r\n\r\nContinue to exit with out saving?";

// The user's answers in order, and the questions asked with their buttons.
struct ScriptedUser {
  std::deque<MessageAnswer> answers;
  std::vector<std::string> asked;
  std::vector<MessageButtons> buttons;

  ui::Ask AskFunction() {
    return [this](MessageKind kind, MessageButtons shown, std::string_view text) {
      EXPECT_EQ(kind, MessageKind::Warning);
      asked.emplace_back(text);
      buttons.push_back(shown);
      // Running out of answers gives Cancel, so a question the case did not expect keeps the
      // window open and fails its closes expectation.
      if (answers.empty()) return MessageAnswer::Cancel;
      const MessageAnswer answer = answers.front();
      answers.pop_front();
      return answer;
    };
  }
};

struct SystemCase {
  const char* name;
  ui::SystemFileState state;
  std::deque<MessageAnswer> answers;
  bool saveSucceeds;
  bool asks;
  int saves;
  bool closes;
};

// A failed save after Yes still counts one save but keeps the window open. A saved file still asks
// when a unit has changed.
const SystemCase kSystemCases[] = {
    {"new_system_closes_at_once", {false, false, false}, {}, true, false, 0, true},
    {"saved_and_no_unit_changed_closes_at_once", {true, true, false}, {}, true, false, 0, true},
    {"saved_but_a_unit_changed_asks", {true, true, true}, {MessageAnswer::No}, true, true, 0, true},
    {"unsaved_no_closes_without_saving", {true, false, false}, {MessageAnswer::No}, true, true, 0,
     true},
    {"unsaved_yes_saves_then_closes", {true, false, false}, {MessageAnswer::Yes}, true, true, 1,
     true},
    {"unsaved_yes_with_failed_save_stays", {true, false, false}, {MessageAnswer::Yes}, false, true,
     1, false},
    {"unsaved_cancel_stays", {true, false, true}, {MessageAnswer::Cancel}, true, true, 0, false},
};

TEST(CloseQuestions, SystemMode) {
  for (const SystemCase& c : kSystemCases) {
    SCOPED_TRACE(c.name);
    uitest::ScriptedTarget target;
    target.systemFile = c.state;
    target.saveSucceeds = c.saveSucceeds;
    ScriptedUser user;
    user.answers = c.answers;
    EXPECT_EQ(ui::MayCloseWindow(target, true, false, user.AskFunction()), c.closes);
    EXPECT_EQ(target.saves, c.saves);
    // ASSERT rather than EXPECT, so asked[0] is only read when a question was asked.
    ASSERT_EQ(user.asked.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(user.asked[0], kSystemQuestion);
      EXPECT_EQ(user.buttons[0], MessageButtons::YesNoCancel);
    }
  }
}

struct SingleCase {
  const char* name;
  bool remoteShown;
  bool remoteUnsaved;
  bool localUnsaved;
  std::deque<MessageAnswer> answers;
  std::vector<std::string> asked;
  bool closes;
};

// A remote page that is not shown is never asked about, even when its configuration is unsaved. A
// Cancel on the remote question ends the questions before the local one.
const SingleCase kSingleCases[] = {
    {"nothing_unsaved_closes", true, false, false, {}, {}, true},
    {"both_unsaved_asks_twice", true, true, true, {MessageAnswer::Ok, MessageAnswer::Ok},
     {kRemoteQuestion, kLocalQuestion}, true},
    {"remote_cancel_stays_without_asking_on", true, true, true, {MessageAnswer::Cancel},
     {kRemoteQuestion}, false},
    {"remote_page_not_shown_is_not_asked_about", false, true, true, {MessageAnswer::Ok},
     {kLocalQuestion}, true},
    {"local_cancel_stays", false, false, true, {MessageAnswer::Cancel}, {kLocalQuestion}, false},
};

TEST(CloseQuestions, SingleMode) {
  for (const SingleCase& c : kSingleCases) {
    SCOPED_TRACE(c.name);
    uitest::ScriptedTarget target;
    target.remoteUnsaved = c.remoteUnsaved;
    target.localUnsaved = c.localUnsaved;
    ScriptedUser user;
    user.answers = c.answers;
    EXPECT_EQ(ui::MayCloseWindow(target, false, c.remoteShown, user.AskFunction()), c.closes);
    EXPECT_EQ(user.asked, c.asked);
    for (MessageButtons shown : user.buttons) EXPECT_EQ(shown, MessageButtons::OkCancel);
  }
}

}  // namespace
