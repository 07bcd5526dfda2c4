/*
 * Turns a key press into a terminal action by testing cases in a fixed order: a lone modifier,
 * Escape while selecting, the copy chord, Alt or Delete, the named keys, Ctrl chords, and then the
 * typed text. The first case that matches decides, so Ctrl+C with a selection copies before it
 * could become byte 3.
 */
#include "terminal_keys.h"

namespace terminal {
namespace {

constexpr TZlKeyResult Send(std::uint8_t byte) { return {TZlKeyAction::Character, byte}; }

// Ctrl with a letter, the space bar or one of @ [ \ ] ^ _ : the control character of that key.
std::optional<std::uint8_t> ControlCharacter(int key) {
  // Ctrl+A gives 'A' - 'A' + 1 = 1 and Ctrl+Z gives 26; lower case maps to the same bytes.
  if (key >= 'A' && key <= 'Z') return static_cast<std::uint8_t>(key - 'A' + 1);
  if (key >= 'a' && key <= 'z') return static_cast<std::uint8_t>(key - 'a' + 1);
  switch (key) {
    case '@': case ' ': return 0;
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case '^': return 30;
    case '_': return 31;
    default: return std::nullopt;
  }
}

std::optional<std::uint8_t> NamedKeyByte(int key) {
  switch (key) {
    case kKeyReturn: case kKeyEnter: return 13;
    case kKeyBackspace: return 8;
    case kKeyTab: return 9;
    case kKeyEscape: return 27;
    default: return std::nullopt;
  }
}

}  // namespace

TZlKeyResult TranslateKey(const TZlKeyPress& key, const TZlKeyState& state) {
  if (key.Key == kKeyModifier) return {};
  if (key.Key == kKeyEscape && state.MouseSelecting) return {TZlKeyAction::CancelSelection, 0};
  const bool ctrlOnly = key.Ctrl && !key.Shift && !key.Alt;
  if (ctrlOnly && state.SelectionPresent && (key.Key == 'C' || key.Key == kKeyInsert))
    return {TZlKeyAction::Copy, 0};
  // Delete types nothing, whatever text the window system gives it (127 on X11).
  if (key.Alt || key.Key == kKeyDelete) return {};
  // Named keys come before the Ctrl test, so Ctrl+Return still sends 13.
  if (auto byte = NamedKeyByte(key.Key)) return Send(*byte);
  if (key.Ctrl) {
    if (auto byte = ControlCharacter(key.Key)) return Send(*byte);
    // Ctrl with any other key is left to the window, even when it typed text.
    return {};
  }
  // Text of zero bytes or of more than one byte is ignored.
  if (key.Text.size() == 1) return Send(static_cast<std::uint8_t>(key.Text[0]));
  return {};
}

}  // namespace terminal
