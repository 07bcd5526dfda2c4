#pragma once

// What the answer to a command must look like to be that command's answer. A unit sends its echo,
// information lines and a result, in any layout the reply grammar reads: items on as many lines
// as it likes, items it does not list, words the grammar does not know. An answer is refused only
// on evidence that it belongs to another command: another command's echo, a result of another
// unit, routing entries where settings are due, settings where routing entries are due,
// identification lines where either is due. A try that read such an answer has failed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace model {

enum class AnswerShape {
  Result,          // a command that sets: the result alone
  ModelLine,       // "ATI": one line naming the model
  Identification,  // "ATI4": the model line, the date (may be an empty line), three key lines
  Settings,        // "AT&V": settings, in any layout of lines
  Routing,         // "AT&P?": routing entries, none for an empty table, and header lines
};

// The longest line of a unit's answer: a line read fails once it has gathered more characters
// than this before its line end (the engine's answer lines) or as many (the other line reads):
// a line still coming then is no answer.
inline constexpr int kMaxLineLength = 200;

// Every 762R-M unit's model line holds this; its firmware text follows it.
inline constexpr std::string_view kModelMarker = "KARVO K762R";
// The lines of an identification after its model line: the date and three key lines.
inline constexpr std::size_t kIdentificationLines = 5;
// The bytes a line of an answer takes besides its text: its line end, and the empty line some
// units put before it.
inline constexpr std::size_t kLineEnds = 4;

// Whether the information lines (trimmed, none empty) are an answer of the shape.
bool AnswerFits(AnswerShape shape, const std::vector<std::string>& lines);

// Whether a line holds a routing entry, its tokens cut as the reply grammar cuts them.
bool HoldsRoutingEntry(std::string_view line);

// Whether the identification's lines leave its date line out: a unit whose date line is empty
// sends its key lines right after the model line. The lines fit the Identification shape.
bool LacksDateLine(const std::vector<std::string>& lines);

// The most bytes the information lines of such an answer take, their line ends and the empty
// lines some units put between them included: a unit still sending after as many is not
// answering.
std::size_t LongestAnswer(AnswerShape shape);

// Whether a line is a command's echo ("AT..."), which no information line or result is: such a
// line that is not the echo of the command awaited belongs to another command.
bool IsCommandEcho(std::string_view line);

}  // namespace model
