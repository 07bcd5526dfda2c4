#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The bytes a fake modem has still to send, in order, each chunk after a pause behind the one
// before it, and optionally paced at the line's character time. Late answers wait beside the
// queue for their own time; held answers wait beside it for their time and a free line. Used by
// the fake's thread only.
class OutputQueue {
 public:
  using Clock = std::chrono::steady_clock;
  struct Chunk {
    std::string bytes;
    Clock::duration pause{};  // after the previous chunk has gone out
    bool closeAfter = false;  // the device vanishes once these bytes are out
  };
  // Writes what it can without blocking; returns the number of bytes taken.
  using Writer = std::function<std::size_t(std::string_view)>;

  void push(Chunk chunk, Clock::time_point now);
  // Bytes that go out at a given time, whatever the queue holds then.
  void pushLate(std::string bytes, Clock::time_point at);
  // An answer that goes out whole, no earlier than at and never before an answer held earlier,
  // once releaseAnswer() finds the line free.
  void holdAnswer(std::vector<Chunk> chunks, Clock::time_point at);
  // Queues the first held answer when it is due at now and nothing else is queued; true when it
  // did. The caller knows whether a command line is being received, and calls only when not.
  bool releaseAnswer(Clock::time_point now);
  // When the first held answer falls due; nullopt when none is held.
  std::optional<Clock::time_point> nextAnswer() const;
  void clear();

  // Nothing is queued (late and held answers aside): the modem may read its next command.
  bool idle() const { return queue_.empty(); }
  // The writer would block: wait for the device to take bytes.
  bool blocked() const { return blocked_; }

  // Sends what is due at now, each byte no earlier than its paced time. Returns true when a chunk
  // marked closeAfter has gone out.
  bool send(Clock::time_point now, Clock::duration characterTime, const Writer& write);
  // When send() has something to do next; nullopt when nothing waits.
  std::optional<Clock::time_point> nextTime() const { return next_; }

 private:
  struct Queued {
    Chunk chunk;
    Clock::time_point queuedAt;
    std::optional<Clock::time_point> start;
    std::size_t sent = 0;
  };
  struct Late {
    std::string bytes;
    Clock::time_point at;
  };
  struct Held {
    std::vector<Chunk> chunks;
    Clock::time_point at;
  };

  void releaseLate(Clock::time_point now);

  std::deque<Queued> queue_;
  std::vector<Late> late_;
  std::deque<Held> held_;
  Clock::time_point lastFinish_{};
  std::optional<Clock::time_point> next_;
  bool blocked_ = false;
};

}  // namespace testsupport
