/*
 * Keeps a fake modem's outgoing bytes in three stores. The main queue holds chunks that send()
 * writes in order and paces. Late bytes are kept sorted by their time and moved to the end of the
 * queue once due. Held answers are queued whole by releaseAnswer(), and only while the main queue
 * is empty. send() sets each chunk's start from the previous chunk's finish plus its pause, and
 * writes as many bytes as the character time allows. It then leaves in next_ when it should be
 * called again.
 */
#include "output_queue.h"

#include <algorithm>

namespace testsupport {

void OutputQueue::push(Chunk chunk, Clock::time_point now) {
  // A chunk with no bytes, no pause and no close would do nothing, so it is not queued.
  if (chunk.bytes.empty() && !chunk.closeAfter && chunk.pause == Clock::duration{}) return;
  queue_.push_back({std::move(chunk), now, std::nullopt, 0});
}

void OutputQueue::pushLate(std::string bytes, Clock::time_point at) {
  late_.push_back({std::move(bytes), at});
  std::stable_sort(late_.begin(), late_.end(),
                   [](const Late& a, const Late& b) { return a.at < b.at; });
}

void OutputQueue::holdAnswer(std::vector<Chunk> chunks, Clock::time_point at) {
  if (chunks.empty()) return;
  // Answers over one path keep their order, whatever delay each was given.
  if (!held_.empty()) at = std::max(at, held_.back().at);
  held_.push_back({std::move(chunks), at});
}

bool OutputQueue::releaseAnswer(Clock::time_point now) {
  if (held_.empty() || !idle() || now < held_.front().at) return false;
  for (Chunk& chunk : held_.front().chunks) push(std::move(chunk), now);
  held_.pop_front();
  return true;
}

std::optional<OutputQueue::Clock::time_point> OutputQueue::nextAnswer() const {
  if (held_.empty()) return std::nullopt;
  return held_.front().at;
}

void OutputQueue::clear() {
  queue_.clear();
  late_.clear();
  held_.clear();
  next_.reset();
  blocked_ = false;
}

void OutputQueue::releaseLate(Clock::time_point now) {
  while (!late_.empty() && late_.front().at <= now) {
    queue_.push_back({{std::move(late_.front().bytes)}, now, std::nullopt, 0});
    late_.erase(late_.begin());
  }
}

bool OutputQueue::send(Clock::time_point now, Clock::duration characterTime, const Writer& write) {
  releaseLate(now);
  blocked_ = false;
  next_.reset();
  while (!queue_.empty()) {
    Queued& q = queue_.front();
    // The start is fixed once: no earlier than both the queuing and the previous chunk's finish,
    // plus the pause.
    if (!q.start) q.start = std::max(q.queuedAt, lastFinish_) + q.chunk.pause;
    if (now < *q.start) {
      next_ = q.start;
      break;
    }
    const std::string& bytes = q.chunk.bytes;
    std::size_t due = bytes.size();
    if (characterTime > Clock::duration{}) {
      // The bytes due by now: at 1 ms a character, 2.5 ms after the start gives 3, and the wake-up
      // at start + 3 ms lets the fourth one out.
      due = std::min<std::size_t>(due, (now - *q.start) / characterTime + 1);
    }
    if (due > q.sent) {
      std::size_t wanted = due - q.sent;
      std::size_t written = write(std::string_view(bytes).substr(q.sent, wanted));
      q.sent += written;
      if (written < wanted) {
        blocked_ = true;
        break;
      }
    }
    if (q.sent < bytes.size()) {
      next_ = *q.start + characterTime * static_cast<long>(q.sent);
      break;
    }
    // Pauses count from when the bytes really went out.
    lastFinish_ = characterTime > Clock::duration{}
                      ? *q.start + characterTime * static_cast<long>(bytes.size())
                      : Clock::now();
    bool close = q.chunk.closeAfter;
    queue_.pop_front();
    // Chunks queued behind a closing chunk stay unsent.
    if (close) return true;
  }
  if (!late_.empty() && (!next_ || late_.front().at < *next_)) {
    next_ = late_.front().at;
  }
  return false;
}

}  // namespace testsupport
