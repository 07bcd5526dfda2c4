#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace portlib {

// One row of the library's message table: a code as stored (errors negative, status and log
// texts positive) and its text.
struct TMessageEntry {
  int32_t Number;
  std::string_view Text;
};

// The rows, sorted by the absolute value of Number, no two sharing one.
std::span<const TMessageEntry> MessageTable();

// The table's text for a code (reduced to its low 16 bits as a signed value, sign ignored), cut
// to 255 characters. A code without a row of its own but inside one of the table's groups gets
// the group's name and the number ("Fax error 8010"); the operating-system group (0..162) gets
// nothing here, so that MessageOrSystemText can use the system's own text. Empty otherwise.
std::string MessageForCode(int32_t code);

// MessageForCode; when that is empty, the system's text for the absolute code (strerror's
// untranslated description), control characters made blanks and runs of blanks made
// one; for an operating-system code the system does not know either, "I/O error" and the number.
// Empty when no source has a text.
std::string MessageOrSystemText(int32_t code);

}  // namespace portlib
