#pragma once
// The order of the system tree's nodes when the user sorts them: by caption, the case of letters
// ignored and runs of digits compared as numbers, so "Unit 2" comes before "unit 10". Plain C++.

#include <compare>
#include <string_view>

namespace ui::systemtree {

// Compares two captions (UTF-8): ASCII letters without their case, a run of digits against a run
// of digits by its value (leading zeros count for nothing), every other byte by its value; a
// caption that is the start of another comes first. Captions that differ only in case, or in
// leading zeros, are equivalent.
std::weak_ordering CompareCaptions(std::string_view a, std::string_view b);

}  // namespace ui::systemtree
