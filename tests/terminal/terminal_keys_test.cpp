/*
 * Checks that TranslateKey turns a key press and the selection state into one action: a byte to
 * send, a copy, cancelling a drag, or Ignore for keys the terminal leaves to others. A single
 * table drives it, and each row compares the whole result, action and byte together.
 */
#include "terminal_keys.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(TranslateKey, KeysGiveCharactersCopyOrCancel) {
  struct Case {
    const char* name;
    TZlKeyPress key;
    TZlKeyState state;
    TZlKeyResult expected;
  };
  using A = TZlKeyAction;
  // A drag is written with both flags set, so in these cases it also counts as having a selection.
  const TZlKeyState none{};
  const TZlKeyState selected{false, true};
  const TZlKeyState dragging{true, true};
  // Ctrl with a key gives that key's code minus 64, as 'C' 67 to 3, '[' 91 to 27 and '_' 95 to 31,
  // and Ctrl+Space gives 0. With a selection Ctrl+C copies, but adding Shift still sends 3. Escape
  // cancels only during a drag.
  const Case cases[] = {
      {"letter", {'A', false, false, false, "a"}, none, {A::Character, 'a'}},
      {"shifted_letter", {'A', false, true, false, "A"}, none, {A::Character, 'A'}},
      {"screen_byte_of_a_glyph", {kKeyOther, false, false, false, "\x81"}, none,
       {A::Character, 0x81}},
      {"ctrl_c_without_selection_sends_3", {'C', true, false, false, ""}, none, {A::Character, 3}},
      {"ctrl_c_with_selection_copies", {'C', true, false, false, ""}, selected, {A::Copy, 0}},
      {"ctrl_insert_with_selection_copies", {kKeyInsert, true, false, false, ""}, selected,
       {A::Copy, 0}},
      {"ctrl_insert_without_selection_is_not_ours", {kKeyInsert, true, false, false, ""}, none,
       {A::Ignore, 0}},
      {"ctrl_shift_c_sends_3_even_with_selection", {'C', true, true, false, ""}, selected,
       {A::Character, 3}},
      {"ctrl_bracket_is_escape", {'[', true, false, false, ""}, none, {A::Character, 27}},
      {"ctrl_underscore", {'_', true, true, false, ""}, none, {A::Character, 31}},
      {"ctrl_space_is_nul", {' ', true, false, false, ""}, none, {A::Character, 0}},
      {"return", {kKeyReturn, false, false, false, "\r"}, none, {A::Character, 13}},
      {"keypad_enter", {kKeyEnter, false, false, false, "\r"}, none, {A::Character, 13}},
      {"backspace_is_8", {kKeyBackspace, false, false, false, "\b"}, none, {A::Character, 8}},
      {"tab", {kKeyTab, false, false, false, "\t"}, none, {A::Character, 9}},
      {"delete_sends_nothing", {kKeyDelete, false, false, false, "\x7f"}, none, {A::Ignore, 0}},
      {"escape", {kKeyEscape, false, false, false, ""}, selected, {A::Character, 27}},
      {"escape_while_dragging_cancels", {kKeyEscape, false, false, false, ""}, dragging,
       {A::CancelSelection, 0}},
      {"modifier_alone", {kKeyModifier, true, false, false, ""}, none, {A::Ignore, 0}},
      {"alt_letter_is_not_ours", {'F', false, false, true, "f"}, none, {A::Ignore, 0}},
      {"arrow_types_nothing", {kKeyOther, false, false, false, ""}, none, {A::Ignore, 0}},
  };
  for (const Case& c : cases) {
    // Every case shares one EXPECT_EQ, so the trace names the failing row.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TranslateKey(c.key, c.state), c.expected);
  }
}

}  // namespace
}  // namespace terminal
