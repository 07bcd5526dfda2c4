#include "ui/system/caption_order.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace ui::systemtree {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

unsigned char Folded(char c) { return static_cast<unsigned char>(platform::AsciiLower(c)); }

// The run of digits that starts at `at`, without its leading zeros; `at` moves past the run.
std::string_view TakeNumber(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  std::string_view digits = text.substr(start, at - start);
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  return digits;
}

// Numbers of any length: the one with more digits is larger, else the digits decide.
std::weak_ordering CompareNumbers(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() <=> b.size();
  return a.compare(b) <=> 0;
}

}  // namespace

std::weak_ordering CompareCaptions(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::weak_ordering order = CompareNumbers(TakeNumber(a, i), TakeNumber(b, j));
      if (order != 0) return order;
      continue;
    }
    const std::weak_ordering order = Folded(a[i]) <=> Folded(b[j]);
    if (order != 0) return order;
    ++i;
    ++j;
  }
  return (i < a.size()) <=> (j < b.size());
}

}  // namespace ui::systemtree
