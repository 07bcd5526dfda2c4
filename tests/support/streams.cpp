/*
 * Builds the scripted interactions of streaming commands. A LineStream says its header lines at
 * start and one line per tick until a CR. A Chatter says nothing at start and one line per tick
 * until any byte arrives. Both give their period through tickEvery and produce lines only through
 * sayLines.
 */
#include "streams.h"

namespace testsupport {

namespace {

class LineStream : public Interaction {
 public:
  LineStream(std::vector<std::string> header, std::string line, std::chrono::milliseconds period)
      : header_(std::move(header)), line_(std::move(line)), period_(period) {}

  InteractionStep start(RadioNetwork&) override { return sayLines(header_); }

  // A CR ends the stream; other bytes are ignored, as the unit does while it measures.
  InteractionStep receive(char byte, RadioNetwork&) override {
    // An empty step answers nothing, so the stream keeps running.
    if (byte != '\r') return {};
    // The CR says no text and ends the stream with the Ok result.
    return {"", {}, {}, InteractionResult::Ok};
  }

  std::optional<std::chrono::milliseconds> tickEvery() const override { return period_; }
  InteractionStep tick(RadioNetwork&) override { return sayLines({line_}); }

 private:
  std::vector<std::string> header_;
  std::string line_;
  std::chrono::milliseconds period_;
};

class Chatter : public Interaction {
 public:
  Chatter(std::string line, std::chrono::milliseconds period)
      : line_(std::move(line)), period_(period) {}

  InteractionStep start(RadioNetwork&) override { return {}; }
  InteractionStep receive(char, RadioNetwork&) override { return {}; }
  std::optional<std::chrono::milliseconds> tickEvery() const override { return period_; }
  InteractionStep tick(RadioNetwork&) override { return sayLines({line_}); }
  // Reports that input ends it, while receive itself ignores every byte.
  bool endsOnInput() const override { return true; }

 private:
  std::string line_;
  std::chrono::milliseconds period_;
};

}  // namespace

std::unique_ptr<Interaction> chatter(std::string line, std::chrono::milliseconds period) {
  return std::make_unique<Chatter>(std::move(line), period);
}

std::unique_ptr<Interaction> signalStrengthStream(std::chrono::milliseconds period) {
  return std::make_unique<LineStream>(
      std::vector<std::string>{"RSSI Test", "Press Enter to stop", "Signal Strength"}, "-87 dBm",
      period);
}

std::unique_ptr<Interaction> bitErrorRateStream(std::chrono::milliseconds period) {
  return std::make_unique<LineStream>(std::vector<std::string>{"BER Test"}, "Bits 1000 Errors 0",
                                      period);
}

std::vector<std::string> statisticsLines(const std::string& address) {
  std::string header = "Communication Statistics";
  // An empty address leaves the plain header; "12" gives "Communication Statistics 12".
  if (!address.empty()) header += " " + address;
  return {header, "Sent 0", "Received 0", "Retries 0"};
}

}  // namespace testsupport
