/*
 * Reads attribute values of a pugixml element as checked text, whole numbers and booleans, and
 * writes text and numbers back. Every reader goes through ReadAttributeView, which turns away a
 * missing attribute or text that FindTextFault rejects, so the typed readers only parse checked
 * text. An attribute is located per call by name (FindAttribute) or for many names in one pass
 * (FindAttributes), and either result feeds the same readers. Number writers format through
 * DecimalText instead of building a std::string.
 */
#include "files/xml_attributes.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "model/text/text_fields.h"
#include "platform/ascii_case.h"

namespace files {

namespace {

// A value longer than this is cut in messages: one of 45 characters shows its first 40, then
// "...", inside the quotes.
constexpr std::size_t kQuotedValueLength = 40;

// A whole number in decimal, as std::to_string writes it, without a string of its own.
class DecimalText {
 public:
  explicit DecimalText(std::int64_t value)
      : end_(std::to_chars(std::begin(digits_), std::end(digits_), value).ptr) {}
  // Copying is refused because end_ points into this object's own digits_, so a copy would still
  // point into the source.
  DecimalText(const DecimalText&) = delete;
  DecimalText& operator=(const DecimalText&) = delete;
  std::string_view View() const { return {digits_, static_cast<std::size_t>(end_ - digits_)}; }

 private:
  char digits_[20];  // the longest 64-bit value with its sign
  const char* end_;
};

// The value in quotes for a message, cut short when it is long.
std::string Quoted(std::string_view value) {
  if (value.size() <= kQuotedValueLength) return "'" + std::string(value) + "'";
  return "'" + std::string(value.substr(0, kQuotedValueLength)) + "...'";
}

void Explain(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

}  // namespace

// The element and name travel with the value so that readers can name them in messages; name is
// kept as a pointer and must outlive the result, and a null value marks a missing attribute,
// unlike an empty one.
FoundAttribute FindAttribute(pugi::xml_node element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  return {element, name, attribute ? attribute.value() : nullptr};
}

std::string AttributeSubject(pugi::xml_node element, const char* name) {
  return std::string(element.name()) + ": " + name;
}

// The found array holds each name with a null value.
void FindAttributes(pugi::xml_node element, const char* const* names, FoundAttribute* found,
                    std::size_t count) {
  // Files keep the order in which attributes are written, so the name after the last one found
  // is tried first, and each attribute is usually compared once.
  std::size_t next = 0;
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    const char* name = attribute.name();
    std::size_t k = next;
    // k walks the names cyclically from next, trying each once. With names {A, B, C} and
    // attributes written B, C, A: B fails against A, then matches at k=1 and next becomes 2; C
    // matches at once; next wraps to 0, where A matches at once.
    for (std::size_t tried = 0; tried < count; ++tried, k = k + 1 == count ? 0 : k + 1) {
      if (std::strcmp(name, names[k]) != 0) continue;
      // Only the first attribute of a name is kept, which needs every found value to start null; a
      // later duplicate still moves next on.
      if (found[k].value == nullptr) found[k].value = attribute.value();
      next = k + 1 == count ? 0 : k + 1;
      break;
    }
  }
}

// The view points into the document's storage for the attribute; a rejected text is reported in
// the words TextFaultText gives its fault.
std::optional<std::string_view> ReadAttributeView(const FoundAttribute& found, std::string* why) {
  if (found.value == nullptr) {
    Explain(why, AttributeSubject(found.element, found.name) + " is missing");
    return std::nullopt;
  }
  const std::string_view value = found.value;
  const TextFault fault = FindTextFault(value);
  if (!fault) return value;
  Explain(why, AttributeSubject(found.element, found.name) + " " + TextFaultText(fault));
  return std::nullopt;
}

std::optional<std::string> ReadAttributeText(const FoundAttribute& found, std::string* why) {
  const std::optional<std::string_view> value = ReadAttributeView(found, why);
  if (!value) return std::nullopt;
  return std::string(*value);
}

std::optional<std::int64_t> ReadAttributeInteger(const FoundAttribute& found, std::int64_t min,
                                                 std::int64_t max, std::string* why) {
  const std::optional<std::string_view> text = ReadAttributeView(found, why);
  if (!text) return std::nullopt;
  std::int64_t value = 0;
  // Limits are inclusive, and the text is trimmed before parsing while the message quotes it as
  // found. With min 0 and max 8, "9" fails as "Unit2: Retries '9' is not a whole number from 0 to
  // 8".
  if (!model::TextFields::ParseDecimal(model::TextFields::TrimControls(*text), value) ||
      value < min || value > max) {
    Explain(why, AttributeSubject(found.element, found.name) + " " + Quoted(*text) +
                     " is not a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max));
    return std::nullopt;
  }
  return value;
}

std::optional<bool> ReadAttributeBoolean(const FoundAttribute& found, std::string* why) {
  const std::optional<std::string_view> text = ReadAttributeView(found, why);
  if (!text) return std::nullopt;
  const std::string_view trimmed = model::TextFields::TrimControls(*text);
  // The words are tried before numbers, in any letter case; then any whole number is taken without
  // a range, "0" as false and "-3" as true.
  if (platform::EqualsIgnoringCase(trimmed, "True")) return true;
  if (platform::EqualsIgnoringCase(trimmed, "False")) return false;
  std::int64_t number = 0;
  if (model::TextFields::ParseDecimal(trimmed, number)) return number != 0;
  Explain(why,
          AttributeSubject(found.element, found.name) + " " + Quoted(*text) + " is neither True nor False");
  return std::nullopt;
}

std::optional<std::string_view> ReadAttributeView(pugi::xml_node element, const char* name,
                                                  std::string* why) {
  return ReadAttributeView(FindAttribute(element, name), why);
}

std::optional<std::string> ReadAttributeText(pugi::xml_node element, const char* name,
                                             std::string* why) {
  return ReadAttributeText(FindAttribute(element, name), why);
}

std::optional<std::int64_t> ReadAttributeInteger(pugi::xml_node element, const char* name,
                                                 std::int64_t min, std::int64_t max,
                                                 std::string* why) {
  return ReadAttributeInteger(FindAttribute(element, name), min, max, why);
}

std::optional<bool> ReadAttributeBoolean(pugi::xml_node element, const char* name,
                                         std::string* why) {
  return ReadAttributeBoolean(FindAttribute(element, name), why);
}

bool SetAttribute(pugi::xml_node element, const char* name, std::string_view value) {
  pugi::xml_attribute attribute = element.attribute(name);
  // An existing attribute of the name is overwritten; an empty element yields an empty attribute,
  // which the test below turns into false.
  if (!attribute) attribute = element.append_attribute(name);
  return attribute && attribute.set_value(value.data(), value.size());
}

bool SetAttribute(pugi::xml_node element, const char* name, std::int64_t value) {
  const DecimalText text(value);
  return SetAttribute(element, name, text.View());
}

bool AppendAttribute(pugi::xml_node element, const char* name, std::string_view value) {
  // No search is made, so an element that already has the name gets a second attribute, which
  // neither finder ever reaches.
  pugi::xml_attribute attribute = element.append_attribute(name);
  return attribute && attribute.set_value(value.data(), value.size());
}

bool AppendAttribute(pugi::xml_node element, const char* name, std::int64_t value) {
  const DecimalText text(value);
  return AppendAttribute(element, name, text.View());
}

// The spelling that ReadAttributeBoolean takes back.
std::string_view BooleanText(bool flag) { return flag ? "True" : "False"; }

}  // namespace files
