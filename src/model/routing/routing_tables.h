#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/routing/routing_paths.h"

namespace model {

// A unit's four stored numbers (&Z0 to &Z3), each a routing path. An index outside 0..3 reads as
// the empty path and is never written.
class TStoredNumbersObj {
 public:
  static constexpr int kCount = 4;

  TStoredNumbersObj() = default;  // every entry the empty path

  void Clear();
  void ClearEntry(int i);
  void Assign(const TStoredNumbersObj& source) { entries_ = source.entries_; }
  // ComparePaths of entry i of this object and entry j of the other.
  int CompareEntry(int i, const TStoredNumbersObj& other, int j) const;
  bool Equals(const TStoredNumbersObj& other) const;
  // ParsePath of the text into entry i; false, with the entry unchanged, when it does not parse.
  bool SetEntryText(int i, std::string_view text);
  std::string EntryText(int i) const;
  void AppendEntryText(TextBuilder& text, int i) const;

  const TRoutingPath& Entry(int i) const;
  void SetEntry(int i, const TRoutingPath& path);

 private:
  static bool IsIndex(int i) { return i >= 0 && i < kCount; }
  std::array<TRoutingPath, kCount> entries_;
};

// A unit's routing table (&P0 to &P99); the index of an entry is its priority. An index outside
// 0..99 reads as an unused entry and is never written.
//
// A table holds only the entries that were ever set, each once, in the order they came; a place
// per index says where its entry is. Units use a few entries of the hundred, and every unit model
// holds two tables that are copied whenever a configuration is loaded, read or edited: a whole
// array of entries would cost 4 KB per table for each of them.
class TRoutingPathsObj {
 public:
  static constexpr int kCount = 100;

  TRoutingPathsObj() = default;  // every entry unused
  TRoutingPathsObj(const TRoutingPathsObj&) = default;
  TRoutingPathsObj& operator=(const TRoutingPathsObj&) = default;
  // The table moved from is left empty, its places no longer pointing into the entries it gave.
  TRoutingPathsObj(TRoutingPathsObj&& other) noexcept;
  TRoutingPathsObj& operator=(TRoutingPathsObj&& other) noexcept;

  void Clear();
  void Assign(const TRoutingPathsObj& source) { *this = source; }
  // Parses an entry text ("first-last:hops") into entry i and marks it used. False, with the
  // entry unchanged, for an index outside 0..99, a text without ":" or a field that is not a
  // whole number.
  bool SetPathText(int i, std::string_view text);
  // An entry text of plain digits ("10-19:3,4", "5:3,12"; see RoutingPaths::ReadPlainPath for
  // the hops) from p, read as SetPathText reads such a text, for readers that find its end in the
  // same look: the entry, marked used, and the position after it; null for a text that does not
  // start so. What follows is the caller's to look at, as ReadPlainPath says. end is a position
  // or TextFields::TextGoesOn.
  template <typename End>
  static const char* ReadPlainEntry(const char* p, End end, TRoutingTableEntry& entry);
  // The entry text of entry i; empty for an unused entry.
  std::string PathText(int i) const;
  void AppendPathText(TextBuilder& text, int i) const;
  // The entry text of an entry in use, for TextBuilder::AppendRun: kLongestEntryText at most.
  static char* WriteEntryText(char* out, const TRoutingTableEntry& entry);
  // Two addresses and seven hops of a 32-bit value ("-2147483648"), each with the character in
  // front of it.
  static constexpr std::size_t kLongestEntryText = (2 + kPathLength) * 12;
  // Entry i against entry j of the other table by its whole content: -1, 0 or 1. An unused entry
  // sorts before a used one, and two unused entries are equal; used entries compare by their
  // first protocol address, their last, then their hops (ComparePaths).
  int ComparePath(int i, const TRoutingPathsObj& other, int j) const;
  bool Equals(const TRoutingPathsObj& other) const;
  // Defined here, and answered from a mark of its own: a configuration text asks it of each of
  // the hundred entries.
  bool IsUsed(int i) const { return IsIndex(i) && (used_[Word(i)] & Bit(i)) != 0; }
  // The first entry in use from i (0..99) on, or kCount when none is. The flags are looked at a
  // word at a time: a table uses a few of its hundred entries.
  int NextUsed(int i) const;

  const TRoutingTableEntry& Entry(int i) const {
    return IsIndex(i) && place_[i] != kNoPlace ? entries_[place_[i]] : kUnusedEntry;
  }
  // Defined here: a configuration text sets an entry for each it lists.
  void SetEntry(int i, const TRoutingTableEntry& entry) {
    if (IsIndex(i)) Store(i, entry);
  }

 private:
  static constexpr std::uint8_t kNoPlace = 0xFF;
  static constexpr std::size_t kUsualEntries = 8;
  static constexpr TRoutingTableEntry kUnusedEntry{};
  static constexpr int kWordBits = 64;
  static constexpr int kWords = (kCount + kWordBits - 1) / kWordBits;
  static bool IsIndex(int i) { return i >= 0 && i < kCount; }
  static std::size_t Word(int i) { return static_cast<std::size_t>(i / kWordBits); }
  static std::uint64_t Bit(int i) { return std::uint64_t{1} << (i % kWordBits); }
  // Entry i takes the value, added when it has no place yet.
  void Store(int i, const TRoutingTableEntry& entry);

  std::array<std::uint8_t, kCount> place_ = MakeEmptyPlaces();  // kNoPlace: never set
  std::vector<TRoutingTableEntry> entries_;
  // The Used flag of each entry, entry i at bit i % 64 of word i / 64: the configuration text
  // walks the entries in use a word at a time.
  std::array<std::uint64_t, kWords> used_{};

  static constexpr std::array<std::uint8_t, kCount> MakeEmptyPlaces() {
    std::array<std::uint8_t, kCount> places{};
    places.fill(kNoPlace);
    return places;
  }
};

// Defined here, as every routing entry of a configuration text is read so.
template <typename End>
const char* TRoutingPathsObj::ReadPlainEntry(const char* p, End end, TRoutingTableEntry& entry) {
  p = TextFields::ReadShortDigits(p, end, entry.SourceAddress);
  if (p != nullptr && p != end && *p == '-')
    p = TextFields::ReadShortDigits(p + 1, end, entry.SecondAddress);
  if (p == nullptr || p == end || *p != ':') return nullptr;
  entry.Used = 1;
  return RoutingPaths::ReadPlainPath(p + 1, end, entry.Hops);
}

// Entry i takes the value, added when it has no place yet.
inline void TRoutingPathsObj::Store(int i, const TRoutingTableEntry& entry) {
  if (place_[i] == kNoPlace) {
    // Room for the entries a unit usually has, so that filling a table rarely moves it.
    if (entries_.empty()) entries_.reserve(kUsualEntries);
    place_[i] = static_cast<std::uint8_t>(entries_.size());
    entries_.push_back(entry);
  } else {
    entries_[place_[i]] = entry;
  }
  if (entry.Used != 0) {
    used_[Word(i)] |= Bit(i);
  } else {
    used_[Word(i)] &= ~Bit(i);
  }
}

}  // namespace model
