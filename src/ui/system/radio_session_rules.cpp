/*
 * Works out the extra answer wait for a dial through repeaters and builds the message that names a
 * wrong modem on the cable, both from plain values and without any window.
 */
#include "ui/system/radio_session_rules.h"

#include <algorithm>

#include "model/unit/unit_model.h"

namespace ui::radiosession {

namespace {

std::string SerialText(std::int64_t serial) {
  std::string text = model::TK762Runit::FormatSerialNumber(serial);
  // Where the formatter gives no text, the message shows "0" rather than empty brackets.
  return text.empty() ? std::string("0") : text;
}

}  // namespace

std::chrono::milliseconds ExtraRadioDelayFor(const model::TRoutingPath& path) {
  // A path length of 3 gives 2 hops, 2 x 1500 = 3000 ms; the clamp keeps a length of 0 at 0 ms
  // rather than -1500 ms.
  const int hops = std::max(0, model::RoutingPaths::PathLength(path) - 1);
  return hops * kDelayPerRepeater;
}

std::string LocalModemMismatchText(std::optional<std::int64_t> cableSerial,
                                   const std::string& localName, std::int64_t localSerial) {
  std::string text = "Over Radio Configuration Error\r\n";
  if (cableSerial) {
    text += "The locally connected modem has serial number " + SerialText(*cableSerial) + "\r\n";
  }
  text += "The modem that was used to initiate the configuration over the radio (" + localName +
          ")\r\n has Serial Number [" + SerialText(localSerial) + "]\r\n\r\nPlease reconnected this modem";
  return text;
}

}  // namespace ui::radiosession
