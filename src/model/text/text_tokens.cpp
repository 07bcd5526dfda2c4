/*
 * Pads strings, cuts tokens and whole strings off the front of a text, and finds words that begin
 * the text or follow a delimiter. AppendMissingTokens consumes a copy of the list with NextToken
 * and uses PosOfDelimitedWord to add only the tokens the text lacks.
 */
#include "model/text/text_tokens.h"

#include "model/text/text_search.h"

namespace model {

std::string PadRight(std::string_view text, char fill, int width) {
  std::string out(text);
  if (static_cast<int>(out.size()) < width) out.append(width - out.size(), fill);
  return out;
}

std::string PadLeft(std::string_view text, char fill, int width) {
  const int missing = width - static_cast<int>(text.size());
  return (missing > 0 ? std::string(missing, fill) : std::string()) + std::string(text);
}

int PosOfDelimitedWord(std::string_view word, std::string_view text, std::string_view delimiters) {
  if (word.empty()) return 0;
  for (int pos = PosFrom(1, word, text); pos > 0; pos = PosFrom(pos + 1, word, text)) {
    // Only the character before the match is checked: for "ab" in "cab ab" with a space delimiter,
    // the match at 2 follows 'c' and is skipped, and the one at 5 is returned.
    if (pos == 1 || delimiters.find(text[pos - 2]) != std::string_view::npos) return pos;
  }
  return 0;
}

void AppendMissingTokens(std::string_view list, std::string_view delimiters,
                         std::string_view text, std::string& out, std::string_view separator) {
  std::string rest(list);
  while (!rest.empty()) {
    const std::string token = NextToken(rest, delimiters);
    // NextToken has already shortened rest, so continue still advances; a trailing delimiter
    // leaves rest empty and ends the loop.
    if (token.empty() || PosOfDelimitedWord(token, text, delimiters) > 0) continue;
    if (!out.empty()) out += separator;
    out += token;
  }
}

std::string StripChars(std::string_view text, std::string_view set) {
  std::string out;
  for (char c : text)
    if (set.find(c) == std::string_view::npos) out += c;
  return out;
}

std::string SplitAtString(std::string& text, std::string_view delimiter) {
  // An empty delimiter counts as absent, so the whole text is returned and the text emptied.
  const auto at = delimiter.empty() ? std::string::npos : text.find(delimiter);
  std::string before;
  if (at == std::string::npos) {
    // Swapping hands over the whole text and leaves it empty.
    before.swap(text);
    return before;
  }
  before = text.substr(0, at);
  text.erase(0, at + delimiter.size());
  return before;
}

std::string NextToken(std::string& text, std::string_view delimiters) {
  const auto at = text.find_first_of(delimiters);
  std::string token;
  if (at == std::string::npos) {
    token.swap(text);
    return token;
  }
  token = text.substr(0, at);
  // The + 1 drops exactly one delimiter character, so "a,,b" with "," yields "a", then "", then
  // "b".
  text.erase(0, at + 1);
  return token;
}

bool SplitString(std::string_view text, std::string_view delimiter, std::string& left,
                 std::string& right) {
  const auto at = delimiter.empty() ? std::string_view::npos : text.find(delimiter);
  if (at == std::string_view::npos) {
    left = text;
    right.clear();
    return false;
  }
  left = text.substr(0, at);
  right = text.substr(at + delimiter.size());
  return true;
}

}  // namespace model
