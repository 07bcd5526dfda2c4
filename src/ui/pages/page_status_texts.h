#pragma once
// The texts the modem page shows of a unit's state: whether the page is in step with the unit,
// the radio's statistics from the status registers and its parameters, and the file title of the
// main window's caption. Qt-free, so each text is tested without a window.

#include <cstdint>
#include <string>

#include "model/unit/unit_records.h"

namespace model {
class TK762Runit;
}

namespace ui::page {

// The colour a status text is shown in, named for what it means.
enum class StatusColour { Default, Good, Alarm, Muted, Link, Maroon };

struct StatusText {
  std::string text;
  StatusColour colour = StatusColour::Default;
  bool operator==(const StatusText&) const = default;
};

// --- In step with the unit ---

enum class LinkState {
  NotConnected = 0,     // the last exchange failed, or the page was marked out of step
  Synchronized = 1,     // the edited configuration is the one read from the unit
  NotSynchronized = 2,  // edited since
};
LinkState LinkStateOf(const model::TK762Runit& unit);
// "  Not Connected" muted, "  Synchronized" in the link colour, "  Not Synchronized" in maroon.
StatusText LinkStateText(LinkState state);

// --- Radio statistics, from the status registers read last ---

inline constexpr const char* kStale = "---";
// Bits 1 "Temp", 2 "PTT", 4 "PLL", 8 "Ant" joined by ", " as an alarm; 0 "No Alarms" as good.
StatusText AlarmText(int radioFlags);
// The unit's digital I/O or dual-redundancy state (S33): plain for "OFF" and "ON", good for an
// active primary and an inactive secondary, an alarm otherwise.
StatusText DigitalStateText(int state);
// S32 less the 40 degrees of its offset.
std::string TemperatureText(int s32);
// "-" + S9 + " dBm".
std::string RssiText(int s9);
// Tenths of a volt as volts with one decimal: 123 -> "12.3 V".
std::string VoltsText(int tenths);
// S36 + "%", or "N/A" before firmware version 3.
std::string DutyCycleText(int s36, bool firmware3);

// --- Radio parameters ---

inline constexpr const char* kUnknown = "Unknown";
// Fixed with five decimals + " MHz".
std::string FrequencyText(double mhz);
// "(" + min + "-" + max + ") MHz", each as short as it reads.
std::string FrequencyRangeText(double min, double max);
// The channel step + " (" + the band width in kHz + " KHz)".
std::string ChannelStepText(const model::TRadioSettings& radio);

// --- Status bar ---

// " SN: " + the serial number as eleven digits, or empty without one.
std::string SerialNumberText(std::int64_t serial);
// "Com" + the port number, empty for port 0.
std::string ComPortText(int port);
// The file name, with " [" + the serial number as eleven digits + "]" when the file holds one;
// empty without a file name.
std::string FileTitle(const std::string& fileName, std::int64_t fileSerial);

}  // namespace ui::page
