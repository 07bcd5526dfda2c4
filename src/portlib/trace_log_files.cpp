// The text of the trace and dispatch-log files, and writing them.
#include <sys/utsname.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

#include "base_component.h"
#include "message_table.h"
#include "platform/atomic_file.h"
#include "platform/system_error.h"
#include "tick_timer.h"
#include "trace_log.h"

namespace portlib {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// Byte items wrap before passing column 78. Continuation lines of a log entry start at column 45,
// past the entry's prefix, which is at least 44 characters wide.
constexpr size_t kLastColumn = 78;
constexpr size_t kLogIndent = 45;
// Message-table codes: a kind's name is 15001 plus the kind and a subkind's is 15100 plus the
// subkind; the last two codes give the two heading lines.
constexpr int kLogKindText = 15001;
constexpr int kLogSubkindText = 15100;
constexpr int kLogHeading = 15501;
constexpr int kLogHeadingRule = 15502;

// How a status trigger's type shows in its allocation entry.
constexpr std::string_view kStatusTypeNames[] = {"(Not active)",         "(Modem status)",
                                                 "(Line status)",        "(Output buffer free)",
                                                 "(Output buffer used)", "(Output sent)"};

std::string HexItem(uint8_t byte) {
  // Five bytes hold "[HH]" and its terminator.
  char text[5];
  std::snprintf(text, sizeof text, "[%02X]", byte);
  return text;
}

// One byte as the files show it.
std::string ByteItem(uint8_t byte, bool allHex, bool hex) {
  if (allHex) return HexItem(byte);
  // In decimal mode a space prints as itself and byte 10 as "[10]"; in hex mode a space prints as
  // "[20]" and byte 10 as "[0A]".
  const uint8_t lowest = hex ? 33 : 32;
  if (byte >= lowest && byte <= 126) return std::string(1, static_cast<char>(byte));
  if (hex) return HexItem(byte);
  return "[" + std::to_string(byte) + "]";
}

// Appends items to a text, ending the line before an item that would pass the last column.
class TItemLines {
 public:
  TItemLines(std::string& out, size_t column, size_t indent)
      : out_(out), column_(column), indent_(indent) {}

  void Add(const std::string& item) {
    // Trace: at column 75, a four-character item would reach 79, so the line ends and the item
    // starts at the indent.
    if (column_ + item.size() > kLastColumn) {
      out_ += kCrLf;
      out_.append(indent_, ' ');
      column_ = indent_;
    }
    out_ += item;
    column_ += item.size();
  }

 private:
  std::string& out_;
  size_t column_;
  size_t indent_;
};

std::string GroupHeading(char kind) {
  if (kind == 'R') return "Receive: ";
  if (kind == 'T') return "Transmit: ";
  // Any other kind prints its character, as in "Special-X: ".
  return std::string("Special-") + kind + ": ";
}

// "%07.7d" of the milliseconds with a "." before the last two digits: 123 ms are "00001.23".
std::string LogTime(uint32_t ms) {
  char digits[16];
  // At least seven digits; larger values print in full, and the point always goes before the last
  // two digits.
  std::snprintf(digits, sizeof digits, "%07u", ms);
  std::string text = digits;
  text.insert(text.size() - 2, ".");
  return text;
}

std::string LogText(int code) { return MessageForCode(code); }

std::string LogEntryPrefix(const TLogBuffer& entry) {
  std::string subkind =
      entry.Subkind == 0 ? std::string() : LogText(kLogSubkindText + entry.Subkind);
  char line[128];
  std::snprintf(line, sizeof line, "%8s  %-8s  %-12s  %08x  ", LogTime(entry.TimeMs).c_str(),
                LogText(kLogKindText + entry.Kind).c_str(), subkind.c_str(), entry.DataValue);
  return line;
}

bool IsStatusAllocation(const TLogBuffer& entry) {
  return entry.Kind == static_cast<uint8_t>(TLogKind::TrigAllc) &&
         entry.Subkind == static_cast<uint16_t>(TLogSubkind::StatusTrigger) &&
         entry.Bytes.size() == 1 && entry.Bytes[0] < std::size(kStatusTypeNames);
}

void AppendLogEntry(std::string& out, const TLogBuffer& entry, bool allHex, bool hex) {
  std::string prefix = LogEntryPrefix(entry);
  out += prefix;
  // A status allocation shows the type name instead of its byte.
  if (IsStatusAllocation(entry)) {
    out += kStatusTypeNames[entry.Bytes[0]];
  } else {
    // The item lines start counting at the prefix's width, so the first bytes share the prefix's
    // line.
    TItemLines lines(out, prefix.size(), kLogIndent);
    for (uint8_t byte : entry.Bytes) lines.Add(ByteItem(byte, allHex, hex));
  }
  out += kCrLf;
}

std::string LocalDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d/%m/%y, %H:%M:%S", &local);
  return text;
}

std::string OperatingSystemText() {
  utsname name{};
  // If uname fails, the release is left out.
  if (::uname(&name) != 0) return "Linux";
  return std::string("Linux ") + name.release;
}

}  // namespace

TLogHeader CurrentLogHeader(const std::string& deviceName) {
  return {std::string("GNU C++ ") + __VERSION__, OperatingSystemText(), deviceName,
          LocalDateTime()};
}

std::string FormatTrace(std::span<const TTraceEntry> entries, bool allHex, bool hex) {
  std::string out;
  bool first = true;
  char kind = 0;
  std::optional<TItemLines> lines;
  for (const auto& entry : entries) {
    // Consecutive entries of one kind form one group, and a change of kind starts a new heading:
    // R, R, T gives two groups and R, T, R gives three.
    if (first || entry.Kind != kind) {
      if (!first) out += kCrLf;  // ends the last group's bytes
      if (!first) out += kCrLf;  // the empty line between groups
      out += GroupHeading(entry.Kind);
      out += kCrLf;
      // The bytes of a group wrap with no indent.
      lines.emplace(out, 0, 0);
      kind = entry.Kind;
      first = false;
    }
    lines->Add(ByteItem(entry.Byte, allHex, hex));
  }
  // Empty input gives an empty text; otherwise the last group's line is ended.
  if (!first) out += kCrLf;
  return out;
}

std::string FormatLog(const TLogHeader& header, std::span<const TLogBuffer* const> entries,
                      bool allHex, bool hex) {
  std::string out;
  auto line = [&out](const std::string& text) {
    out += text;
    out += kCrLf;
  };
  // The version line comes first, then the header fields, then the heading lines from the message
  // table.
  line("ZOLT " + std::string(kZlVersion));
  line("Compiler : " + header.Compiler);
  line("Operating System : " + header.OperatingSystem);
  line("Device: " + header.Device);
  line("Date/time: " + header.DateTime);
  line(LogText(kLogHeading));
  line(LogText(kLogHeadingRule));
  for (const TLogBuffer* entry : entries) AppendLogEntry(out, *entry, allHex, hex);
  return out;
}

int32_t WriteTextFile(const std::filesystem::path& name, const std::string& text, bool append) {
  try {
    std::string content;
    // Appending reads the whole old file and writes old plus new through the atomic write, so the
    // file is always replaced rather than extended.
    if (append && FileExistsZ(name)) {
      std::ifstream old(name, std::ios::binary);
      // An existing file that cannot be opened for reading gives -EACCES.
      if (!old) return -EACCES;
      content.assign(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>());
    }
    content += text;
    platform::writeFileAtomically(name, content);
    return 0;
  } catch (const platform::SystemError& error) {
    // A non-positive code becomes EIO, so a caught failure always gives a negative result.
    return -(error.code() > 0 ? error.code() : EIO);
  }
}

}  // namespace portlib
