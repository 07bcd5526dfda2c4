#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What the answer to a command must look like to be that command's answer. A unit sends its echo,
// information lines and a result; the information lines of a late answer to another command, of
// another try's answer arriving now, or of a unit that talks on are not this command's, and a try
// that read them has failed.
namespace model {

enum class AnswerShape {
  Result,          // a command that sets: the result alone
  ModelLine,       // "ATI": one line naming the model
  Identification,  // "ATI4": the model line, the date and three key lines
  Settings,        // "AT&V": a whole configuration, in any layout of lines
  Routing,         // "AT&P?": routing entries only, none for an empty table
};

// Every 762R-M unit's model line holds this; its firmware text follows it.
inline constexpr std::string_view kModelMarker = "KARVO K762R";
// The lines of an identification after its model line: the date and three key lines.
inline constexpr std::size_t kIdentificationLines = 5;

// Whether the information lines (trimmed, none empty) have the shape. A configuration must list
// every setting that every unit lists (the items of version 3 aside); items it does not know may
// come besides.
bool AnswerFits(AnswerShape shape, const std::vector<std::string>& lines);

// The most bytes the information lines of such an answer take, their line ends and the empty
// lines some units put between them included: a unit still sending after as many is not
// answering.
std::size_t LongestAnswer(AnswerShape shape);

// Whether a line is a command's echo ("AT..."), which no information line or result is: such a
// line that is not the echo of the command awaited belongs to another command.
bool IsCommandEcho(std::string_view line);

// Whether a command line sends the item as it stands ("E0" in "ATE0 Q0 V1", "Q1" in "ATQ1"):
// items are separated by blanks, the first one after "AT".
bool CommandHoldsItem(std::string_view command, std::string_view item);

// The item a token of a reply reports: "&U" for "&U12", "S7" for "S7:9", "&P3" for "&P3=1:2",
// "FT" for "FT=460.0", "E" for "E1"; empty for a token that is no item.
std::string_view ReplyItemKey(std::string_view token);

}  // namespace model
