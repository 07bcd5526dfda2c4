#include "model/program/unique_name.h"

#include <atomic>

namespace model {

namespace {
std::atomic<std::int32_t> uniqueCounter{0};
}  // namespace

std::int32_t NextUniqueNumber() { return uniqueCounter.fetch_add(1); }

}  // namespace model
