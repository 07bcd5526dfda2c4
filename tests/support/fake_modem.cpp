#include "fake_modem.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "command_table.h"
#include "line_speed.h"

namespace testsupport {

namespace {

constexpr std::size_t kReadSize = 4096;
constexpr std::size_t kMaxLineLength = 1024;
constexpr char kEscapeByte = 27;
// Before vanishing, the fake lets the reader take the bytes it sent (a pty drops unread input when
// its master closes): at least the first time, at most the second.
constexpr std::chrono::milliseconds kVanishSettle{50};
constexpr std::chrono::milliseconds kVanishDrainLimit{1000};
constexpr std::chrono::milliseconds kVanishPoll{2};

// A garbled echo keeps its length, so a reader that counts echo bytes still reads them all.
char garbled(char byte) {
  return byte == '\r' || byte == '\n' ? byte : static_cast<char>(byte ^ 1);
}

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
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
  thread_ = std::thread([this] { serve(); });
}

FakeModem::~FakeModem() {
  stopping_ = true;
  wake();
  thread_.join();
  ::close(wakeFd_);
}

void FakeModem::wake() {
  std::uint64_t one = 1;
  ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
  (void)ignored;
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

void FakeModem::deliverInPieces(std::chrono::milliseconds every, std::size_t maxBytes) {
  {
    std::lock_guard lock(mutex_);
    knobs_.piecesEvery = std::max(every, std::chrono::milliseconds(0));
    knobs_.pieceBytes = maxBytes;
  }
  wake();  // what is held goes at once when it ends
}

void FakeModem::setJitter(std::chrono::milliseconds upTo, unsigned seed) {
  std::lock_guard lock(mutex_);
  knobs_.jitter = std::max(upTo, std::chrono::milliseconds(0));
  knobs_.jitterDraws.seed(seed);
}

void FakeModem::setDropSessionOnLinkChange(bool on) {
  std::lock_guard lock(mutex_);
  knobs_.dropSessionOnLinkChange = on;
}

void FakeModem::setLinkNeedsMatchingSettings(bool on) {
  std::lock_guard lock(mutex_);
  network_.linkNeedsMatchingSettings = on;
}

void FakeModem::setFraming(Framing framing) {
  std::lock_guard lock(mutex_);
  knobs_.framing = framing;
}

void FakeModem::silenceNext(int commands) {
  std::lock_guard lock(mutex_);
  knobs_.silence = commands;
}

void FakeModem::garbleNextEchoes(int commands, int after) {
  std::lock_guard lock(mutex_);
  knobs_.garble = commands;
  knobs_.garbleAfter = after;
}

void FakeModem::answerLate(int commands, std::chrono::milliseconds after) {
  std::lock_guard lock(mutex_);
  knobs_.late = commands;
  knobs_.lateBy = after;
}

void FakeModem::answerLateAfterEcho(std::chrono::milliseconds by, int commands) {
  std::lock_guard lock(mutex_);
  knobs_.answerLateBy = by;
  knobs_.answersLate = by > std::chrono::milliseconds(0) ? commands : 0;
}

void FakeModem::dropLinkAfter(int commands) {
  std::lock_guard lock(mutex_);
  knobs_.linkDropAfter = commands;
}

void FakeModem::deliverLate(std::chrono::milliseconds by, int after) {
  std::lock_guard lock(mutex_);
  knobs_.lateDelivery = Knobs::LateDelivery{by, after};
}

void FakeModem::answerWith(std::string bytes, int after) {
  std::lock_guard lock(mutex_);
  knobs_.scripted = std::move(bytes);
  knobs_.scriptedAfter = after;
}

void FakeModem::chatterAfter(std::string command, std::chrono::milliseconds period,
                             std::string line) {
  std::lock_guard lock(mutex_);
  knobs_.chatter = Knobs::Chatter{std::move(command), period, std::move(line)};
}

// Returns once the serving thread has silenced the chatter: from then on nothing of it is sent.
void FakeModem::chatterOff() {
  std::unique_lock lock(mutex_);
  knobs_.chatter.reset();
  knobs_.silenceChatter = true;
  wake();
  worked_.wait(lock, [this] { return !knobs_.silenceChatter || vanished_; });
}

void FakeModem::vanishDuringNextReply(std::size_t answerBytes) {
  std::lock_guard lock(mutex_);
  knobs_.vanishAfter = answerBytes;
}

void FakeModem::vanishNow() {
  {
    std::lock_guard lock(mutex_);
    knobs_.vanishNow = true;
  }
  wake();
}

std::size_t FakeModem::unread() const {
  int waiting = 0;
  if (ioctl(pty_.keeperFd(), FIONREAD, &waiting) != 0) return 0;
  return static_cast<std::size_t>(waiting);
}

bool FakeModem::waitUntilHandled(std::chrono::milliseconds deadline) const {
  auto handled = [this] {
    int waiting = 0;
    if (vanished_ || ioctl(pty_.masterFd(), FIONREAD, &waiting) != 0) return true;
    return waiting == 0 && inputPos_ == input_.size() && !line_.started;
  };
  std::unique_lock lock(mutex_);
  return worked_.wait_for(lock, deadline, handled);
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
    worked_.notify_all();
    if (!waitForEvents()) return;
  }
}

// Sleeps until input arrives, the device takes bytes again, queued output falls due, or a wake.
// Returns false on stop.
bool FakeModem::waitForEvents() {
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {-1, 0, 0}};
  nfds_t count = 1;
  if (!vanished_) {
    const bool blocked = output_.blocked() || delivery_.blocked() || latency_.blocked();
    fds[1] = {pty_.masterFd(), static_cast<short>(POLLIN | (blocked ? POLLOUT : 0)), 0};
    count = 2;
  }
  std::optional<timespec> timeout;
  if (std::optional<Clock::time_point> wake = nextWake())
    timeout = toTimespec(*wake - Clock::now());
  if (vanishFrom_) timeout = toTimespec(kVanishPoll);
  int ready = ppoll(fds, count, timeout ? &*timeout : nullptr, nullptr);
  if (ready < 0 && errno != EINTR) {
    throw std::runtime_error(std::string("fake modem poll: ") + std::strerror(errno));
  }
  if (fds[0].revents & POLLIN) {
    std::uint64_t wakes = 0;
    ssize_t ignored = ::read(wakeFd_, &wakes, sizeof wakes);
    (void)ignored;
    if (stopping_) return false;
  }
  if (count == 2 && (fds[1].revents & POLLIN)) {
    std::lock_guard lock(mutex_);
    readInput();
  }
  return true;
}

// The earliest of: queued output falling due, delayed bytes arriving, the adapter's next piece,
// the interaction's tick, a held answer that may go out.
std::optional<FakeModem::Clock::time_point> FakeModem::nextWake() const {
  std::optional<Clock::time_point> wake = output_.nextTime();
  auto earliest = [&wake](Clock::time_point at) { wake = wake ? std::min(*wake, at) : at; };
  if (auto delivery = delivery_.nextTime()) earliest(*delivery);
  if (auto piece = latency_.nextTime()) earliest(*piece);
  if (interaction_ && interaction_->tickEvery() && output_.idle()) earliest(nextTick_);
  // A held answer waits for the line to be free; the byte or write that frees it wakes us.
  if (auto answer = output_.nextAnswer(); answer && output_.idle() && !line_.started)
    earliest(*answer);
  return wake;
}

// Bytes are taken as they arrive, so the transcript has their times, even while the modem is
// still busy answering the command before. Under the lock, so that a byte is always either
// unread on the line, or taken and waiting, or handled.
void FakeModem::readInput() {
  char buffer[kReadSize];
  ssize_t n = ::read(pty_.masterFd(), buffer, sizeof buffer);
  if (n <= 0) return;
  transcript_.record(Transcript::Direction::Received, std::string_view(buffer, n));
  if (Clock::now() < deafUntil_) return;
  if (inputPos_ == input_.size()) {
    input_.clear();
    inputPos_ = 0;
  }
  input_.append(buffer, n);
}

void FakeModem::work(Clock::time_point now) {
  if (vanished_) return;
  if (knobs_.vanishNow) {
    vanish();
    return;
  }
  latency_.setSchedule(knobs_.piecesEvery, knobs_.pieceBytes);
  if (vanishFrom_) {
    finishVanishing(now);
    return;
  }
  // A unit that talks on stops when it hears the next command (or is told to), even while the
  // line is too full to take more of its talk.
  bool heard = inputPos_ < input_.size();
  if (interaction_ && interaction_->endsOnInput() && (heard || knobs_.silenceChatter)) {
    endChatter();
  }
  knobs_.silenceChatter = false;
  passOn(now);
  if (serveLine(now)) vanishFrom_ = now;
}

// Sends what is due, then handles received bytes one at a time while nothing waits to go out:
// like a serial modem, it reads the next command only once it has answered the last. Returns
// true when the last bytes before vanishing have gone out.
bool FakeModem::serveLine(Clock::time_point now) {
  Clock::duration byteTime{};
  if (knobs_.pacing) byteTime = characterTime(pty_.keeperFd());
  const OutputQueue::Writer write = toPath(now);
  while (true) {
    if (output_.send(now, byteTime, write)) return true;
    if (!output_.idle()) return false;
    // A held answer goes out between command lines, never into one.
    if (!line_.started && output_.releaseAnswer(now)) continue;
    if (inputPos_ == input_.size()) {
      tickInteraction(now);
      if (output_.idle()) return false;
      continue;
    }
    handleByte(input_[inputPos_++], now);
  }
}

// The bytes still on their way reach the program before the master closes: the reader gets its
// time to take them from when the last of them was handed over.
void FakeModem::finishVanishing(Clock::time_point now) {
  if (onItsWay()) {
    passOn(now);
    vanishFrom_ = now;
    return;
  }
  if (readerHasTaken(now)) vanish();
}

// The way out: the output queue, the slow path, the adapter's pieces, the pty master. Bytes the
// path or the adapter hold are passed on when due.
void FakeModem::passOn(Clock::time_point now) {
  delivery_.deliver(now, toAdapter(now));
  latency_.deliver(now, toMaster());
}

bool FakeModem::onItsWay() const { return !delivery_.idle() || latency_.holds(); }

OutputQueue::Writer FakeModem::toPath(Clock::time_point now) {
  return [this, now](std::string_view bytes) { return delivery_.send(bytes, now, toAdapter(now)); };
}

OutputQueue::Writer FakeModem::toAdapter(Clock::time_point now) {
  return [this, now](std::string_view bytes) { return latency_.send(bytes, now, toMaster()); };
}

OutputQueue::Writer FakeModem::toMaster() {
  return [this](std::string_view bytes) { return writeToMaster(bytes); };
}

void FakeModem::handleByte(char byte, Clock::time_point now) {
  // A byte that already waited when the talk began ends it too: the unit hears it next.
  if (interaction_ && interaction_->endsOnInput()) endChatter();
  if (interaction_) {
    interact(byte, now);
    return;
  }
  // An escape that ends a prompt the unit never gave (the program cancels a calibration step the
  // unit answered with "ERROR") reaches an idle command line: the unit ignores it there.
  if (byte == kEscapeByte && !line_.started) return;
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
  line_.garbled =
      !line_.silent && knobs_.garble > 0 && !take(knobs_.garbleAfter) && take(knobs_.garble);
  line_.late = !line_.silent && take(knobs_.late);
  if (!line_.silent && knobs_.answersLate != 0) {
    line_.answerAfter = knobs_.answerLateBy;
    if (knobs_.answersLate > 0) --knobs_.answersLate;
  }
  if (knobs_.lateDelivery && !take(knobs_.lateDelivery->after)) {
    delivery_.setDelay(knobs_.lateDelivery->by);
    knobs_.lateDelivery.reset();
  }
  if (!line_.silent && knobs_.scripted && !take(knobs_.scriptedAfter)) {
    line_.scripted = std::move(knobs_.scripted);
    knobs_.scripted.reset();
  }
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
  std::vector<OutputQueue::Chunk> chunks;
  if (line_.scripted) {
    chunks.push_back({std::move(*line_.scripted), replyPause()});
  } else if (chatters(line_.bytes)) {
    startInteraction(chatter(knobs_.chatter->line, knobs_.chatter->period));
  } else {
    chunks = answer(line_.bytes, now);
  }
  if (knobs_.vanishAfter) cutForVanishing(chunks);
  sendAnswer(std::move(chunks), now);
  line_ = {};
}

// A late line's echo and answer go out together at their time; an answer late after the echo
// waits beside the queue; any other answer follows the echo.
void FakeModem::sendAnswer(std::vector<OutputQueue::Chunk> chunks, Clock::time_point now) {
  if (line_.late) {
    for (const auto& chunk : chunks) line_.heldBack += chunk.bytes;
    output_.pushLate(std::move(line_.heldBack), now + knobs_.lateBy);
  } else if (line_.answerAfter && !interaction_) {
    output_.holdAnswer(std::move(chunks), now + *line_.answerAfter);
  } else {
    for (auto& chunk : chunks) output_.push(std::move(chunk), now);
  }
}

// The pause before an answer: the reply delay, and the jitter's next draw when it is on. The
// draw is taken from the generator's raw output, so a seed gives the same delays on any library.
FakeModem::Clock::duration FakeModem::replyPause() {
  if (knobs_.jitter <= std::chrono::milliseconds(0)) return knobs_.replyDelay;
  const std::chrono::microseconds upTo = knobs_.jitter;
  const auto draw = static_cast<std::chrono::microseconds::rep>(
      knobs_.jitterDraws() % static_cast<std::uint64_t>(upTo.count() + 1));
  return knobs_.replyDelay + std::chrono::microseconds(draw);
}

// Assembles an answer as timed chunks: bytes with no pause between them go out in one write.
class FakeModem::AnswerBuilder {
 public:
  AnswerBuilder(const FakeModem& modem, Clock::duration firstPause)
      : modem_(modem), pause_(firstPause) {}

  void raw(const std::string& text) { append(text); }
  void pause(Clock::duration d) { pause_ += d; }
  void line(const std::string& text) {
    append(modem_.framed(text));
    pause_ = modem_.knobs_.lineGap;
  }
  std::vector<OutputQueue::Chunk> take() { return std::move(chunks_); }

 private:
  void append(const std::string& bytes) {
    if (bytes.empty()) return;
    if (!chunks_.empty() && pause_ == Clock::duration{}) {
      chunks_.back().bytes += bytes;
    } else {
      chunks_.push_back({bytes, pause_});
    }
    pause_ = {};
  }

  const FakeModem& modem_;
  Clock::duration pause_;
  std::vector<OutputQueue::Chunk> chunks_;
};

// Runs the line on the answering unit and turns the outcome into timed chunks.
std::vector<OutputQueue::Chunk> FakeModem::answer(const std::string& line, Clock::time_point now) {
  dropLinkWhenDue();
  FakeUnit& unit = network_.answering();
  bool session = network_.inSession();
  LineOutcome outcome = runCommandLine(unit, line, knobs_.routingClearDelay);
  const Clock::duration pause = replyPause();
  if (outcome.delay > Clock::duration{}) {
    deafUntil_ = now + pause + outcome.delay;
    inputPos_ = input_.size();
  }
  // A unit whose link settings changed, or no longer match the local unit's, answers on a link
  // the local unit does not hear.
  bool dropped = session && ((outcome.linkChanged && knobs_.dropSessionOnLinkChange) ||
                             !network_.canLink(unit));
  if (session && knobs_.linkDropAfter) --*knobs_.linkDropAfter;
  if (outcome.hangUp) network_.endSession();  // the local unit answers once the link is down

  AnswerBuilder answer(*this, pause + outcome.delay);
  for (const std::string& text : outcome.lines) answer.line(text);
  if (outcome.interaction) {
    InteractionStep step = outcome.interaction->start(network_);
    addStep(answer, step);
    if (step.result == InteractionResult::None) startInteraction(std::move(outcome.interaction));
  } else if (!dropped) {
    addResult(answer, outcome.ok ? InteractionResult::Ok : InteractionResult::Error);
  }
  if (outcome.reset || dropped) network_.endSession();
  return answer.take();
}

// The link drops between two lines, never in the middle of an answer.
void FakeModem::dropLinkWhenDue() {
  if (!network_.inSession() || !knobs_.linkDropAfter || *knobs_.linkDropAfter > 0) return;
  network_.endSession();
  knobs_.linkDropAfter.reset();
}

void FakeModem::startInteraction(std::unique_ptr<Interaction> interaction) {
  interaction_ = std::move(interaction);
  if (auto every = interaction_->tickEvery()) nextTick_ = Clock::now() + *every;
}

bool FakeModem::chatters(const std::string& line) const {
  return knobs_.chatter && line.starts_with(knobs_.chatter->command);
}

// What the chatter had not sent yet is dropped with it: late answers, if any, go too.
void FakeModem::endChatter() {
  interaction_.reset();
  output_.clear();
}

void FakeModem::addStep(AnswerBuilder& answer, const InteractionStep& step) {
  answer.raw(step.text);
  answer.pause(step.pause);
  std::vector<std::string> lines = step.lines;
  std::optional<std::string> result = resultLine(step.result);
  if (step.resultOnLastLine && result && !lines.empty()) {
    lines.back() += " " + *result;
    result.reset();
  }
  for (const std::string& text : lines) answer.line(text);
  if (result) answer.line(*result);
}

void FakeModem::addResult(AnswerBuilder& answer, InteractionResult result) {
  if (auto line = resultLine(result)) answer.line(*line);
}

// The result line of the answering unit's Q and V state, prefixed "<d>" in a radio session; none
// with Quiet Response on.
std::optional<std::string> FakeModem::resultLine(InteractionResult result) {
  struct ResultText {
    InteractionResult result;
    const char* verbose;
    const char* numeric;
    bool prefixed;
  };
  static constexpr ResultText kResults[] = {
      {InteractionResult::Ok, "OK", "0", true},
      {InteractionResult::Error, "ERROR", "4", true},
      {InteractionResult::NoCarrier, "NO CARRIER", "3", false},
  };
  const FakeUnit& unit = network_.answering();
  if (unit.settings.get("Q") != 0) return std::nullopt;
  bool verbose = unit.settings.get("V") == 1;
  std::string prefix;
  if (network_.inSession() && !knobs_.unprefixed) {
    prefix = "<" + std::to_string(network_.sessionAddress()) + ">";
  }
  for (const ResultText& text : kResults) {
    if (text.result == result)
      return (text.prefixed ? prefix : "") + (verbose ? text.verbose : text.numeric);
  }
  return std::nullopt;
}

// While a prompt, stream or dial has the line, every byte goes to it.
void FakeModem::interact(char byte, Clock::time_point now) {
  InteractionStep step = interaction_->receive(byte, network_);
  emitStep(step, now);
}

void FakeModem::emitStep(const InteractionStep& step, Clock::time_point now) {
  AnswerBuilder answer(*this, {});
  addStep(answer, step);
  for (auto& chunk : answer.take()) output_.push(std::move(chunk), now);
  if (step.result != InteractionResult::None) interaction_.reset();
}

void FakeModem::tickInteraction(Clock::time_point now) {
  auto every = interaction_ ? interaction_->tickEvery() : std::nullopt;
  if (!every || now < nextTick_) return;
  // Periods the full line held up are not made up for with a burst.
  nextTick_ = nextTick_ + *every < now ? now + *every : nextTick_ + *every;
  emitStep(interaction_->tick(network_), now);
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
  return transcript_.recordWrite(bytes, [this](std::string_view out) -> std::size_t {
    ssize_t n = ::write(pty_.masterFd(), out.data(), out.size());
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  });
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
