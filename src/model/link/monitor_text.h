#pragma once

#include <string>
#include <string_view>
#include <vector>

// Showing received text the way a simple terminal does.
namespace model {

// A line feed becomes carriage return + line feed and a carriage return is dropped, so CR LF and
// a lone LF both end up as CR LF. (Dropping the character after a CR as well, as older versions
// did, lost data and every line break of CR LF streams.)
std::string NormaliseLineBreaks(std::string_view text);

// Appends received data to text (the whole content of a line list, lines joined by CR LF) whose
// last line has the cursor at column: carriage return moves to column 0, line feed starts a new
// line, backspace moves back one column when above 0, NUL is ignored, and any other character
// overwrites the character under the cursor or extends the last line.
void AppendTextToLines(std::string& text, int& column, std::string_view data, char backspace,
                       char lineFeed, char carriageReturn);

// When the list holds more than max lines, deletes lines from the top until keep lines are left;
// returns the number deleted.
int TrimStringsToMax(std::vector<std::string>& lines, int keep, int max);

}  // namespace model
