#pragma once

#include <string>
#include <vector>

#include "model/reports/reports.h"

// The rows with which a unit model reports its settings. Display texts come from the tables of
// unit_tables.h; a value outside its table shows as empty text.
namespace model {

// An integer: raw and display value its decimal text.
class TFieldReport762RMInteger : public TFieldReport {
 public:
  TFieldReport762RMInteger(int tag, std::string label, int value, std::string command,
                           std::string units = "");

  int Value;
};

// An S-register: label and units from the register table, command "ATS" + number; a read-only
// register is shown as a query.
class TFieldReport762RMSRegister : public TFieldReport762RMInteger {
 public:
  TFieldReport762RMSRegister(int tag, int number, int value);
};

// The operating mode (&M), named with the connect type (&L) or, in the short form, alone. Modes
// from 2 up are the host-protocol modes whose names the application settings list (mode 2 first).
class TFieldReport762RMOperationMode : public TFieldReport762RMInteger {
 public:
  TFieldReport762RMOperationMode(int tag, int mode, int connectType,
                                 const std::vector<std::string>& modeNames);
  TFieldReport762RMOperationMode(int tag, int mode, const std::vector<std::string>& modeNames);
};

// One bit of the repeater-mode byte (&R) as "Yes"/"No"; the value is the whole byte.
class TFieldReport762RMTRepeaterMode : public TFieldReport762RMInteger {
 public:
  TFieldReport762RMTRepeaterMode(int tag, std::string label, int repeaterMode, int bit);
};

// A baud rate by its table index, units "BPS".
class TFieldReport762RMBaudRate : public TFieldReport762RMInteger {
 protected:
  TFieldReport762RMBaudRate(int tag, std::string label, int index, std::string command,
                            std::string_view text);
};

class TFieldReport762RMBaudRateRS232 : public TFieldReport762RMBaudRate {
 public:
  TFieldReport762RMBaudRateRS232(int tag, std::string label, int index, std::string command);
};

class TFieldReport762RMBaudRateRS485 : public TFieldReport762RMBaudRate {
 public:
  TFieldReport762RMBaudRateRS485(int tag, std::string label, int index, std::string command);
};

class TFieldReport762RMBaudRateRadioNarrow : public TFieldReport762RMBaudRate {
 public:
  TFieldReport762RMBaudRateRadioNarrow(int tag, std::string label, int index, std::string command);
};

class TFieldReport762RMBaudRateRadioWide : public TFieldReport762RMBaudRate {
 public:
  TFieldReport762RMBaudRateRadioWide(int tag, std::string label, int index, std::string command);
};

// A character type by index: "N_8_1", ...
class TFieldReport762RMCharacterType : public TFieldReport {
 public:
  TFieldReport762RMCharacterType(int tag, std::string label, int index, std::string command);
};

// A flow control by index: "None", "CTS_RTS", ...
class TFieldReport762RMFlowControl : public TFieldReport {
 public:
  TFieldReport762RMFlowControl(int tag, std::string label, int index, std::string command);
};

// A frequency in MHz with its range: the last column is the command, two blanks and
// "min to max", every number with 5 decimals.
class TFieldReport762RMFrequency : public TFieldReport {
 public:
  TFieldReport762RMFrequency(int tag, std::string label, std::string command, double mhz,
                             double min, double max);
};

}  // namespace model
