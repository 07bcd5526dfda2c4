/*
 * Reads the arguments in order into a CommandLine; a usage switch returns at once, dropping any
 * file seen before it.
 */
#include "ui/main/command_line.h"

#include "platform/ascii_case.h"

namespace ui {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    if (argument.empty()) break;
    const auto is = [&argument](std::string_view name) {
      return platform::EqualsIgnoringCase(argument, name);
    };
    if (is("/?") || is("/h")) {
      line.usage = true;
      return line;
    }
    if (is("/single")) {
      line.singleMode = true;
    } else if (line.file.empty()) {
      line.file = argument;
    }
  }
  return line;
}

}  // namespace ui
