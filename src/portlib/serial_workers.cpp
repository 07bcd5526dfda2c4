// The read, write and status threads of the serial device layer.
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "errors.h"
#include "error_codes.h"
#include "platform/system_error.h"
#include "serial_dispatcher.h"

namespace portlib {

using namespace codes;

namespace {

// Received bytes travel in buffers of this size; one read fills up to kReadBuffers of them.
constexpr int32_t kReadBufferSize = 256;
constexpr size_t kReadBuffers = 16;
constexpr int kStatusPollMs = 50;
constexpr std::chrono::milliseconds kSentPoll{1};

bool DeviceGone(short revents) { return revents & (POLLHUP | POLLERR | POLLNVAL); }

// poll() that starts again when a signal interrupted it.
int PollFds(pollfd* fds, nfds_t count, int timeoutMs) {
  int ready;
  do ready = ::poll(fds, count, timeoutMs);
  while (ready < 0 && errno == EINTR);
  return ready;
}

}  // namespace

void TZlWin32Dispatcher::StartWorker(std::thread& thread, void (TZlWin32Dispatcher::*body)()) {
  thread = std::thread(body, this);
  AwaitWorkerStart();
}

void TZlWin32Dispatcher::StartWorkers() {
  BeginWorkers();
  if (!readWake_.Open() || !writeReady_.Open() || !writeControl_.Open() || !statusWake_.Open())
    throw EZlException(-errno);
  readThrottled_ = false;
  writerBusy_ = 0;
  StartWorker(readThread_, &TZlWin32Dispatcher::ReadThreadMain);
  StartDispatchThread();
  StartWorker(writeThread_, &TZlWin32Dispatcher::WriteThreadMain);
  StartWorker(statusThread_, &TZlWin32Dispatcher::StatusThreadMain);
  SetWorkerPriority(PriorityBoost());
}

void TZlWin32Dispatcher::WakeWorkers() {
  readWake_.Signal();
  writeControl_.Signal();
  statusWake_.Signal();
  TZlBaseDispatcher::WakeWorkers();
}

void TZlWin32Dispatcher::StopWorkers() {
  SetKill();
  WakeWorkers();
  for (std::thread* worker : {&readThread_, &statusThread_, &writeThread_})
    if (worker->joinable()) worker->join();
  TZlBaseDispatcher::StopWorkers();
  for (TWakeFd* wake : {&readWake_, &writeReady_, &writeControl_, &statusWake_}) wake->Close();
}

// Best effort: raising a thread's priority needs a privilege the user rarely has.
void TZlWin32Dispatcher::SetWorkerPriority(uint8_t boost) {
  TZlBaseDispatcher::SetWorkerPriority(boost);
  int base = -static_cast<int>(boost);
  for (auto* tid : {&readTid_, &statusTid_})
    if (pid_t id = *tid) ::setpriority(PRIO_PROCESS, static_cast<id_t>(id), base);
  if (pid_t id = writeTid_) ::setpriority(PRIO_PROCESS, static_cast<id_t>(id), RS485Mode() ? base - 1 : base);
}

// ---- Read thread ----

bool TZlWin32Dispatcher::InputQueueFull() {
  if (InputQueue().BytesQueued() < kInputHighWater) return false;
  // Announce the wait first, then look again, so the dispatch thread's wake cannot be missed.
  readThrottled_ = true;
  if (InputQueue().BytesQueued() >= kInputHighWater) return true;
  readThrottled_ = false;
  return false;
}

void TZlWin32Dispatcher::ReadThreadMain() {
  readTid_ = ::gettid();
  WorkerStarted();
  int32_t error = 0;
  while (!Killed()) {
    pollfd fds[2] = {{device_.fd(), static_cast<short>(InputQueueFull() ? 0 : POLLIN), 0},
                     {readWake_.Fd(), POLLIN, 0}};
    if (PollFds(fds, 2, -1) < 0) {
      error = kReadFailure;
      break;
    }
    if (fds[1].revents) readWake_.Drain();
    if (Killed()) break;
    // What arrived before a hang-up is still delivered; then the device is reported lost.
    bool readable = !(fds[0].revents & POLLIN) || ReadAvailable();
    if (!readable || DeviceGone(fds[0].revents)) {
      error = kReadFailure;
      break;
    }
  }
  readTid_ = 0;
  WorkerEnded(error);
}

// Reads what the device holds, each read filling up to kReadBuffers data buffers. False when
// the device failed or went away.
bool TZlWin32Dispatcher::ReadAvailable() {
  std::array<std::unique_ptr<TDataBuffer>, kReadBuffers> buffers;
  while (!Killed()) {
    std::array<iovec, kReadBuffers> parts;
    for (size_t i = 0; i < kReadBuffers; ++i) {
      if (!buffers[i]) buffers[i] = std::make_unique<TDataBuffer>(kReadBufferSize);
      parts[i] = {buffers[i]->Data.get(), static_cast<size_t>(kReadBufferSize)};
    }
    ssize_t got = ::readv(device_.fd(), parts.data(), static_cast<int>(parts.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EAGAIN;
    if (got == 0) return true;  // a raw tty's read returns 0 when it holds nothing
    const bool drained = got < static_cast<ssize_t>(kReadBuffers) * kReadBufferSize;
    std::array<std::unique_ptr<TIOBuffer>, kReadBuffers> filled;
    size_t count = 0;
    for (; got > 0; ++count) {
      buffers[count]->Count = static_cast<int32_t>(std::min<ssize_t>(got, kReadBufferSize));
      got -= buffers[count]->Count;
      filled[count] = std::move(buffers[count]);
    }
    InputQueue().PushAll(std::span(filled.data(), count));
    if (drained || InputQueueFull()) return true;
  }
  return true;
}

// ---- Write thread ----

void TZlWin32Dispatcher::WriteThreadMain() {
  writeTid_ = ::gettid();
  WorkerStarted();
  int32_t error = 0;
  while (!Killed()) {
    pollfd fds[2] = {{writeReady_.Fd(), POLLIN, 0}, {writeControl_.Fd(), POLLIN, 0}};
    if (PollFds(fds, 2, -1) < 0) {
      error = kWriteFailure;
      break;
    }
    if (fds[1].revents) {
      // A purge (or the stop): acknowledge it.
      writeControl_.Drain();
      purgeDone_.Set();
      continue;
    }
    writeReady_.Drain();
    if (!Killed() && SendOutputRing() < 0) {
      error = kWriteFailure;
      break;
    }
  }
  writerBusy_ = 0;
  writeTid_ = 0;
  WorkerEnded(error);
}

// Sends the output ring, taken whole as one block each time, until it is empty. 0 or -160.
int32_t TZlWin32Dispatcher::SendOutputRing() {
  while (!Killed()) {
    {
      std::lock_guard out(OutputLock());
      int32_t used = OutputRing().Used();
      if (used == 0) return 0;
      block_.resize(static_cast<size_t>(used));
      OutputRing().Copy(0, block_.data(), used);
      OutputRing().Clear();
      writerBusy_ = used;
    }
    if (manualRs485_) device_.setModemLines(std::nullopt, true);
    bool sent = WriteBlockToDevice(block_.data(), block_.size());
    if (manualRs485_) {
      WaitUntilSent();
      device_.setModemLines(std::nullopt, false);
    }
    writerBusy_ = 0;
    if (!sent) return kWriteFailure;
  }
  return 0;
}

// Writes the block, waiting in poll() while the device is full. A purge drops the rest of the
// block and is acknowledged; a stop ends the wait. False when the device failed.
bool TZlWin32Dispatcher::WriteBlockToDevice(const uint8_t* data, size_t size) {
  while (size > 0 && !Killed()) {
    ssize_t written = ::write(device_.fd(), data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<size_t>(written);
      writerBusy_ -= static_cast<int32_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return false;
    pollfd fds[2] = {{device_.fd(), POLLOUT, 0}, {writeControl_.Fd(), POLLIN, 0}};
    if (PollFds(fds, 2, -1) < 0) return false;
    if (fds[1].revents) {
      writeControl_.Drain();
      purgeDone_.Set();
      return true;
    }
    if (!(fds[0].revents & POLLOUT) && DeviceGone(fds[0].revents)) return false;
  }
  return true;
}

// RS-485 without the driver's help: RTS may drop only once the last character left.
void TZlWin32Dispatcher::WaitUntilSent() {
  while (!Killed() && platform::outputPending(device_) > 0) std::this_thread::sleep_for(kSentPoll);
}

// ---- Status thread ----

uint32_t TZlWin32Dispatcher::PollLineEvents() {
  std::lock_guard lines(linesLock_);
  uint32_t word = 0;
  if (hasModemLines_) {
    if (auto inputs = platform::readModemInputs(device_)) {
      int changed = haveSnapshot_ ? (*inputs ^ lastModem_) : 0;
      if (changed & TIOCM_CTS) word |= kEventCts;
      if (changed & TIOCM_DSR) word |= kEventDsr;
      if (changed & TIOCM_CD) word |= kEventRlsd;
      if (changed & TIOCM_RI) word |= (*inputs & TIOCM_RI) ? kEventRing : kEventRingTrailing;
      lastModem_ = *inputs;
    } else {
      hasModemLines_ = false;
    }
  }
  if (hasCounters_) {
    if (auto counts = platform::readLineCounters(device_)) {
      if (haveSnapshot_) {
        uint32_t errors = (counts->bufferOverrun != lastCounters_.bufferOverrun ? kLineRxOverflow : 0) |
                          (counts->overrun != lastCounters_.overrun ? kLineOverrun : 0) |
                          (counts->parity != lastCounters_.parity ? kLineParity : 0) |
                          (counts->frame != lastCounters_.frame ? kLineFraming : 0);
        bool brk = counts->brk != lastCounters_.brk;
        pendingErrors_ |= errors | (brk ? kLineBreak : 0);
        if (errors) word |= kEventError;
        if (brk) word |= kEventBreak;
      }
      lastCounters_ = *counts;
    } else {
      hasCounters_ = false;
    }
  }
  haveSnapshot_ = true;
  return word;
}

void TZlWin32Dispatcher::StatusThreadMain() {
  statusTid_ = ::gettid();
  WorkerStarted();
  int32_t error = 0;
  constexpr uint32_t kReported = 0x21F8;
  while (!Killed()) {
    try {
      uint32_t word = PollLineEvents();
      {
        std::lock_guard lines(linesLock_);
        word |= std::exchange(keptEvents_, 0);
      }
      if (word & kReported)
        InputQueue().Push(std::make_unique<TStatusBuffer>(word));
    } catch (const platform::SystemError&) {
      error = kReadFailure;
      break;
    }
    // A device without modem lines or counts has nothing to watch: sleep until the stop.
    pollfd wake{statusWake_.Fd(), POLLIN, 0};
    PollFds(&wake, 1, HasLineStatus() ? kStatusPollMs : -1);
    if (wake.revents) statusWake_.Drain();
  }
  statusTid_ = 0;
  WorkerEnded(error);
}

}  // namespace portlib
