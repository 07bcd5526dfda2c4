#pragma once
// The PLC timings of a serial port of a unit: the receive-buffer threshold and the receive
// time-out after which the port hands a block to the radio (S18 and S19 for RS232, S20 and S21
// for RS485), worked out so that a whole radio packet is ready when the radio wants it. The modem
// page reads the inputs from its controls; the arithmetic is here, Qt-free, so it is tested
// without a window.

#include <string_view>

namespace ui::page {

struct PlcInputs {
  int serialBaud = 0;      // bits per second of the port
  int characterType = 0;   // index of the port's character type ("N_8_1" ...)
  int radioBaudIndex = 0;  // index of the radio baud rate, already valid
  bool narrow = true;      // the radio's band width is narrow
  int packetRegister = 0;  // S14: the radio packet in units of 4 bytes
  int leadRegister = 0;    // S26: the lead-in tone in units of 4 ms
};

struct PlcValues {
  int threshold = 0;  // bytes, 0..255
  int timeout = 0;    // ms, 0..255
  bool operator==(const PlcValues&) const = default;
};

// The threshold leaves in the buffer what the serial line still brings in while the radio sends
// what is already there (with its lead-in and six radio characters); the time-out is the time of
// 3.5 serial characters. Both are limited to a register's 0..255.
PlcValues ComputePlcValues(const PlcInputs& inputs);

// The bits per second of an item of a port's baud list ("19,200" is 19200); RS232's first item,
// "automatic", counts as 19200. Text that is no number gives 0.
int SerialBaudOfItem(std::string_view text, bool automaticItem);

// The radio baud index to compute with: the shown one, or when that is none or past the list,
// the unit's own, or when that is no better, the list's middle rate (1 wide, 2 narrow).
int ValidRadioBaudIndex(int shownIndex, int unitIndex, bool narrow);

// Whether RS232 works in PLC mode after a mode button: in every mode but the acknowledged one
// (&M 1), whose link protocol already frames the data.
bool RS232PlcModeFor(int operatingMode);

}  // namespace ui::page
