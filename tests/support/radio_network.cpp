/*
 * Keeps the local unit at index 0 of one vector and the remotes after it, so every lookup by
 * address scans from index 1. A session stores the remote's index and the dialled address rather
 * than a reference, because addRemote can move the vector's elements. answering resolves that
 * index again on each call.
 */
#include "radio_network.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

namespace {

constexpr long long kRemoteSerialBase = 10'000'000'000LL;
// The settings both ends of a radio link share.
constexpr std::string_view kSharedLinkSettings[] = {"#E", "B"};
constexpr int kSharedLinkRegisters[] = {24, 25};

}  // namespace

RadioNetwork::RadioNetwork() : units_(1) {}

FakeUnit& RadioNetwork::addRemote(int address) {
  FakeUnit unit;
  unit.settings.set("&U", address);
  // The saved copy starts equal to the current settings, including the address just set.
  unit.saved = unit.settings;
  // Each remote gets a distinct serial derived from its address: address 12 gives 10000000012.
  unit.identity.serialNumber = std::to_string(kRemoteSerialBase + address);
  units_.push_back(std::move(unit));
  return units_.back();
}

FakeUnit* RadioNetwork::remote(int address) {
  for (std::size_t i = 1; i < units_.size(); ++i) {
    if (units_[i].address() == address) return &units_[i];
  }
  return nullptr;
}

const FakeUnit* RadioNetwork::remote(int address) const {
  return const_cast<RadioNetwork*>(this)->remote(address);
}

void RadioNetwork::startSession(int address) {
  for (std::size_t i = 1; i < units_.size(); ++i) {
    if (units_[i].address() == address) {
      session_ = Session{i, address};
      return;
    }
  }
  throw std::invalid_argument("no remote unit with address " + std::to_string(address));
}

bool RadioNetwork::canLink(const FakeUnit& remote) const {
  if (!linkNeedsMatchingSettings) return true;
  const UnitSettings& here = local().settings;
  const UnitSettings& there = remote.settings;
  for (std::string_view name : kSharedLinkSettings) {
    if (here.get(name) != there.get(name)) return false;
  }
  for (int r : kSharedLinkRegisters) {
    if (here.registers[r] != there.registers[r]) return false;
  }
  return true;
}

FakeUnit& RadioNetwork::answering() { return session_ ? units_[session_->unit] : units_.front(); }

}  // namespace testsupport
