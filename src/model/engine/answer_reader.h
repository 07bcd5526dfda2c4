#pragma once

// How the answer to one try of a command comes in through a unit's link: its first line told apart
// as the command's echo or the answer itself, the answer's lines read up to its result within the
// try's bounds of time and size, and what a unit still sends for a failed try drained before the
// next command goes out. It keeps what the engine learns of the unit on the open link: whether
// the unit echoes commands, and whether it sends results.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/engine/answer_shape.h"

namespace model {

class TK762Runit;

// How one try of a command ended: answered; failed for good (an "ERROR", a lost link); to be
// tried again; or echoed and left without a result, as a unit with Quiet Response on does.
enum class TryEnd { Answered, Failed, Retry, Quiet };

// The answer to a command: its information lines (trimmed, none empty) and its lines as read from
// the first after the echo up to and including the result, joined by LF.
struct CommandAnswer {
  std::vector<std::string> lines;
  std::string text;
};

// One per unit model, reading through the unit's link with the unit's waits and reply prefix.
class AnswerReader {
 public:
  explicit AnswerReader(TK762Runit& unit) : unit_(unit) {}
  AnswerReader(const AnswerReader&) = delete;
  AnswerReader& operator=(const AnswerReader&) = delete;

  // A link just opened: nothing is known yet of the unit's echo and results, nothing is held.
  // A drain still pending stays.
  void Reset();

  // Before each try of a command: what the unit still sends for an earlier one is drained when
  // that one may have left some, then what waits unread is purged.
  void PrepareTry();
  // The unit may still be sending for a command whose answer was not read to its end (a try cut
  // short, a stream): the next command first waits until the line has been quiet, counted from
  // the last byte that came, so that a try that ended in silence costs nothing more.
  void DrainBeforeNext();
  // A line just went out whose answer is not read (a line to a unit with Quiet Response on, the
  // last group of a write over the radio): the next command first waits for that answer.
  void AwaitAnswerBeforeNext();
  // Drains now, when a drain is pending: until the line falls quiet, or until the answer of a
  // line not read came.
  void DrainUnitTalk();

  // The whole answer to one try after its command went out: lines up to the result, the first
  // one told apart as the echo or the answer, the lines fitting the shape.
  TryEnd ReadAnswer(const std::string& command, AnswerShape shape, CommandAnswer& answer);
  // The first line after the command went out, as read, into echo when it is the command's echo;
  // a line of the answer (a unit with echo off) is held for the next line read, and echo is left
  // empty.
  TryEnd ReadFirstLine(const std::string& command, std::string& echo);
  // The first line of the answer after the echo, trimmed: for commands answered by one line.
  TryEnd ReadAnswerLine(const std::string& command, std::string& line);
  // Echo and reply of an answer read by silence: the first line is the echo, or from a unit with
  // echo off the first line of the reply; the reply is whole once `lines` lines and a result came.
  TryEnd ReadSilentAnswer(const std::string& command, std::size_t lines, std::string& echo,
                          std::string& reply);
  // The first `count` characters of the answer after the echo, line ends before them skipped:
  // for an answer that may be a prompt without a line end.
  TryEnd ReadAnswerStart(const std::string& command, std::size_t count, std::string& start);

  // Reads one line up to its LF (not kept), the line held by ReadFirstLine first.
  bool ReadLine(std::string& line, int max, std::chrono::milliseconds deadline);

  // A command went out whose answer is not read: what it sets of the unit's echo and results.
  void NoteSent(std::string_view command);
  // Results are switched on for the session: a silence after an echo is no Quiet Response again.
  void NoteResultsOn() { results_ = Results::On; }
  // Whether the unit is known to send no echo.
  bool EchoOff() const { return echo_ == Echo::Off; }

 private:
  // Whether a trimmed line is a result of the unit awaited, or of another (the result of a unit
  // that is not the one over the radio is noted in the unit's PlainAnswerSeen).
  enum class Result { None, Ok, Error, Plain };
  Result ResultOf(std::string_view line);
  // The line ReadFirstLine held, once.
  bool TakeHeldLine(std::string& line);
  // When a try must have its answer (never, over the radio) and the bytes it may take.
  struct Bounds {
    std::chrono::steady_clock::time_point end;
    std::size_t bytesLeft;
  };
  Bounds BoundsOf(const std::string& command, std::size_t longest) const;
  std::chrono::milliseconds WireTime(std::size_t bytes) const;
  std::chrono::milliseconds SilenceAnswerTimeout() const;

  // How a line read ended: a whole line; silence before any byte of it; cut short (its length,
  // the answer's bytes or bounds, silence inside it); the user's abort; a lost link.
  enum class LineEnd { Line, Silent, Ended, Aborted, Lost };
  static TryEnd TryEndOf(LineEnd end);
  LineEnd ReadOneLine(std::string& line, std::size_t maxLength, Bounds& bounds);
  // The first line that holds more than line ends; for a bare CR, whose echo is an empty line,
  // the first line whatever it holds.
  LineEnd ReadFirstRawLine(const std::string& sent, std::string& line, Bounds& bounds);
  // Bytes up to a silence of gap, the first by firstBy, all by end; the count. cut tells that
  // bytes still came at the end or the cap.
  int ReadBySilence(std::string& text, std::chrono::milliseconds gap,
                    std::chrono::steady_clock::time_point firstBy,
                    std::chrono::steady_clock::time_point end, bool& cut);

  // The first line of an answer, trimmed: the command's echo, a line of the answer (a unit with
  // echo off), or a line of another command's answer.
  enum class FirstLine { Echo, Answer, Foreign };
  FirstLine Classify(std::string_view line, std::string_view sent);
  // After a command was answered: what its first line and its items say of the unit's echo.
  void NoteAnswered(std::string_view sent, FirstLine first);
  // Whether silence after the echo of the command sent is taken for Quiet Response on: only while
  // the unit has sent no result on this link and no command turned its results off.
  bool MayBeQuiet(std::string_view sent, FirstLine first) const;

  TK762Runit& unit_;
  // Whether the unit on the link echoes commands, as its answers showed and as the commands that
  // set it ("E0", "E1") left it. A unit that echoes sends its echo before anything else.
  enum class Echo { Unknown, On, Off };
  Echo echo_ = Echo::Unknown;
  // Whether the unit sends results, as its answers showed and as "Q0", "Q1" left it.
  enum class Results { Unknown, On, Off };
  Results results_ = Results::Unknown;
  // What the next command waits for first, if anything.
  enum class Pending { None, Quiet, Answer };
  Pending pending_ = Pending::None;
  // For an answer not read: when it has come whole at the latest (one round trip, and the longer
  // wait of a line that clears the routing table), and when at the earliest (the unit hears
  // nothing while it clears its table).
  std::chrono::steady_clock::time_point answerDue_{};
  std::chrono::steady_clock::time_point answerSettled_{};
  std::chrono::steady_clock::time_point answerSent_{};
  void DrainUntilQuiet();
  void AwaitUnreadAnswer();
  // Whether what came of an answer not read is all of it.
  bool UnreadAnswerCame(std::string_view came, std::chrono::steady_clock::time_point now) const;
  // Reads what comes within a slice of waiting, for a drain: appended to kept's tail.
  void DropSlice(std::string& kept);
  // The line read where a command's echo was awaited that was not its echo: the first line of
  // the answer, which the next line read of the exchange takes.
  std::optional<std::string> held_;
};

}  // namespace model
