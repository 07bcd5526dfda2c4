#include "model/engine/answer_reader.h"

#include <algorithm>
#include <utility>

#include "model/engine/result_words.h"
#include "model/link/serial_link.h"
#include "model/text/text_fields.h"

namespace model {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using TextFields::TrimControls;
using TextFields::Trimmed;

constexpr std::string_view kLineEndBytes = "\r\n";

// The bits of one character on the line, by the link's settings: a start bit, the data bits, a
// parity bit unless there is none, and the stop bits (one and a half take a whole bit more).
struct DataBitsOf {
  TDataBits setting;
  int bits;
};
constexpr DataBitsOf kDataBits[] = {{TDataBits::_4, 4},
                                    {TDataBits::_5, 5},
                                    {TDataBits::_6, 6},
                                    {TDataBits::_7, 7},
                                    {TDataBits::_8, 8}};
struct StopBitsOf {
  TStopBits setting;
  int bits;
};
constexpr StopBitsOf kStopBits[] = {{TStopBits::_1, 1}, {TStopBits::_1_5, 2}, {TStopBits::_2, 2}};

int CharacterBits(const TVVComm2& link) {
  constexpr int kStartBit = 1;
  int bits = kStartBit + (link.Parity == TParity::None ? 0 : 1);
  for (const DataBitsOf& row : kDataBits)
    if (row.setting == link.DataBits) bits += row.bits;
  for (const StopBitsOf& row : kStopBits)
    if (row.setting == link.StopBits) bits += row.bits;
  return bits;
}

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

// What a text read by silence holds after the line ends before its first line, and where that
// line ends; npos while it has not ended.
std::size_t FirstLineEnd(std::string_view text) {
  const std::size_t start = std::min(text.find_first_not_of(kLineEndBytes), text.size());
  return text.find_first_of(kLineEndBytes, start);
}

// Line ends before a text's first line are no line of it: a unit may frame its lines so.
void DropLeadingLineEnds(std::string& text) {
  text.erase(0, std::min(text.find_first_not_of(kLineEndBytes), text.size()));
}

// Whether a line sent is a command (or the bare CR that asks for the connection state), whose
// silence may tell of the unit's echo and results; what is typed at a unit's prompt is not.
bool IsCommandOrBareCR(std::string_view sent) { return sent.empty() || IsCommandEcho(sent); }

// While one line is read, the port's reads wait at most a slice, so that the engine looks at the
// retries window between them; the time-outs in force come back afterwards.
class SlicedReads {
 public:
  SlicedReads(TVVComm2& link, milliseconds slice) : link_(link) {
    link_.GetTimeouts(saved_);
    TCommTimeouts sliced = saved_;
    sliced.readTotalMultiplier = 0;
    sliced.readTotalConstant = static_cast<std::uint32_t>(slice.count());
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

void AnswerReader::Use(TVVComm2& link, const AnswerWaits& waits, std::string_view replyPrefix) {
  link_ = &link;
  waits_ = waits;
  prefix_ = replyPrefix;
}

void AnswerReader::Reset() {
  states_ = {};
  if (switchedForSession_) states_.stored.results = Known::Off;
  switchTried_ = false;
  listening_ = false;
  held_.reset();
}

// --- What the engine learns of the unit ---

AnswerReader::UnitStates AnswerReader::StatesAfter(UnitStates states,
                                                   std::string_view command) const {
  command = TrimControls(command);
  if (IsCommandEcho(command)) command.remove_prefix(2);
  for (const std::string_view piece : TextFields::SplitFields(command, ' ', command.size() + 1)) {
    const std::string_view item = TrimControls(piece);
    // Over the radio the echo is the local unit's, which a remote unit's "E" does not change.
    if (!waits_.overRadio && (item == "E0" || item == "E1"))
      states.inForce.echo = item == "E1" ? Known::On : Known::Off;
    // The unit takes "Q1" for Quiet Response on: it sends no results from then on.
    if (item == "Q0" || item == "Q1")
      states.inForce.results = item == "Q0" ? Known::On : Known::Off;
    if (item == "&W") states.stored = states.inForce;
    // A reset brings the stored settings into force, factory settings their own.
    if (item == "Z") states.inForce = states.stored;
    if (item == "&F") states.inForce = {};
  }
  return states;
}

void AnswerReader::NoteSent(std::string_view command) {
  states_ = StatesAfter(states_, command);
  switchedForSession_ = switchedForSession_ && states_.inForce.results == Known::On &&
                        states_.stored.results == Known::Off;
}

bool AnswerReader::ExpectsResult(std::string_view command) const {
  return StatesAfter(states_, command).inForce.results != Known::Off;
}

void AnswerReader::NoteQuietConfirmed() {
  states_.stored.results = Known::Off;
  switchedForSession_ = true;
}

void AnswerReader::NoteAnswered(std::string_view sent, FirstLine first, bool resultCame,
                                bool taken) {
  listening_ = false;
  if (resultCame) states_.inForce.results = Known::On;
  if (!IsCommandEcho(sent)) return;
  // An empty line equals the "echo" of a bare CR, which tells nothing of the unit's echo.
  if (first == FirstLine::Echo) states_.inForce.echo = Known::On;
  if (first == FirstLine::Answer) states_.inForce.echo = Known::Off;
  if (taken) NoteSent(sent);
}

TryEnd AnswerReader::NoteSilence(std::string_view sent, bool somethingCame) {
  // A try that listened for a late answer is the try that met silence before: owed once.
  const bool listened = std::exchange(listening_, false);
  if (!listened) ++owed_;
  if (!IsCommandOrBareCR(sent) || switchTried_ || states_.inForce.results != Known::Unknown)
    return TryEnd::Retry;
  if (somethingCame || listened) return TryEnd::Quiet;
  // Nothing at all came on the cable, and the link has shown nothing of the unit's echo either.
  // (Over the radio the local unit echoes whatever the remote one does.)
  return states_.inForce.echo == Known::Unknown && !waits_.overRadio ? TryEnd::Unheard
                                                                     : TryEnd::Retry;
}

AnswerReader::Result AnswerReader::ResultOf(std::string_view line) const {
  if (IsResultLine(line, prefix_, kOkResult)) return Result::Ok;
  if (IsResultLine(line, prefix_, kErrorResult)) return Result::Error;
  // Another unit's result, or one without the prefix the answer must have: the radio link is
  // not the one the answer was awaited on.
  if (!prefix_.empty() && IsAnyResultLine(line)) return Result::Plain;
  return Result::None;
}

AnswerReader::FirstLine AnswerReader::Classify(std::string_view line, std::string_view sent) const {
  if (line == sent) return FirstLine::Echo;
  if (IsCommandEcho(line)) return FirstLine::Foreign;
  // The echo of the try came before: what comes now is its answer, late.
  if (listening_) return FirstLine::LateAnswer;
  // A unit that echoes sends the echo before the result: a result that came first answers an
  // earlier try of this command that met silence, or else is left over from another command.
  // (What is typed at a unit's prompt is answered without an echo.)
  if (states_.inForce.echo == Known::On && IsCommandEcho(sent) && IsAnyResultLine(line))
    return owed_ > 0 ? FirstLine::LateAnswer : FirstLine::Foreign;
  // A line of an answer: this try's from a unit with echo off, or an earlier try's.
  return owed_ > 0 ? FirstLine::LateAnswer : FirstLine::Answer;
}

// --- Bounds ---

milliseconds AnswerReader::WireTime(std::size_t bytes) const {
  const double seconds =
      static_cast<double>(bytes) * CharacterBits(*link_) / BaudRateBitsPerSecond(link_->BaudRate);
  return std::chrono::ceil<milliseconds>(std::chrono::duration<double>(seconds));
}

// On the cable the line itself bounds an answer: the first line's wait, then the wire time of
// the longest answer the command can have, twice over. Over the radio each line keeps its own
// wait; the retries window and its abort are the way out of an exchange that goes on.
AnswerReader::Bounds AnswerReader::BoundsOf(const std::string& command, std::size_t longest) const {
  const std::size_t bytes = command.size() + kLineEnds + longest + kResultLineBytes;
  Clock::time_point end = Clock::time_point::max();
  if (!waits_.overRadio) {
    const auto wire =
        std::chrono::duration_cast<milliseconds>(WireTime(bytes) * waits_.answerWireTimes);
    end = Clock::now() + waits_.firstLine + wire;
  }
  return {end, bytes};
}

milliseconds AnswerReader::SilenceAnswerTimeout() const {
  return waits_.firstLine + std::chrono::duration_cast<milliseconds>(WireTime(kMaxSilenceAnswer) *
                                                                     waits_.answerWireTimes);
}

// --- Lines of a try ---

// Byte by byte, so that nothing after the line's LF is taken from the port. The line fails when
// no byte comes for the port's read time-out, when it is not whole by its deadline, when it
// outgrows its length or the answer's bytes, and when the user aborts. The line's own deadline
// counts only while no byte waits: a program kept from reading (a busy machine, a window being
// drawn) finds the unit's bytes there when it reads again, and they are no late answer.
AnswerReader::LineEnd AnswerReader::ReadTryLine(std::string& line, std::size_t maxLength,
                                                Bounds& bounds) {
  line.clear();
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = std::min(bounds.end, start + waits_.firstLine);
  Clock::time_point lastByte = start;
  SlicedReads slices(*link_, kWaitSlice);
  // Silence before a line's first byte, as against a line cut short.
  const auto ended = [&line] { return line.empty() ? LineEnd::Silent : LineEnd::Ended; };
  for (;;) {
    char c = 0;
    const bool got = link_->ReadChar(c) == 1;
    const Clock::time_point now = Clock::now();
    if (got) {
      if (bounds.bytesLeft == 0) return LineEnd::Ended;
      --bounds.bytesLeft;
      if (c == '\n') return LineEnd::Line;
      line += c;
      if (TextLength(line) > maxLength) return LineEnd::Ended;
      lastByte = now;
    } else if (link_->IsLost()) {
      return LineEnd::Lost;
    } else if (now - lastByte >= waits_.lineSilence) {
      return ended();
    }
    if (now >= bounds.end || (!got && now >= deadline)) return ended();
    if (Aborted()) return LineEnd::Aborted;
  }
}

TryEnd AnswerReader::TryEndOf(LineEnd end) {
  return end == LineEnd::Lost ? TryEnd::Failed : TryEnd::Retry;
}

// Some units put an empty line before each line; the echo of a bare CR is an empty line itself.
AnswerReader::LineEnd AnswerReader::ReadFirstTryLine(const std::string& sent, std::string& line,
                                                     Bounds& bounds) {
  for (;;) {
    const LineEnd end = ReadTryLine(line, sent.size() + kMaxLineLength, bounds);
    if (end != LineEnd::Line || sent.empty() || !TrimControls(line).empty()) return end;
  }
}

std::optional<TryEnd> AnswerReader::ReadOpening(const std::string& command, std::size_t longest,
                                                Opening& opening) {
  opening.sent = Trimmed(command);
  opening.bounds = BoundsOf(command, longest);
  const LineEnd end = ReadFirstTryLine(opening.sent, opening.raw, opening.bounds);
  if (end == LineEnd::Silent) return NoteSilence(opening.sent, false);
  if (end != LineEnd::Line) return TryEndOf(end);
  opening.first = Classify(TrimControls(opening.raw), opening.sent);
  if (opening.first == FirstLine::Foreign) return TryEnd::Retry;
  return std::nullopt;
}

// --- The reads of one try ---

TryEnd AnswerReader::ReadAnswer(const std::string& command, AnswerShape shape,
                                CommandAnswer& answer) {
  answer = {};
  Opening opening;
  if (std::optional<TryEnd> end = ReadOpening(command, LongestAnswer(shape), opening)) return *end;
  std::string raw = std::move(opening.raw);
  // Without the echo the first line is the answer's.
  bool lineRead = opening.first != FirstLine::Echo;
  for (;;) {
    if (!lineRead) {
      const LineEnd end = ReadTryLine(raw, kMaxLineLength, opening.bounds);
      if (end == LineEnd::Silent) return NoteSilence(opening.sent, true);
      if (end != LineEnd::Line) return TryEndOf(end);
    }
    lineRead = false;
    const std::string_view line = TrimControls(raw);
    if (line.empty()) continue;  // some units put an empty line before each line
    if (!answer.text.empty()) answer.text += '\n';
    answer.text += raw;
    switch (ResultOf(line)) {
      case Result::Ok:
        if (!AnswerFits(shape, answer.lines)) return TryEnd::Retry;
        NoteAnswered(opening.sent, opening.first, true, true);
        return TryEnd::Answered;
      case Result::Error:
        NoteAnswered(opening.sent, opening.first, true, false);
        return TryEnd::Failed;
      case Result::Plain:  // the local unit answers: the radio link is gone
        plainAnswerSeen_ = true;
        return TryEnd::Failed;
      case Result::None:
        answer.lines.emplace_back(line);
        break;
    }
  }
}

TryEnd AnswerReader::ReadFirstLine(const std::string& command, std::string& echo) {
  echo.clear();
  Opening opening;
  if (std::optional<TryEnd> end = ReadOpening(command, kMaxLineLength, opening)) return *end;
  NoteAnswered(opening.sent, opening.first, false, true);
  if (opening.first == FirstLine::Echo) {
    echo = std::move(opening.raw);
  } else {
    held_ = std::move(opening.raw);
  }
  return TryEnd::Answered;
}

TryEnd AnswerReader::ReadAnswerLine(const std::string& command, std::string& line) {
  line.clear();
  Opening opening;
  if (std::optional<TryEnd> end = ReadOpening(command, kMaxLineLength, opening)) return *end;
  std::string raw = std::move(opening.raw);
  if (opening.first == FirstLine::Echo) {
    // The answer follows the echo; some units put an empty line before it.
    while (line.empty()) {
      const LineEnd end = ReadTryLine(raw, kMaxLineLength, opening.bounds);
      if (end == LineEnd::Silent) return NoteSilence(opening.sent, true);
      if (end != LineEnd::Line) return TryEndOf(end);
      line = Trimmed(raw);
    }
  } else {
    line = Trimmed(raw);
  }
  NoteAnswered(opening.sent, opening.first, IsAnyResultLine(line), true);
  return TryEnd::Answered;
}

// A prompt has no line end: a first line that stays without one for the gap that ends a reply
// stands as it came.
void AnswerReader::JoinFirstLine(std::string& text, Clock::time_point lineBy,
                                 Clock::time_point end) {
  while (FirstLineEnd(text) == std::string::npos) {
    std::string more;
    bool cut = false;
    const Clock::time_point pieceBy = std::min({Clock::now() + waits_.replyGap, lineBy, end});
    if (ReadBySilence(more, waits_.echoGap, pieceBy, end, cut) == 0) return;
    text += more;
  }
}

TryEnd AnswerReader::ReadSilentAnswer(const std::string& command, std::size_t lines,
                                      std::string& echo, std::string& reply) {
  const std::string sent = Trimmed(command);
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + SilenceAnswerTimeout();
  bool cut = false;
  std::string text;
  if (ReadBySilence(text, waits_.echoGap, start + waits_.echo, end, cut) == 0) {
    if (link_->IsLost()) return TryEnd::Failed;
    return Aborted() ? TryEnd::Retry : NoteSilence(sent, false);
  }
  // The first line is judged whole: a link hands bytes over in pieces, and a piece of the echo
  // is neither the echo nor an answer.
  JoinFirstLine(text, Clock::now() + waits_.echo, end);
  // Empty lines before the first are no echo.
  DropLeadingLineEnds(text);
  const std::size_t firstEnd = std::min(text.find_first_of(kLineEndBytes), text.size());
  const FirstLine first = Classify(TrimControls(std::string_view(text).substr(0, firstEnd)), sent);
  if (first == FirstLine::Foreign) return TryEnd::Retry;
  const bool echoed = first == FirstLine::Echo;
  // What came at once may hold the whole answer: then nothing more is awaited.
  const auto afterEcho = [&text, echoed, firstEnd] {
    return echoed ? std::string_view(text).substr(std::min(firstEnd + 1, text.size()))
                  : std::string_view(text);
  };
  if (!EndsInResult(afterEcho(), lines)) {
    // The reply's first byte has the echo's wait again, from the end of the echo: over a slow
    // path the unit's answer comes as late after its echo as the echo after the command.
    const Clock::time_point replyBy = std::min(Clock::now() + waits_.echo, end);
    std::string more;
    ReadBySilence(more, waits_.replyGap, replyBy, end, cut);
    if (cut) return TryEnd::Retry;
    text += more;
  }
  if (TextFields::NonEmptyLines(afterEcho()).empty()) return NoteSilence(sent, true);
  // Values without their result: the rest may still come, and is drained before the next try.
  if (lines > 0 && !EndsInResult(afterEcho(), lines)) return TryEnd::Retry;
  echo = echoed ? text.substr(0, firstEnd) : std::string();
  reply = std::string(afterEcho());
  NoteAnswered(sent, first, IsAnyResultLine(LastTextLine(reply)), true);
  return TryEnd::Answered;
}

TryEnd AnswerReader::ReadAnswerStart(const std::string& command, std::size_t count,
                                     std::string& start) {
  start.clear();
  const std::string sent = Trimmed(command);
  // count characters, line ends before them skipped, the first within the first line's wait.
  auto readStart = [&] {
    const Clock::time_point end = Clock::now() + waits_.firstLine + waits_.furtherLine;
    start.clear();
    while (start.size() < count) {
      std::string part;
      if (link_->ReadWithTimeouts(part, static_cast<int>(count - start.size()),
                                  Ms(waits_.furtherLine), Ms(waits_.firstLine), Ms(Left(end))) == 0)
        return false;
      start += part;
      DropLeadingLineEnds(start);
    }
    return true;
  };
  if (!readStart()) return start.empty() ? NoteSilence(sent, false) : TryEnd::Retry;
  if (!IsCommandEcho(start)) {
    if (Classify(start, sent) == FirstLine::Foreign) return TryEnd::Retry;
    NoteAnswered(sent, FirstLine::Answer, false, true);
    return TryEnd::Answered;
  }
  // The unit echoes: the rest of its echo line, then the answer.
  Bounds bounds = BoundsOf(command, kMaxLineLength);
  std::string rest;
  const LineEnd lineEnd = ReadTryLine(rest, sent.size() + kMaxLineLength, bounds);
  if (lineEnd != LineEnd::Line) return TryEndOf(lineEnd);
  const FirstLine first = Classify(TrimControls(start + rest), sent);
  if (first != FirstLine::Echo) return TryEnd::Retry;
  if (!readStart()) return start.empty() ? NoteSilence(sent, true) : TryEnd::Retry;
  NoteAnswered(sent, first, false, true);
  return TryEnd::Answered;
}

bool AnswerReader::ReadLine(std::string& line, int max, milliseconds deadline) {
  if (held_) {
    line = std::move(*held_);
    held_.reset();
    return true;
  }
  return link_->ReadUntilChar(line, '\n', max, Ms(deadline));
}

int AnswerReader::ReadBySilence(std::string& text, milliseconds gap, Clock::time_point firstBy,
                                Clock::time_point end, bool& cut) {
  text.clear();
  cut = false;
  for (;;) {
    const milliseconds wait = std::min({kWaitSlice, Left(firstBy), Left(end)});
    const int count =
        link_->ReadWithTimeouts(text, kMaxSilenceAnswer, Ms(gap), Ms(wait), Ms(Left(end)), &cut);
    if (count > 0 || link_->IsLost() || Clock::now() >= std::min(firstBy, end) || Aborted())
      return count;
  }
}

}  // namespace model
