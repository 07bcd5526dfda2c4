#pragma once
// The rules of the routing table's priority list, without a window: the texts of a row, the
// search for a free priority, making room for an insert, closing the gaps, moving a row up or
// down, and the order of the rows. The list dialog keeps one TItemObject per row and calls these
// on the rows it has.

#include <array>
#include <string>
#include <vector>

#include "model/routing/routing_paths.h"
#include "model/routing/routing_tables.h"

namespace ui {

// One row of the list: a copy of its routing table entry and its priority (the entry's index
// once the list is written back to the table).
struct TItemObject {
  model::TRoutingTableEntry Entry;
  int Priority = -1;
};

using RoutingRows = std::vector<TItemObject*>;

namespace RoutingPriorityList {

inline constexpr int kLastPriority = model::TRoutingPathsObj::kCount - 1;  // 99

// The texts of a row's columns after the priority.
struct RowTexts {
  std::string Protocol;                   // "5", or "100 to 120" with a last address
  std::array<std::string, 6> Repeaters;   // the repeaters in use, the rest empty
  std::string Destination;                // "7", or "110 to 130" with a last address
  std::string Port;                       // "RS232" or "RS485"
};
RowTexts FormatPath(const model::TRoutingTableEntry& entry);

// The row holding priority p; null when none does.
TItemObject* FindPriority(const RoutingRows& rows, int p);
// The first priority from 0 that no row holds; -1 when 0..98 are all taken (99 is never given
// out: new rows always leave the lowest priority free).
int FindFreePriority(const RoutingRows& rows);
// Frees priority p (0..98): the rows from p up to the first free priority below 99 each move
// one priority lower. False, with nothing moved, when no priority from p to 98 is free.
bool MakeRoomAt(const RoutingRows& rows, int p);
// The rows at priorities 0..98 take the priorities 0, 1, 2, ... in their order; a row at 99
// keeps it.
void Renumber(const RoutingRows& rows);
// The row moves one priority higher (p - 1), exchanging with the row there; false for p < 1.
bool Increase(const RoutingRows& rows, TItemObject& row);
// The row exchanges with the row one priority lower (p + 1); false when there is none or p is 99.
bool Decrease(const RoutingRows& rows, TItemObject& row);

// The order of the list: by priority while forced; otherwise by the column (0 the priority,
// the port column by text, every other column by its text read as a whole number, -1 when it is
// not one), reversed when not ascending.
enum : int { kPriorityColumn = 0, kProtocolColumn = 1, kFirstRepeaterColumn = 2,
             kDestinationColumn = 8, kPortColumn = 9, kColumnCount = 10 };
bool RowLess(const TItemObject& a, const TItemObject& b, bool forcePriority, int column,
             bool ascending);

// A table with the rows' entries at their priorities, marked used; every other entry unused.
model::TRoutingPathsObj ListToPaths(const RoutingRows& rows);
// A row for every used entry of the table, in priority order.
std::vector<TItemObject> PathsToList(const model::TRoutingPathsObj& table);

}  // namespace RoutingPriorityList

}  // namespace ui
