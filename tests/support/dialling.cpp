/*
 * Runs the ATD interaction: start() checks the session state, the path and every hop, then either
 * sends the destination's password prompt or connects; receive() gathers typed bytes until CR and
 * connects only on a password match.
 */
#include "dialling.h"

#include "unit_settings.h"

namespace testsupport {

namespace {

using Result = InteractionResult;
constexpr int kRs485Bit = 128;
constexpr std::size_t kMaxTyped = 64;

class Dial : public Interaction {
 public:
  explicit Dial(std::string pathText) : pathText_(std::move(pathText)) {}

  InteractionStep start(RadioNetwork& network) override {
    auto path = parseRadioPath(pathText_);
    // An empty or unparsable path, or a dial while a session runs, gives ERROR.
    if (network.inSession() || !path || path->empty()) return {"", {}, {}, Result::Error};
    // The call is passed on by each repeater in turn: every one must be a unit of the network.
    for (std::size_t i = 0; i + 1 < path->size(); ++i) {
      if (!network.remote((*path)[i])) return {"", {}, {}, Result::NoCarrier};
    }
    // Clearing bit 7 maps an address of 133 to unit 5.
    destination_ = path->back() & ~kRs485Bit;
    const FakeUnit* remote = network.remote(destination_);
    if (!remote || !network.canLink(*remote)) return {"", {}, {}, Result::NoCarrier};
    if (!remote->remotePassword.empty()) return say(remote->remoteAccessPrompt);
    return connect(network, {});
  }

  InteractionStep receive(char byte, RadioNetwork& network) override {
    if (byte != '\r') {
      // Line feeds are skipped and bytes past kMaxTyped are dropped; only CR ends the entry.
      if (typed_.size() < kMaxTyped && byte != '\n') typed_ += byte;
      return {};
    }
    const FakeUnit* remote = network.remote(destination_);
    if (!remote || typed_ != remote->remotePassword) return {"\r\n", {}, {}, Result::NoCarrier};
    return connect(network, kPasswordConnectDelay);
  }

 private:
  InteractionStep connect(RadioNetwork& network, std::chrono::milliseconds pause) {
    network.startSession(destination_);
    // After a password, CONNECT follows a bare line end after kPasswordConnectDelay; a direct dial
    // has neither.
    return {pause.count() > 0 ? "\r\n" : "", pause, {"CONNECT"}, Result::Ok};
  }

  std::string pathText_;
  int destination_ = -1;
  std::string typed_;
};

}  // namespace

std::unique_ptr<Interaction> dial(std::string pathText) {
  return std::make_unique<Dial>(std::move(pathText));
}

}  // namespace testsupport
