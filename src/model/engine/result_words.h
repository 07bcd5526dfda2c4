#pragma once

// The results a unit ends an answer with: "OK" and "ERROR" in words or, with its verbose results
// off, in numbers ("0", "4"); over the radio after the answering unit's address in angle
// brackets ("<12>OK", "<12>0"). Every reader of a result takes its words from here.
#include <algorithm>
#include <string>
#include <string_view>

#include "model/text/text_fields.h"

namespace model {

struct ResultWords {
  std::string_view word;
  std::string_view code;
};
inline constexpr ResultWords kOkResult{"OK", "0"};
inline constexpr ResultWords kErrorResult{"ERROR", "4"};

// Whether a trimmed line is the result after the prefix, as a word or as its number.
inline bool IsResultLine(std::string_view line, std::string_view prefix,
                         const ResultWords& result) {
  if (!line.starts_with(prefix)) return false;
  line.remove_prefix(prefix.size());
  return line == result.word || line == result.code;
}

// Whether a trimmed line is a result of any unit: bare, or after any unit's "<n>".
inline bool IsAnyResultLine(std::string_view line) {
  if (line.starts_with('<')) line.remove_prefix(std::min(line.find('>') + 1, line.size()));
  return IsResultLine(line, "", kOkResult) || IsResultLine(line, "", kErrorResult);
}

// The last line of a text that holds more than blanks and line ends, trimmed; empty when none.
inline std::string_view LastTextLine(std::string_view text) {
  text = TextFields::TrimControls(text);
  const std::size_t end = text.find_last_of("\r\n");
  return end == std::string_view::npos ? text : TextFields::TrimControls(text.substr(end + 1));
}

// Whether a text ends in the result after the prefix: the word anywhere in it (no line of an
// answer holds it otherwise), or the number as its last line. A number on any other line is a
// value, never a result.
inline bool HoldsResult(std::string_view text, std::string_view prefix, const ResultWords& result) {
  const std::string word = std::string(prefix) + std::string(result.word);
  return IsResultLine(LastTextLine(text), prefix, result) ||
         text.find(word) != std::string_view::npos;
}

}  // namespace model
