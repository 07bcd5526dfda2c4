#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace testsupport {

// The program's end of a serial line, without any protocol: opens a tty path (a fake modem's
// slave), writes bytes and reads them back with deadlines. For tests that check a fixture by raw
// exchanges.
class RawPort {
 public:
  explicit RawPort(const std::string& path);  // throws std::runtime_error when it cannot open
  ~RawPort();
  RawPort(const RawPort&) = delete;
  RawPort& operator=(const RawPort&) = delete;

  int fd() const { return fd_; }
  void write(std::string_view bytes);  // throws when not every byte was written

  // Reads up to and including the first terminator; on time-out returns what arrived. Bytes after
  // the terminator stay for the next read.
  std::string readUntil(std::string_view terminator,
                        std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Reads until exactly n bytes arrived, the deadline passed or the other side vanished.
  std::string readCount(std::size_t n,
                        std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Reads until the other side vanishes (read error or end) or the deadline passes; true when it
  // vanished. What was read before is returned in bytes.
  bool readUntilGone(std::string& bytes,
                     std::chrono::milliseconds deadline = std::chrono::seconds(10));

  // Sets the line speed (8N1, raw) with termios; a pty keeps it for the other side to read.
  void setSpeed(unsigned baud);

 private:
  enum class ReadResult { Data, Timeout, Gone };
  ReadResult readSome(std::chrono::steady_clock::time_point until);
  std::string take(std::size_t n);

  int fd_ = -1;
  std::string pending_;
};

}  // namespace testsupport
