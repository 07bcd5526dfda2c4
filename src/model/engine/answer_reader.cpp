#include "model/engine/answer_reader.h"

#include <algorithm>
#include <utility>

#include "model/engine/result_words.h"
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
// The echo and result lines around the information lines: "<127>ERROR" and the line ends and
// empty lines around it.
constexpr std::size_t kResultLineBytes = 16;
// The most bytes of an answer read by silence: the status query's values and its result.
constexpr int kMaxSilenceAnswer = 1120;

milliseconds Left(Clock::time_point end) {
  return std::max(std::chrono::ceil<milliseconds>(end - Clock::now()), milliseconds(0));
}

// A line's text without the CR before its LF.
std::size_t TextLength(const std::string& raw) {
  return raw.size() - (raw.ends_with('\r') ? 1 : 0);
}

// Whether an answer read by silence came whole: `lines` lines, then a result in its place.
bool EndsInResult(std::string_view answer, std::size_t lines) {
  const std::vector<std::string_view> got = TextFields::NonEmptyLines(answer);
  return got.size() > lines && IsAnyResultLine(got[lines]);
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

// A drain still pending stays: what the unit sends for a line not awaited outlives the link that
// sent it.
void AnswerReader::Reset() {
  echo_ = Echo::Unknown;
  results_ = Results::Unknown;
  held_.reset();
}

void AnswerReader::PrepareTry() {
  DrainUnitTalk();
  unit_.Link->PurgeInput();
  held_.reset();
}

milliseconds AnswerReader::WireTime(std::size_t bytes) const {
  const TVVComm2& link = *unit_.Link;
  constexpr int kStopBitsOf[] = {1, 2, 2};  // one, one and a half (a whole bit more), two
  const int bits = 1 + 4 + static_cast<int>(link.DataBits) +
                   (link.Parity == TParity::None ? 0 : 1) +
                   kStopBitsOf[static_cast<int>(link.StopBits)];
  const double seconds = static_cast<double>(bytes) * bits / BaudRateBitsPerSecond(link.BaudRate);
  return std::chrono::ceil<milliseconds>(std::chrono::duration<double>(seconds));
}

// On the cable the line itself bounds an answer: the first line's wait, then the wire time of
// the longest answer the command can have, twice over. Over the radio each line keeps its own
// wait; the retries window and its abort are the way out of an exchange that goes on.
AnswerReader::Bounds AnswerReader::BoundsOf(const std::string& command, std::size_t longest) const {
  const std::size_t bytes = command.size() + kLineEnds + longest + kResultLineBytes;
  Clock::time_point end = Clock::time_point::max();
  if (unit_.ConnectionChannel != TConnectionChannel::OverRadio) {
    const auto wire =
        std::chrono::duration_cast<milliseconds>(WireTime(bytes) * unit_.Timings.answerWireTimes);
    end = Clock::now() + unit_.FirstLineTimeout() + wire;
  }
  return {end, bytes};
}

milliseconds AnswerReader::SilenceAnswerTimeout() const {
  return unit_.FirstLineTimeout() +
         std::chrono::duration_cast<milliseconds>(WireTime(kMaxSilenceAnswer) *
                                                  unit_.Timings.answerWireTimes);
}

// Byte by byte, so that nothing after the line's LF is taken from the port. The line fails when
// no byte comes for the port's read time-out, when it is not whole by its deadline, when it
// outgrows its length or the answer's bytes, and when the user aborts. The line's own deadline
// counts only while no byte waits: a program kept from reading (a busy machine, a window being
// drawn) finds the unit's bytes there when it reads again, and they are no late answer.
AnswerReader::LineEnd AnswerReader::ReadOneLine(std::string& line, std::size_t maxLength,
                                                Bounds& bounds) {
  line.clear();
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = std::min(bounds.end, start + unit_.FirstLineTimeout());
  const milliseconds silence = unit_.PortReadConstant();
  Clock::time_point lastByte = start;
  TVVComm2& link = *unit_.Link;
  SlicedReads slices(link);
  // Silence before a line's first byte, as against a line cut short.
  const auto ended = [&line] { return line.empty() ? LineEnd::Silent : LineEnd::Ended; };
  for (;;) {
    char c = 0;
    const bool got = link.ReadChar(c) == 1;
    const Clock::time_point now = Clock::now();
    if (got) {
      if (bounds.bytesLeft == 0) return LineEnd::Ended;
      --bounds.bytesLeft;
      if (c == '\n') return LineEnd::Line;
      line += c;
      if (TextLength(line) > maxLength) return LineEnd::Ended;
      lastByte = now;
    } else if (link.IsLost()) {
      return LineEnd::Lost;
    } else if (now - lastByte >= silence) {
      return ended();
    }
    if (now >= bounds.end || (!got && now >= deadline)) return ended();
    if (unit_.WaitAborted()) return LineEnd::Aborted;
  }
}

TryEnd AnswerReader::TryEndOf(LineEnd end) {
  return end == LineEnd::Lost ? TryEnd::Failed : TryEnd::Retry;
}

// Some units put an empty line before each line; the echo of a bare CR is an empty line itself.
AnswerReader::LineEnd AnswerReader::ReadFirstRawLine(const std::string& sent, std::string& line,
                                                     Bounds& bounds) {
  for (;;) {
    const LineEnd end = ReadOneLine(line, sent.size() + kMaxLineLength, bounds);
    if (end != LineEnd::Line || sent.empty() || !TextFields::TrimControls(line).empty()) return end;
  }
}

AnswerReader::FirstLine AnswerReader::Classify(std::string_view line, std::string_view sent) {
  const bool command = IsCommandEcho(sent);
  if (line == sent) {
    // An empty line equals the "echo" of a bare CR, which tells nothing of the unit's echo.
    if (command) echo_ = Echo::On;
    return FirstLine::Echo;
  }
  if (IsCommandEcho(line)) return FirstLine::Foreign;
  // A unit that echoes commands sends the echo before the result: a result that came first is
  // left over from an earlier command or try. (What is typed at a unit's prompt is answered
  // without an echo.)
  if (echo_ == Echo::On && command && IsAnyResultLine(line)) return FirstLine::Foreign;
  return FirstLine::Answer;
}

void AnswerReader::NoteAnswered(std::string_view sent, FirstLine first) {
  if (!IsCommandEcho(sent)) return;
  if (first == FirstLine::Answer) echo_ = Echo::Off;
  NoteSent(sent);
}

void AnswerReader::NoteSent(std::string_view command) {
  // A reset brings the stored settings into force, factory settings their own.
  if (CommandHoldsItem(command, "Z") || CommandHoldsItem(command, "&F")) {
    echo_ = Echo::Unknown;
    results_ = Results::Unknown;
  }
  if (CommandHoldsItem(command, "E0")) echo_ = Echo::Off;
  if (CommandHoldsItem(command, "E1")) echo_ = Echo::On;
  // The unit takes "Q1" for Quiet Response on: it sends no results from then on.
  if (CommandHoldsItem(command, "Q1")) results_ = Results::Off;
  if (CommandHoldsItem(command, "Q0")) results_ = Results::On;
}

// A command (or a bare CR) that came back as its echo, and then nothing: the unit took it and
// sends no result. Once the unit has sent a result on the link, or a command turned its results
// off, silence after an echo is only a unit that is late; what is typed at a unit's prompt is
// no command.
bool AnswerReader::MayBeQuiet(std::string_view sent, FirstLine first) const {
  return first == FirstLine::Echo && results_ == Results::Unknown &&
         (sent.empty() || IsCommandEcho(sent));
}

AnswerReader::Result AnswerReader::ResultOf(std::string_view line) {
  const std::string& prefix = unit_.ReplyPrefix;
  if (IsResultLine(line, prefix, kOkResult)) {
    results_ = Results::On;
    return Result::Ok;
  }
  if (IsResultLine(line, prefix, kErrorResult)) {
    results_ = Results::On;
    return Result::Error;
  }
  // Another unit's result, or one without the prefix the answer must have: the radio link is
  // not the one the answer was awaited on.
  if (!prefix.empty() && IsAnyResultLine(line)) {
    unit_.PlainAnswerSeen = true;
    return Result::Plain;
  }
  return Result::None;
}

TryEnd AnswerReader::ReadAnswer(const std::string& command, AnswerShape shape,
                                CommandAnswer& answer) {
  answer = {};
  Bounds bounds = BoundsOf(command, LongestAnswer(shape));
  const std::string sent = TextFields::Trimmed(command);
  std::string raw;
  LineEnd end = ReadFirstRawLine(sent, raw, bounds);
  if (end != LineEnd::Line) return TryEndOf(end);
  const FirstLine first = Classify(TextFields::TrimControls(raw), sent);
  if (first == FirstLine::Foreign) return TryEnd::Retry;
  // From a unit with echo off the first line is the answer's.
  bool lineRead = first == FirstLine::Answer;
  for (;;) {
    if (!lineRead) {
      end = ReadOneLine(raw, kMaxLineLength, bounds);
      if (end == LineEnd::Silent && MayBeQuiet(sent, first)) return TryEnd::Quiet;
      if (end != LineEnd::Line) return TryEndOf(end);
    }
    lineRead = false;
    const std::string_view line = TextFields::TrimControls(raw);
    if (line.empty()) continue;  // some units put an empty line before each line
    if (!answer.text.empty()) answer.text += '\n';
    answer.text += raw;
    switch (ResultOf(line)) {
      case Result::Ok:
        if (!AnswerFits(shape, answer.lines)) return TryEnd::Retry;
        NoteAnswered(sent, first);
        return TryEnd::Answered;
      case Result::Error:
      case Result::Plain:  // the local unit answers: the radio link is gone
        return TryEnd::Failed;
      case Result::None:
        answer.lines.emplace_back(line);
        break;
    }
  }
}

TryEnd AnswerReader::ReadFirstLine(const std::string& command, std::string& echo) {
  echo.clear();
  const std::string sent = TextFields::Trimmed(command);
  Bounds bounds = BoundsOf(command, kMaxLineLength);
  std::string raw;
  const LineEnd end = ReadFirstRawLine(sent, raw, bounds);
  if (end != LineEnd::Line) return TryEndOf(end);
  const FirstLine first = Classify(TextFields::TrimControls(raw), sent);
  if (first == FirstLine::Foreign) return TryEnd::Retry;
  NoteAnswered(sent, first);
  if (first == FirstLine::Echo) {
    echo = std::move(raw);
  } else {
    held_ = std::move(raw);
  }
  return TryEnd::Answered;
}

TryEnd AnswerReader::ReadAnswerLine(const std::string& command, std::string& line) {
  line.clear();
  const std::string sent = TextFields::Trimmed(command);
  Bounds bounds = BoundsOf(command, kMaxLineLength);
  std::string raw;
  LineEnd end = ReadFirstRawLine(sent, raw, bounds);
  if (end != LineEnd::Line) return TryEndOf(end);
  const FirstLine first = Classify(TextFields::TrimControls(raw), sent);
  if (first == FirstLine::Foreign) return TryEnd::Retry;
  // The answer follows the echo; some units put an empty line before it.
  while (first == FirstLine::Echo && line.empty()) {
    end = ReadOneLine(raw, kMaxLineLength, bounds);
    if (end == LineEnd::Silent && MayBeQuiet(sent, first)) return TryEnd::Quiet;
    if (end != LineEnd::Line) return TryEndOf(end);
    line = TextFields::Trimmed(raw);
  }
  if (first == FirstLine::Answer) line = TextFields::Trimmed(raw);
  if (IsAnyResultLine(line)) results_ = Results::On;
  NoteAnswered(sent, first);
  return TryEnd::Answered;
}

TryEnd AnswerReader::ReadSilentAnswer(const std::string& command, std::size_t lines,
                                      std::string& echo, std::string& reply) {
  const std::string sent = TextFields::Trimmed(command);
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + SilenceAnswerTimeout();
  const Clock::time_point firstBy = start + unit_.EchoTimeout + unit_.LongerWait;
  bool cut = false;
  std::string text;
  if (ReadBySilence(text, unit_.Timings.echoGap, firstBy, end, cut) == 0 || cut)
    return TryEnd::Retry;
  // Empty lines before the first are no echo: a unit may frame its lines so.
  text.erase(0, std::min(text.find_first_not_of("\r\n"), text.size()));
  const FirstLine first = Classify(TextFields::TrimControls(text.substr(0, text.find('\r'))), sent);
  if (first == FirstLine::Foreign) return TryEnd::Retry;
  // What came at once may hold the whole answer: then nothing more is awaited.
  const auto afterEcho = [&text, first] {
    const std::size_t cr = text.find('\r');
    return first == FirstLine::Answer ? std::string_view(text)
           : cr == std::string::npos  ? std::string_view()
                                      : std::string_view(text).substr(cr + 1);
  };
  if (!EndsInResult(afterEcho(), lines)) {
    // The reply's first byte has the echo's wait again, from the end of the echo: over a slow
    // path the unit's answer comes as late after its echo as the echo after the command.
    const Clock::time_point replyBy =
        std::min(Clock::now() + unit_.EchoTimeout + unit_.LongerWait, end);
    std::string more;
    ReadBySilence(more, unit_.ReplyGapTimeout, replyBy, end, cut);
    if (cut) return TryEnd::Retry;
    text += more;
  }
  if (TextFields::NonEmptyLines(afterEcho()).empty() && MayBeQuiet(sent, first))
    return TryEnd::Quiet;
  if (EndsInResult(afterEcho(), lines)) results_ = Results::On;
  const std::size_t cr = text.find('\r');
  echo = first == FirstLine::Answer ? std::string() : text.substr(0, cr);
  reply = std::string(afterEcho());
  NoteAnswered(sent, first);
  return TryEnd::Answered;
}

TryEnd AnswerReader::ReadAnswerStart(const std::string& command, std::size_t count,
                                     std::string& start) {
  start.clear();
  const std::string sent = TextFields::Trimmed(command);
  // count characters, line ends before them skipped, the first within the first line's wait.
  auto readStart = [&] {
    const Clock::time_point end = Clock::now() + unit_.AnswerTimeout(1);
    start.clear();
    while (start.size() < count) {
      std::string part;
      if (unit_.Link->ReadWithTimeouts(part, static_cast<int>(count - start.size()),
                                       Ms(unit_.FurtherLineTimeout()), Ms(unit_.FirstLineTimeout()),
                                       Ms(Left(end))) == 0)
        return false;
      start += part;
      start.erase(0, std::min(start.find_first_not_of("\r\n"), start.size()));
    }
    return true;
  };
  if (!readStart()) return TryEnd::Retry;
  if (!IsCommandEcho(start)) {
    const FirstLine first = Classify(start, sent);
    if (first == FirstLine::Foreign) return TryEnd::Retry;
    NoteAnswered(sent, FirstLine::Answer);
    return TryEnd::Answered;
  }
  // The unit echoes: the rest of its echo line, then the answer.
  Bounds bounds = BoundsOf(command, kMaxLineLength);
  std::string rest;
  const LineEnd lineEnd = ReadOneLine(rest, sent.size() + kMaxLineLength, bounds);
  if (lineEnd != LineEnd::Line) return TryEndOf(lineEnd);
  const FirstLine first = Classify(TextFields::TrimControls(start + rest), sent);
  if (first != FirstLine::Echo) return TryEnd::Retry;
  NoteAnswered(sent, first);
  return readStart() ? TryEnd::Answered : TryEnd::Retry;
}

bool AnswerReader::ReadLine(std::string& line, int max, milliseconds deadline) {
  if (TakeHeldLine(line)) return true;
  return unit_.Link->ReadUntilChar(line, '\n', max, Ms(deadline));
}

bool AnswerReader::TakeHeldLine(std::string& line) {
  if (!held_) return false;
  line = std::move(*held_);
  held_.reset();
  return true;
}

int AnswerReader::ReadBySilence(std::string& text, milliseconds gap, Clock::time_point firstBy,
                                Clock::time_point end, bool& cut) {
  text.clear();
  cut = false;
  for (;;) {
    const milliseconds wait = std::min({kWaitSlice, Left(firstBy), Left(end)});
    const int count = unit_.Link->ReadWithTimeouts(text, kMaxSilenceAnswer, Ms(gap), Ms(wait),
                                                   Ms(Left(end)), &cut);
    if (count > 0 || unit_.Link->IsLost() || Clock::now() >= std::min(firstBy, end) ||
        unit_.WaitAborted())
      return count;
  }
}

void AnswerReader::DrainBeforeNext() {
  if (pending_ == Pending::None) pending_ = Pending::Quiet;
}

void AnswerReader::AwaitAnswerBeforeNext() {
  const Clock::time_point now = Clock::now();
  pending_ = Pending::Answer;
  answerSent_ = now;
  answerSettled_ = now + unit_.LongerWait;
  answerDue_ = now + unit_.EchoTimeout + unit_.LongerWait;
}

void AnswerReader::DrainUnitTalk() {
  switch (std::exchange(pending_, Pending::None)) {
    case Pending::None:
      return;
    case Pending::Quiet:
      DrainUntilQuiet();
      return;
    case Pending::Answer:
      AwaitUnreadAnswer();
      return;
  }
}

void AnswerReader::DropSlice(std::string& kept) {
  // Enough of the tail to hold a result line and the line ends around it.
  constexpr std::size_t kTailKept = 4 * kResultLineBytes;
  const milliseconds gap = unit_.ReplyGapTimeout;
  std::string came;
  unit_.Link->ReadWithTimeouts(came, kMaxSilenceAnswer, Ms(gap), Ms(kWaitSlice),
                               Ms(kWaitSlice + gap));
  kept += came;
  if (kept.size() > kTailKept) kept.erase(0, kept.size() - kTailKept);
}

// The line has fallen quiet once nothing came for the gap that ends a reply; over the radio,
// where answers come late, once nothing came for as long as a silence that fails a line. The quiet
// counts from the last byte that came, whoever read it: silence already waited out is not waited
// again. Each read ends within a slice, so that the abort is looked at between them.
void AnswerReader::DrainUntilQuiet() {
  const milliseconds quiet = unit_.ConnectionChannel == TConnectionChannel::OverRadio
                                 ? unit_.PortReadConstant()
                                 : unit_.ReplyGapTimeout;
  const Clock::time_point end = Clock::now() + quiet + unit_.FirstLineTimeout();
  std::string dropped;
  while (!unit_.WaitAborted() && !unit_.Link->IsLost()) {
    const Clock::time_point now = Clock::now();
    if (now >= end || now - unit_.Link->LastReceived() >= quiet) return;
    DropSlice(dropped);
  }
}

// The answer of a line not read ends at its result; from a unit that sends no results, once its
// echo came and the line fell quiet, or at once when it echoes nothing either; else after one
// round trip. Never before the unit is done clearing its routing table, when the line did that.
bool AnswerReader::UnreadAnswerCame(std::string_view came, Clock::time_point now) const {
  if (now < answerSettled_) return false;
  if (IsAnyResultLine(LastTextLine(came))) return true;
  const Clock::time_point quietFrom = std::max(unit_.Link->LastReceived(), answerSent_);
  if (now - quietFrom < unit_.ReplyGapTimeout) return false;
  if (results_ == Results::Off && (echo_ == Echo::Off || !came.empty())) return true;
  return now >= answerDue_;
}

void AnswerReader::AwaitUnreadAnswer() {
  const Clock::time_point end = answerDue_ + unit_.FirstLineTimeout();
  std::string came;
  while (!unit_.WaitAborted() && !unit_.Link->IsLost()) {
    const Clock::time_point now = Clock::now();
    if (now >= end || UnreadAnswerCame(came, now)) return;
    DropSlice(came);
  }
}

}  // namespace model
