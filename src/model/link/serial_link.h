#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/link/comms_debugger.h"
#include "model/link/comms_errors.h"
#include "model/link/line_monitor.h"
#include "model/unit/unit_host.h"
#include "platform/comm_timeouts.h"
#include "platform/serial_device.h"

namespace model {

// Line speeds, 1200 ... 115200 bits per second.
enum class TBaudRate {
  ___1200, ___2400, ___4800, ___9600, __14400, __19200,
  __28800, __31250, __38400, __57600, __76800, _115200,
};
enum class TParity { None, Odd, Even, Mark, Space };
enum class TDataBits { _4, _5, _6, _7, _8 };
enum class TStopBits { _1, _1_5, _2 };

// Bits per second of a TBaudRate.
int BaudRateBitsPerSecond(TBaudRate rate);

using TReceiveDataEvent = std::function<void(const std::string& Buffer, std::uint16_t BufferLength)>;
// The five port time-outs (read interval, read total multiplier, read total constant, write
// total multiplier, write total constant), in the order the protocol timings list them.
using TCommTimeouts = platform::CommTimeouts;

// Bits of the flow-control template: the link's line settings keep the flow options as flags.
namespace DcbFlag {
inline constexpr std::uint32_t OutxCtsFlow = 0x0004;
inline constexpr std::uint32_t OutxDsrFlow = 0x0008;
inline constexpr std::uint32_t DtrControlMask = 0x0030;  // DTR control, 2 bits from bit 4
inline constexpr std::uint32_t DsrSensitivity = 0x0040;
inline constexpr std::uint32_t RtsControlMask = 0x3000;  // RTS control, 2 bits from bit 12
}  // namespace DcbFlag
inline constexpr int DTR_CONTROL_DISABLE = 0;
inline constexpr int DTR_CONTROL_ENABLE = 1;
inline constexpr int DTR_CONTROL_HANDSHAKE = 2;
inline constexpr int RTS_CONTROL_DISABLE = 0;
inline constexpr int RTS_CONTROL_ENABLE = 1;
inline constexpr int RTS_CONTROL_HANDSHAKE = 2;
inline constexpr int RTS_CONTROL_TOGGLE = 3;

// The serial link through which the unit model talks to a modem. It has no thread of its own: it
// opens the device of "COM" + CommPort exclusively (through the COM port map), writes command
// text and reads by polling with deadlines. Every wait sleeps in poll() and, when
// AllowAppProcessMessages is set, lets the host pump its events at least every 10 ms, so
// callers must expect re-entry. Opening raises typed exceptions; reads and writes report
// failures by their results. Every step is logged when CommsLogFileName is set.
class TVVComm2 {
 public:
  explicit TVVComm2(UnitHost& host);
  ~TVVComm2();
  TVVComm2(const TVVComm2&) = delete;
  TVVComm2& operator=(const TVVComm2&) = delete;

  // Published properties. BaudRate, Parity, DataBits and StopBits start at their first values
  // (1200, none, 4 bits, 1 stop bit), as a new component has them: set them before Open (a serial
  // device takes 5 to 8 data bits, so Open refuses 4).
  int CommPort = 1;
  TBaudRate BaudRate = TBaudRate::___1200;
  TParity Parity = TParity::None;
  TDataBits DataBits = TDataBits::_4;
  TStopBits StopBits = TStopBits::_1;
  TReceiveDataEvent OnReceiveData;
  std::string CommsLogFileName;
  bool AllowAppProcessMessages = true;

  // True when the port is open afterwards. Raises EOpeningLogFileError, EPortAlreadyOpen,
  // EOpeningPortError (a missing, unmapped or busy port; no permission adds a line naming the
  // cause) or ECommsError (not a serial device, or line settings the device refuses). A failed
  // open leaves the port closed, the device and the log file released.
  bool Open();
  // Logs "Closing the communications port." and closes the port and the log; nothing if closed.
  void Close();
  bool IsOpen() const;
  // True once a read or write since the last open found the device gone (an unplugged adapter):
  // such a device reads as empty at once for ever, so waits on it must end.
  bool IsLost() const { return lost_; }

  // Writes all bytes in one call under the write time-outs. False, after logging the error
  // code, when the write failed or was cut short (a short write is a failure here).
  bool Write(const std::string& text);
  // Writes a secret (a key byte, a password) and then the suffix, as Write does. The log shows
  // each byte of the secret as "*", and so do the log and the monitor when the unit echoes the
  // secret back, as the key prompt echoes each digit.
  bool WriteSecret(const std::string& secret, const std::string& suffix = {});
  // One read of up to n bytes (at most 255) with the time-outs in force; the bytes are handed
  // to DataReceived and, when received is given, stored there. Returns the number read; 0 when
  // nothing came or the device has gone.
  int Read(int n, std::string* received = nullptr);
  // One read of one byte; returns 0 or 1. A read of nothing yields a blank.
  int ReadChar(char& c);
  // Reads single bytes into text until a read returns nothing, max bytes came or timeoutMs
  // passed. True only when it ended in silence: a unit still sending after max bytes or
  // timeoutMs talks without end.
  bool ReadAll(std::string& text, int max, int timeoutMs);
  // Reads byte by byte until the terminator (not added to text): false when a read returns
  // nothing, when max > 0 bytes were gathered, or, with a time-out of 1 ms or more, once its
  // deadline has passed.
  bool ReadUntilChar(std::string& text, char terminator, int max, int timeoutMs);
  // As ReadUntilChar, but the terminator is a string; the text is cut before it.
  bool ReadUntilString(std::string& text, const std::string& terminator, int max, int timeoutMs);
  // Waits up to firstCharMs for a first byte, then gathers bytes until interCharMs pass without
  // one, max bytes came or totalMs passed since the call; returns the count. When cut is given,
  // it tells whether the bytes still came when max or totalMs stopped the read (more than one
  // byte asked for), so that the answer never ended. Received bytes are handed to DataReceived
  // while it waits. The time-outs in force are put back afterwards.
  int ReadWithTimeouts(std::string& text, int max, int interCharMs, int firstCharMs, int totalMs,
                       bool* cut = nullptr);
  // Skips bytes of the skip set, then gathers decimal digits; true when there was at least one
  // and the number ended (a byte that is not a digit, which is lost, or silence) within max bytes
  // read and timeoutMs: a unit sending digits without end gives false.
  bool ReadNumber(std::string& text, std::string_view skipSet, int max, int timeoutMs);
  // When the last byte came from the unit, through any read; the clock's epoch before the first.
  std::chrono::steady_clock::time_point LastReceived() const { return lastReceived_; }
  // Discards what was received and not yet read (the monitor shows it first); the output side
  // is left alone.
  void PurgeInput();

  // Stores the time-outs applied at the next open and by ApplyDefaultTimeouts.
  void SetDefaultTimeouts(std::uint32_t readInterval, std::uint32_t readMultiplier,
                          std::uint32_t readConstant, std::uint32_t writeMultiplier,
                          std::uint32_t writeConstant);
  void ApplyDefaultTimeouts();
  // Applies time-outs to the open port without storing them.
  void SetTimeouts(std::uint32_t readInterval, std::uint32_t readMultiplier,
                   std::uint32_t readConstant, std::uint32_t writeMultiplier,
                   std::uint32_t writeConstant);
  void SetTimeoutsRecord(const TCommTimeouts& timeouts);
  void GetTimeouts(TCommTimeouts& timeouts) const;
  // Reads return at once with what is there.
  void SetNonBlocking();

  // The RTS and DTR control of the flow-control template applied at open.
  void SetLineControl(int rts, int dtr);
  // Sets or clears flag bits (DcbFlag) of the template.
  void SetDCBFlag(std::uint32_t mask, bool on);

  // The monitor's lines mirror every received byte; max below 1 becomes 20 and keep is limited
  // to max; when it holds more than max lines, the oldest go until keep are left. Null detaches.
  void AttachMonitor(LineMonitor* memo, int keep, bool normalise, int max);
  void ClearMonitor();
  void AppendToMonitor(const std::string& text);
  // A line of the program's own (what it could not take of an answer) in the log, when the port
  // is open, and in the monitor on a line of its own.
  void LogNote(const std::string& text);

 private:
  static constexpr int kReceiveBufferSize = 255;
  static constexpr std::chrono::milliseconds kPumpInterval{10};
  // The most of what a purge drops that the monitor shows: a unit flooding the line fills no more.
  static constexpr std::size_t kMaxUnreadShown = 4096;
  // How the log and the monitor show each byte of a secret.
  static constexpr char kSecretMask = '*';

  void DataReceived(const std::string& text);
  bool writeShown(const std::string& text, const std::string& shown);
  // The received bytes as the log and the monitor show them: the echo of a secret just written
  // masked, byte by byte, for as long as the bytes match it.
  std::string maskEcho(std::string text);
  void ShowUnreadInMonitor();
  // Notes a device that has gone and logs the error of a failed read.
  void noteReadFailure(const platform::IoResult& result);
  platform::IdleHook pumpHook();
  void pumpEvents();
  // A read that finds its bytes waiting never waits, so it never pumps; when bytes keep coming
  // (a long reply read byte by byte) the host gets its turn every kPumpInterval all the same.
  void pumpIfDue();
  // Reads what is there now, without waiting; false when the device has gone or failed.
  bool readAvailable(std::string& text, std::size_t max);
  // The gathering of ReadWithTimeouts after its first byte; true when a silence ended it.
  bool gatherUntilSilence(std::string& text, std::size_t limit, std::chrono::milliseconds gap,
                          std::chrono::steady_clock::time_point end, bool& alive);
  platform::LineSettings lineSettings() const;
  void applyLineState(const std::string& deviceName, platform::SerialDevice& device,
                      TCommsDebugger& debugger) const;

  UnitHost& host_;
  std::chrono::steady_clock::time_point lastPump_{};
  std::chrono::steady_clock::time_point lastReceived_{};
  platform::SerialDevice device_;
  std::unique_ptr<TCommsDebugger> debugger_;
  std::uint32_t dcbFlags_;
  bool lost_ = false;
  // What the unit may still echo of the last secret written.
  std::string secretEcho_;
  TCommTimeouts storedTimeouts_{50, 1, 300, 0, 0};
  TCommTimeouts activeTimeouts_{};
  LineMonitor* monitor_ = nullptr;
  bool monitorNormalise_ = false;
  int monitorKeep_ = 0;
  int monitorMax_ = 20;
  LineMonitor::Controls monitorControls_;
};

}  // namespace model
