/*
 * Judges the prompts' typed UTF-8 texts by character count, by equality, and by the model's
 * serial-number and system-string limits.
 */
#include "ui/dialogs/prompt_rules.h"

#include <algorithm>

#include "model/unit/unit_aes.h"
#include "model/unit/unit_model.h"

namespace ui {

std::size_t CharacterCount(std::string_view utf8) {
  // Continuation bytes are 10xxxxxx; every other byte starts a character.
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // Only lead bytes count. "é" is 0xC3 0xA9, and 0xA9 & 0xC0 is 0x80, so "é" counts once.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool NewPasswordAcceptable(std::string_view password, std::string_view reEntered,
                           PasswordLengths lengths) {
  const std::size_t length = CharacterCount(password);
  return password == reEntered && length >= lengths.minimum &&
         (lengths.maximum == 0 || length <= lengths.maximum);
}

bool SystemStringAcceptable(std::string_view text, std::string_view confirmation,
                            bool confirmMode) {
  const std::size_t length = CharacterCount(text);
  return length >= model::UnitAES::kMinSystemStringLength &&
         length <= model::UnitAES::kMaxSystemStringLength && (!confirmMode || text == confirmation);
}

bool FieldEntryAcceptable(std::string_view password, std::string_view field, bool serialNumber) {
  return !password.empty() && (!serialNumber || model::TK762Runit::IsValidSerialNumber(field));
}

}  // namespace ui
