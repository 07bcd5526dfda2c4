/*
 * Keeps command parameters as an ordered list of name/value strings, found by name first and by
 * position when no name matches. Typed getters parse the value and fall back to the caller's
 * default when it is absent or unreadable. The command list appends commands with otherwise
 * default fields.
 */
#include "emu_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "platform/ascii_case.h"

namespace terminal {

TZlEmuCommandParamsItem& TZlEmuCommandParams::Add(std::string name, std::string value) {
  items_.push_back({std::move(name), std::move(value)});
  return items_.back();
}

const TZlEmuCommandParamsItem* TZlEmuCommandParams::Find(const std::string& name,
                                                         int index) const {
  auto named = std::find_if(items_.begin(), items_.end(),
                            [&](const TZlEmuCommandParamsItem& p) { return p.Name == name; });
  if (named != items_.end()) return &*named;
  // The index is used only when no item has the name; with duplicate names the first one wins.
  // Find("x", 1) with no "x" returns the second item.
  if (index >= 0 && index < Count()) return &items_[index];
  return nullptr;
}

namespace {

// Words match in any letter case, so "ON" and "Yes" count.
constexpr std::array<std::string_view, 5> kTrueWords = {"t", "true", "1", "on", "yes"};
constexpr std::array<std::string_view, 5> kFalseWords = {"f", "false", "0", "off", "no"};

// Whether the word is one of the words, in any letter case.
bool Contains(const std::array<std::string_view, 5>& words, std::string_view word) {
  return std::ranges::any_of(
      words, [word](std::string_view w) { return platform::EqualsIgnoringCase(word, w); });
}

}  // namespace

bool TZlEmuCommandParams::GetBool(const std::string& name, int index, bool defaultValue) const {
  const TZlEmuCommandParamsItem* item = Find(name, index);
  if (item == nullptr) return defaultValue;
  if (Contains(kTrueWords, item->Value)) return true;
  if (Contains(kFalseWords, item->Value)) return false;
  // A value in neither list, such as "maybe", gives the default.
  return defaultValue;
}

std::int64_t TZlEmuCommandParams::GetInt(const std::string& name, int index,
                                         std::int64_t defaultValue) const {
  const TZlEmuCommandParamsItem* item = Find(name, index);
  if (item == nullptr) return defaultValue;
  const std::string& text = item->Value;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars rejects a leading '+', so it is skipped first: "+12" reads as 12, and "+" alone
  // fails and gives the default.
  if (first != last && *first == '+') ++first;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  // Trailing text ("12a"), an empty value and a number out of the int64 range all give the
  // default.
  if (error != std::errc{} || end != last) return defaultValue;
  return value;
}

std::string TZlEmuCommandParams::GetString(const std::string& name, int index,
                                           const std::string& defaultValue) const {
  const TZlEmuCommandParamsItem* item = Find(name, index);
  return item == nullptr ? defaultValue : item->Value;
}

TZlEmuCommandListItem& TZlEmuCommandList::AddCommand(TZlEmuCommand command) {
  items_.push_back({});
  items_.back().Command = command;
  return items_.back();
}

}  // namespace terminal
