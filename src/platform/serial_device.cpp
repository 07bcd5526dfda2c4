/*
 * Opens, configures and closes a serial device held exclusively. open() checks that the path is a
 * character-device terminal, then takes flock and TIOCEXCL. Only after every check passes does it
 * hand the descriptor to a SerialDevice; until then DescriptorGuard closes it on any throw.
 * configure() builds a raw termios from the current one, maps data bits and parity to flags, and
 * looks the rate up in kStandardRates, using termios2 for any other rate. Moves leave the source
 * at -1, so one object closes the descriptor.
 */
#include "platform/serial_device.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/custom_baud.h"
#include "platform/system_error.h"

namespace platform {

namespace {

struct StandardRate {
  int bitsPerSecond;
  speed_t code;
};

// A linear lookup table. 14400 is absent, so configure first sets B38400 and then applies 14400
// through termios2.
constexpr StandardRate kStandardRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

std::optional<speed_t> standardRateCode(int bitsPerSecond) {
  for (const StandardRate& rate : kStandardRates)
    if (rate.bitsPerSecond == bitsPerSecond) return rate.code;
  return std::nullopt;
}

// Maps 5 to 8 onto CSn. Any other count, such as 4, throws Unsupported naming the path.
tcflag_t characterSize(int dataBits, const std::string& path) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default:
      throw SystemError(path + ": " + std::to_string(dataBits) + " data bits", EINVAL,
                        ErrorKind::Unsupported);
  }
}

tcflag_t parityFlags(Parity parity) {
  switch (parity) {
    case Parity::None: return 0;
    case Parity::Odd: return PARENB | PARODD;
    case Parity::Even: return PARENB;
    // CMSPAR gives stick parity: with PARODD the parity bit is always 1 (mark), without it always
    // 0 (space).
    case Parity::Mark: return PARENB | CMSPAR | PARODD;
    case Parity::Space: return PARENB | CMSPAR;
  }
  return 0;
}

// Closes a descriptor unless it was handed on.
class DescriptorGuard {
 public:
  explicit DescriptorGuard(int fd) : fd_(fd) {}
  ~DescriptorGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  DescriptorGuard(const DescriptorGuard&) = delete;
  DescriptorGuard& operator=(const DescriptorGuard&) = delete;
  // Returns the descriptor and leaves -1, so the destructor no longer closes it.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

SerialDevice SerialDevice::open(const std::string& path) {
  // O_NOCTTY keeps the device from becoming the controlling terminal; O_NONBLOCK matches the
  // poll-based readers.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw SystemError(path, errno);
  DescriptorGuard guard(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0) throw SystemError(path, errno);
  if (!S_ISCHR(status.st_mode) || !::isatty(fd))
    throw SystemError(path + " is no serial device", ENOTTY, ErrorKind::NotSerialDevice);
  // The lock makes the open exclusive for everyone, this process and root included.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    // Another descriptor holds the lock, in this process or another, so the failure is reported as
    // Busy with EBUSY.
    if (error == EWOULDBLOCK) throw SystemError(path + " is held", EBUSY, ErrorKind::Busy);
    throw SystemError(path, error);
  }
  // Until close() clears it, TIOCEXCL also refuses further opens of the terminal by callers
  // without root.
  if (::ioctl(fd, TIOCEXCL) != 0) throw SystemError(path, errno);
  return SerialDevice(guard.release(), path);
}

SerialDevice::SerialDevice(SerialDevice&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

SerialDevice& SerialDevice::operator=(SerialDevice&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

void SerialDevice::close() noexcept {
  if (fd_ < 0) return;
  // The exclusive flag belongs to the terminal, not to this descriptor: left set, it would keep
  // the next open out while any other descriptor holds the terminal open.
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

void SerialDevice::configure(const LineSettings& settings) {
  if (settings.baudRate < 1)
    throw SystemError(path_ + ": " + std::to_string(settings.baudRate) + " bits per second",
                      EINVAL, ErrorKind::Unsupported);
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) throw SystemError(path_, errno);
  ::cfmakeraw(&tio);
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  // Clears every size, stop, parity and hardware-flow bit first, so the settings below alone
  // decide them.
  tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  tio.c_cflag |= CLOCAL | CREAD | characterSize(settings.dataBits, path_) |
                 parityFlags(settings.parity);
  if (settings.stopBits != StopBits::One) tio.c_cflag |= CSTOPB;
  if (settings.rtsCtsFlow) tio.c_cflag |= CRTSCTS;
  if (settings.xonXoffOutput) tio.c_iflag |= IXON;
  if (settings.xonXoffInput) tio.c_iflag |= IXOFF;
  tio.c_cc[VSTART] = static_cast<cc_t>(settings.xonChar);
  tio.c_cc[VSTOP] = static_cast<cc_t>(settings.xoffChar);
  // With VMIN and VTIME at 0, read returns at once with whatever is there; all waiting is done by
  // poll in comm_timeouts.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  const std::optional<speed_t> code = standardRateCode(settings.baudRate);
  // A rate without a constant is set afterwards; until then the line keeps a valid one.
  ::cfsetispeed(&tio, code.value_or(B38400));
  ::cfsetospeed(&tio, code.value_or(B38400));
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) throw SystemError(path_, errno);
  // Runs after tcsetattr, so the custom rate replaces the B38400 placeholder instead of being
  // overwritten by it.
  if (!code) detail::applyCustomBaudRate(fd_, settings.baudRate);
}

bool SerialDevice::setModemLines(std::optional<bool> dtr, std::optional<bool> rts) {
  int raise = 0;
  int drop = 0;
  if (dtr) (*dtr ? raise : drop) |= TIOCM_DTR;
  if (rts) (*rts ? raise : drop) |= TIOCM_RTS;
  // Raises with TIOCMBIS first, then drops with TIOCMBIC. An empty bit set is skipped, so nullopt
  // for both lines makes no ioctl.
  for (const auto& [request, bits] : {std::pair{TIOCMBIS, raise}, std::pair{TIOCMBIC, drop}}) {
    if (bits == 0 || ::ioctl(fd_, request, &bits) == 0) continue;
    // Pseudo-terminals and some adapters have no modem lines.
    if (errno == ENOTTY || errno == EINVAL) return false;
    throw SystemError(path_, errno);
  }
  return true;
}

void SerialDevice::purgeInput() {
  if (::tcflush(fd_, TCIFLUSH) != 0) throw SystemError(path_, errno);
}

void SerialDevice::purgeOutput() {
  if (::tcflush(fd_, TCOFLUSH) != 0) throw SystemError(path_, errno);
}

}  // namespace platform
