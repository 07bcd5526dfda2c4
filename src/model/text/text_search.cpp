/*
 * Finds substrings and character runs in text, turning the library's 0-based indexes and npos into
 * 1-based positions with 0 for none through ToPosition. PosNth repeats PosFrom, and ScanChars
 * tests each character against the set.
 */
#include "model/text/text_search.h"

#include <algorithm>

namespace model {

namespace {

// An index i becomes i + 1 and npos becomes 0, so index 0 gives position 1.
int ToPosition(std::string_view::size_type index) {
  return index == std::string_view::npos ? 0 : static_cast<int>(index) + 1;
}

}  // namespace

int PosFrom(int start, std::string_view sub, std::string_view text) {
  const int from = std::max(start, 1);
  if (sub.empty() || from > static_cast<int>(text.size())) return 0;
  // from - 1 is the 0-based index: PosFrom(3, "a", "banana") searches from index 2 and returns 4.
  return ToPosition(text.find(sub, static_cast<std::size_t>(from - 1)));
}

int PosNth(std::string_view sub, std::string_view text, int n) {
  int pos = 0;
  for (int found = 0; found < n; ++found) {
    // Each search starts one past the last match, so overlapping occurrences count: "aa" in "aaaa"
    // gives 2 for n = 2, and n below 1 skips the loop and gives 0.
    pos = PosFrom(pos + 1, sub, text);
    if (pos == 0) return 0;
  }
  return pos;
}

int LastPos(std::string_view sub, std::string_view text) {
  return sub.empty() ? 0 : ToPosition(text.rfind(sub));
}

int LastPosFrom(std::string_view sub, std::string_view text, int start) {
  if (sub.empty() || start < 1) return 0;
  return ToPosition(text.rfind(sub, static_cast<std::size_t>(start - 1)));
}

int ScanChars(int start, std::string_view set, std::string_view text, bool flag) {
  for (int pos = std::max(start, 1); pos <= static_cast<int>(text.size()); ++pos) {
    const bool inSet = set.find(text[pos - 1]) != std::string_view::npos;
    if (inSet != flag) return pos;
  }
  return 0;
}

int FirstNonDigit(std::string_view text) {
  if (text.empty()) return 1;
  return ToPosition(text.find_first_not_of("0123456789"));
}

}  // namespace model
