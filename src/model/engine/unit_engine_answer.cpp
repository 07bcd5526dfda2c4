// The answer to one try of a command: its lines read up to the result within the try's bounds of
// time and size, taken only when they are this command's; what a unit still sends for a failed
// try, drained before the next.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest a wait for the unit goes without looking at the retries window: the abort ends an
// exchange this soon, whatever the wait.
constexpr milliseconds kWaitSlice{100};
// The echo and result lines around the information lines: the command, "<127>ERROR" and the
// line ends and empty lines around them.
constexpr std::size_t kResultLineBytes = 16;
constexpr std::size_t kLineEnds = 4;
// The most bytes of an answer read by silence: the status query's values and its result.
constexpr int kMaxSilenceAnswer = 1120;

std::string Trimmed(std::string_view text) { return std::string(TextFields::TrimControls(text)); }

int Ms(milliseconds ms) { return static_cast<int>(ms.count()); }

milliseconds Left(Clock::time_point end) {
  return std::max(std::chrono::ceil<milliseconds>(end - Clock::now()), milliseconds(0));
}

// A line's text without the CR before its LF.
std::size_t TextLength(const std::string& raw) {
  return raw.size() - (raw.ends_with('\r') ? 1 : 0);
}

// While one line is read, the port's reads wait at most a slice, so that the engine looks at the
// retries window between them; the time-outs in force come back afterwards.
class SlicedReads {
 public:
  explicit SlicedReads(TVVComm2& link) : link_(link) {
    link_.GetTimeouts(saved_);
    TCommTimeouts sliced = saved_;
    sliced.readTotalMultiplier = 0;
    sliced.readTotalConstant = static_cast<std::uint32_t>(kWaitSlice.count());
    link_.SetTimeoutsRecord(sliced);
  }
  ~SlicedReads() { link_.SetTimeoutsRecord(saved_); }
  SlicedReads(const SlicedReads&) = delete;
  SlicedReads& operator=(const SlicedReads&) = delete;

 private:
  TVVComm2& link_;
  TCommTimeouts saved_;
};

}  // namespace

milliseconds TK762Runit::WireTime(std::size_t bytes) const {
  constexpr int kStopBitsOf[] = {1, 2, 2};  // one, one and a half (a whole bit more), two
  const int bits = 1 + 4 + static_cast<int>(Link->DataBits) +
                   (Link->Parity == TParity::None ? 0 : 1) +
                   kStopBitsOf[static_cast<int>(Link->StopBits)];
  const double seconds = static_cast<double>(bytes) * bits / BaudRateBitsPerSecond(Link->BaudRate);
  return std::chrono::ceil<milliseconds>(std::chrono::duration<double>(seconds));
}

// On the cable the line itself bounds an answer: the first line's wait, then the wire time of
// the longest answer the command can have, twice over. Over the radio each line keeps its own
// wait; the retries window and its abort are the way out of an exchange that goes on.
TK762Runit::AnswerBounds TK762Runit::BoundsOf(const std::string& command,
                                              std::size_t longest) const {
  const std::size_t bytes = command.size() + kLineEnds + longest + kResultLineBytes;
  Clock::time_point end = Clock::time_point::max();
  if (ConnectionChannel != TConnectionChannel::OverRadio) {
    const auto wire =
        std::chrono::duration_cast<milliseconds>(WireTime(bytes) * Timings.answerWireTimes);
    end = Clock::now() + FirstLineTimeout() + wire;
  }
  return {end, bytes};
}

milliseconds TK762Runit::SilenceAnswerTimeout() const {
  return FirstLineTimeout() + std::chrono::duration_cast<milliseconds>(WireTime(kMaxSilenceAnswer) *
                                                                       Timings.answerWireTimes);
}

// Byte by byte, so that nothing after the line's LF is taken from the port. The line fails when
// no byte comes for the port's read time-out, when it is not whole by its deadline, when it
// outgrows its length or the answer's bytes, and when the user aborts. The line's own deadline
// counts only while no byte waits: a program kept from reading (a busy machine, a window being
// drawn) finds the unit's bytes there when it reads again, and they are no late answer.
TK762Runit::LineEnd TK762Runit::ReadAnswerLine(std::string& line, std::size_t maxLength,
                                               AnswerBounds& bounds) {
  line.clear();
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = std::min(bounds.end, start + FirstLineTimeout());
  const milliseconds silence = PortReadConstant();
  Clock::time_point lastByte = start;
  SlicedReads slices(*Link);
  for (;;) {
    char c = 0;
    const bool got = Link->ReadChar(c) == 1;
    const Clock::time_point now = Clock::now();
    if (got) {
      if (bounds.bytesLeft == 0) return LineEnd::Ended;
      --bounds.bytesLeft;
      if (c == '\n') return LineEnd::Line;
      line += c;
      if (TextLength(line) > maxLength) return LineEnd::Ended;
      lastByte = now;
    } else if (Link->IsLost()) {
      return LineEnd::Lost;
    } else if (now - lastByte >= silence) {
      return LineEnd::Ended;
    }
    if (now >= bounds.end || (!got && now >= deadline)) return LineEnd::Ended;
    if (WaitAborted()) return LineEnd::Aborted;
  }
}

TK762Runit::TryEnd TK762Runit::TryEndOf(LineEnd end) {
  return end == LineEnd::Lost ? TryEnd::Failed : TryEnd::Retry;
}

TK762Runit::TryEnd TK762Runit::ReadAnswer(const std::string& command, AnswerShape shape,
                                          Answer& answer) {
  answer = {};
  AnswerBounds bounds = BoundsOf(command, LongestAnswer(shape));
  const std::string sent = Trimmed(command);
  std::optional<FirstLine> first;
  for (;;) {
    std::string raw;
    const LineEnd end = ReadAnswerLine(raw, kMaxLineLength, bounds);
    if (end != LineEnd::Line) return TryEndOf(end);
    const std::string line = Trimmed(raw);
    if (line.empty()) continue;  // some units put an empty line before each line
    if (!first) {
      first = ClassifyFirstLine(line, sent);
      if (*first == FirstLine::Foreign) return TryEnd::Retry;
      if (*first == FirstLine::Echo) continue;  // a unit with echo off answers at once
    }
    if (!answer.text.empty()) answer.text += '\n';
    answer.text += raw;
    switch (ResultOf(line)) {
      case ResultLine::Ok:
        if (!AnswerFits(shape, answer.lines)) return TryEnd::Retry;
        NoteAnswered(sent, *first);
        return TryEnd::Answered;
      case ResultLine::Error:
      case ResultLine::Plain:  // the local unit answers: the radio link is gone
        return TryEnd::Failed;
      case ResultLine::None:
        answer.lines.push_back(line);
        break;
    }
  }
}

bool TK762Runit::Exchange(const std::string& command, AnswerShape shape, int limit,
                          Answer& answer) {
  return RunTries(limit, [&] {
    return Link->Write(command) ? ReadAnswer(command, shape, answer) : TryEnd::Retry;
  });
}

int TK762Runit::ReadBySilence(std::string& text, milliseconds gap, Clock::time_point firstBy,
                              Clock::time_point end, bool& cut) {
  text.clear();
  cut = false;
  for (;;) {
    const milliseconds wait = std::min({kWaitSlice, Left(firstBy), Left(end)});
    const int count =
        Link->ReadWithTimeouts(text, kMaxSilenceAnswer, Ms(gap), Ms(wait), Ms(Left(end)), &cut);
    if (count > 0 || Link->IsLost() || Clock::now() >= std::min(firstBy, end) || WaitAborted())
      return count;
  }
}

// The line has fallen quiet once nothing came for the gap that ends a reply; over the radio,
// where answers come late, once nothing came for as long as a silence that fails a line. Each
// read ends within a slice, so that the abort is looked at between them.
void TK762Runit::DrainUnitTalk() {
  if (!std::exchange(DrainPending, false)) return;
  const milliseconds quiet =
      ConnectionChannel == TConnectionChannel::OverRadio ? PortReadConstant() : ReplyGapTimeout;
  const Clock::time_point end = Clock::now() + quiet + FirstLineTimeout();
  Clock::time_point quietFrom = Clock::now();
  std::string dropped;
  bool cut = false;
  while (!WaitAborted() && !Link->IsLost()) {
    const Clock::time_point now = Clock::now();
    if (now >= end || now - quietFrom >= quiet) return;
    const Clock::time_point step = std::min({end, now + std::max(kWaitSlice, ReplyGapTimeout)});
    if (ReadBySilence(dropped, ReplyGapTimeout, std::min(step, quietFrom + quiet), step, cut) > 0)
      quietFrom = Clock::now();
  }
}

}  // namespace model
