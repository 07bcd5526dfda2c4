#pragma once
// The extensions of the program's file kinds (".762S" system files, ".762" unit files): a file
// is of a kind when the last suffix of its name is the kind's extension, in any letter case. So
// "plant.762s" is a system file, while "plant.762S.bak" and a file in a folder "x.762S" are not.

#include <string>
#include <string_view>

namespace files {

bool HasFileExtension(std::string_view file, std::string_view extension);

// The name as it is when it has the extension already, else with the extension added: a save
// of "plant.762s" writes "plant.762s", one of "plant" writes "plant.762S".
std::string WithFileExtension(const std::string& file, std::string_view extension);

}  // namespace files
