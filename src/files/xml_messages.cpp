/*
 * Builds the composed user messages by joining strings, with CR LF line ends and a blank line
 * between a message and each further part.
 */
#include "files/xml_messages.h"

namespace files::XMLMessages {

std::string NotAConfigurationFile(std::string_view file, std::string_view title) {
  return "'" + std::string(file) + "' is not a " + std::string(title) + " configuration file";
}

// kSecurityCleared gets its own paragraph only when clearsSecurity is set; fileVersion "2.1" gives
// "... an earlier version (V2.1) of ...", then the question.
std::string EarlierVersionQuestion(std::string_view fileVersion, bool clearsSecurity) {
  return "This file was created with an earlier version (V" + std::string(fileVersion) +
         ") of configuration software.\r\n\r\n" +
         (clearsSecurity ? std::string(kSecurityCleared) + "\r\n\r\n" : std::string()) +
         "Continue load and upgrade project version?";
}

std::string LaterVersionQuestion(std::string_view fileVersion) {
  return "This file was created with a later version (V" + std::string(fileVersion) +
         ") of configuration software.\r\n\r\nProceed to load this file at you own risk";
}

// Empty details give the message alone, with no trailing blank line.
std::string WithDetails(std::string_view message, std::string_view details) {
  if (details.empty()) return std::string(message);
  return std::string(message) + "\r\n\r\n" + std::string(details);
}

}  // namespace files::XMLMessages
