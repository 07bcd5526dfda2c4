#pragma once

#include <string>
#include <string_view>

namespace files {

// The name of the root element of unit and system files, one name for both kinds. The main window
// replaces it at start-up from the INI key ConfigTag.
namespace XML_Unit {

inline constexpr std::string_view kDefaultConfigTag = "_762RMConfig";

// False, with the tag unchanged, when the name is not an XML name: a file written under such a
// root could not be read back.
bool SetConfigTag(std::string_view name);
const std::string& GetConfigTag();

}  // namespace XML_Unit

}  // namespace files
