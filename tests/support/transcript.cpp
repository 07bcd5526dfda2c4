/*
 * Keeps one time-ordered list of raw entries for both directions. For received bytes only, it also
 * splits them at each CR into lines. All of this sits under one mutex, and changed_ wakes threads
 * waiting for lines. Readers get copies, so they never hold references into the growing vectors.
 */
#include "transcript.h"

#include <algorithm>

namespace testsupport {

void Transcript::record(Direction direction, std::string_view bytes) {
  if (bytes.empty()) return;
  // The time is taken before the lock, so it marks when the bytes were read, not when the lock
  // came free.
  auto now = Clock::now();
  {
    std::lock_guard lock(mutex_);
    add(now, direction, bytes);
  }
  // The notification comes after the lock is released, so a woken waiter can take the lock at
  // once.
  changed_.notify_all();
}

std::size_t Transcript::recordWrite(std::string_view bytes,
                                    const std::function<std::size_t(std::string_view)>& write) {
  std::lock_guard lock(mutex_);
  auto now = Clock::now();
  std::size_t written = write(bytes);
  // Only the bytes that went out are recorded; a write of 0 leaves no entry.
  if (written > 0) add(now, Direction::Sent, bytes.substr(0, written));
  return written;
}

void Transcript::setListener(Listener* listener) {
  std::lock_guard lock(mutex_);
  listener_ = listener;
}

void Transcript::add(Clock::time_point time, Direction direction, std::string_view bytes) {
  entries_.push_back({time, direction, std::string(bytes)});
  if (listener_) listener_->entryAdded(entries_.back());
  if (direction != Direction::Received) return;
  for (char c : bytes) {
    partialLine_ += c;
    if (c == '\r') {
      // Bytes after the last CR stay in partialLine_: "AT\rAT&V" yields the line "AT\r" and keeps
      // "AT&V" for the next received entry.
      lines_.push_back({std::move(partialLine_), time});
      partialLine_.clear();
      if (listener_) listener_->lineReceived(lines_.back());
    }
  }
}

void Transcript::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  lines_.clear();
  partialLine_.clear();
}

std::vector<Transcript::Entry> Transcript::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

namespace {

std::string joined(const std::vector<Transcript::Entry>& entries, Transcript::Direction direction) {
  std::string bytes;
  for (const auto& entry : entries) {
    if (entry.direction == direction) bytes += entry.bytes;
  }
  return bytes;
}

}  // namespace

std::string Transcript::received() const {
  std::lock_guard lock(mutex_);
  return joined(entries_, Direction::Received);
}

std::string Transcript::sent() const {
  std::lock_guard lock(mutex_);
  return joined(entries_, Direction::Sent);
}

std::vector<std::string> Transcript::commandLines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& line : lines_) texts.push_back(line.text);
  return texts;
}

std::vector<Transcript::Line> Transcript::commands() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

int Transcript::count(std::string_view line) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == line; }));
}

bool Transcript::waitForCommands(std::size_t n, std::chrono::milliseconds deadline) const {
  std::unique_lock lock(mutex_);
  // The predicate guards against spurious wake-ups and decides the result at time-out.
  return changed_.wait_for(lock, deadline, [&] { return lines_.size() >= n; });
}

}  // namespace testsupport
