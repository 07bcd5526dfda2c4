#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/routing_paths.h"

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
  void AppendEntryText(std::string& text, int i) const;

  const TRoutingPath& Entry(int i) const;
  void SetEntry(int i, const TRoutingPath& path);

 private:
  static bool IsIndex(int i) { return i >= 0 && i < kCount; }
  std::array<TRoutingPath, kCount> entries_;
};

// A unit's routing table (&P0 to &P99); the index of an entry is its priority. An index outside
// 0..99 reads as an unused entry and is never written.
class TRoutingPathsObj {
 public:
  static constexpr int kCount = 100;

  TRoutingPathsObj() = default;  // every entry unused

  void Clear();
  void Assign(const TRoutingPathsObj& source) { entries_ = source.entries_; }
  // Parses an entry text ("first-last:hops") into entry i and marks it used. False, with the
  // entry unchanged, for an index outside 0..99, a text without ":" or a field that is not a
  // whole number.
  bool SetPathText(int i, std::string_view text);
  // The entry text of entry i; empty for an unused entry.
  std::string PathText(int i) const;
  void AppendPathText(std::string& text, int i) const;
  // ComparePaths of the hops alone: the used flag and the protocol addresses take no part.
  int ComparePath(int i, const TRoutingPathsObj& other, int j) const;
  bool Equals(const TRoutingPathsObj& other) const;
  bool IsUsed(int i) const { return IsIndex(i) && entries_[i].Used != 0; }

  const TRoutingTableEntry& Entry(int i) const;
  void SetEntry(int i, const TRoutingTableEntry& entry);

 private:
  static bool IsIndex(int i) { return i >= 0 && i < kCount; }
  std::array<TRoutingTableEntry, kCount> entries_;
};

}  // namespace model
