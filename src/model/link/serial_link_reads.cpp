// The read primitives of TVVComm2: single reads under the port time-outs, and the polls built on
// them. Every wait sleeps in poll() and lets the host pump its events between polls.
#include <algorithm>
#include <chrono>

#include "model/link/serial_link.h"

namespace model {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr platform::CommTimeouts kReadAtOnce{platform::kMaxDword, 0, 0, 0, 0};

milliseconds Remaining(Clock::time_point deadline) {
  return std::max(std::chrono::ceil<milliseconds>(deadline - Clock::now()), milliseconds(0));
}

}  // namespace

int TVVComm2::Read(int n, std::string* received) {
  if (received != nullptr) received->clear();
  if (!IsOpen() || n <= 0) return 0;
  // The buffer is the read's own: a link is idle nearly all its life (a system file holds two
  // per unit), and a host pumped while the read waits may read again.
  char buffer[kReceiveBufferSize];
  const std::size_t size = static_cast<std::size_t>(std::min(n, kReceiveBufferSize));
  const platform::IoResult result =
      platform::readWithTimeouts(device_, buffer, size, activeTimeouts_, pumpHook());
  const std::string text(buffer, result.count);
  noteReadFailure(result);
  if (received != nullptr) *received = text;
  // Nothing received is nothing to show or log.
  if (!text.empty()) {
    DataReceived(text);
    pumpIfDue();
  }
  return static_cast<int>(result.count);
}

int TVVComm2::ReadChar(char& c) {
  std::string got;
  const int count = Read(1, &got);
  c = count == 1 ? got[0] : ' ';
  return count;
}

bool TVVComm2::ReadAll(std::string& text, int max, int timeoutMs) {
  text.clear();
  const auto deadline = Clock::now() + milliseconds(timeoutMs);
  char c = 0;
  while (static_cast<int>(text.size()) < max && Clock::now() < deadline) {
    if (ReadChar(c) == 0) return true;
    text += c;
  }
  return false;
}

bool TVVComm2::ReadUntilChar(std::string& text, char terminator, int max, int timeoutMs) {
  text.clear();
  const auto deadline = Clock::now() + milliseconds(timeoutMs);
  for (;;) {
    char c = 0;
    if (ReadChar(c) == 0) return false;
    if (c == terminator) return true;
    text += c;
    if (max > 0 && static_cast<int>(text.size()) >= max) return false;
    if (timeoutMs >= 1 && Clock::now() >= deadline) return false;
  }
}

bool TVVComm2::ReadUntilString(std::string& text, const std::string& terminator, int max,
                               int timeoutMs) {
  text.clear();
  const auto deadline = Clock::now() + milliseconds(timeoutMs);
  for (;;) {
    char c = 0;
    if (ReadChar(c) == 0) return false;
    text += c;
    if (const auto at = text.find(terminator); at != std::string::npos) {
      text.erase(at);
      return true;
    }
    if (max > 0 && static_cast<int>(text.size()) >= max) return false;
    if (timeoutMs >= 1 && Clock::now() >= deadline) return false;
  }
}

bool TVVComm2::readAvailable(std::string& text, std::size_t max) {
  if (!device_.isOpen()) return false;
  char buffer[kReceiveBufferSize];
  const platform::IoResult result = platform::readWithTimeouts(
      device_, buffer, std::min(max, sizeof buffer), kReadAtOnce);
  text.append(buffer, result.count);
  if (result.status == platform::IoStatus::Done) return true;
  noteReadFailure(result);
  return false;
}

void TVVComm2::noteReadFailure(const platform::IoResult& result) {
  if (result.status == platform::IoStatus::Gone) lost_ = true;
  if ((result.status == platform::IoStatus::Gone || result.status == platform::IoStatus::Failed) &&
      debugger_)
    debugger_->LogError(result.error, "Error reading from CommFile");
}

int TVVComm2::ReadWithTimeouts(std::string& text, int max, int interCharMs, int firstCharMs,
                               int totalMs, bool* cut) {
  text.clear();
  if (cut != nullptr) *cut = false;
  if (!IsOpen()) return 0;
  TCommTimeouts saved;
  GetTimeouts(saved);
  SetNonBlocking();
  const auto end = Clock::now() + milliseconds(totalMs);
  bool alive = true;
  if (max >= 1) {
    const auto deadline = std::min(Clock::now() + milliseconds(firstCharMs), end);
    while (alive && text.empty() && Clock::now() < deadline) {
      platform::waitForInput(device_, Remaining(deadline), pumpHook());
      alive = readAvailable(text, 1);
    }
  }
  const int count = static_cast<int>(text.size());
  if (count == 1 && max == 1) DataReceived(text);
  if (count == 1 && max > 1) {
    const bool endedInSilence = gatherUntilSilence(text, static_cast<std::size_t>(max),
                                                   milliseconds(interCharMs), end, alive);
    if (cut != nullptr) *cut = alive && !endedInSilence;
  }
  SetTimeoutsRecord(saved);
  return static_cast<int>(text.size());
}

// Gathers bytes after the first until a silence of gap, limit bytes or the end; true when a
// silence ended it.
bool TVVComm2::gatherUntilSilence(std::string& text, std::size_t limit, milliseconds gap,
                                  Clock::time_point end, bool& alive) {
  std::string pending = text;
  auto deadline = std::min(Clock::now() + gap, end);
  while (alive && text.size() < limit && Clock::now() < deadline) {
    const std::size_t before = text.size();
    alive = readAvailable(text, limit - before);
    if (text.size() > before) {
      pending.append(text, before);
      deadline = std::min(Clock::now() + gap, end);
      pumpIfDue();
      continue;
    }
    // A pause: show what came so far, then wait for more.
    if (!pending.empty()) DataReceived(pending);
    pending.clear();
    if (alive) platform::waitForInput(device_, Remaining(deadline), pumpHook());
  }
  if (!pending.empty()) DataReceived(pending);
  return text.size() < limit && deadline < end;
}

bool TVVComm2::ReadNumber(std::string& text, std::string_view skipSet, int max, int timeoutMs) {
  text.clear();
  const auto deadline = Clock::now() + milliseconds(timeoutMs);
  int taken = 0;
  // One more byte, within the bounds; false when a read returns nothing.
  auto next = [&](char& c, bool& bounded) {
    bounded = taken < max && Clock::now() < deadline;
    if (!bounded || ReadChar(c) == 0) return false;
    ++taken;
    return true;
  };
  char c = 0;
  bool bounded = true;
  do {
    if (!next(c, bounded)) return false;
  } while (skipSet.find(c) != std::string_view::npos);
  while (c >= '0' && c <= '9') {
    text += c;
    if (!next(c, bounded)) break;
  }
  return bounded && !text.empty();
}

}  // namespace model
