/*
 * Hands out process-wide numbers from an atomic counter, and builds suffixed names until the
 * caller's predicate finds one free.
 */
#include "model/program/unique_name.h"

#include <atomic>

namespace model {

namespace {
std::atomic<std::int32_t> uniqueCounter{0};
}  // namespace

std::int32_t NextUniqueNumber() { return uniqueCounter.fetch_add(1); }

std::string UniqueName(const std::string& base,
                       const std::function<bool(const std::string&)>& taken) {
  std::string name = base;
  // With "Unit" and "Unit_(1)" taken, k reaches 2 and the result is "Unit_(2)".
  for (int k = 1; taken(name); ++k) name = base + "_(" + std::to_string(k) + ")";
  return name;
}

}  // namespace model
