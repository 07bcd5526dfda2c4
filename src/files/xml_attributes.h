#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "files/attribute_rules.h"

namespace files {

// Values of configuration files come from files that anyone may have edited: an attribute is
// read only when it is present and its text keeps the attribute rules (attribute_rules.h). The
// readers return nothing otherwise and, when why is given, say why in a line that names the
// element, the attribute and the value: "Unit2: SerialNumber 'abc' is not a whole number".

// How a message names an attribute, for the reader and the writer alike: "Unit2: SerialNumber".
std::string AttributeSubject(pugi::xml_node element, const char* name);

// An attribute of an element found beforehand (FindAttributes), with the element and the name
// that a message about it names; the value is null when the element lacks the attribute.
struct FoundAttribute {
  pugi::xml_node element;
  const char* name;
  const char* value;
};

// The named attribute of an element, searched by name.
FoundAttribute FindAttribute(pugi::xml_node element, const char* name);

// The named attributes of an element in one pass over its attributes, for the readers of
// elements with many: a search per name compares the names before it every time, and a system
// file has a dozen attributes per unit. The first attribute of a name counts, as
// pugi::xml_node::attribute finds it.
void FindAttributes(pugi::xml_node element, const char* const* names, FoundAttribute* found,
                    std::size_t count);
template <std::size_t N>
std::array<FoundAttribute, N> FindAttributes(pugi::xml_node element,
                                             const std::array<const char*, N>& names) {
  std::array<FoundAttribute, N> found = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<FoundAttribute, N>{FoundAttribute{element, names[I], nullptr}...};
  }
  (std::make_index_sequence<N>());
  FindAttributes(element, names.data(), found.data(), N);
  return found;
}

// The readers below, of an attribute found beforehand or searched by name.
std::optional<std::string_view> ReadAttributeView(const FoundAttribute& found,
                                                  std::string* why = nullptr);
std::optional<std::string> ReadAttributeText(const FoundAttribute& found,
                                             std::string* why = nullptr);
std::optional<std::int64_t> ReadAttributeInteger(const FoundAttribute& found, std::int64_t min,
                                                 std::int64_t max, std::string* why = nullptr);
std::optional<bool> ReadAttributeBoolean(const FoundAttribute& found, std::string* why = nullptr);

std::optional<std::string> ReadAttributeText(pugi::xml_node element, const char* name,
                                             std::string* why = nullptr);
// The same value without a copy; it lives as long as the element's document is unchanged.
std::optional<std::string_view> ReadAttributeView(pugi::xml_node element, const char* name,
                                                  std::string* why = nullptr);
// A whole decimal number, blanks around it allowed, within min..max.
std::optional<std::int64_t> ReadAttributeInteger(pugi::xml_node element, const char* name,
                                                 std::int64_t min, std::int64_t max,
                                                 std::string* why = nullptr);
// "True" or "False" in any case, or a whole number (0 is false): stored files hold booleans
// in both forms.
std::optional<bool> ReadAttributeBoolean(pugi::xml_node element, const char* name,
                                         std::string* why = nullptr);

// Sets the attribute's value, appending the attribute when the element lacks it; false when the
// library could not (no element, no memory).
bool SetAttribute(pugi::xml_node element, const char* name, std::string_view value);
bool SetAttribute(pugi::xml_node element, const char* name, std::int64_t value);
// Appends the attribute with its value to an element being built, which lacks it: one step where
// SetAttribute searches the element's attributes first. False when the library could not.
bool AppendAttribute(pugi::xml_node element, const char* name, std::string_view value);
bool AppendAttribute(pugi::xml_node element, const char* name, std::int64_t value);
// "True" or "False".
std::string_view BooleanText(bool flag);

}  // namespace files
