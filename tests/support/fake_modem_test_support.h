#pragma once

#include <string>
#include <string_view>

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

  static bool isResult(std::string_view line) {
    if (line.starts_with("<")) line.remove_prefix(std::min(line.find('>') + 1, line.size()));
    return line == "OK" || line == "ERROR" || line == "NO CARRIER" || line == "0" || line == "4";
  }
};

}  // namespace testsupport
