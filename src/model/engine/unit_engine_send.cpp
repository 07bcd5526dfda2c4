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
// retried and, over the radio, once the command has run long; it counts the failed tries and is
// closed at the end when this command showed it. Its abort flag is cleared as the command starts.
class TK762Runit::RetriesDialog {
 public:
  RetriesDialog(UnitHost& host, int limit, bool showWhenLong, milliseconds showAfter)
      : host_(host), limit_(limit), showWhenLong_(showWhenLong), showAt_(Clock::now() + showAfter) {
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
    if (showWhenLong_ && !shown_ && Clock::now() >= showAt_ && !host_.retriesVisible())
      show(failed_);
    return aborted();
  }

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
  bool showWhenLong_;
  Clock::time_point showAt_;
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

bool TK762Runit::SendLine(const std::string& command, std::string& echo) {
  return SendWithRetries(command, echo, RetryLimit);
}

bool TK762Runit::RunTries(int limit, const std::function<TryEnd()>& attempt) {
  RetryCount = 0;
  TryEnd end = TryEnd::Retry;
  {
    // Over a path of many hops every answer takes longer: the window waits as much longer.
    const bool radio = ConnectionChannel == TConnectionChannel::OverRadio;
    RetriesDialog dialog(Host, limit, radio,
                         Timings.retriesWindowAfter + (radio ? ExtraRadioDelay : milliseconds(0)));
    RetriesDialog* const outer = std::exchange(Retries, &dialog);
    while (RetryCount <= limit && !dialog.aborted()) {
      // What the unit still sent for a failed try is no answer to this one: the line must fall
      // quiet first, and what waits unread then is purged. An abort meanwhile sends nothing more.
      Reader.PrepareTry();
      if (dialog.aborted()) break;
      end = attempt();
      // The unit took the command and sent no result: with results on, the same try again.
      if (end == TryEnd::Quiet) {
        if (SwitchResultsOn()) continue;
        end = TryEnd::Retry;
      }
      if (end != TryEnd::Retry) break;
      // A try that ended on its result left nothing behind; any other may have.
      Reader.DrainBeforeNext();
      ++RetryCount;
      if (dialog.aborted()) break;
      dialog.failed(RetryCount);
    }
    Retries = outer;
  }
  RestorePortTimeouts();
  return end == TryEnd::Answered;
}

// Within the try that found Quiet Response on, so that the try's retries window and abort hold.
bool TK762Runit::SwitchResultsOn() {
  Link->LogNote(
      "The unit echoed a command and sent no result: Quiet Response is on. Results are switched "
      "on for this session (ATQ0, not stored).");
  Reader.NoteResultsOn();
  Reader.PrepareTry();
  CommandAnswer answer;
  const TryEnd end = Link->Write(kResultsOn)
                         ? Reader.ReadAnswer(kResultsOn, AnswerShape::Result, answer)
                         : TryEnd::Retry;
  if (end != TryEnd::Answered) Reader.DrainBeforeNext();
  return end == TryEnd::Answered;
}

bool TK762Runit::SendWithRetries(const std::string& command, std::string& echo, int limit) {
  return RunTries(limit, [&] {
    return Link->Write(command) ? Reader.ReadFirstLine(command, echo) : TryEnd::Retry;
  });
}

bool TK762Runit::SendAndReadLine(const std::string& command, std::string& line, int limit) {
  return RunTries(limit, [&] {
    return Link->Write(command) ? Reader.ReadAnswerLine(command, line) : TryEnd::Retry;
  });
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
  return RunTries(limit, [&] {
    return Link->Write(command) ? Reader.ReadSilentAnswer(command, lines, echo, reply)
                                : TryEnd::Retry;
  });
}

bool TK762Runit::Exchange(const std::string& command, AnswerShape shape, int limit,
                          CommandAnswer& answer) {
  return RunTries(limit, [&] {
    return Link->Write(command) ? Reader.ReadAnswer(command, shape, answer) : TryEnd::Retry;
  });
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
  const bool sent = SendCommandEchoed(Trimmed(command), "\r");
  Reader.NoteSent(command);
  if (sent) {
    Reader.AwaitAnswerBeforeNext();
  } else {
    Reader.DrainBeforeNext();  // the unit may still echo what it got of the line
  }
  return sent;
}

bool TK762Runit::SendUnanswered(const std::string& command) {
  LongerWaitScope wait(*this, command);
  const bool sent = Link->Write(command);
  Reader.NoteSent(command);
  // Its echo, if any, is read and dropped, and the unit has taken the line (a line that clears the
  // routing table keeps it deaf for its longer wait) before the next command goes out.
  Reader.AwaitAnswerBeforeNext();
  Reader.DrainUnitTalk();
  RestorePortTimeouts();
  return sent;
}

bool TK762Runit::SendCommandEchoed(const std::string& text, const std::string& suffix) {
  bool ok = Link->Write(text);
  // A unit whose echo is off sends nothing back to compare.
  const bool echoes = !Reader.EchoOff();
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
