#pragma once
// The rules of an over-radio session that need no window: the extra wait of a path through
// repeaters and the message that names a wrong modem on the cable. Plain C++.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "model/routing/routing_paths.h"

namespace ui::radiosession {

// Each hop past the first adds this much to the waits for an answer over the radio.
inline constexpr std::chrono::milliseconds kDelayPerRepeater{1500};

// The extra wait of a dial along the path: (used addresses - 1) x 1500 ms; 0 for a direct
// neighbour.
std::chrono::milliseconds ExtraRadioDelayFor(const model::TRoutingPath& path);

// "Over Radio Configuration Error" and what is known: the serial number of the modem on the cable
// when it named itself; then the unit that started the session and its serial number, and the
// request to connect it again. Serial numbers show in their eleven-digit form, "0" for none.
std::string LocalModemMismatchText(std::optional<std::int64_t> cableSerial,
                                   const std::string& localName, std::int64_t localSerial);

}  // namespace ui::radiosession
