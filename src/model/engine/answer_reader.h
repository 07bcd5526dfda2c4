#pragma once

// How the answer to one try of a command comes in through a serial link: its first line judged
// whole and told apart as the command's echo, the answer itself or another command's line; the
// answer's lines read up to its result within the try's bounds of time and size; and, before the
// next command goes out, what the unit may still send for earlier ones awaited (the late answers
// of tries that met silence, the answer of a line not read, the rest of a try cut short), so that
// every answer is taken for its own command only. It keeps what the engine learns of the unit on
// the open link: whether it echoes, and whether it sends results, in force and as stored.
//
// The reader knows nothing of the unit model: it is given the link, the channel's waits, the
// prefix of the answering unit's results and a way to ask whether the user aborted.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/engine/answer_shape.h"
#include "model/engine/protocol_timings.h"

namespace model {

class TVVComm2;

// How one try of a command ended: answered; failed for good (an "ERROR", a lost link); to be
// tried again; echoed (or answered with lines) and left without a result, as by a unit with
// Quiet Response on; or met with nothing at all on a link that has told nothing yet, as by a unit
// with neither echo nor results.
enum class TryEnd { Answered, Failed, Retry, Quiet, Unheard };

// The answer to a command: its information lines (trimmed, none empty) and its lines as read from
// the first after the echo up to and including the result, joined by LF.
struct CommandAnswer {
  std::vector<std::string> lines;
  std::string text;
};

// The waits of the channel a reader reads on, as the unit model's channel, the radio path's extra
// delay and a longer wait in force (a line that clears the routing table) make them.
struct AnswerWaits {
  std::chrono::milliseconds firstLine{4500};    // a line must have come whole within this
  std::chrono::milliseconds furtherLine{4000};  // each further line of a prompt's answer
  std::chrono::milliseconds lineSilence{4000};  // silence that fails a line: the port's time-out
  std::chrono::milliseconds echo{4000};         // for the first byte of an answer read by silence
  std::chrono::milliseconds replyGap{200};      // silence that ends an answer read by silence
  std::chrono::milliseconds echoGap{10};        // silence that ends a burst of an echo
  std::chrono::milliseconds longerWait{0};      // what a line that clears the table adds above
  double answerWireTimes = 2.0;  // on the cable: an answer's bound in wire times of its longest
  bool overRadio = false;        // each line keeps its own wait, and the echo is the local unit's
};

class AnswerReader {
 public:
  // aborted tells whether the user aborted the command under way; it is asked between reads.
  explicit AnswerReader(std::function<bool()> aborted) : aborted_(std::move(aborted)) {}
  AnswerReader(const AnswerReader&) = delete;
  AnswerReader& operator=(const AnswerReader&) = delete;

  // The link, its waits and the prefix of the answering unit's results ("<12>" over the radio,
  // else empty) for the reads from now on.
  void Use(TVVComm2& link, const AnswerWaits& waits, std::string_view replyPrefix);
  // A link just opened: nothing is known of the unit's echo and results, nothing is held, but for
  // results the program switched on for the session, which a closed port leaves in force. What
  // the unit may still send for lines of the link before stays awaited.
  void Reset();

  // --- Before a line goes out ---

  // Before a command's first try: what the unit may still send for earlier commands is awaited
  // (DrainUnitTalk), then what waits unread is purged.
  void BeginCommand();
  // Before each further try of the same command: a try cut short is drained and the input
  // purged. Answers still owed to earlier tries are not awaited: one of them answers this try.
  void PrepareTry();
  // Waits now for what the unit may still send: the rest of a try cut short until the line falls
  // quiet, the answer of a line not read, and the answers owed to tries that met silence, each
  // until its result came or the line stayed quiet for a line's wait.
  void DrainUnitTalk();
  // The try that just ended may have left the unit sending: the next line first waits for quiet,
  // counted from the last byte that came, so that a try that ended in silence costs nothing.
  void DrainBeforeNext();
  // A line just went out whose answer is not read (a line to a unit with Quiet Response on, the
  // last group of a write over the radio): the next command first waits for that answer.
  void AwaitAnswerBeforeNext();

  // --- What comes back: one try's answer, after its command went out ---

  // The whole answer: lines up to the result, the first told apart as the echo or the answer,
  // the lines fitting the shape.
  TryEnd ReadAnswer(const std::string& command, AnswerShape shape, CommandAnswer& answer);
  // The first line, into echo when it is the command's echo; a line of the answer (echo off) is
  // held for the next ReadLine, and echo is left empty.
  TryEnd ReadFirstLine(const std::string& command, std::string& echo);
  // The first line of the answer after the echo, trimmed: for commands answered by one line.
  TryEnd ReadAnswerLine(const std::string& command, std::string& line);
  // Echo and reply of an answer read by silence. The first line is judged whole: what comes
  // within the echo's wait is joined up to its line end. The echo is that line, or nothing from a
  // unit with echo off; the reply what follows. With lines > 0 the reply is whole once `lines`
  // lines and a result came; any reply must hold more than the echo.
  TryEnd ReadSilentAnswer(const std::string& command, std::size_t lines, std::string& echo,
                          std::string& reply);
  // The first `count` characters of the answer after the echo, line ends before them skipped:
  // for an answer that may be a prompt without a line end.
  TryEnd ReadAnswerStart(const std::string& command, std::size_t count, std::string& start);
  // After a try whose echo met silence: the next read of the same kind takes what still comes as
  // that try's late answer, without a new echo.
  void ListenForLateAnswer() { listening_ = true; }

  // One line up to its LF (not kept), the line ReadFirstLine held first. For the reads between
  // the engine's exchanges (prompts, streams, a dial's greeting): no bounds but the deadline.
  bool ReadLine(std::string& line, int max, std::chrono::milliseconds deadline);

  // --- What the engine learns of the unit ---

  // A line went out whose answer is not read: what its items set of the unit's echo and results,
  // in force and as stored ("E0", "Q1", "&W" stores them, "Z" brings the stored ones back). A
  // command whose answer is read is noted so once it was taken.
  void NoteSent(std::string_view command);
  // "ATQ0" is about to go out to a unit that seemed to send no results: once on each link.
  void NoteSwitchingResultsOn() { switchTried_ = true; }
  // A command answered once results were switched on: the unit had them off, as it stores them.
  void NoteQuietConfirmed();

  // Whether the unit is known to send no echo.
  bool EchoOff() const { return states_.inForce.echo == Known::Off; }
  // Whether the unit is known to store Quiet Response on: it sends results now only because the
  // program switched them on for the session, or no results at all.
  bool QuietStored() const { return states_.stored.results == Known::Off; }
  // Whether the unit answers the command with a result, as far as the link has shown: not once
  // the command itself, or the settings it brings back, turn results off.
  bool ExpectsResult(std::string_view command) const;
  // Whether a result came from a unit other than the one awaited (a result without the prefix
  // over the radio) since the last call.
  bool TakePlainAnswerSeen() { return std::exchange(plainAnswerSeen_, false); }

 private:
  using Clock = std::chrono::steady_clock;
  // The longest a wait for the unit goes without looking at the retries window.
  static constexpr std::chrono::milliseconds kWaitSlice{100};
  // The most bytes of an answer read by silence (the status query's values and its result), and
  // of one slice of a wait before the next line.
  static constexpr int kMaxSilenceAnswer = 1120;
  // The echo and result lines around the information lines: "<127>ERROR" and the line ends and
  // empty lines around it.
  static constexpr std::size_t kResultLineBytes = 16;
  enum class Known { Unknown, On, Off };
  struct UnitState {
    Known echo = Known::Unknown;
    Known results = Known::Unknown;
  };
  // What the unit does now and what it stores.
  struct UnitStates {
    UnitState inForce;
    UnitState stored;
  };
  // What a line's items set, item by item.
  UnitStates StatesAfter(UnitStates states, std::string_view command) const;

  // A trimmed line as a result: of the unit awaited (OK, ERROR), of another unit, or none.
  enum class Result { None, Ok, Error, Plain };
  Result ResultOf(std::string_view line) const;
  // The first line of an answer, trimmed: the command's echo; a line of its answer (echo off);
  // a line of a late answer to an earlier try of the command; or another command's line.
  enum class FirstLine { Echo, Answer, LateAnswer, Foreign };
  FirstLine Classify(std::string_view line, std::string_view sent) const;
  // After an answer was read: what its first line says of the unit's echo, that a result came,
  // and, when the unit took the command, what its items set.
  void NoteAnswered(std::string_view sent, FirstLine first, bool resultCame, bool taken);
  // A try met silence, after something or nothing came: its answer is owed from now on. Taken
  // for Quiet Response on (TryEnd::Quiet) or for a unit that sends nothing at all
  // (TryEnd::Unheard) while the link has not shown the unit's results, else tried again.
  TryEnd NoteSilence(std::string_view sent, bool somethingCame);

  // When a try must have its answer (never, over the radio) and the bytes it may take.
  struct Bounds {
    Clock::time_point end;
    std::size_t bytesLeft;
  };
  Bounds BoundsOf(const std::string& command, std::size_t longest) const;
  std::chrono::milliseconds WireTime(std::size_t bytes) const;
  std::chrono::milliseconds SilenceAnswerTimeout() const;

  // How a line of a try ended: a whole line; silence before any byte of it; cut short (its
  // length, the answer's bytes or bounds, silence inside it); the user's abort; a lost link.
  enum class LineEnd { Line, Silent, Ended, Aborted, Lost };
  static TryEnd TryEndOf(LineEnd end);
  // One line of a try up to its LF, within the try's bounds.
  LineEnd ReadTryLine(std::string& line, std::size_t maxLength, Bounds& bounds);
  // The first line of a try that holds more than line ends; for a bare CR, whose echo is an
  // empty line, the first line whatever it holds.
  LineEnd ReadFirstTryLine(const std::string& sent, std::string& line, Bounds& bounds);
  // The opening every line-read exchange shares: the first line read whole and classified.
  struct Opening {
    std::string sent;  // the command, trimmed
    Bounds bounds;
    std::string raw;  // the first line as read
    FirstLine first = FirstLine::Foreign;
  };
  std::optional<TryEnd> ReadOpening(const std::string& command, std::size_t longest,
                                    Opening& opening);
  // Bytes up to a silence of gap, the first by firstBy, all by end; the count. cut tells that
  // bytes still came at the end or the cap.
  int ReadBySilence(std::string& text, std::chrono::milliseconds gap, Clock::time_point firstBy,
                    Clock::time_point end, bool& cut);
  // Reads on until the text holds a line end after its leading ones, by lineBy.
  void JoinFirstLine(std::string& text, Clock::time_point lineBy, Clock::time_point end);

  // The waits before the next line (answer_drains.cpp): what a try cut short or a line not read
  // left pending, and the input purged and nothing held as a try starts.
  void DrainPending();
  void StartTry();
  void DrainUntilQuiet();
  void AwaitUnreadAnswer();
  void AwaitOwedAnswers();
  // Whether what came of an answer not read is all of it.
  bool UnreadAnswerCame(std::string_view came, Clock::time_point now) const;
  // Reads what comes within a slice of waiting, for a drain: appended to came.
  void ReadSlice(std::string& came);
  bool Aborted() const { return aborted_(); }

  std::function<bool()> aborted_;
  TVVComm2* link_ = nullptr;
  AnswerWaits waits_;
  std::string prefix_;

  // What the unit on the link does now, as its answers showed and the lines sent set it, and what
  // it stores. A unit that echoes sends its echo before anything else.
  UnitStates states_;
  // Results were switched on for the session on this link (or tried to be).
  bool switchTried_ = false;
  // Results are on only because the program switched them on for the session: the unit stores
  // them off. Kept from link to link until a line resets the unit or stores its settings.
  bool switchedForSession_ = false;
  // Answers owed: tries of the command under way (or of the last one) that met silence. Each may
  // still be answered; one such answer may answer a later try of the same command.
  int owed_ = 0;
  // The next read takes a late answer without a new echo.
  bool listening_ = false;
  bool plainAnswerSeen_ = false;
  // What the next line waits for first, if anything.
  enum class Pending { None, Quiet, Answer };
  Pending pending_ = Pending::None;
  // For an answer not read: when it has come whole at the latest (one round trip, and the longer
  // wait of a line that clears the routing table), and when at the earliest (the unit hears
  // nothing while it clears its table).
  Clock::time_point answerDue_{};
  Clock::time_point answerSettled_{};
  Clock::time_point answerSent_{};
  // The line read where a command's echo was awaited that was not its echo: the first line of
  // the answer, which the next ReadLine takes.
  std::optional<std::string> held_;
};

}  // namespace model
