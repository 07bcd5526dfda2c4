/*
 * Turns a unit's state and raw register numbers into the texts and colours the page shows. Each
 * function takes its numbers as given and returns a fresh string, with no widget or locale
 * involved. Frequencies, channel steps and serial numbers are formatted by the model's own
 * helpers.
 */
#include "ui/pages/page_status_texts.h"

#include <charconv>
#include <cmath>

#include "model/unit/frequency_model.h"
#include "model/unit/unit_model.h"

namespace ui::page {
namespace {

struct AlarmBit {
  int bit;
  const char* name;
};
// The bits are tested in this order, so flags 5 give "Temp, PLL"; no other bit is named, so flags
// 16 alone give an empty text in the alarm colour.
constexpr AlarmBit kAlarmBits[] = {{1, "Temp"}, {2, "PTT"}, {4, "PLL"}, {8, "Ant"}};

// The shortest text that reads back as the number, with "." whatever the locale.
std::string ShortNumber(double value) {
  // std::to_chars with no format writes the shortest form that reads back exactly, so 430.0 gives
  // "430" and 433.5 gives "433.5".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

LinkState LinkStateOf(const model::TK762Runit& unit) {
  // Changed is tested first, so a unit marked changed reads as not connected, whatever IsUnchanged
  // returns.
  if (unit.Changed) return LinkState::NotConnected;
  return unit.IsUnchanged() ? LinkState::Synchronized : LinkState::NotSynchronized;
}

StatusText LinkStateText(LinkState state) {
  switch (state) {
    case LinkState::NotConnected: return {"  Not Connected", StatusColour::Muted};
    case LinkState::Synchronized: return {"  Synchronized", StatusColour::Link};
    case LinkState::NotSynchronized: return {"  Not Synchronized", StatusColour::Maroon};
  }
  // Reached only for a value outside the three enumerators; it gives an empty text in the default
  // colour.
  return {};
}

StatusText AlarmText(int radioFlags) {
  if (radioFlags == 0) return {"No Alarms", StatusColour::Good};
  std::string text;
  for (const AlarmBit& alarm : kAlarmBits) {
    if ((radioFlags & alarm.bit) == 0) continue;
    if (!text.empty()) text += ", ";
    text += alarm.name;
  }
  return {text, StatusColour::Alarm};
}

StatusText DigitalStateText(int state) {
  StatusColour colour = StatusColour::Alarm;
  // The second test runs after the first, so only 0 and 1 are plain, 2 and 6 are good, and every
  // other value, negatives included, stays an alarm.
  if (state == 0 || state == 1) colour = StatusColour::Default;
  if (state == 2 || state == 6) colour = StatusColour::Good;
  return {model::TK762Runit::DualRedundancyStateText(state), colour};
}

// S32 = 65 gives "25"; any value below 40 gives a negative temperature.
std::string TemperatureText(int s32) { return std::to_string(s32 - 40); }

std::string RssiText(int s9) { return "-" + std::to_string(s9) + " dBm"; }

std::string VoltsText(int tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " V";
}

std::string DutyCycleText(int s36, bool firmware3) {
  return firmware3 ? std::to_string(s36) + "%" : "N/A";
}

std::string FrequencyText(double mhz) { return model::Q310VGlobals::FrequencyText(mhz) + " MHz"; }

std::string FrequencyRangeText(double min, double max) {
  return "(" + ShortNumber(min) + "-" + ShortNumber(max) + ") MHz";
}

std::string ChannelStepText(const model::TRadioSettings& radio) {
  return model::Q310VGlobals::ChannelStepText(radio.ChannelStep) + " (" +
         model::TK762Runit::BandwidthKHzText(radio.Bandwidth) + " KHz)";
}

std::string SerialNumberText(std::int64_t serial) {
  const std::string text = model::TK762Runit::FormatSerialNumber(serial);
  // When the model formats no number, the " SN: " prefix is dropped as well, so the panel is left
  // blank.
  return text.empty() ? std::string() : " SN: " + text;
}

std::string ComPortText(int port) { return port == 0 ? std::string() : "Com" + std::to_string(port); }

std::string FileTitle(const std::string& fileName, std::int64_t fileSerial) {
  // With no file name, or a serial of zero or less, the name is returned unchanged.
  if (fileName.empty() || fileSerial <= 0) return fileName;
  return fileName + " [" + model::TK762Runit::FormatSerialNumber(fileSerial) + "]";
}

}  // namespace ui::page
