#pragma once

#include <string_view>

// Searching text. Positions are 1-based, 0 meaning "none".
namespace model {

// First occurrence of sub at or after the start (a start below 1 counts as 1); 0 when none or
// sub is empty.
int PosFrom(int start, std::string_view sub, std::string_view text);
// The n-th occurrence of sub (occurrences may overlap); 0 when there are fewer or n < 1.
int PosNth(std::string_view sub, std::string_view text, int n);
// The last occurrence of sub; 0 when none or sub is empty.
int LastPos(std::string_view sub, std::string_view text);
// The last occurrence of sub that begins at or before the start; 0 when none.
int LastPosFrom(std::string_view sub, std::string_view text, int start);
// The first position from the start (at least 1) whose character's membership of the set
// differs from the flag: with flag true the first character not in the set, with false the first
// in it; 0 if none.
int ScanChars(int start, std::string_view set, std::string_view text, bool flag);
// Position of the first character that is not 0-9; 0 when all are digits; 1 for an empty text.
int FirstNonDigit(std::string_view text);

}  // namespace model
