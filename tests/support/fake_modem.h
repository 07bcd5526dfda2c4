#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "delay_line.h"
#include "interaction.h"
#include "latency_timer.h"
#include "output_queue.h"
#include "port_holder.h"
#include "pty_pair.h"
#include "radio_network.h"
#include "streams.h"
#include "transcript.h"

namespace testsupport {

// A fake 762R-M modem on a pseudo-terminal: the program opens slavePath() as its serial port and
// the fake answers AT commands from its own thread, as the local unit of a simulated radio
// network would. It echoes each byte at once; on CR it echoes CR LF and answers with information
// lines "text\r\n" and a result "OK\r\n" or "ERROR\r\n" ("<d>OK" in a radio session). Every byte
// both ways goes into transcript(). Knobs make it slow, silent, late, garbled, chattering or
// vanish, and make its bytes reach the program as over real links: in pieces as a USB adapter
// hands them over, at the line's speed, over a slow path, with the answer late after the echo,
// with jitter. Serving starts in the constructor and stops (joined) in the destructor; every call
// is thread-safe. Prompts, streams and ATD take over the line until their result (interaction.h).
//
//   FakeModem modem;                                   // local unit with factory settings
//   setenv("K762_PORTS", modem.portsEntry(7).c_str(), 1);
//   modem.editLocal([](FakeUnit& u) { u.identity.firmware = "2.50"; });
//   modem.edit([](RadioNetwork& n) { n.addRemote(12); });
//   modem.startSession(12);                            // or the program dials "ATD3,12"
//   modem.silenceNext(6);
//   ... run the program's code on COM7 ...
//   EXPECT_EQ(modem.transcript().count("AT&V\r"), 6);
class FakeModem {
 public:
  using Clock = std::chrono::steady_clock;
  using Holder = PortHolder::Holder;
  enum class Framing {
    Compact,  // no blank lines: "ATI\r\n" "KARVO...\r\n" "OK\r\n"
    HayesV1,  // each answer line framed "\r\n" text "\r\n", as many real modems do
  };

  FakeModem();
  explicit FakeModem(RadioNetwork network);
  ~FakeModem();
  FakeModem(const FakeModem&) = delete;
  FakeModem& operator=(const FakeModem&) = delete;

  const std::string& slavePath() const { return pty_.slavePath(); }
  // The K762_PORTS entry that maps a COM number to the slave: "7=/dev/pts/5".
  std::string portsEntry(int comNumber) const;

  // The simulated network (units, their identity and settings, the session), changed or read
  // under the fake's lock, so never in the middle of a command.
  void edit(const std::function<void(RadioNetwork&)>& change);
  void editLocal(const std::function<void(FakeUnit&)>& change);
  RadioNetwork network() const;
  FakeUnit local() const;
  void startSession(int address);
  void endSession();
  bool inSession() const;

  // Knobs that hold until changed.
  void setReplyDelay(std::chrono::milliseconds delay);         // before each answer
  void setLineGap(std::chrono::milliseconds gap);              // between answer lines
  // Extra time a line with "&P=" takes, during which the unit hears nothing.
  void setRoutingClearDelay(std::chrono::milliseconds delay);
  void setUnprefixedAnswers(bool on);                          // results without "<d>" in a session
  void setPacing(bool on);                   // each sent byte takes its time at the line's speed
  // What the fake sends reaches the program in pieces, as a USB serial adapter hands bytes over
  // on its latency timer: held from the first byte on and handed over `every` later (`every`
  // after the piece before, when bytes were left over), at most maxBytes a piece (0: all that is
  // held). The bytes keep their order and pass the pacing and the slow path (deliverLate) first;
  // the transcript has each piece when it is handed over. A period of zero hands over what is
  // held and ends it.
  void deliverInPieces(std::chrono::milliseconds every, std::size_t maxBytes = 0);
  // A random extra delay before each answer, uniform in 0..upTo, on top of the reply delay and of
  // a late answer after the echo (answerLateAfterEcho): the same seed gives the same delays,
  // answer by answer, counted from this call. Zero ends it.
  void setJitter(std::chrono::milliseconds upTo, unsigned seed = 1);
  // &U, B, #E, S24, S25 or the radio (FT, FR, \C) changed: the session drops.
  void setDropSessionOnLinkChange(bool on);
  // The link holds only while the remote unit's #E, B, S24 and S25 are the local unit's: a dial to
  // a unit that differs gets "NO CARRIER", and a line after which they differ drops the session
  // (RadioNetwork::linkNeedsMatchingSettings).
  void setLinkNeedsMatchingSettings(bool on);
  void setFraming(Framing framing);

  // Knobs for the next commands (a command is a line ended by CR, the bare CR included).
  void silenceNext(int commands);       // no echo, no answer, not executed
  // The echo of the commands after the next `after` ones altered (same length); executed as sent.
  void garbleNextEchoes(int commands, int after = 0);
  void answerLate(int commands, std::chrono::milliseconds after);  // echo and answer held back
  // The local unit echoes at once, while the answer (information lines and result) of the next
  // `commands` lines (-1: of every line, until this is called with zero) goes out `by` after the
  // line's CR, as over a radio path slower than the program's wait: the echo of the lines that
  // follow does not wait for it. The unit runs each line on arrival. A late answer goes out whole
  // and after the late answers before it, once no command line is being received and nothing
  // else is going out. A line that starts a prompt, stream or dial counts, but is answered at
  // once: it takes over the line.
  void answerLateAfterEcho(std::chrono::milliseconds by, int commands = -1);
  // The radio link drops once the remote unit has answered this many more command lines of a
  // session (0: before the next one), as a unit gone out of reach leaves it: the local unit answers
  // the lines after for itself, without the "<d>" prefix. Only lines of a session count.
  void dropLinkAfter(int commands);
  // From the command after the next `after` ones on, every byte the fake sends (echoes, answers,
  // talk) reaches the program `by` later, in order, as over a slow radio path: the unit runs each
  // command when it arrives, only the delivery is late. A delay of zero ends it for the bytes
  // sent from then on.
  void deliverLate(std::chrono::milliseconds by, int after = 0);
  // The command after the next `after` commands is echoed but not run; these bytes are its whole
  // answer, as a faulty unit might send (cut short, no result, garbage, overlong lines).
  void answerWith(std::string bytes, int after = 0);
  // Every command line that starts with `command` ("AT&V", "AT#C0") is echoed but not run:
  // instead the unit talks on, a line each period (zero: line after line, as fast as the line
  // takes them), never a result, until the next byte arrives. Holds until chatterOff(), which
  // also silences a chatter under way and drops what it had still to send.
  void chatterAfter(std::string command, std::chrono::milliseconds period,
                    std::string line = std::string(kChatterLine));
  void chatterOff();
  // During the next answer the master closes after this many answer bytes, as an unplugged
  // adapter vanishes, once the bytes still on their way (slow path, pieces) have reached the
  // program; the fake serves no more.
  void vanishDuringNextReply(std::size_t answerBytes = 4);
  // The master closes now, between answers, as an adapter pulled out while the line is idle; an
  // answer on its way is cut where it stands.
  void vanishNow();
  bool vanished() const { return vanished_; }
  // Bytes the fake sent that still wait unread at the program's end of the line.
  std::size_t unread() const;
  // Waits until the fake has read and run every byte the program wrote so far, up to the CR of
  // the last command line begun (what it answers may still be on its way); false when the
  // deadline passed first. A byte written a moment ago may take a moment to reach the fake's
  // end of the line: the line begun waits for it.
  bool waitUntilHandled(std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

  // Holds the port's exclusive lock as another program would; throws when it cannot.
  void holdPort(Holder holder = Holder::ThisProcess);
  void releasePort();

  Transcript& transcript() { return transcript_; }
  const Transcript& transcript() const { return transcript_; }

 private:
  struct Knobs {
    std::chrono::milliseconds replyDelay{0};
    std::chrono::milliseconds lineGap{0};
    std::chrono::milliseconds routingClearDelay{0};
    std::chrono::milliseconds lateBy{0};
    bool unprefixed = false;
    bool pacing = false;
    bool dropSessionOnLinkChange = false;
    Framing framing = Framing::Compact;
    int silence = 0;
    int garble = 0;
    int garbleAfter = 0;
    int late = 0;
    std::chrono::milliseconds answerLateBy{0};
    int answersLate = 0;  // after the echo; -1: every line
    std::chrono::milliseconds piecesEvery{0};
    std::size_t pieceBytes = 0;
    std::chrono::milliseconds jitter{0};
    std::mt19937 jitterDraws;
    std::optional<int> linkDropAfter;
    std::optional<std::size_t> vanishAfter;
    bool vanishNow = false;
    int scriptedAfter = 0;
    std::optional<std::string> scripted;
    struct Chatter {
      std::string command;
      std::chrono::milliseconds period;
      std::string line;
    };
    std::optional<Chatter> chatter;
    bool silenceChatter = false;
    struct LateDelivery {
      std::chrono::milliseconds by;
      int after;
    };
    std::optional<LateDelivery> lateDelivery;
  };
  // The command line being received and what the knobs made of it at its first byte.
  struct LineState {
    bool started = false;
    bool silent = false;
    bool garbled = false;
    bool late = false;
    std::optional<std::chrono::milliseconds> answerAfter;  // its answer held after the echo
    std::string bytes;
    std::string heldBack;                 // echo and answer of a late line
    std::optional<std::string> scripted;  // the answer given instead of running the line
  };

  void serve();
  bool waitForEvents();
  void readInput();
  void work(Clock::time_point now);
  bool serveLine(Clock::time_point now);
  void finishVanishing(Clock::time_point now);
  void passOn(Clock::time_point now);
  bool onItsWay() const;
  OutputQueue::Writer toPath(Clock::time_point now);
  OutputQueue::Writer toAdapter(Clock::time_point now);
  OutputQueue::Writer toMaster();
  void handleByte(char byte, Clock::time_point now);
  void startLine();
  void echo(std::string bytes, Clock::time_point now);
  void finishLine(Clock::time_point now);
  void sendAnswer(std::vector<OutputQueue::Chunk> chunks, Clock::time_point now);
  Clock::duration replyPause();
  class AnswerBuilder;
  std::vector<OutputQueue::Chunk> answer(const std::string& line, Clock::time_point now);
  void dropLinkWhenDue();
  void addStep(AnswerBuilder& answer, const InteractionStep& step);
  void addResult(AnswerBuilder& answer, InteractionResult result);
  std::optional<std::string> resultLine(InteractionResult result);
  void startInteraction(std::unique_ptr<Interaction> interaction);
  bool chatters(const std::string& line) const;
  void endChatter();
  void interact(char byte, Clock::time_point now);
  void emitStep(const InteractionStep& step, Clock::time_point now);
  void tickInteraction(Clock::time_point now);
  std::string framed(const std::string& text) const;
  void cutForVanishing(std::vector<OutputQueue::Chunk>& chunks);
  std::size_t writeToMaster(std::string_view bytes);
  std::optional<Clock::time_point> nextWake() const;
  bool readerHasTaken(Clock::time_point now) const;
  void vanish();
  void wake();

  PtyPair pty_;
  Transcript transcript_;
  mutable std::mutex mutex_;
  mutable std::condition_variable worked_;  // the serving thread has acted on the knobs
  RadioNetwork network_;
  Knobs knobs_;
  std::optional<PortHolder> holder_;
  std::atomic<bool> vanished_{false};
  // Used by the serving thread only.
  OutputQueue output_;
  DelayLine delivery_;    // between the output and the program's end of the line
  LatencyTimer latency_;  // the adapter at the program's end, after the delay line
  std::string input_;
  std::size_t inputPos_ = 0;
  // A unit clearing its routing table hears nothing until it is done: bytes that come meanwhile
  // are lost.
  Clock::time_point deafUntil_{};
  LineState line_;
  std::unique_ptr<Interaction> interaction_;  // a prompt, stream or dial that has the line
  Clock::time_point nextTick_{};
  std::optional<Clock::time_point> vanishFrom_;  // the last bytes before vanishing went out
  std::atomic<bool> stopping_{false};
  int wakeFd_ = -1;  // wakes the serving thread to stop or to act on a knob at once
  std::thread thread_;
};

}  // namespace testsupport
