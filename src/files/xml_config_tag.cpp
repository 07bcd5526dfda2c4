/*
 * Holds the root element name in a static started at kDefaultConfigTag; SetConfigTag replaces it
 * only with a valid XML name.
 */
#include "files/xml_config_tag.h"

#include "files/xml_name.h"

namespace files::XML_Unit {

namespace {

std::string& ConfigTag() {
  static std::string tag(kDefaultConfigTag);
  return tag;
}

}  // namespace

bool SetConfigTag(std::string_view name) {
  if (!IsValidXMLName(name)) return false;
  ConfigTag() = name;
  return true;
}

const std::string& GetConfigTag() { return ConfigTag(); }

}  // namespace files::XML_Unit
