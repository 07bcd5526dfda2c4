// The unit's streams into the stream monitor: communication statistics ("AT\S"), the bit error
// rate test ("AT#B" along the dial path) and the signal strength ("AT&T5"). The unit sends until
// it receives a CR.
#include <string>

#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

// While the monitor runs, each read waits at most this long, so the window stays alive.
constexpr std::uint32_t kStreamReadInterval = 20;
constexpr std::uint32_t kStreamReadTotal = 100;
constexpr int kStreamReadSize = 255;

}  // namespace

bool TK762Runit::StreamToDisplay(const std::string& command, const std::string& caption,
                                 int headerLines) {
  if (!WriteCommandLine(command)) return false;
  Host.openStreamMonitor(caption);
  std::string line;
  bool started = ReadLine(line, kMaxLineLength, FirstLineTimeout());
  for (int i = 0; started && i < headerLines; ++i) {
    started = ReadLine(line, kMaxLineLength, FurtherLineTimeout());
    if (started) Host.addStreamText(line + "\n");
  }
  if (!started) {
    // A stream that may have started would run on into the next exchange: end it anyway.
    Link->Write("\r");
    Reader.DrainBeforeNext();
    RestorePortTimeouts();
    return false;
  }
  Host.showStreamMonitor();
  const bool ended = StreamLoop();
  RestorePortTimeouts();
  return ended;
}

// Passes on what arrives until the user finishes the monitor, then ends the unit's output. A
// device that has gone ends the loop too, and the stream has failed: no CR is sent, as a pty
// whose far end has just closed may still swallow one without an error.
bool TK762Runit::StreamLoop() {
  Link->SetTimeouts(kStreamReadInterval, 0, kStreamReadTotal, 0, 0);
  while (Host.streamMonitorRunning() && !Link->IsLost()) {
    Host.pumpEvents();
    std::string received;
    if (Link->Read(kStreamReadSize, &received) > 0) Host.addStreamText(received);
  }
  // What the unit sends as its stream ends is no answer to the next command.
  Reader.DrainBeforeNext();
  return !Link->IsLost() && Link->Write("\r");
}

bool TK762Runit::ReadStatistics() {
  return StreamToDisplay("AT\\S\r", "Communication Statistics", 1);
}

bool TK762Runit::ReadStatisticsFor(int address) {
  return StreamToDisplay("AT\\S" + std::to_string(address) + "\r", "Communication Statistics", 1);
}

bool TK762Runit::BERTest() {
  return StreamToDisplay("AT#B" + DialPath.AsText() + "\r", "BER Test", 1);
}

bool TK762Runit::RSSI() { return StreamToDisplay("AT&T5\r", "RSSI", 3); }

bool TK762Runit::StatisticsConnected() {
  return RunOnConnectedUnit(false, std::bind_front(&TK762Runit::ReadStatistics, this));
}

bool TK762Runit::StatisticsVerified() {
  return RunOnSameUnit(false, std::bind_front(&TK762Runit::ReadStatistics, this));
}

bool TK762Runit::StatisticsForConnected() {
  const std::optional<int> address = Host.filterUnitAddress();
  if (!address) return true;
  return RunOnConnectedUnit(false, [this, &address] { return ReadStatisticsFor(*address); });
}

bool TK762Runit::StatisticsForVerified() {
  const std::optional<int> address = Host.filterUnitAddress();
  if (!address) return true;
  return RunOnSameUnit(false, [this, &address] { return ReadStatisticsFor(*address); });
}

bool TK762Runit::BERTestConnected() {
  return RunOnConnectedUnit(false, std::bind_front(&TK762Runit::BERTest, this));
}

bool TK762Runit::BERTestVerified() {
  return RunOnSameUnit(false, std::bind_front(&TK762Runit::BERTest, this));
}

bool TK762Runit::RSSIConnected() {
  return RunOnConnectedUnit(false, std::bind_front(&TK762Runit::RSSI, this));
}

}  // namespace model
