#pragma once
// Small integer helpers of the terminal control: the smaller and the larger of two values, and a
// value clamped into the range of two bounds given in either order.
#include <algorithm>

namespace terminal {

constexpr int MinInt(int a, int b) { return a < b ? a : b; }
constexpr int MaxInt(int a, int b) { return a > b ? a : b; }
constexpr int ClampInt(int value, int bound1, int bound2) {
  return std::clamp(value, MinInt(bound1, bound2), MaxInt(bound1, bound2));
}

}  // namespace terminal
