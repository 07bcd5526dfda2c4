#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fake_modem.h"
#include "transcript_file.h"

namespace testsupport {

// What the fake_modem executable's options and control commands act on: a serving fake modem and
// the executable's own settings.
struct ControlTarget {
  explicit ControlTarget(FakeModem& fake) : modem(fake) {}

  FakeModem& modem;
  int comNumber = 7;                          // of the K762_PORTS entry printed at start
  std::unique_ptr<TranscriptFile> transcript;  // --transcript
  bool exitOnEndOfInput = false;               // --exit-on-eof
};

// The options and the control commands are one table: option "--silence 2" is command
// "silence 2". A switch takes no value as an option and an optional "on" or "off" as a command. A
// unit's setting ("--serial DIGITS") has a remote form with the unit's address before the value:
// option "--remote-serial 12 DIGITS", command "remote-serial 12 DIGITS". A command's value is the
// rest of its line as written (no quotes).

// Applies the command-line options in order; throws std::invalid_argument naming the option and
// the cause.
void applyOptions(ControlTarget& target, const std::vector<std::string>& arguments);

// Runs one control command line; returns its one-line answer, "ok" or "error: <why>".
std::string runControlLine(ControlTarget& target, std::string_view line);

// The help text: every option and command with its value and what it does.
std::string controlUsage();

}  // namespace testsupport
