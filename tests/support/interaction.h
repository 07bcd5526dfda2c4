#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "radio_network.h"

namespace testsupport {

// How an exchange that took over the line ends.
enum class InteractionResult { None, Ok, Error, NoCarrier };

// What the modem sends at one step of an interaction, in this order: raw text (a prompt, echoed
// key digits, a bare line end), a pause, information lines framed like any answer line, then the
// result line ("OK", "<d>OK", "ERROR", "NO CARRIER") unless None; with resultOnLastLine the
// result ends the last information line after a blank instead ("AES Key Saved OK").
struct InteractionStep {
  std::string text;
  std::chrono::milliseconds pause{0};
  std::vector<std::string> lines;
  InteractionResult result = InteractionResult::None;
  bool resultOnLastLine = false;
};

// A step that only sends text (a prompt, an echoed digit); nothing ends.
inline InteractionStep say(std::string text) {
  InteractionStep step;
  step.text = std::move(text);
  return step;
}

// A step that sends information lines (a stream's header or line); nothing ends.
inline InteractionStep sayLines(std::vector<std::string> lines) {
  InteractionStep step;
  step.lines = std::move(lines);
  return step;
}

// A command that takes over the line after its echo: a prompt waiting for typed input, a stream
// that sends lines until a CR, or a dial. The modem feeds it every received byte (it echoes
// nothing itself) until a step carries a result. Runs on the fake's thread under its lock, with
// the network it serves.
class Interaction {
 public:
  virtual ~Interaction() = default;
  virtual InteractionStep start(RadioNetwork& network) = 0;
  virtual InteractionStep receive(char byte, RadioNetwork& network) = 0;
  // A stream's period between lines; nullopt for prompts.
  virtual std::optional<std::chrono::milliseconds> tickEvery() const { return std::nullopt; }
  virtual InteractionStep tick(RadioNetwork&) { return {}; }
  // True for a unit that talks on until it hears anything: the first byte it receives ends the
  // interaction, what it had still to send is dropped, and the byte starts the next command.
  virtual bool endsOnInput() const { return false; }
};

}  // namespace testsupport
