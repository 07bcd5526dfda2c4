// The AT command engine's sends: tries with the retries dialog, echoes, replies read by line and
// by silence, and the steps a write is made of.
#include <string>

#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

constexpr int kMaxLineLength = 200;
constexpr int kMaxReplyLength = 1120;

std::string Trimmed(std::string_view text) { return std::string(TextFields::TrimControls(text)); }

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

bool TK762Runit::SendWithRetries(const std::string& command, std::string& echo, int limit) {
  RetryCount = 0;
  bool echoed = false;
  {
    RetriesDialog dialog(Host, limit);
    const int maxEcho = static_cast<int>(command.size()) + kMaxLineLength;
    while (RetryCount <= limit && !dialog.aborted()) {
      // Purge first, so a late answer to an earlier command or try is never read as this one's.
      Link->PurgeInput();
      if (Link->Write(command) && ReadLine(echo, maxEcho, FirstLineTimeout())) {
        echoed = true;
        break;
      }
      ++RetryCount;
      dialog.failed(RetryCount);
    }
  }
  RestorePortTimeouts();
  return echoed;
}

bool TK762Runit::SendAndRead(const std::string& command, std::string& echo, std::string& reply) {
  return SendAndReadReply(command, echo, RetryLimit, reply);
}

bool TK762Runit::SendAndReadReply(const std::string& command, std::string& echo, int limit,
                                  std::string& reply) {
  RetryCount = 0;
  bool echoed = false;
  {
    RetriesDialog dialog(Host, limit);
    Link->SetNonBlocking();
    Link->AllowAppProcessMessages = true;
    const int echoGap = static_cast<int>(Timings.echoGap.count());
    const int firstChar = static_cast<int>((EchoTimeout + LongerWait).count());
    while (RetryCount <= limit && !dialog.aborted()) {
      Link->PurgeInput();
      if (Link->Write(command) &&
          Link->ReadWithTimeouts(echo, kMaxReplyLength, echoGap, firstChar) > 0) {
        echoed = true;
        break;
      }
      ++RetryCount;
      dialog.failed(RetryCount);
    }
    if (echoed) {
      // An echo that already holds the answer has its reply in it.
      reply.clear();
      if (!WaitForOK(echo) && !WaitForError(echo)) {
        Link->ReadWithTimeouts(reply, kMaxReplyLength, static_cast<int>(ReplyGapTimeout.count()),
                               firstChar);
      }
      const std::string joined = echo + reply;
      const std::size_t cr = joined.find('\r');
      echo = joined.substr(0, cr);
      reply = cr == std::string::npos ? std::string() : joined.substr(cr + 1);
    }
  }
  RestorePortTimeouts();
  return echoed;
}

bool TK762Runit::QueryLines(const std::string& command, std::string& reply) {
  std::string echo;
  if (!SendLine(command, echo)) return false;
  if (WaitForError(Trimmed(echo))) return false;

  enum class End { None, Ok, Error };
  reply.clear();
  auto take = [&](const std::string& line) {
    if (!reply.empty()) reply += '\n';
    reply += line;
    const std::string trimmed = Trimmed(line);
    if (WaitForOK(trimmed)) return End::Ok;
    if (WaitForError(trimmed)) return End::Error;
    return End::None;
  };
  // A first line that is not the echo belongs to the reply.
  End end = Trimmed(echo) == Trimmed(command) ? End::None : take(echo);
  while (end == End::None) {
    std::string line;
    if (!ReadLine(line, kMaxLineLength, FirstLineTimeout())) break;
    end = take(line);
  }
  // A reply cut short is a failure, not a success.
  return end == End::Ok;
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
  Link->ClearMonitor();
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
