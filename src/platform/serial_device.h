#pragma once

#include <optional>
#include <string>

namespace platform {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

// The line settings a serial device is opened with. Any rate of 1 or more is taken: rates
// without a Bnnn constant (14400, 28800, 31250, 76800, ...) go through termios2.
struct LineSettings {
  int baudRate = 9600;
  int dataBits = 8;  // 5..8; a serial device takes no 4-bit characters
  Parity parity = Parity::None;
  StopBits stopBits = StopBits::One;  // OneAndHalf is CSTOPB, which means 1.5 with 5 data bits
  bool rtsCtsFlow = false;            // CRTSCTS
  bool xonXoffOutput = false;         // IXON
  bool xonXoffInput = false;          // IXOFF
  char xonChar = 0x11;
  char xoffChar = 0x13;
};

// An open serial device, held exclusively: flock(LOCK_EX|LOCK_NB), which also stops root and a
// second open inside this process, plus TIOCEXCL, which is cleared again before the close.
// The descriptor is non-blocking; readers wait for it with poll() (see comm_timeouts.h).
class SerialDevice {
 public:
  // Opens the device for reading and writing, without making it the controlling terminal.
  // Throws SystemError with kind NotPresent, Busy (held by anyone, this process included),
  // NoPermission, NotSerialDevice (not a character device or not a terminal) or Other.
  static SerialDevice open(const std::string& path);

  SerialDevice() = default;
  ~SerialDevice() { close(); }
  SerialDevice(SerialDevice&& other) noexcept;
  SerialDevice& operator=(SerialDevice&& other) noexcept;
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Applies the full settings in raw mode (cfmakeraw, CLOCAL|CREAD, VMIN = VTIME = 0), even
  // when they match the device's. Throws SystemError: kind Unsupported for a setting the serial
  // driver cannot take (4 data bits, a rate below 1), Gone or Other.
  // Pseudo-terminals accept the call but keep 8 data bits without parity.
  void configure(const LineSettings& settings);

  // Raises or drops DTR and RTS (nullopt leaves a line alone). Returns false when the device has
  // no modem lines (pseudo-terminals). Throws SystemError for other failures.
  bool setModemLines(std::optional<bool> dtr, std::optional<bool> rts);

  // Discards what was received and not yet read. Throws SystemError.
  void purgeInput();
  // Discards what was written and not yet sent. Throws SystemError.
  void purgeOutput();

  // Clears TIOCEXCL, releases the lock and closes; nothing when closed.
  void close() noexcept;

 private:
  SerialDevice(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_ = -1;
  std::string path_;
};

}  // namespace platform
