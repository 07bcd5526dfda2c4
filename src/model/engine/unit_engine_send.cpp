// The AT command engine's sends: tries with the retries dialog, echoes, replies read by line and
// by silence, and the steps a write is made of.
#include <algorithm>
#include <chrono>
#include <string>

#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kMaxReplyLength = 1120;
// The most lines of an answer read by silence: the values of the status query and its result.
constexpr int kSilenceReplyLines = 8;

std::string Trimmed(std::string_view text) { return std::string(TextFields::TrimControls(text)); }

int Ms(milliseconds ms) { return static_cast<int>(ms.count()); }

// The time left until the end, at least 1 ms (a read given 0 ms would wait without deadline).
milliseconds Left(Clock::time_point end) {
  return std::max(std::chrono::ceil<milliseconds>(end - Clock::now()), milliseconds(1));
}

}  // namespace

// The retries dialog around one command: cleared and showing 0 tries at the start, shown at the
// first failure of a command that may be retried, closed at the end when this command showed it.
class TK762Runit::RetriesDialog {
 public:
  RetriesDialog(UnitHost& host, int limit) : host_(host), limit_(limit) {
    host_.clearRetriesAborted();
    host_.displayRetries(0);
  }
  ~RetriesDialog() {
    if (shown_ && host_.retriesVisible()) host_.closeRetries();
  }
  RetriesDialog(const RetriesDialog&) = delete;
  RetriesDialog& operator=(const RetriesDialog&) = delete;

  bool aborted() const { return host_.retriesAborted(); }

  // After the failure of try number count.
  void failed(int count) {
    if (!host_.retriesVisible() && limit_ >= 1 && count == 1) {
      host_.showRetries();
      shown_ = true;
      host_.pumpEvents();
    }
    if (count <= limit_) {
      host_.displayRetries(count);
      host_.pumpEvents();
    }
  }

 private:
  UnitHost& host_;
  int limit_;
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

bool TK762Runit::SendLine(const std::string& command, std::string& echo) {
  return SendWithRetries(command, echo, RetryLimit);
}

bool TK762Runit::RunTries(int limit, const std::function<TryEnd()>& attempt) {
  RetryCount = 0;
  TryEnd end = TryEnd::Retry;
  {
    RetriesDialog dialog(Host, limit);
    while (RetryCount <= limit && !dialog.aborted()) {
      // Purge first, so a late answer to an earlier command or try is never read as this one's.
      Link->PurgeInput();
      end = attempt();
      if (end != TryEnd::Retry) break;
      ++RetryCount;
      dialog.failed(RetryCount);
    }
  }
  RestorePortTimeouts();
  return end == TryEnd::Answered;
}

bool TK762Runit::SendWithRetries(const std::string& command, std::string& echo, int limit) {
  const int maxEcho = static_cast<int>(command.size()) + kMaxLineLength;
  return RunTries(limit, [&] {
    return Link->Write(command) && ReadLine(echo, maxEcho, FirstLineTimeout()) ? TryEnd::Answered
                                                                               : TryEnd::Retry;
  });
}

bool TK762Runit::SendAndRead(const std::string& command, std::string& echo, std::string& reply) {
  return SendAndReadReply(command, echo, RetryLimit, reply);
}

bool TK762Runit::SendAndReadReply(const std::string& command, std::string& echo, int limit,
                                  std::string& reply) {
  Link->SetNonBlocking();
  Link->AllowAppProcessMessages = true;
  const int echoGap = Ms(Timings.echoGap);
  const int replyGap = Ms(ReplyGapTimeout);
  const int firstChar = Ms(EchoTimeout + LongerWait);
  return RunTries(limit, [&] {
    const Clock::time_point end = Clock::now() + AnswerTimeout(kSilenceReplyLines);
    bool cut = false;
    const bool echoed =
        Link->Write(command) &&
        Link->ReadWithTimeouts(echo, kMaxReplyLength, echoGap, firstChar, Ms(Left(end)), &cut) > 0;
    if (!echoed || cut) return TryEnd::Retry;
    // An echo that already holds the answer has its reply in it.
    reply.clear();
    if (!WaitForOK(echo) && !WaitForError(echo)) {
      Link->ReadWithTimeouts(reply, kMaxReplyLength, replyGap, firstChar, Ms(Left(end)), &cut);
      if (cut) return TryEnd::Retry;
    }
    const std::string joined = echo + reply;
    const std::size_t cr = joined.find('\r');
    echo = joined.substr(0, cr);
    reply = cr == std::string::npos ? std::string() : joined.substr(cr + 1);
    return TryEnd::Answered;
  });
}

bool TK762Runit::QueryLines(const std::string& command, std::string& reply, int lines) {
  const int maxEcho = static_cast<int>(command.size()) + kMaxLineLength;
  return RunTries(RetryLimit, [&] {
    const Clock::time_point end = Clock::now() + AnswerTimeout(lines);
    std::string echo;
    if (!Link->Write(command) || !ReadLine(echo, maxEcho, FirstLineTimeout())) return TryEnd::Retry;
    if (WaitForError(Trimmed(echo))) return TryEnd::Failed;
    return ReadReplyLines(command, echo, reply, lines, end);
  });
}

TK762Runit::TryEnd TK762Runit::ReadReplyLines(const std::string& command, const std::string& echo,
                                              std::string& reply, int lines,
                                              Clock::time_point end) {
  enum class Line { Other, Ok, Error };
  reply.clear();
  int filled = 0;
  int empty = 0;  // some units put an empty line before each line
  auto take = [&](const std::string& line) {
    if (!reply.empty()) reply += '\n';
    reply += line;
    const std::string trimmed = Trimmed(line);
    ++(trimmed.empty() ? empty : filled);
    if (WaitForOK(trimmed)) return Line::Ok;
    if (WaitForError(trimmed)) return Line::Error;
    return Line::Other;
  };
  // A first line that is not the echo belongs to the reply.
  Line last = Trimmed(echo) == Trimmed(command) ? Line::Other : take(echo);
  while (last == Line::Other) {
    // A unit still talking after as many lines as the reply can have, or after their time, is
    // not answering this command: the try has failed.
    if (filled >= lines || empty > lines || Clock::now() >= end) return TryEnd::Retry;
    std::string line;
    if (!ReadLine(line, kMaxLineLength, std::min(FirstLineTimeout(), Left(end)))) {
      // A line still coming at its cap or at the end talks on, as an echo that long does;
      // silence cuts the reply short.
      const bool talksOn = line.size() >= kMaxLineLength || Clock::now() >= end;
      return talksOn ? TryEnd::Retry : TryEnd::Failed;
    }
    last = take(line);
  }
  // A reply cut short is a failure, not a success.
  return last == Line::Ok ? TryEnd::Answered : TryEnd::Failed;
}

bool TK762Runit::SendAndExpectOK(const std::string& command) {
  LongerWaitScope wait(*this, command);
  std::string echo;
  return SendLine(command, echo) && ExpectOK();
}

bool TK762Runit::SendRemoteSettings(const std::string& command, int limit, bool wait) {
  LongerWaitScope longerWait(*this, command);
  if (wait) {
    std::string echo;
    return SendWithRetries(command, echo, limit) && ExpectOK();
  }
  // The unit applies the new link settings at once and may answer on a changed link, or not.
  return SendCommandEchoed(Trimmed(command), "\r");
}

bool TK762Runit::SendCommandEchoed(const std::string& text, const std::string& suffix) {
  bool ok = Link->Write(text);
  std::string echo;
  while (ok && echo.size() < text.size()) {
    std::string part;
    if (Link->Read(static_cast<int>(text.size() - echo.size()), &part) == 0) break;
    echo += part;
  }
  ok = ok && echo == text && Link->Write(suffix);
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
    std::string echo;
    if (!SendLine("AT" + item + "\r", echo) || !ExpectOK()) return false;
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
