#pragma once
// What a key pressed in the terminal control does: copy the selection, cancel a mouse selection,
// hand a character to the emulator, or nothing. Key codes are those of the printable keys'
// upper-case characters (as the window system gives them) or the named keys below; the text is
// what the key types, already turned into screen bytes.
#include <cstdint>
#include <optional>
#include <string>

namespace terminal {

enum TZlKeyCode : int {
  kKeyOther = 0,
  kKeyEscape = 0x1000000,
  kKeyTab,
  kKeyBacktab,
  kKeyBackspace,
  kKeyReturn,
  kKeyEnter,  // the keypad's
  kKeyInsert,
  kKeyDelete,
  kKeyModifier,  // Shift, Ctrl, Alt or another modifier alone
};

struct TZlKeyPress {
  int Key = kKeyOther;
  bool Ctrl = false;
  bool Shift = false;
  bool Alt = false;
  std::string Text;  // screen bytes the key types (may be empty)
};

struct TZlKeyState {
  bool MouseSelecting = false;
  bool SelectionPresent = false;
};

enum class TZlKeyAction {
  Ignore,           // not the terminal's key: left to the window
  Copy,             // the selection to the clipboard; nothing is sent
  CancelSelection,  // the mouse selection is dropped
  Character,        // the byte goes to the emulator's KeyPress
};

struct TZlKeyResult {
  TZlKeyAction Action = TZlKeyAction::Ignore;
  std::uint8_t Byte = 0;
  friend bool operator==(const TZlKeyResult&, const TZlKeyResult&) = default;
};

// Ctrl+C and Ctrl+Insert copy while text is selected (Ctrl alone); otherwise Ctrl with a letter
// or one of [ \ ] ^ _ gives its control character, with or without Shift, so Ctrl+Shift+C sends
// 3 always. Return and Enter give 13, Backspace 8, Tab 9, Escape 27 (Escape while selecting
// with the mouse cancels the selection instead); Delete gives nothing.
TZlKeyResult TranslateKey(const TZlKeyPress& key, const TZlKeyState& state);

}  // namespace terminal
