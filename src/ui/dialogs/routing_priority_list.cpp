/*
 * Keeps the priority arithmetic and the texts of the routing table list apart from the widgets: it
 * formats an entry into column texts, compares rows for sorting, and shifts, swaps and renumbers
 * priorities through pointers to the rows' objects. PathsToList and ListToPaths convert between
 * the table, indexed by priority, and those rows.
 */
#include "ui/dialogs/routing_priority_list.h"

#include <charconv>

namespace ui::RoutingPriorityList {

namespace {

constexpr int kRepeaterColumns = 6;

std::string Decimal(int value) { return std::to_string(value); }

// A column's text read as a whole decimal number; -1 for anything else.
int TextNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  // Empty text and any text with more than a number give -1, so "12 to 20" is -1.
  return error == std::errc() && last == end && !text.empty() ? value : -1;
}

std::string ColumnText(const TItemObject& row, int column) {
  if (column == kPriorityColumn) return Decimal(row.Priority);
  const RowTexts texts = FormatPath(row.Entry);
  if (column == kProtocolColumn) return texts.Protocol;
  if (column == kDestinationColumn) return texts.Destination;
  if (column == kPortColumn) return texts.Port;
  const int repeater = column - kFirstRepeaterColumn;
  return repeater >= 0 && repeater < kRepeaterColumns ? texts.Repeaters[static_cast<std::size_t>(repeater)]
                                                      : std::string();
}

// -1, 0 or 1 of two rows by one column.
int CompareColumn(const TItemObject& a, const TItemObject& b, int column) {
  if (column == kPriorityColumn) return (a.Priority > b.Priority) - (a.Priority < b.Priority);
  const std::string left = ColumnText(a, column);
  const std::string right = ColumnText(b, column);
  // Ports compare as text; other columns compare as numbers, where empty text and ranges count as
  // -1 and so come before plain numbers when ascending.
  if (column == kPortColumn) return left.compare(right) < 0 ? -1 : left == right ? 0 : 1;
  const int x = TextNumber(left);
  const int y = TextNumber(right);
  return (x > y) - (x < y);
}

}  // namespace

RowTexts FormatPath(const model::TRoutingTableEntry& entry) {
  RowTexts texts;
  const model::TRoutingPath& path = entry.Hops;
  // The last used hop is the destination and the hops before it are repeaters; with no hop used
  // there is no destination and the port shows RS232.
  const int last = model::RoutingPaths::LastUsedIndex(path);
  for (int i = 0; i < last && i < kRepeaterColumns; ++i)
    texts.Repeaters[static_cast<std::size_t>(i)] = Decimal(path[static_cast<std::size_t>(i)]);
  const int destination = last >= 0 ? path[static_cast<std::size_t>(last)] : -1;
  // The low seven bits are the shown address; the port bit picks RS485.
  if (destination >= 0) texts.Destination = Decimal(destination & 127);
  texts.Port = destination >= 0 && (destination & model::kRS485PortBit) ? "RS485" : "RS232";
  if (entry.SourceAddress >= 0) texts.Protocol = Decimal(entry.SourceAddress);
  if (entry.SecondAddress >= 0) {
    texts.Protocol = Decimal(entry.SourceAddress) + " to " + Decimal(entry.SecondAddress);
    if (destination >= 0) {
      const int d = destination & 127;
      // The destination range spans as many addresses as the protocol range: destination 5 with
      // addresses 100 to 110 shows "5 to 15".
      texts.Destination = Decimal(d) + " to " + Decimal(d + entry.SecondAddress - entry.SourceAddress);
    }
  }
  return texts;
}

TItemObject* FindPriority(const RoutingRows& rows, int p) {
  for (TItemObject* row : rows) {
    if (row->Priority == p) return row;
  }
  return nullptr;
}

int FindFreePriority(const RoutingRows& rows) {
  // The lowest priority below kLastPriority with no row; -1 when every one is taken.
  for (int p = 0; p < kLastPriority; ++p) {
    if (FindPriority(rows, p) == nullptr) return p;
  }
  return -1;
}

bool MakeRoomAt(const RoutingRows& rows, int p) {
  if (p < 0) return false;
  int free = p;
  while (free < kLastPriority && FindPriority(rows, free) != nullptr) ++free;
  // No free priority below kLastPriority: nothing has moved and false is returned.
  if (free >= kLastPriority) return false;
  // Shifting from the top down keeps priorities unique during the walk, so each lookup finds the
  // row not yet moved: rows at 2, 3, 4 with 5 free become 3, 4, 5.
  for (int q = free - 1; q >= p; --q) FindPriority(rows, q)->Priority = q + 1;
  return true;
}

void Renumber(const RoutingRows& rows) {
  int next = 0;
  // Priorities are visited in order and each row found gets the next number, so 0, 2, 5 become 0,
  // 1, 2; a row only moves to a number already passed and is not found twice.
  for (int p = 0; p < kLastPriority; ++p) {
    if (TItemObject* row = FindPriority(rows, p)) row->Priority = next++;
  }
}

bool Increase(const RoutingRows& rows, TItemObject& row) {
  const int p = row.Priority;
  if (p < 1) return false;
  // With no row directly above, the row moves up into the gap.
  if (TItemObject* above = FindPriority(rows, p - 1)) above->Priority = p;
  row.Priority = p - 1;
  return true;
}

bool Decrease(const RoutingRows& rows, TItemObject& row) {
  const int p = row.Priority;
  if (p < 0 || p >= kLastPriority) return false;
  TItemObject* below = FindPriority(rows, p + 1);
  if (below == nullptr) return false;
  below->Priority = p;
  row.Priority = p + 1;
  return true;
}

bool RowLess(const TItemObject& a, const TItemObject& b, bool forcePriority, int column,
             bool ascending) {
  // Forced priority order ignores the column and its direction.
  if (forcePriority) return a.Priority < b.Priority;
  const int order = CompareColumn(a, b, column);
  return ascending ? order < 0 : order > 0;
}

model::TRoutingPathsObj ListToPaths(const RoutingRows& rows) {
  model::TRoutingPathsObj table;
  for (const TItemObject* row : rows) {
    model::TRoutingTableEntry entry = row->Entry;
    // Every row becomes a used entry of a new table at its own priority.
    entry.Used = 1;
    table.SetEntry(row->Priority, entry);
  }
  return table;
}

std::vector<TItemObject> PathsToList(const model::TRoutingPathsObj& table) {
  std::vector<TItemObject> rows;
  // A row's priority is its index in the table.
  for (int p = table.NextUsed(0); p < model::TRoutingPathsObj::kCount; p = table.NextUsed(p + 1))
    rows.push_back({table.Entry(p), p});
  return rows;
}

}  // namespace ui::RoutingPriorityList
