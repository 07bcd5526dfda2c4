#pragma once
// Unit names in a loaded system are unique, as the tree keeps them in an edited one.

#include <string>
#include <vector>

#include "files/system_file_host.h"

namespace files {

// A unit whose name the load replaced: the name in the file and the name it carries now.
struct RenamedUnit {
  std::string found;
  std::string used;
};

// Gives each unit whose name an earlier unit of the file carries the name Add Unit gives: the
// name with "_(k)" for the lowest k that no unit and no connection of the file names (a name as
// long as a file holds is cut first, so that the system still saves). A connection that named a
// repeated name stays with the unit it meant: the one of that name whose unit address is the
// destination of its path, else the first of that name. Returns the units renamed, in file order.
std::vector<RenamedUnit> MakeUnitNamesUnique(std::vector<LoadedUnit>& units);

}  // namespace files
