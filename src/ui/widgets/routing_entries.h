#pragma once
// What the routing path editor shows and holds, without a window: six repeater entries and the
// destination entry, each with the text its combo shows, whether the combo and its caption are
// usable and whether the caption is red for a repeated address; the addresses behind them and the
// destination port. The editor frame renders this after every change, so the rules of the editor
// (entries unlocking one after another, a bad value ending the path or being refused, repeated
// addresses) are tested here without a window.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/routing/routing_paths.h"

namespace ui {

class RoutingEntries {
 public:
  static constexpr int kRepeaters = 6;
  static constexpr int kDestination = 7;  // entries are numbered 1..7, the destination last
  static constexpr int kMaxAddress = 127;

  struct Entry {
    std::string text;          // what the combo shows
    bool enabled = true;       // the combo can be used
    bool labelEnabled = true;  // its caption is not greyed
    bool repeated = false;     // its caption is red: the address repeats in the path
  };

  RoutingEntries();

  // With the flag, 0 is no destination: the destination list runs from 1 and a default
  // destination of 0 becomes 1.
  void SetExcludeAddressZero(bool flag);
  bool ExcludeAddressZero() const { return excludeAddressZero_; }
  // The destination (bit 7 for the RS485 port) shown when an empty path is loaded.
  void SetDefaultDestination(std::uint8_t destination) { defaultDestination_ = destination; }
  std::uint8_t DefaultDestination() const { return defaultDestination_; }
  // Shows "0" (or nothing) in the first repeater; the path itself is not changed.
  void SetFirstRepeaterZero(bool flag);
  bool FirstRepeaterZero() const { return firstRepeaterZero_; }

  // Loads a path: repeaters with their addresses (port bits dropped), the destination without its
  // port bit, the port from bit 7; an empty path shows the default destination.
  void SetPath(const model::TRoutingPath& path);
  // The repeaters in use, then the destination with bit 7 for the RS485 port, then -1.
  model::TRoutingPath GetPath() const;

  // The user typed or chose `text` in entry n (1..7). Text that is not one of the entry's items
  // (empty, not a number, above 127, 0 as an excluded destination) is never stored: in a repeater
  // it ends the path there; the destination shows its current address again.
  void Apply(int n, std::string_view text);

  // -1 without a destination (never, once a path is loaded), else the address without port bit.
  int GetDestinationAddress() const;
  // 0 RS232, 1 RS485.
  int PortIndex() const { return portIndex_; }
  void SetPortIndex(int index) { portIndex_ = index == 1 ? 1 : 0; }
  // The number of path entries in use: the repeaters plus one for the destination.
  int EntryCount() const { return entryCount_; }

  const Entry& At(int n) const { return entries_[static_cast<std::size_t>(n)]; }
  // The repeated addresses, in the order they were found, separated by ", ".
  const std::string& Duplicates() const { return duplicates_; }
  const model::RoutingPaths::TAddressSet& DuplicateSet() const { return duplicateSet_; }
  // The lowest address of the destination's list: 1 while address 0 is excluded, else 0.
  int FirstDestination() const { return excludeAddressZero_ ? 1 : 0; }

 private:
  // The value of an entry's text when it is one of the entry's items; -1 otherwise.
  int ItemValue(int n, std::string_view text) const;
  void ApplyEntry(int n, std::string_view text);
  void ShowAddress(int n);
  void ClearFrom(int n);
  void EnableEntries(int n);
  void RefreshEntries(int n);
  int FindDuplicate(int n, int from) const;
  bool CheckDuplicates();

  Entry& Mutable(int n) { return entries_[static_cast<std::size_t>(n)]; }
  std::uint8_t& Address(int n) { return addresses_[static_cast<std::size_t>(n)]; }
  std::uint8_t Address(int n) const { return addresses_[static_cast<std::size_t>(n)]; }

  std::array<Entry, kDestination + 1> entries_;             // [0] unused
  std::array<std::uint8_t, kDestination + 1> addresses_{};  // [0] unused; [7] without port bit
  int entryCount_ = 1;
  int portIndex_ = 0;
  bool firstRepeaterZero_ = false;
  bool excludeAddressZero_ = false;
  std::uint8_t defaultDestination_ = 0;
  std::string duplicates_;
  model::RoutingPaths::TAddressSet duplicateSet_;
};

}  // namespace ui
