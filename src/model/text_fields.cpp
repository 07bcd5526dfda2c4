/*
 * Parses whole signed decimals with std::from_chars after removing a leading "+", and collects the
 * fields that ForEachField hands out into a vector.
 */
#include "model/text_fields.h"

#include <charconv>

namespace model::TextFields {
namespace {

template <typename Int>
bool ParseSigned(std::string_view text, Int& value) {
  // from_chars takes a "-" but not a "+"; a "+" is taken here, once, before digits only.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // "+" alone and "+-5" are refused, since from_chars would accept the "-" left after the "+".
    if (text.empty() || text.front() == '-') return false;
  }
  Int parsed{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text must be read, so "12a" fails; parsing into a local leaves the value unchanged
  // on any failure.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

}  // namespace

std::vector<std::string_view> SplitFields(std::string_view text, char delimiter,
                                          std::size_t maxFields) {
  std::vector<std::string_view> fields;
  ForEachField(text, delimiter, maxFields, [&fields](std::string_view field) {
    fields.push_back(field);
    // Returning true keeps ForEachField going to the last field.
    return true;
  });
  return fields;
}

bool ParseSignedDecimal(std::string_view text, std::int32_t& value) {
  return ParseSigned(text, value);
}

bool ParseSignedDecimal(std::string_view text, std::int64_t& value) {
  return ParseSigned(text, value);
}

}  // namespace model::TextFields
