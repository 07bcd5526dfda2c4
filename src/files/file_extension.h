#pragma once
// The extensions of the program's file kinds (".762S" system files, ".762" unit files, or what
// the INI sets, ".cfg.xml" say): a file is of a kind when its name ends with the whole of the
// kind's extension, in any letter case, after at least one character of its own. So "plant.762s"
// and "plant.CFG.xml" are of their kinds, while "plant.762S.bak", ".762S" and a file in a folder
// "x.762S" are not.

#include <string>
#include <string_view>

namespace files {

bool HasFileExtension(std::string_view file, std::string_view extension);

// The name as it is when it has the extension already, else with the extension added: a save
// of "plant.762s" writes "plant.762s", one of "plant" writes "plant.762S", and one of
// "plant.cfg.xml" with the extension ".cfg.xml" writes it once.
std::string WithFileExtension(const std::string& file, std::string_view extension);

}  // namespace files
