#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transcript.h"

namespace testsupport {

// One line of a transcript file. The file holds one record a line, in the order recorded:
//   <kind> <milliseconds since the file was started, three decimals> "<escaped bytes>"
//   R 12.031 "ATI\r"
//   C 12.031 "ATI\r"
//   S 12.090 "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n"
// R: bytes received, as read; S: bytes sent, as written; C: a command line received, with its CR.
// Bytes escape as \r \n \t \\ \" and \xHH for any other byte outside printable ASCII.
struct TranscriptRecord {
  enum class Kind : char { Received = 'R', Sent = 'S', Command = 'C' };
  Kind kind = Kind::Received;
  std::chrono::microseconds time{0};
  std::string bytes;

  bool operator==(const TranscriptRecord&) const = default;
};

// The record's line, with its LF.
std::string transcriptRecordText(const TranscriptRecord& record);
// A line without its LF; nullopt when it is not a record.
std::optional<TranscriptRecord> parseTranscriptRecord(std::string_view line);
// The complete records of a file's text. A last line without its LF is still being written and is
// left out; a malformed line throws std::runtime_error naming it.
std::vector<TranscriptRecord> parseTranscriptText(std::string_view text);

// Keeps a transcript in a file as it grows, each record written whole by one write, so another
// process (a test driving the fake_modem executable) can read the file while the fake serves. A
// command line is in the file before the fake answers it; bytes sent are recorded just after they
// went out, so a reader that has them may have to wait a moment for their record.
class TranscriptFile : private Transcript::Listener {
 public:
  // Creates or empties the file and writes into it what the transcript records from now on, until
  // destroyed; the transcript must outlive it. Throws std::runtime_error when the file cannot be
  // created.
  TranscriptFile(Transcript& transcript, const std::filesystem::path& path);
  ~TranscriptFile() override;
  TranscriptFile(const TranscriptFile&) = delete;
  TranscriptFile& operator=(const TranscriptFile&) = delete;

 private:
  void entryAdded(const Transcript::Entry& entry) override;
  void lineReceived(const Transcript::Line& line) override;
  void write(TranscriptRecord::Kind kind, Transcript::Clock::time_point time,
             std::string_view bytes);

  Transcript& transcript_;
  std::filesystem::path path_;
  int fd_ = -1;
  Transcript::Clock::time_point start_;
  bool failed_ = false;  // a write failed and was reported once
};

}  // namespace testsupport
