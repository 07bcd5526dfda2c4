#include "ui/main/command_line.h"

#include <string_view>

namespace ui {
namespace {

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    if (argument.empty()) break;
    const std::string switchName = AsciiLower(argument);
    if (switchName == "/?" || switchName == "/h") {
      line.usage = true;
      return line;
    }
    if (switchName == "/single") {
      line.singleMode = true;
    } else if (line.file.empty()) {
      line.file = argument;
    }
  }
  return line;
}

}  // namespace ui
