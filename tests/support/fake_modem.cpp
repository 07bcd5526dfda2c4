#include "fake_modem.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "command_table.h"
#include "line_speed.h"

namespace testsupport {

namespace {

constexpr std::size_t kReadSize = 4096;
constexpr std::size_t kMaxLineLength = 1024;
// Before vanishing, the fake lets the reader take the bytes it sent (a pty drops unread input when
// its master closes): at least the first time, at most the second.
constexpr std::chrono::milliseconds kVanishSettle{50};
constexpr std::chrono::milliseconds kVanishDrainLimit{1000};
constexpr std::chrono::milliseconds kVanishPoll{2};

// A garbled echo keeps its length, so a reader that counts echo bytes still reads them all.
char garbled(char byte) { return byte == '\r' || byte == '\n' ? byte : static_cast<char>(byte ^ 1); }

timespec toTimespec(std::chrono::steady_clock::duration d) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  if (ns < 0) ns = 0;
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

FakeModem::FakeModem() : FakeModem(RadioNetwork{}) {}

FakeModem::FakeModem(RadioNetwork network) : network_(std::move(network)) {
  int flags = fcntl(pty_.masterFd(), F_GETFL);
  if (flags < 0 || fcntl(pty_.masterFd(), F_SETFL, flags | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("fcntl on the pty master: ") + std::strerror(errno));
  }
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
  thread_ = std::thread([this] { serve(); });
}

FakeModem::~FakeModem() {
  std::uint64_t one = 1;
  ssize_t ignored = ::write(stopFd_, &one, sizeof one);
  (void)ignored;
  thread_.join();
  ::close(stopFd_);
}

std::string FakeModem::portsEntry(int comNumber) const {
  return std::to_string(comNumber) + "=" + slavePath();
}

void FakeModem::edit(const std::function<void(RadioNetwork&)>& change) {
  std::lock_guard lock(mutex_);
  change(network_);
}

void FakeModem::editLocal(const std::function<void(FakeUnit&)>& change) {
  std::lock_guard lock(mutex_);
  change(network_.local());
}

RadioNetwork FakeModem::network() const {
  std::lock_guard lock(mutex_);
  return network_;
}

FakeUnit FakeModem::local() const {
  std::lock_guard lock(mutex_);
  return network_.local();
}

void FakeModem::startSession(int address) {
  std::lock_guard lock(mutex_);
  network_.startSession(address);
}

void FakeModem::endSession() {
  std::lock_guard lock(mutex_);
  network_.endSession();
}

bool FakeModem::inSession() const {
  std::lock_guard lock(mutex_);
  return network_.inSession();
}

void FakeModem::setReplyDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  knobs_.replyDelay = delay;
}

void FakeModem::setLineGap(std::chrono::milliseconds gap) {
  std::lock_guard lock(mutex_);
  knobs_.lineGap = gap;
}

void FakeModem::setRoutingClearDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  knobs_.routingClearDelay = delay;
}

void FakeModem::setUnprefixedAnswers(bool on) {
  std::lock_guard lock(mutex_);
  knobs_.unprefixed = on;
}

void FakeModem::setPacing(bool on) {
  std::lock_guard lock(mutex_);
  knobs_.pacing = on;
}

void FakeModem::setDropSessionOnLinkChange(bool on) {
  std::lock_guard lock(mutex_);
  knobs_.dropSessionOnLinkChange = on;
}

void FakeModem::setFraming(Framing framing) {
  std::lock_guard lock(mutex_);
  knobs_.framing = framing;
}

void FakeModem::silenceNext(int commands) {
  std::lock_guard lock(mutex_);
  knobs_.silence = commands;
}

void FakeModem::garbleNextEchoes(int commands) {
  std::lock_guard lock(mutex_);
  knobs_.garble = commands;
}

void FakeModem::answerLate(int commands, std::chrono::milliseconds after) {
  std::lock_guard lock(mutex_);
  knobs_.late = commands;
  knobs_.lateBy = after;
}

void FakeModem::vanishDuringNextReply(std::size_t answerBytes) {
  std::lock_guard lock(mutex_);
  knobs_.vanishAfter = answerBytes;
}

void FakeModem::holdPort(Holder holder) {
  std::lock_guard lock(mutex_);
  holder_.reset();
  holder_.emplace(slavePath(), holder);
}

void FakeModem::releasePort() {
  std::lock_guard lock(mutex_);
  holder_.reset();
}

void FakeModem::serve() {
  while (true) {
    {
      std::lock_guard lock(mutex_);
      work(Clock::now());
    }
    if (!waitForEvents()) return;
  }
}

// Sleeps until input arrives, the device takes bytes again, queued output falls due, or stop.
// Returns false on stop.
bool FakeModem::waitForEvents() {
  pollfd fds[2] = {{stopFd_, POLLIN, 0}, {-1, 0, 0}};
  nfds_t count = 1;
  if (!vanished_) {
    fds[1] = {pty_.masterFd(), static_cast<short>(POLLIN | (output_.blocked() ? POLLOUT : 0)), 0};
    count = 2;
  }
  std::optional<timespec> timeout;
  if (auto next = output_.nextTime()) timeout = toTimespec(*next - Clock::now());
  if (vanishFrom_) timeout = toTimespec(kVanishPoll);
  int ready = ppoll(fds, count, timeout ? &*timeout : nullptr, nullptr);
  if (ready < 0 && errno != EINTR) {
    throw std::runtime_error(std::string("fake modem poll: ") + std::strerror(errno));
  }
  if (fds[0].revents & POLLIN) return false;
  if (count == 2 && (fds[1].revents & POLLIN)) readInput();
  return true;
}

// Bytes are taken as they arrive, so the transcript has their times, even while the modem is
// still busy answering the command before.
void FakeModem::readInput() {
  char buffer[kReadSize];
  ssize_t n = ::read(pty_.masterFd(), buffer, sizeof buffer);
  if (n <= 0) return;
  transcript_.record(Transcript::Direction::Received, std::string_view(buffer, n));
  if (inputPos_ == input_.size()) {
    input_.clear();
    inputPos_ = 0;
  }
  input_.append(buffer, n);
}

// Sends what is due, then handles received bytes one at a time while nothing waits to go out:
// like a serial modem, it reads the next command only once it has answered the last.
void FakeModem::work(Clock::time_point now) {
  if (vanished_) return;
  if (vanishFrom_) {
    if (readerHasTaken(now)) vanish();
    return;
  }
  Clock::duration byteTime{};
  if (knobs_.pacing) byteTime = characterTime(pty_.keeperFd());
  auto write = [this](std::string_view bytes) { return writeToMaster(bytes); };
  while (true) {
    if (output_.send(now, byteTime, write)) {
      vanishFrom_ = now;
      return;
    }
    if (!output_.idle() || inputPos_ == input_.size()) return;
    handleByte(input_[inputPos_++], now);
  }
}

void FakeModem::handleByte(char byte, Clock::time_point now) {
  if (!line_.started) startLine();
  if (byte == '\r') {
    finishLine(now);
    return;
  }
  if (byte != '\n' && line_.bytes.size() < kMaxLineLength) line_.bytes += byte;
  echo(std::string(1, byte), now);
}

void FakeModem::startLine() {
  line_.started = true;
  auto take = [](int& counter) {
    if (counter <= 0) return false;
    --counter;
    return true;
  };
  line_.silent = take(knobs_.silence);
  line_.garbled = !line_.silent && take(knobs_.garble);
  line_.late = !line_.silent && take(knobs_.late);
}

// The local unit on the cable echoes, also in a radio session.
void FakeModem::echo(std::string bytes, Clock::time_point now) {
  if (line_.silent || network_.local().settings.get("E") == 0) return;
  if (line_.garbled) {
    for (char& c : bytes) c = garbled(c);
  }
  if (line_.late) {
    line_.heldBack += bytes;
  } else {
    output_.push({std::move(bytes)}, now);
  }
}

void FakeModem::finishLine(Clock::time_point now) {
  if (line_.silent) {
    line_ = {};
    return;
  }
  echo(knobs_.framing == Framing::Compact ? "\r\n" : "\r", now);
  auto chunks = answer(line_.bytes);
  if (knobs_.vanishAfter) cutForVanishing(chunks);
  if (line_.late) {
    for (const auto& chunk : chunks) line_.heldBack += chunk.bytes;
    output_.pushLate(std::move(line_.heldBack), now + knobs_.lateBy);
  } else {
    for (auto& chunk : chunks) output_.push(std::move(chunk), now);
  }
  line_ = {};
}

// Runs the line on the answering unit and turns the outcome into timed chunks.
std::vector<OutputQueue::Chunk> FakeModem::answer(const std::string& line) {
  FakeUnit& unit = network_.answering();
  bool session = network_.inSession();
  std::string prefix =
      session && !knobs_.unprefixed ? "<" + std::to_string(network_.sessionAddress()) + ">" : "";
  LineOutcome outcome = runCommandLine(unit, line, knobs_.routingClearDelay);
  std::vector<std::string> lines = outcome.lines;
  bool dropped = session && outcome.linkChanged && knobs_.dropSessionOnLinkChange;
  if (outcome.hangUp) prefix.clear();  // the local unit answers once the link is down
  if (!dropped && unit.settings.get("Q") == 0) {
    bool verbose = unit.settings.get("V") == 1;
    lines.push_back(prefix + (outcome.ok ? (verbose ? "OK" : "0") : (verbose ? "ERROR" : "4")));
  }
  if (outcome.hangUp || outcome.reset || dropped) network_.endSession();

  std::vector<OutputQueue::Chunk> chunks;
  Clock::duration pause = knobs_.replyDelay + outcome.delay;
  for (const std::string& text : lines) {
    if (!chunks.empty() && pause == Clock::duration{}) {
      chunks.back().bytes += framed(text);
    } else {
      chunks.push_back({framed(text), pause});
    }
    pause = knobs_.lineGap;
  }
  return chunks;
}

std::string FakeModem::framed(const std::string& text) const {
  return knobs_.framing == Framing::Compact ? text + "\r\n" : "\r\n" + text + "\r\n";
}

void FakeModem::cutForVanishing(std::vector<OutputQueue::Chunk>& chunks) {
  std::size_t left = *knobs_.vanishAfter;
  knobs_.vanishAfter.reset();
  std::vector<OutputQueue::Chunk> cut;
  for (auto& chunk : chunks) {
    if (chunk.bytes.size() >= left) {
      chunk.bytes.resize(left);
      chunk.closeAfter = true;
      cut.push_back(std::move(chunk));
      break;
    }
    left -= chunk.bytes.size();
    cut.push_back(std::move(chunk));
  }
  if (cut.empty() || !cut.back().closeAfter) cut.push_back({"", {}, true});
  chunks = std::move(cut);
}

std::size_t FakeModem::writeToMaster(std::string_view bytes) {
  ssize_t n = ::write(pty_.masterFd(), bytes.data(), bytes.size());
  if (n <= 0) return 0;
  transcript_.record(Transcript::Direction::Sent, bytes.substr(0, n));
  return static_cast<std::size_t>(n);
}

bool FakeModem::readerHasTaken(Clock::time_point now) const {
  int waiting = 0;
  if (now - *vanishFrom_ < kVanishSettle) return false;
  if (now - *vanishFrom_ >= kVanishDrainLimit) return true;
  return ioctl(pty_.keeperFd(), FIONREAD, &waiting) != 0 || waiting == 0;
}

// The flag goes up first: whoever sees the line gone also sees vanished().
void FakeModem::vanish() {
  vanished_ = true;
  output_.clear();
  pty_.closeMaster();
}

}  // namespace testsupport
