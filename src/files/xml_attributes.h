#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace files {

// Values of configuration files come from files that anyone may have edited: an attribute is
// read only when it is present, at most kMaxAttributeLength bytes long, UTF-8, and free of the
// control characters that XML text cannot hold (tab, LF and CR are allowed). The readers return
// nothing otherwise and, when why is given, say why in a line that names the element, the
// attribute and the value: "Unit2: SerialNumber 'abc' is not a whole number".
inline constexpr std::size_t kMaxAttributeLength = 64 * 1024;

std::optional<std::string> ReadAttributeText(pugi::xml_node element, const char* name,
                                             std::string* why = nullptr);
// The same value without a copy; it lives as long as the element's document is unchanged.
std::optional<std::string_view> ReadAttributeView(pugi::xml_node element, const char* name,
                                                  std::string* why = nullptr);
// A whole decimal number, blanks around it allowed, within min..max.
std::optional<std::int64_t> ReadAttributeInteger(pugi::xml_node element, const char* name,
                                                 std::int64_t min, std::int64_t max,
                                                 std::string* why = nullptr);
// "True" or "False" in any case, or a whole number (0 is false), as the Windows version's
// variant conversion read them.
std::optional<bool> ReadAttributeBoolean(pugi::xml_node element, const char* name,
                                         std::string* why = nullptr);

// Sets the attribute's value, appending the attribute when the element lacks it; false when the
// library could not (no element, no memory).
bool SetAttribute(pugi::xml_node element, const char* name, std::string_view value);
bool SetAttribute(pugi::xml_node element, const char* name, std::int64_t value);
// "True" or "False".
std::string_view BooleanText(bool flag);

}  // namespace files
