#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interaction.h"

namespace testsupport {

// Period of the lines of the RSSI and bit-error-rate streams.
inline constexpr std::chrono::milliseconds kStreamPeriod{300};

// "AT&T5": three header lines, then a signal strength line each period until a CR, then OK.
std::unique_ptr<Interaction> signalStrengthStream(std::chrono::milliseconds period = kStreamPeriod);

// "AT#B<path>": the header "BER Test", then a count line each period until a CR, then OK.
std::unique_ptr<Interaction> bitErrorRateStream(std::chrono::milliseconds period = kStreamPeriod);

// What a chattering unit repeats: a line holding neither "OK" nor "ERROR".
inline constexpr std::string_view kChatterLine = "RSSI -80 dBm";

// A unit that keeps talking instead of answering: the line each period (a zero period: one line
// after another, as fast as the line takes them), never a result, until any byte arrives.
std::unique_ptr<Interaction> chatter(std::string line, std::chrono::milliseconds period);

// The lines of "AT\S" (or "AT\S<address>"): the header "Communication Statistics" and counts.
std::vector<std::string> statisticsLines(const std::string& address);

}  // namespace testsupport
