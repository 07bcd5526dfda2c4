/*
 * Splits an AT command line into items. A position passed by reference moves through small
 * readers. The caller's kind lookup decides whether a name is known, preferring a two-character
 * name over a single letter. The name's argument kind then decides what is consumed. Blanks and
 * tabs are skipped only between items, and any unknown name or malformed argument rejects the
 * whole line.
 */
#include "at_items.h"

#include <cctype>

namespace testsupport {

namespace {

// Index digits are capped at 3, so "S1234=" is refused and the later stoi cannot overflow.
constexpr std::size_t kMaxIndexDigits = 3;

// Accepts only ASCII '0' to '9', independent of locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Casting to unsigned char first keeps bytes above 0x7F valid input for toupper.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Reads characters while they belong to the given set; returns them.
std::string takeWhile(std::string_view text, std::size_t& pos, std::string_view allowed) {
  // Digits are always accepted, and allowed only adds characters. pos ends on the first character
  // not taken, and the result may be empty.
  std::size_t start = pos;
  while (pos < text.size() &&
         (isDigit(text[pos]) || allowed.find(text[pos]) != std::string_view::npos)) {
    ++pos;
  }
  return std::string(text.substr(start, pos - start));
}

// Needs 1 to 3 digits: "S31?" yields 31. An empty result leaves pos where it was.
std::optional<int> takeIndex(std::string_view text, std::size_t& pos) {
  std::string digits = takeWhile(text, pos, "");
  if (digits.empty() || digits.size() > kMaxIndexDigits) return std::nullopt;
  return std::stoi(digits);
}

bool takeChar(std::string_view text, std::size_t& pos, char wanted) {
  if (pos >= text.size() || text[pos] != wanted) return false;
  ++pos;
  return true;
}

// Finds the item name at pos: a two-character name ("&V", "\P", "#S", "FT") when the table knows
// it, else a single letter.
std::optional<std::pair<std::string, ArgumentKind>> takeName(std::string_view text,
                                                             std::size_t& pos,
                                                             const ArgumentKindOf& kindOf) {
  // The two-character try needs two characters left. When it is unknown, as with "S7", it falls
  // back to the single letter "S".
  if (pos + 1 < text.size()) {
    std::string two{upper(text[pos]), upper(text[pos + 1])};
    if (auto kind = kindOf(two)) {
      pos += 2;
      return std::pair{two, *kind};
    }
  }
  std::string one{upper(text[pos])};
  // A non-letter such as "1" or "&" alone is no name.
  if (!std::isalpha(static_cast<unsigned char>(text[pos]))) return std::nullopt;
  auto kind = kindOf(one);
  if (!kind) return std::nullopt;
  pos += 1;
  return std::pair{one, *kind};
}

// Consumes the argument for kind into item. It returns false on a malformed argument, while a
// missing optional part such as "&W" is fine.
bool takeArgument(std::string_view text, std::size_t& pos, ArgumentKind kind, AtItem& item) {
  switch (kind) {
    case ArgumentKind::Number:
      item.text = takeWhile(text, pos, "");
      return true;
    case ArgumentKind::Register: {
      auto index = takeIndex(text, pos);
      if (!index) return false;
      item.index = *index;
      if (takeChar(text, pos, '?')) {
        item.op = '?';
        return true;
      }
      if (!takeChar(text, pos, '=')) return false;
      item.op = '=';
      item.text = takeWhile(text, pos, "");
      // A register write needs at least one digit, so "S7=" fails.
      return !item.text.empty();
    }
    case ArgumentKind::Path: {
      auto index = takeIndex(text, pos);
      if (!index || !takeChar(text, pos, '=')) return false;
      item.index = *index;
      item.op = '=';
      // A path may be empty, as "&Z1=" shows.
      item.text = takeWhile(text, pos, ",");
      return true;
    }
    case ArgumentKind::Entry:
      // '?' and a bare '=' are tried before an index, so "&P=" becomes a whole-table clear with
      // index -1. "&P5" without '=' fails.
      if (takeChar(text, pos, '?')) {
        item.op = '?';
        return true;
      }
      if (takeChar(text, pos, '=')) {
        item.op = '=';  // no index: the whole table
        return true;
      }
      if (auto index = takeIndex(text, pos); index && takeChar(text, pos, '=')) {
        item.index = *index;
        item.op = '=';
        item.text = takeWhile(text, pos, ",:-");
        return true;
      }
      return false;
    case ArgumentKind::Frequency:
      if (!takeChar(text, pos, '=')) return false;
      item.op = '=';
      // Digits and dots are taken without checking the form, so "46.0.1" parses and is judged
      // later.
      item.text = takeWhile(text, pos, ".");
      return !item.text.empty();
    case ArgumentKind::Rest:
      // Takes everything left, blanks included.
      item.text = std::string(text.substr(pos));
      pos = text.size();
      return true;
  }
  // Reached only by a kind outside the enumerators, which is refused.
  return false;
}

}  // namespace

// An empty or all-blank line returns an empty list. An argument stops at the first blank because
// the readers do not accept blanks.
std::optional<std::vector<AtItem>> parseItems(std::string_view text, const ArgumentKindOf& kindOf) {
  std::vector<AtItem> items;
  std::size_t pos = 0;
  while (true) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos >= text.size()) return items;
    auto name = takeName(text, pos, kindOf);
    if (!name) return std::nullopt;
    AtItem item;
    item.name = name->first;
    if (!takeArgument(text, pos, name->second, item)) return std::nullopt;
    items.push_back(std::move(item));
  }
}

}  // namespace testsupport
