#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace model {

// Reading the fields of texts that come from users, files and units: trimming, cutting at a
// delimiter and whole decimal numbers. Nothing here throws.
namespace TextFields {

// The text without leading and trailing blanks and control characters.
std::string_view TrimControls(std::string_view text);
// The text cut at the delimiter into at most maxFields fields (maxFields >= 1); the last field
// keeps any further delimiters. An empty text is one empty field.
std::vector<std::string_view> SplitFields(std::string_view text, char delimiter,
                                          std::size_t maxFields);
// A whole decimal number with an optional sign and nothing else; false when the text is not one
// or the value does not fit, and then the value is unchanged.
bool ParseDecimal(std::string_view text, std::int32_t& value);
bool ParseDecimal(std::string_view text, std::int64_t& value);

}  // namespace TextFields

}  // namespace model
