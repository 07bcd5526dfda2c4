#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Every byte a fake modem received and sent, with the time it was read or written. Thread-safe:
// the fake's thread records, tests read and wait.
class Transcript {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Direction { Received, Sent };
  struct Entry {
    Clock::time_point time;
    Direction direction;
    std::string bytes;
  };
  // A received line, ended by CR; its time is that of the read that brought the CR.
  struct Line {
    std::string text;  // with its CR: "AT&V\r", or "\r" for the bare connection query
    Clock::time_point time;
  };
  // Told of each entry and each completed command line as they are recorded, in order, under the
  // transcript's lock; so a listener never calls back into the transcript.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void entryAdded(const Entry& entry) = 0;
    virtual void lineReceived(const Line& line) = 0;
  };

  // Sets the one listener (nullptr: none) for what is recorded from now on; the caller keeps it
  // alive until it is replaced.
  void setListener(Listener* listener);

  void record(Direction direction, std::string_view bytes);
  // Runs a write of bytes (returning how many went out) and records what went out, holding the
  // transcript meanwhile: whoever has read the bytes finds them recorded.
  std::size_t recordWrite(std::string_view bytes,
                          const std::function<std::size_t(std::string_view)>& write);
  void clear();

  std::vector<Entry> entries() const;
  std::string received() const;
  std::string sent() const;

  // The received lines in order, each with its CR; bytes after the last CR are not a line yet.
  std::vector<std::string> commandLines() const;
  std::vector<Line> commands() const;
  // How often exactly this line (with its CR) was received: the number of tries of a command.
  int count(std::string_view line) const;

  // Waits until at least n lines have been received since the last clear(); false on time-out.
  bool waitForCommands(std::size_t n,
                       std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  void add(Clock::time_point time, Direction direction, std::string_view bytes);

  std::vector<Entry> entries_;
  std::vector<Line> lines_;
  std::string partialLine_;
  Listener* listener_ = nullptr;
};

}  // namespace testsupport
