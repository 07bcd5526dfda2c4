#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fake_modem.h"
#include "raw_port.h"

namespace testsupport {

// A fake modem and the program's end of its line, for raw exchanges.
struct FakeModemLine {
  FakeModem modem;
  RawPort port{modem.slavePath()};

  // Writes a command and reads everything up to and including its result line ("OK", "ERROR",
  // "<d>OK", "NO CARRIER", ...); on time-out returns what came.
  std::string exchange(std::string_view command) {
    port.write(command);
    return readToResult();
  }

  std::string readToResult() {
    std::string bytes;
    while (true) {
      std::string line = port.readUntil("\r\n");
      bytes += line;
      if (!line.ends_with("\r\n") || isResult(line.substr(0, line.size() - 2))) return bytes;
    }
  }

  // The fake's writes to the program's end of the line, each with its time and bytes.
  std::vector<Transcript::Entry> sentEntries() const {
    std::vector<Transcript::Entry> sent;
    for (auto& entry : modem.transcript().entries()) {
      if (entry.direction == Transcript::Direction::Sent) sent.push_back(entry);
    }
    return sent;
  }
  // When the fake wrote the byte that completed this text of its output.
  Transcript::Clock::time_point sentTimeOf(std::string_view text) const {
    std::string sent;
    for (auto& entry : sentEntries()) {
      sent += entry.bytes;
      if (sent.find(text) != std::string::npos) return entry.time;
    }
    ADD_FAILURE() << "never sent: " << text;
    return {};
  }

  static bool isResult(std::string_view line) {
    if (line.starts_with("<")) line.remove_prefix(std::min(line.find('>') + 1, line.size()));
    return line == "OK" || line == "ERROR" || line == "NO CARRIER" || line == "0" || line == "4";
  }
};

}  // namespace testsupport
