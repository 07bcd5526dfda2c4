#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace model {

// A wait of the engine's table. Every unit model holds the table, and a system file a hundred
// units, so its waits take 32 bits, which hold 24 days; they convert to milliseconds where used.
using TimingMs = std::chrono::duration<std::int32_t, std::milli>;

// A wait as the serial link's calls take it: whole milliseconds.
constexpr int Ms(std::chrono::milliseconds wait) { return static_cast<int>(wait.count()); }

// How long the AT command engine waits on one connection channel.
struct ChannelTimings {
  TimingMs firstLine;         // a reply's first line must end within this
  TimingMs furtherLine;       // each further line
  TimingMs portReadInterval;  // the port time-outs of a byte read
  TimingMs portReadMultiplier;
  TimingMs portReadConstant;  // silence that ends one read of the port
  TimingMs writeMultiplier;   // the port time-outs of a write
  TimingMs writeConstant;
  TimingMs echoTimeout;  // the first character of an echo read by silence
  TimingMs replyGap;     // silence that ends a reply read by silence
};

// The waits of a read that ends in silence: for its first character, and the silence after a
// character that ends it.
struct SilenceRead {
  TimingMs firstCharacter;
  TimingMs silence;
};

// Every wait of the AT command engine, per connection channel ("Config Port", "Over Radio",
// "RS232", "RS485"). The program runs with Production(); tests scale the waits for silence down
// so that six tries of a silent command do not take half a minute.
struct ProtocolTimings {
  std::array<ChannelTimings, 4> channels;
  // Added to the port read constant and the line deadlines while a line that clears the routing
  // table ("&P=") waits for its answer, which takes the unit long.
  TimingMs routingClearWait;
  // Silence that ends the echo of a command read by silence.
  TimingMs echoGap;
  // The two reads of the answer to a remote-access password typed while dialling: the line end
  // the local unit gives at once, then the connection made over the radio.
  SilenceRead passwordLineEnd;
  SilenceRead passwordConnect;
  // Over the radio a command still under way after this long shows the retries window, so that
  // the user can abort an exchange that a slow path or a unit that talks on keeps going.
  TimingMs retriesWindowAfter;
  // On the cable a command gives up once its first line's wait and this many times the wire time
  // of the longest answer it can have have passed, whatever the unit sends meanwhile.
  double answerWireTimes;

  static constexpr ProtocolTimings Production();

  // The timings of a channel; a channel outside the table has those of the configuration port.
  constexpr const ChannelTimings& For(int channel) const {
    return channels[channel >= 0 && channel < static_cast<int>(channels.size()) ? channel : 0];
  }

  // These timings with every wait for silence (line deadlines, port read constants, echo
  // time-outs, the routing-table wait, the reads of a dial's password answer) and the time before
  // the retries window shows divided by the divisor; the short gaps between characters, the write
  // time-outs and the share of the wire time in a command's bound stay as they are (a pty has no
  // wire time, and a program built for tests reads slower than the wire).
  constexpr ProtocolTimings Scaled(int divisor) const {
    ProtocolTimings scaled = *this;
    for (ChannelTimings& c : scaled.channels) {
      for (auto* wait : {&c.firstLine, &c.furtherLine, &c.portReadConstant, &c.echoTimeout})
        *wait /= divisor;
    }
    scaled.routingClearWait /= divisor;
    for (SilenceRead* read : {&scaled.passwordLineEnd, &scaled.passwordConnect}) {
      read->firstCharacter /= divisor;
      read->silence /= divisor;
    }
    scaled.retriesWindowAfter /= divisor;
    return scaled;
  }
};

constexpr ProtocolTimings ProtocolTimings::Production() {
  using std::chrono::milliseconds;
  // first line, further line, port read interval, multiplier, constant, write multiplier,
  // constant, echo time-out, reply gap
  constexpr ChannelTimings kConfigPort{milliseconds(4500), milliseconds(4000), milliseconds(20),
                                       milliseconds(0),    milliseconds(4000), milliseconds(0),
                                       milliseconds(0),    milliseconds(4000), milliseconds(200)};
  constexpr ChannelTimings kOverRadio{milliseconds(4500), milliseconds(4000), milliseconds(20),
                                      milliseconds(0),    milliseconds(4000), milliseconds(10),
                                      milliseconds(100),  milliseconds(4000), milliseconds(200)};
  constexpr ChannelTimings kRS232{milliseconds(2500), milliseconds(2000), milliseconds(20),
                                  milliseconds(0),    milliseconds(2000), milliseconds(0),
                                  milliseconds(0),    milliseconds(4000), milliseconds(100)};
  constexpr ChannelTimings kRS485{milliseconds(2500), milliseconds(2000), milliseconds(20),
                                  milliseconds(0),    milliseconds(2000), milliseconds(0),
                                  milliseconds(0),    milliseconds(4000), milliseconds(200)};
  return ProtocolTimings{{kConfigPort, kOverRadio, kRS232, kRS485},
                         milliseconds(4000),
                         milliseconds(10),
                         {milliseconds(2000), milliseconds(100)},
                         {milliseconds(5500), milliseconds(1000)},
                         milliseconds(5000),
                         2.0};
}

}  // namespace model
