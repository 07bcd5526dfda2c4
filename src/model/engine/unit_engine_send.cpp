// The AT command engine's sends: tries with the retries window, echoes, answers read by line and
// by silence, and the steps a write is made of.
#include <chrono>
#include <string>
#include <utility>

#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using TextFields::Trimmed;

// Results on, for the session: not stored, as no "&W" follows it.
const std::string kResultsOn = "ATQ0\r";

}  // namespace

// The retries window around one command: shown at the first failure of a command that may be
// retried and, on every channel, once the command has run long; it counts the failed tries and is
// closed at the end when this command showed it. Its abort flag is cleared as the command starts.
class TK762Runit::RetriesDialog {
 public:
  RetriesDialog(UnitHost& host, int limit, milliseconds showAfter)
      : host_(host), limit_(limit), showAfter_(showAfter) {
    host_.clearRetriesAborted();
  }
  ~RetriesDialog() {
    if (shown_ && host_.retriesVisible()) host_.closeRetries();
  }
  RetriesDialog(const RetriesDialog&) = delete;
  RetriesDialog& operator=(const RetriesDialog&) = delete;

  bool aborted() const { return host_.retriesAborted(); }

  // While a try waits: the window shows once the command has run long.
  bool tick() {
    if (!shown_ && Clock::now() >= showAt_ && !host_.retriesVisible()) show(failed_);
    return aborted();
  }

  // The command goes out now: the time before the window shows counts from here, not from the
  // wait for what earlier commands still owed.
  void commandSent() { showAt_ = Clock::now() + showAfter_; }

  // After the failure of try number count.
  void failed(int count) {
    failed_ = count;
    if (count > limit_) return;  // the last try: nothing more to count
    if (host_.retriesVisible())
      host_.showRetries(count);
    else if (!shown_)
      show(count);
    host_.pumpEvents();
  }

 private:
  void show(int count) {
    host_.showRetries(count);
    shown_ = true;
    host_.pumpEvents();
  }

  UnitHost& host_;
  int limit_;
  milliseconds showAfter_;
  Clock::time_point showAt_ = Clock::time_point::max();
  int failed_ = 0;
  bool shown_ = false;
};

// The longer wait of a line that clears the routing table, for as long as the line's exchange.
class TK762Runit::LongerWaitScope {
 public:
  LongerWaitScope(TK762Runit& unit, std::string_view command) : unit_(unit) {
    unit_.BeginLongerWait(command);
  }
  ~LongerWaitScope() { unit_.EndLongerWait(); }
  LongerWaitScope(const LongerWaitScope&) = delete;
  LongerWaitScope& operator=(const LongerWaitScope&) = delete;

 private:
  TK762Runit& unit_;
};

bool TK762Runit::WaitAborted() { return Retries != nullptr && Retries->tick(); }

AnswerReader& TK762Runit::Answers() {
  Reader.Use(*Link, ChannelWaits(), ReplyPrefix);
  return Reader;
}

bool TK762Runit::SendLine(const std::string& command, std::string& echo) {
  return SendWithRetries(command, echo, RetryLimit);
}

bool TK762Runit::RunTries(const std::string& command, int limit,
                          const std::function<TryEnd()>& read) {
  AnswerReader& reader = Answers();
  RetryCount = 0;
  TryEnd end = TryEnd::Retry;
  QuietCheck quiet;
  {
    // Over a path of many hops every answer takes longer: the window waits as much longer.
    const milliseconds radio =
        ConnectionChannel == TConnectionChannel::OverRadio ? ExtraRadioDelay : milliseconds(0);
    RetriesDialog dialog(Host, limit, Timings.retriesWindowAfter + radio);
    RetriesDialog* const outer = std::exchange(Retries, &dialog);
    // What the unit may still send for earlier commands is no answer to this one.
    reader.BeginCommand();
    dialog.commandSent();
    while (RetryCount <= limit && !dialog.aborted()) {
      // What the unit still sent for a try cut short is no answer to this one either; what waits
      // unread then is purged. An abort meanwhile sends nothing more.
      reader.PrepareTry();
      if (dialog.aborted()) break;
      end = SendTry(command, read);
      if (end == TryEnd::Quiet || end == TryEnd::Unheard)
        end = TryWithResultsOn(command, read, end, quiet);
      if (end != TryEnd::Retry) break;
      // A try that ended on its result left nothing behind; any other may have.
      reader.DrainBeforeNext();
      ++RetryCount;
      if (dialog.aborted()) break;
      dialog.failed(RetryCount);
    }
    Retries = outer;
  }
  if (quiet.found && end == TryEnd::Answered) NoteQuietResponse(*quiet.found);
  if (reader.TakePlainAnswerSeen()) PlainAnswerSeen = true;
  RestorePortTimeouts();
  return end == TryEnd::Answered;
}

TryEnd TK762Runit::SendTry(const std::string& command, const std::function<TryEnd()>& read) {
  return Link->Write(command) ? read() : TryEnd::Retry;
}

// The try met silence where a unit with Quiet Response on would. A slow unit's answer may still
// come after an echo: the line is listened to once more, and what comes is the try's answer. Over
// the radio, where a path may lose an answer, the command is first tried once more as it is.
// Then results are switched on for the session and the command is tried once more: only its
// answer then shows that the unit was quiet.
TryEnd TK762Runit::TryWithResultsOn(const std::string& command, const std::function<TryEnd()>& read,
                                    TryEnd silence, QuietCheck& check) {
  if (silence == TryEnd::Quiet && !check.triedAsItIs) {
    Reader.ListenForLateAnswer();
    const TryEnd late = read();
    if (late != TryEnd::Quiet) return late;
  }
  if (ConnectionChannel == TConnectionChannel::OverRadio && !check.triedAsItIs) {
    check.triedAsItIs = true;
    return TryEnd::Retry;
  }
  if (!SwitchResultsOn()) return TryEnd::Retry;
  // A unit that echoed "ATQ0" sends an echo: the silence before was a unit slow or deaf for a
  // moment, not one without echo and results.
  const bool quietShown = silence == TryEnd::Quiet || Reader.EchoOff();
  Reader.PrepareTry();
  const TryEnd end = SendTry(command, read);
  if (end == TryEnd::Answered && quietShown) {
    Reader.NoteQuietConfirmed();
    check.found =
        silence == TryEnd::Quiet ? QuietCause::EchoWithoutResult : QuietCause::NothingAtAll;
  }
  return end == TryEnd::Quiet || end == TryEnd::Unheard ? TryEnd::Retry : end;
}

// "ATQ0" in one try, within the try that found the unit quiet, so that the try's retries window
// and abort hold: once on each link, not stored.
bool TK762Runit::SwitchResultsOn() {
  Reader.NoteSwitchingResultsOn();
  Reader.BeginCommand();
  CommandAnswer answer;
  const TryEnd end = SendTry(
      kResultsOn, [&] { return Reader.ReadAnswer(kResultsOn, AnswerShape::Result, answer); });
  if (end != TryEnd::Answered) Reader.DrainBeforeNext();
  return end == TryEnd::Answered;
}

void TK762Runit::NoteQuietResponse(QuietCause cause) {
  constexpr std::string_view kSwitched =
      ": Quiet Response is on. Results are switched on for this session (ATQ0, not stored).";
  const std::string_view what = cause == QuietCause::EchoWithoutResult
                                    ? "The unit echoed a command and sent no result"
                                    : "The unit sent neither echo nor result";
  Link->LogNote(std::string(what) + std::string(kSwitched));
}

bool TK762Runit::SendWithRetries(const std::string& command, std::string& echo, int limit) {
  return RunTries(command, limit, [&] { return Reader.ReadFirstLine(command, echo); });
}

bool TK762Runit::SendAndReadLine(const std::string& command, std::string& line, int limit) {
  return RunTries(command, limit, [&] { return Reader.ReadAnswerLine(command, line); });
}

bool TK762Runit::SendAndRead(const std::string& command, std::string& echo, std::string& reply) {
  return SendAndReadReply(command, echo, RetryLimit, reply);
}

bool TK762Runit::SendAndReadReply(const std::string& command, std::string& echo, int limit,
                                  std::string& reply) {
  return SendAndReadLines(command, 0, limit, echo, reply);
}

bool TK762Runit::SendAndReadLines(const std::string& command, std::size_t lines, int limit,
                                  std::string& echo, std::string& reply) {
  Link->SetNonBlocking();
  Link->AllowAppProcessMessages = true;
  return RunTries(command, limit,
                  [&] { return Reader.ReadSilentAnswer(command, lines, echo, reply); });
}

bool TK762Runit::Exchange(const std::string& command, AnswerShape shape, int limit,
                          CommandAnswer& answer) {
  return RunTries(command, limit, [&] { return Reader.ReadAnswer(command, shape, answer); });
}

bool TK762Runit::QueryLines(const std::string& command, std::string& reply, AnswerShape shape) {
  CommandAnswer answer;
  const bool ok = Exchange(command, shape, RetryLimit, answer);
  reply = answer.text;
  return ok;
}

bool TK762Runit::SendAndExpectOK(const std::string& command) {
  LongerWaitScope wait(*this, command);
  CommandAnswer answer;
  return Exchange(command, AnswerShape::Result, RetryLimit, answer);
}

bool TK762Runit::SendRemoteSettings(const std::string& command, int limit, bool wait) {
  LongerWaitScope longerWait(*this, command);
  if (wait) {
    CommandAnswer answer;
    return Exchange(command, AnswerShape::Result, limit, answer);
  }
  // The unit applies the new link settings at once and may answer on a changed link, or not;
  // an answer that comes is no answer to the next command, which waits for it first.
  AnswerReader& reader = Answers();
  reader.BeginCommand();
  const bool sent = SendCommandEchoed(Trimmed(command), "\r");
  reader.NoteSent(command);
  if (sent) {
    reader.AwaitAnswerBeforeNext();
  } else {
    reader.DrainBeforeNext();  // the unit may still echo what it got of the line
  }
  return sent;
}

bool TK762Runit::SendUnanswered(const std::string& command) {
  LongerWaitScope wait(*this, command);
  AnswerReader& reader = Answers();
  reader.BeginCommand();
  const bool sent = Link->Write(command);
  reader.NoteSent(command);
  // Its echo, if any, is read and dropped, and the unit has taken the line (a line that clears the
  // routing table keeps it deaf for its longer wait) before the next command goes out.
  reader.AwaitAnswerBeforeNext();
  reader.DrainUnitTalk();
  RestorePortTimeouts();
  return sent;
}

bool TK762Runit::WriteCommandLine(const std::string& command) {
  Answers().BeginCommand();
  return Link->Write(command);
}

bool TK762Runit::SendCommandEchoed(const std::string& text, const std::string& suffix) {
  bool ok = Link->Write(text);
  // A unit whose echo is off sends nothing back to compare.
  const bool echoes = !Answers().EchoOff();
  std::string echo;
  while (ok && echoes && echo.size() < text.size()) {
    std::string part;
    if (Link->Read(static_cast<int>(text.size() - echo.size()), &part) == 0) break;
    echo += part;
  }
  ok = ok && (!echoes || echo == text) && Link->Write(suffix);
  RestorePortTimeouts();
  return ok;
}

bool TK762Runit::SendAndCheckReply(const std::string& command, int limit) {
  LongerWaitScope wait(*this, command);
  std::string echo;
  std::string reply;
  return SendAndReadReply(command, echo, limit, reply) && WaitForOK(reply);
}

bool TK762Runit::SendCommandList(const std::string& text) {
  for (const std::string_view piece : TextFields::SplitFields(text, ' ', text.size() + 1)) {
    const std::string item = Trimmed(piece);
    if (item.empty()) continue;
    CommandAnswer answer;
    if (!Exchange("AT" + item + "\r", AnswerShape::Result, RetryLimit, answer)) return false;
  }
  return true;
}

bool TK762Runit::SendDIOCommand(int n, bool& ok) {
  ok = false;
  std::string echo;
  std::string reply;
  if (!SendAndReadReply("AT#O" + std::to_string(n) + "\r", echo, 0, reply)) return false;
  ok = WaitForOK(reply);
  if (ok || WaitForError(reply)) return true;
  std::string line;
  if (!NextLine(line)) return false;
  ok = WaitForOK(line);
  return ok || WaitForError(line);
}

}  // namespace model
