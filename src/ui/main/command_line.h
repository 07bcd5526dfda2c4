#pragma once
// The program's command line: "/?" or "/h" asks for the usage box, "/single" starts single mode
// (each in any letter case), and the first other argument names the file to load. Every other
// argument is a file, absolute paths included, which begin with "/" as the switches do.

#include <string>
#include <vector>

namespace ui {

struct CommandLine {
  bool usage = false;       // "/?" or "/h": show the usage box and end
  bool singleMode = false;  // "/single"
  std::string file;         // the first file argument, as typed; empty when none
};

// Reads the arguments after the program's name. The reading stops at the first empty argument,
// so anything a launcher appends after one is not taken for a file; a second file is ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace ui
