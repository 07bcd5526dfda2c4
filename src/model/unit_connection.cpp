// Whether the local unit holds a radio connection open, and hanging it up.
#include <string>

#include "model/serial_link.h"
#include "model/text_fields.h"
#include "model/unit_model.h"

namespace model {
namespace {

constexpr int kMaxLineLength = 200;

std::string Trimmed(std::string_view text) { return std::string(TextFields::TrimControls(text)); }

}  // namespace

bool TK762Runit::QueryConnectionState() {
  Link->PurgeInput();
  std::string line;
  if (!SendLine("\r", line)) return false;
  line = Trimmed(line);
  if (line.empty()) {
    if (!ReadLine(line, kMaxLineLength, FirstLineTimeout())) return false;
    line = Trimmed(line);
  }
  if (line == "OK" || line == "0") {
    ConnectedAddress = 0;
    return true;
  }
  // "<n>...": a connection to unit n. A malformed one is not an answer.
  const std::size_t close = line.find('>');
  std::int32_t address = 0;
  if (line.empty() || line.front() != '<' || close == std::string::npos || close < 2 ||
      !TextFields::ParseDecimal(std::string_view(line).substr(1, close - 1), address))
    return false;
  ConnectedAddress = address;
  return true;
}

bool TK762Runit::HangUpIfConnected() {
  if (ConnectionChannel == TConnectionChannel::OverRadio) return true;
  if (!QueryConnectionState()) return false;
  if (ConnectedAddress <= 0) return true;
  std::string echo;
  return SendWithRetries("ATH\r", echo, 0) && ExpectOK();
}

}  // namespace model
