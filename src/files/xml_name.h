#pragma once

#include <string_view>

namespace files {

// True when the UTF-8 text is an XML 1.0 Name, so that it can name the root element of the
// configuration files (the XML library writes any name it is given, even one it cannot read back).
bool IsValidXMLName(std::string_view name);

}  // namespace files
