/*
 * Converts transcript records to and from a one-line text form, and appends them to a file as a
 * Transcript reports them. transcriptRecordText writes the kind letter, the time as milliseconds
 * with three decimals, and the escaped bytes in quotes. parseTranscriptRecord reverses that with
 * parseMilliseconds and unescaped, and parseTranscriptText splits a file's text at LF.
 * TranscriptFile registers itself as the transcript's listener once its file is open and
 * unregisters in its destructor. It turns each entry and command line into one record, written by
 * a single write call, with times counted from its own construction.
 */
#include "transcript_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace testsupport {

namespace {

// Indexed by a nibble 0..15, so hex escapes always come out in lower case.
constexpr char kHexDigits[] = "0123456789abcdef";

// Each byte becomes one to four characters and never a raw CR or LF, so a record stays on one
// line: 'A' stays "A", CR becomes "\r", and 0xff becomes "\xff".
void appendEscaped(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    // The unsigned copy makes bytes from 0x80 up compare as 128..255 and shift to indices 8..15,
    // where a negative char could not.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        // Only 0x20..0x7e pass through unchanged; DEL and every control byte without a named
        // escape get a hex escape.
        if (byte >= 0x20 && byte < 0x7f) {
          out += c;
        } else {
          out += "\\x";
          // The high nibble goes first, so 0x01 writes "\x01".
          out += kHexDigits[byte >> 4];
          out += kHexDigits[byte & 0xf];
        }
    }
  }
}

// Takes upper case as well, though appendEscaped only writes lower case.
std::optional<int> hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// The bytes of an escaped text without its quotes; nullopt when an escape is malformed.
std::optional<std::string> unescaped(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A bare quote means the quoted part ended early, as in the bytes a"b.
    if (text[i] == '"') return std::nullopt;  // quotes inside are always escaped
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    // A backslash as the last character has nothing to escape.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 't':
        bytes += '\t';
        break;
      case '\\':
      case '"':
        bytes += text[i];
        break;
      case 'x': {
        // Both hex digits must still be inside the text, so "\x4" at the end is malformed.
        if (i + 2 >= text.size()) return std::nullopt;
        auto high = hexValue(text[i + 1]);
        auto low = hexValue(text[i + 2]);
        if (!high || !low) return std::nullopt;
        // The high digit times 16 plus the low one, so "ff" gives 15 * 16 + 15 = 255.
        bytes += static_cast<char>(*high * 16 + *low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return bytes;
}

// The whole part counts milliseconds and the three decimals count microseconds: "12.031" gives 12
// * 1000 + 31 = 12031 µs. Exactly three digits must follow the point, so "1.00" is rejected.
std::optional<std::chrono::microseconds> parseMilliseconds(std::string_view text) {
  auto point = text.find('.');
  if (point == std::string_view::npos || text.size() - point != 4) return std::nullopt;
  long long whole = 0;
  int fraction = 0;
  auto [wholeEnd, wholeError] = std::from_chars(text.data(), text.data() + point, whole);
  auto [fractionEnd, fractionError] =
      std::from_chars(text.data() + point + 1, text.data() + text.size(), fraction);
  // A point at the start leaves no whole part (".000"), and the end checks require every character
  // on both sides of the point to be a digit that from_chars consumed.
  if (point == 0 || wholeError != std::errc{} || wholeEnd != text.data() + point ||
      fractionError != std::errc{} || fractionEnd != text.data() + text.size()) {
    return std::nullopt;
  }
  return std::chrono::microseconds(whole * 1000 + fraction);
}

}  // namespace

std::string transcriptRecordText(const TranscriptRecord& record) {
  auto us = record.time.count();
  // For a non-negative time the remainder is 0..999, so the padding below adds zero to two zeros:
  // 5 µs gives "0.005".
  std::string fraction = std::to_string(us % 1000);
  // The kind's enum value is its letter.
  std::string text(1, static_cast<char>(record.kind));
  text += ' ' + std::to_string(us / 1000) + '.' + std::string(3 - fraction.size(), '0') +
          fraction + " \"";
  appendEscaped(text, record.bytes);
  text += "\"\n";
  return text;
}

std::optional<TranscriptRecord> parseTranscriptRecord(std::string_view line) {
  using Kind = TranscriptRecord::Kind;
  // Checked before line[1] is read. A record needs at least its kind, a blank and a closing quote.
  if (line.size() < 4 || line[1] != ' ' || !line.ends_with('"')) return std::nullopt;
  TranscriptRecord record;
  switch (line[0]) {
    case 'R':
    case 'S':
    case 'C':
      record.kind = static_cast<Kind>(line[0]);
      break;
    default:
      return std::nullopt;
  }
  // The search starts after the kind's blank, so the blank found is the one ending the time.
  auto blank = line.find(' ', 2);
  // The opening quote must stand right after that blank and before the final quote. "R 1.000 \""
  // is nine characters long and has blank 7, so 9 > 8 rejects it.
  if (blank == std::string_view::npos || blank + 2 > line.size() - 1 || line[blank + 1] != '"') {
    return std::nullopt;
  }
  auto time = parseMilliseconds(line.substr(2, blank - 2));
  // Drops the blank, the opening quote and the final quote, keeping only what lies between the
  // quotes.
  auto bytes = unescaped(line.substr(blank + 2, line.size() - blank - 3));
  if (!time || !bytes) return std::nullopt;
  record.time = *time;
  record.bytes = std::move(*bytes);
  return record;
}

std::vector<TranscriptRecord> parseTranscriptText(std::string_view text) {
  std::vector<TranscriptRecord> records;
  // Only text up to an LF is taken, so a last line without its LF is never parsed.
  for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    auto record = parseTranscriptRecord(text.substr(0, end));
    if (!record) {
      throw std::runtime_error("not a transcript record: '" + std::string(text.substr(0, end)) +
                               "'");
    }
    records.push_back(std::move(*record));
    text.remove_prefix(end + 1);
  }
  return records;
}

TranscriptFile::TranscriptFile(Transcript& transcript, const std::filesystem::path& path)
    : transcript_(transcript), path_(path), start_(Transcript::Clock::now()) {
  // O_TRUNC empties a file left by an earlier run; O_APPEND puts each write at the file's end.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    throw std::runtime_error("cannot write the transcript " + path.string() + ": " +
                             std::strerror(errno));
  }
  // Registered only after the open succeeded, so a throw above leaves the transcript without this
  // listener.
  transcript_.setListener(this);
}

TranscriptFile::~TranscriptFile() {
  // The listener is removed before the descriptor is closed, so the transcript has no pointer to
  // this object once it is gone.
  transcript_.setListener(nullptr);
  ::close(fd_);
}

void TranscriptFile::entryAdded(const Transcript::Entry& entry) {
  // Any direction other than Received is recorded as S.
  write(entry.direction == Transcript::Direction::Received ? TranscriptRecord::Kind::Received
                                                           : TranscriptRecord::Kind::Sent,
        entry.time, entry.bytes);
}

void TranscriptFile::lineReceived(const Transcript::Line& line) {
  write(TranscriptRecord::Kind::Command, line.time, line.text);
}

// Runs on the fake's thread: a failure is told once on stderr, as nothing there can take it.
void TranscriptFile::write(TranscriptRecord::Kind kind, Transcript::Clock::time_point time,
                           std::string_view bytes) {
  // Measured from start_, so a file's first record is close to 0.000.
  auto since = std::chrono::duration_cast<std::chrono::microseconds>(time - start_);
  // Clamped so that a time stamped before start_ records as 0.000 rather than a negative time.
  std::string text = transcriptRecordText({kind, std::max(since, std::chrono::microseconds{0}),
                                           std::string(bytes)});
  ssize_t n = ::write(fd_, text.data(), text.size());
  // A complete write returns here. Once failed_ is set, later failures also return silently, so
  // the report below is made only for the first failure.
  if (n == static_cast<ssize_t>(text.size()) || failed_) return;
  failed_ = true;
  std::cerr << "fake modem: cannot write the transcript " << path_.string() << ": "
            << (n < 0 ? std::strerror(errno) : "short write") << std::endl;
}

}  // namespace testsupport
