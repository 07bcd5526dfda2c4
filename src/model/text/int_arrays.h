#pragma once

#include <vector>

// Dynamic integer arrays.
namespace model {

// Inserts the value at the index, shifting the tail up. An index at or past the end extends the
// array up to that index (new places 0) and puts the value there; a negative index does nothing.
void IntArrayInsert(std::vector<int>& array, int index, int value);
// Appends the value.
void IntArrayAppend(std::vector<int>& array, int value);
// Inserts the value into an ascending array, searching from the start index (below 0 counts as
// 0), unless the value is already there.
void IntArrayInsertSorted(std::vector<int>& array, int from, int value);

}  // namespace model
