#include "ui/widgets/routing_entries.h"

#include <algorithm>

namespace ui {

namespace {

constexpr std::uint8_t kPortBit = static_cast<std::uint8_t>(model::kRS485PortBit);

std::string Decimal(int value) { return std::to_string(value); }

// The value of a text written as the lists write their items ("0", "17", "127"); -1 for anything
// else, leading zeros, signs and blanks included.
int CanonicalNumber(std::string_view text) {
  if (text.empty() || text.size() > 3) return -1;
  if (text.size() > 1 && text.front() == '0') return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

RoutingEntries::RoutingEntries() {
  // As the editor starts before a path is loaded: the first two repeaters usable, the destination 0.
  for (int n = 3; n <= kRepeaters; ++n) Mutable(n).enabled = false;
  Mutable(kDestination).text = "0";
}

void RoutingEntries::SetExcludeAddressZero(bool flag) {
  excludeAddressZero_ = flag;
  if (flag && defaultDestination_ == 0) defaultDestination_ = 1;
}

void RoutingEntries::SetFirstRepeaterZero(bool flag) {
  firstRepeaterZero_ = flag;
  Mutable(1).text = flag ? "0" : "";
}

void RoutingEntries::SetPath(const model::TRoutingPath& path) {
  addresses_.fill(0);
  ClearFrom(1);
  const int last = model::RoutingPaths::LastUsedIndex(path);
  if (last < 0) {
    Address(kDestination) = defaultDestination_ & kMaxAddress;
    ShowAddress(kDestination);
    portIndex_ = defaultDestination_ > kMaxAddress ? 1 : 0;
    entryCount_ = 1;
  } else {
    for (int n = 1; n <= last; ++n) {
      ApplyEntry(n, Decimal(path[static_cast<std::size_t>(n - 1)] & kMaxAddress));
      entryCount_ = n;
    }
    // The destination is a byte: the address and, in bit 7, the port.
    const auto destination = static_cast<std::uint8_t>(path[static_cast<std::size_t>(last)]);
    if (last > 0) entryCount_ = last + 1;
    portIndex_ = destination & kPortBit ? 1 : 0;
    Address(kDestination) = destination & kMaxAddress;
    ShowAddress(kDestination);
  }
  // Also after an empty path: nothing of the previous path may stay marked as repeated.
  CheckDuplicates();
}

model::TRoutingPath RoutingEntries::GetPath() const {
  model::TRoutingPath path;
  for (int n = 1; n < entryCount_; ++n) path[static_cast<std::size_t>(n - 1)] = Address(n);
  if (entryCount_ > 0) {
    path[static_cast<std::size_t>(entryCount_ - 1)] =
        Address(kDestination) | (portIndex_ == 1 ? kPortBit : 0);
  }
  return path;
}

void RoutingEntries::Apply(int n, std::string_view text) {
  if (n < 1 || n > kDestination) return;
  ApplyEntry(n, text);
  CheckDuplicates();
}

int RoutingEntries::GetDestinationAddress() const {
  return entryCount_ < 1 ? -1 : Address(kDestination);
}

int RoutingEntries::ItemValue(int n, std::string_view text) const {
  const int value = CanonicalNumber(text);
  if (value > kMaxAddress) return -1;
  if (n == kDestination && value < FirstDestination()) return -1;
  return value;
}

// A value is stored only when it is one of the entry's items, so a destination of 200 can never
// reach the path (as RS485 address 72).
void RoutingEntries::ApplyEntry(int n, std::string_view text) {
  Mutable(n).text = text;  // what the user typed stays shown, unless the rules below replace it
  const int value = ItemValue(n, text);
  if (value < 0) {
    ClearFrom(n);
  } else {
    Address(n) = static_cast<std::uint8_t>(value);
    if (n < kDestination && entryCount_ <= n) entryCount_ = n + 1;
    RefreshEntries(n);
  }
  EnableEntries(entryCount_);
}

void RoutingEntries::ShowAddress(int n) { Mutable(n).text = Decimal(Address(n)); }

void RoutingEntries::ClearFrom(int n) {
  if (n == kDestination) {
    const int destination = GetDestinationAddress();
    Mutable(n).text = Decimal(destination >= 0 ? destination : FirstDestination());
    return;
  }
  if (n < 1 || n > kRepeaters) return;
  EnableEntries(n - 1);
  for (int e = n + 1; e <= kRepeaters; ++e) Mutable(e) = Entry{"", false, false, false};
  Mutable(n).text.clear();
  entryCount_ = n;
}

void RoutingEntries::EnableEntries(int n) {
  if (n < 0) return;
  if (n > kDestination) n = kRepeaters;
  for (int e = 1; e < n && e <= kRepeaters; ++e) {
    Mutable(e).enabled = true;
    Mutable(e).labelEnabled = true;
  }
  // The next free entry can be typed into; its caption stays grey until it holds an address.
  const int next = std::max(n, 1);
  if (next <= kRepeaters) {
    Mutable(next).enabled = true;
    Mutable(next).labelEnabled = false;
  }
  for (int e = n + 2; e <= kRepeaters; ++e) {
    Mutable(e).enabled = false;
    Mutable(e).labelEnabled = false;
  }
}

void RoutingEntries::RefreshEntries(int n) {
  int e = n == kDestination ? 1 : n;
  for (; e < kDestination && e < entryCount_; ++e) ShowAddress(e);
  ClearFrom(e);
}

int RoutingEntries::FindDuplicate(int n, int from) const {
  for (int j = from; j < entryCount_; ++j) {
    if (Address(j) == Address(n)) return j;
  }
  return Address(kDestination) == Address(n) ? kDestination : -1;
}

bool RoutingEntries::CheckDuplicates() {
  for (Entry& entry : entries_) entry.repeated = false;
  duplicates_.clear();
  duplicateSet_.reset();
  bool found = false;
  for (int i = 1; i < entryCount_; ++i) {
    const std::uint8_t address = Address(i);
    if (address == 0) continue;
    const int j = FindDuplicate(i, i + 1);
    if (j < 0) continue;
    found = true;
    if (!duplicateSet_.test(address)) {
      if (!duplicates_.empty()) duplicates_ += ", ";
      duplicates_ += Decimal(address);
    }
    duplicateSet_.set(address);
    Mutable(i).repeated = true;
    Mutable(j).repeated = true;
  }
  return found;
}

}  // namespace ui
