/*
 * Vector helpers for int arrays: insertion at an index that pads past the end, appending through
 * that insertion, and ascending insertion that skips a value already present.
 */
#include "model/text/int_arrays.h"

#include <algorithm>

namespace model {

void IntArrayInsert(std::vector<int>& array, int index, int value) {
  if (index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  // Index 5 on an array of size 2 first pads places 2 to 4 with 0, then inserts the value at 5.
  if (at >= array.size()) array.resize(at);
  array.insert(array.begin() + index, value);
}

void IntArrayAppend(std::vector<int>& array, int value) {
  IntArrayInsert(array, static_cast<int>(array.size()), value);
}

void IntArrayInsertSorted(std::vector<int>& array, int from, int value) {
  auto at = array.begin() + std::clamp<std::ptrdiff_t>(from, 0, std::ssize(array));
  while (at != array.end() && *at < value) ++at;
  if (at != array.end() && *at == value) return;
  array.insert(at, value);
}

}  // namespace model
