/*
 * Helpers that show received text the way a simple terminal does: line breaks are turned into CR
 * LF, bytes are applied to the last line under cursor rules, and old lines are trimmed from the
 * top.
 */
#include "model/link/monitor_text.h"

#include <algorithm>

namespace model {

std::string NormaliseLineBreaks(std::string_view text) {
  std::string out;
  // The extra eighth leaves room for the CRs added before line feeds.
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void AppendTextToLines(std::string& text, int& column, std::string_view data, char backspace,
                       char lineFeed, char carriageReturn) {
  // A negative column is treated as 0.
  column = std::max(column, 0);
  for (char c : data) {
    if (c == carriageReturn) {
      column = 0;
    } else if (c == lineFeed) {
      text += "\r\n";
      column = 0;
    } else if (c == backspace) {
      if (column > 0) --column;
    } else if (c != '\0') {
      const auto lastLf = text.rfind('\n');
      const std::size_t lineStart = lastLf == std::string::npos ? 0 : lastLf + 1;
      const std::size_t lineLength = text.size() - lineStart;
      ++column;
      // With "abc" at column 1, 'X' moves the column to 2, which is within the line, so index 1 is
      // overwritten and the line becomes "aXc". From column 5 the character is appended instead,
      // and the column becomes 4.
      if (static_cast<std::size_t>(column) <= lineLength) {
        text[lineStart + column - 1] = c;
      } else {
        text += c;
        column = static_cast<int>(lineLength + 1);
      }
    }
  }
}

int TrimStringsToMax(std::vector<std::string>& lines, int keep, int max) {
  const int count = static_cast<int>(lines.size());
  if (count <= max) return 0;
  // With 25 lines, max 20 and keep 15, 10 lines are deleted. A negative keep counts as 0, which
  // deletes every line.
  const int deleted = std::max(count - std::max(keep, 0), 0);
  lines.erase(lines.begin(), lines.begin() + deleted);
  return deleted;
}

}  // namespace model
