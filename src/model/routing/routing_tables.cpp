#include "model/routing/routing_tables.h"

#include <bit>

#include "model/text/text_fields.h"

namespace model {
namespace {

const TRoutingPath kEmptyPath{};

int Order(std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// An empty field is -1; false when a non-empty field is not a whole number.
bool ParseField(std::string_view field, std::int32_t& value) {
  field = TextFields::TrimControls(field);
  if (field.empty()) {
    value = kUnusedAddress;
    return true;
  }
  return TextFields::ParseDecimal(field, value);
}

// An entry text the general way: fields trimmed, an empty address -1.
bool ParseEntryText(std::string_view text, TRoutingTableEntry& entry) {
  const std::size_t colon = TextFields::FindChar(text, ':');
  if (colon == std::string_view::npos) return false;
  const std::string_view addresses = text.substr(0, colon);
  const std::size_t dash = TextFields::FindChar(addresses, '-');
  const std::string_view second =  // without "-" the second address is empty
      dash == std::string_view::npos ? std::string_view() : addresses.substr(dash + 1);
  // The hops read as a stored path is.
  return ParseField(addresses.substr(0, dash), entry.SourceAddress) &&
         ParseField(second, entry.SecondAddress) &&
         RoutingPaths::ParsePath(text.substr(colon + 1), entry.Hops);
}

}  // namespace

void TStoredNumbersObj::Clear() { entries_.fill(TRoutingPath{}); }

void TStoredNumbersObj::ClearEntry(int i) {
  if (IsIndex(i)) RoutingPaths::ClearPath(entries_[i]);
}

int TStoredNumbersObj::CompareEntry(int i, const TStoredNumbersObj& other, int j) const {
  return RoutingPaths::ComparePaths(Entry(i), other.Entry(j));
}

bool TStoredNumbersObj::Equals(const TStoredNumbersObj& other) const {
  for (int k = 0; k < kCount; ++k) {
    if (CompareEntry(k, other, k) != 0) return false;
  }
  return true;
}

bool TStoredNumbersObj::SetEntryText(int i, std::string_view text) {
  return IsIndex(i) && RoutingPaths::ParsePath(text, entries_[i]);
}

std::string TStoredNumbersObj::EntryText(int i) const { return RoutingPaths::PathToText(Entry(i)); }

void TStoredNumbersObj::AppendEntryText(TextBuilder& text, int i) const {
  RoutingPaths::AppendPathText(text, Entry(i));
}

const TRoutingPath& TStoredNumbersObj::Entry(int i) const {
  return IsIndex(i) ? entries_[i] : kEmptyPath;
}

void TStoredNumbersObj::SetEntry(int i, const TRoutingPath& path) {
  if (IsIndex(i)) entries_[i] = path;
}

TRoutingPathsObj::TRoutingPathsObj(TRoutingPathsObj&& other) noexcept
    : place_(other.place_), entries_(std::move(other.entries_)), used_(other.used_) {
  other.Clear();
}

TRoutingPathsObj& TRoutingPathsObj::operator=(TRoutingPathsObj&& other) noexcept {
  if (this != &other) {
    place_ = other.place_;
    entries_ = std::move(other.entries_);
    used_ = other.used_;
    other.Clear();
  }
  return *this;
}

// The entries' room is kept: a table is cleared before every configuration text of a system
// file is read into it.
void TRoutingPathsObj::Clear() {
  place_ = MakeEmptyPlaces();
  entries_.clear();
  used_.fill(0);
}

// Nearly every entry of a configuration text or reply is of plain digits, read in one look;
// any other text goes the general way.
bool TRoutingPathsObj::SetPathText(int i, std::string_view text) {
  if (!IsIndex(i)) return false;
  const char* const end = text.data() + text.size();
  TRoutingTableEntry parsed;
  const char* const plainEnd = ReadPlainEntry(text.data(), end, parsed);
  if (plainEnd == nullptr || plainEnd != end) {
    parsed = TRoutingTableEntry{};
    if (!ParseEntryText(text, parsed)) return false;
    parsed.Used = 1;
  }
  Store(i, parsed);
  return true;
}

std::string TRoutingPathsObj::PathText(int i) const {
  TextBuilder text;
  AppendPathText(text, i);
  return text.Take();
}

void TRoutingPathsObj::AppendPathText(TextBuilder& text, int i) const {
  const TRoutingTableEntry& entry = Entry(i);
  if (!entry.Used) return;
  text.AppendRun(kLongestEntryText, [&entry](char* out) { return WriteEntryText(out, entry); });
}

char* TRoutingPathsObj::WriteEntryText(char* out, const TRoutingTableEntry& entry) {
  if (entry.SourceAddress >= 0) {
    out = TextBuilder::WriteDecimal(out, entry.SourceAddress);
    if (entry.SecondAddress >= 0) {
      out = TextBuilder::WriteChar(out, '-');
      out = TextBuilder::WriteDecimal(out, entry.SecondAddress);
    }
  }
  // The first hop is written even when unused (":-1").
  out = TextBuilder::WriteChar(out, ':');
  out = TextBuilder::WriteDecimal(out, entry.Hops[0]);
  for (int h = 1; h < kPathLength && entry.Hops[h] >= 0; ++h) {
    out = TextBuilder::WriteChar(out, ',');
    out = TextBuilder::WriteDecimal(out, entry.Hops[h]);
  }
  return out;
}

// An edit of the protocol addresses alone, or a change of priority between entries with the same
// hops, is an edit the unit must be sent: the whole entry counts. An unused entry is neither
// sent nor kept in a file, so what it may still hold counts for nothing.
int TRoutingPathsObj::ComparePath(int i, const TRoutingPathsObj& other, int j) const {
  const TRoutingTableEntry& a = Entry(i);
  const TRoutingTableEntry& b = other.Entry(j);
  if (!a.Used || !b.Used) return Order(a.Used != 0, b.Used != 0);
  if (a.SourceAddress != b.SourceAddress) return Order(a.SourceAddress, b.SourceAddress);
  if (a.SecondAddress != b.SecondAddress) return Order(a.SecondAddress, b.SecondAddress);
  return RoutingPaths::ComparePaths(a.Hops, b.Hops);
}

bool TRoutingPathsObj::Equals(const TRoutingPathsObj& other) const {
  for (int k = 0; k < kCount; ++k) {
    if (ComparePath(k, other, k) != 0) return false;
  }
  return true;
}

int TRoutingPathsObj::NextUsed(int i) const {
  if (!IsIndex(i)) return kCount;
  // The flags of the first word below i are masked off; later words are looked at whole.
  std::size_t word = Word(i);
  std::uint64_t bits = used_[word] & (~std::uint64_t{0} << (i % kWordBits));
  while (bits == 0) {
    if (++word == used_.size()) return kCount;
    bits = used_[word];
  }
  return static_cast<int>(word) * kWordBits + std::countr_zero(bits);
}

}  // namespace model
