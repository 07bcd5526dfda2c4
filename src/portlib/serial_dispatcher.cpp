#include "serial_dispatcher.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <charconv>

#include "error_codes.h"
#include "platform/com_port_map.h"
#include "platform/system_error.h"

namespace portlib {

namespace {

// The system error numbers the com port component turns into its own codes when an open fails
// (its message table is keyed on them).
constexpr int32_t kErrorNotFound = 2;
constexpr int32_t kErrorAccessDenied = 5;
// The system error of a telephony port that no call has handed a device.
constexpr int32_t kTelephonyNotOpen = -codes::kNotOpen;
constexpr std::chrono::milliseconds kPurgeWait{5000};

// Why an open failed, as the component tells the user: no such port, a port in use, or the
// system's own cause.
int32_t OpenErrorOf(const platform::SystemError& error) {
  switch (error.kind()) {
    case platform::ErrorKind::NotPresent:
    case platform::ErrorKind::NotSerialDevice:
    case platform::ErrorKind::Gone:
      return kErrorNotFound;
    case platform::ErrorKind::Busy:
      return kErrorAccessDenied;
    default:
      return error.code();
  }
}

platform::LineSettings LineSettingsOf(const TZlDcb& dcb) {
  static constexpr platform::Parity kParities[] = {platform::Parity::None, platform::Parity::Odd,
                                                   platform::Parity::Even, platform::Parity::Mark,
                                                   platform::Parity::Space};
  platform::LineSettings line;
  line.baudRate = static_cast<int>(dcb.BaudRate);
  line.dataBits = dcb.ByteSize;
  line.parity = dcb.Parity < std::size(kParities) ? kParities[dcb.Parity] : platform::Parity::None;
  line.stopBits = dcb.StopBits == TZlDcb::kOneStopBit    ? platform::StopBits::One
                  : dcb.StopBits == TZlDcb::kOne5StopBits ? platform::StopBits::OneAndHalf
                                                          : platform::StopBits::Two;
  // The serial driver has one switch for RTS/CTS flow in both directions.
  line.rtsCtsFlow = dcb.OutxCtsFlow || dcb.RtsControl == TZlDcb::kRtsHandshake;
  line.xonXoffOutput = dcb.OutX;
  line.xonXoffInput = dcb.InX;
  line.xonChar = static_cast<char>(dcb.XonChar);
  line.xoffChar = static_cast<char>(dcb.XoffChar);
  return line;
}

}  // namespace

std::string TZlWin32Dispatcher::DevicePathOf(const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  std::string_view text = name;
  if (text.starts_with("\\\\.\\")) text.remove_prefix(4);
  if (!text.starts_with("COM")) return {};
  text.remove_prefix(3);
  int number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 1) return {};
  return platform::ComPortMap::current().devicePath(number).value_or("");
}

int32_t TZlWin32Dispatcher::Failed(int32_t systemError) {
  lastError_ = systemError > 0 ? systemError : EINVAL;
  return -lastError_;
}

int TZlWin32Dispatcher::OpenDevice(const std::string& name, int32_t, int32_t) {
  std::string path = DevicePathOf(name);
  if (path.empty()) return Failed(kErrorNotFound);
  try {
    device_ = platform::SerialDevice::open(path);
  } catch (const platform::SystemError& error) {
    return Failed(OpenErrorOf(error));
  }
  std::lock_guard lines(linesLock_);
  hasModemLines_ = hasCounters_ = true;
  haveSnapshot_ = false;
  pendingErrors_ = 0;
  manualRs485_ = false;
  lastError_ = 0;
  return device_.fd();
}

int32_t TZlWin32Dispatcher::CloseDevice() {
  device_.close();
  return 0;
}

int32_t TZlWin32Dispatcher::GetDeviceState(TZlDcb&) {
  // The device is held exclusively, so it keeps the settings last applied, which the caller
  // passes in; it has nothing to add.
  return 0;
}

int32_t TZlWin32Dispatcher::SetDeviceState(const TZlDcb& dcb) {
  try {
    device_.configure(LineSettingsOf(dcb));
    bool toggle = dcb.RtsControl == TZlDcb::kRtsToggle;
    bool kernelRs485 = platform::setRs485(device_, toggle);
    manualRs485_ = toggle && !kernelRs485;
    return 0;
  } catch (const platform::SystemError& error) {
    return Failed(error.code());
  }
}

int32_t TZlWin32Dispatcher::EscapeFunction(TZlEscape function) {
  using enum TZlEscape;
  try {
    switch (function) {
      case SetRts: case ClrRts:
        device_.setModemLines(std::nullopt, function == SetRts);
        break;
      case SetDtr: case ClrDtr:
        device_.setModemLines(function == SetDtr, std::nullopt);
        break;
      case SetBreak: case ClrBreak:
        platform::setBreak(device_, function == SetBreak);
        break;
      case SetXoff: case SetXon:
        platform::holdOutput(device_, function == SetXoff);
        break;
    }
    return 0;
  } catch (const platform::SystemError& error) {
    return Failed(error.code());
  }
}

int32_t TZlWin32Dispatcher::PurgeQueues(TZlQueue queue) {
  try {
    return queue == TZlQueue::Input ? PurgeInput() : PurgeOutput();
  } catch (const platform::SystemError& error) {
    return Failed(error.code());
  }
}

int32_t TZlWin32Dispatcher::PurgeInput() {
  device_.purgeInput();
  InputQueue().Clear();
  // A read thread that stopped reading for a full queue waits for the dispatch thread to take
  // bytes out; after a purge nothing will, so the purge itself lets it read again.
  if (readThrottled_.exchange(false)) readWake_.Signal();
  return 0;
}

int32_t TZlWin32Dispatcher::PurgeOutput() {
  if (!writeThread_.joinable() || Killed()) return 0;
  {
    std::lock_guard out(OutputLock());
    OutputRing().Clear();
  }
  device_.purgeOutput();
  purgeDone_.Reset();
  writeControl_.Signal();
  // The writer drops the rest of a block it is waiting to send, then acknowledges.
  purgeDone_.Wait(kPurgeWait);
  return 0;
}

uint32_t TZlWin32Dispatcher::ReadErrors(TZlComStat& stat) {
  int queued = 0;
  if (::ioctl(device_.fd(), FIONREAD, &queued) == 0)
    stat.InQue = static_cast<uint32_t>(queued);
  else
    Failed(errno);
  stat.OutQue = static_cast<uint32_t>(platform::outputPending(device_));
  try {
    // The edges seen here are taken from the device's snapshot: keep them for the status thread,
    // which would otherwise never see them.
    if (uint32_t word = PollLineEvents()) {
      {
        std::lock_guard lines(linesLock_);
        keptEvents_ |= word;
      }
      statusWake_.Signal();
    }
  } catch (const platform::SystemError& error) {
    // The status thread meets the same failure and closes the port; this query only keeps why.
    Failed(error.code());
  }
  std::lock_guard lines(linesLock_);
  return std::exchange(pendingErrors_, 0);
}

uint8_t TZlWin32Dispatcher::ReadModemLines() {
  if (!hasModemLines_) return 0;
  std::optional<int> inputs;
  try {
    inputs = platform::readModemInputs(device_);
  } catch (const platform::SystemError& error) {
    Failed(error.code());
    return 0;
  }
  if (!inputs) {
    hasModemLines_ = false;
    return 0;
  }
  return static_cast<uint8_t>(((*inputs & TIOCM_CTS) ? kModemCts : 0) |
                              ((*inputs & TIOCM_DSR) ? kModemDsr : 0) |
                              ((*inputs & TIOCM_RI) ? kModemRing : 0) |
                              ((*inputs & TIOCM_CD) ? kModemDcd : 0));
}

int32_t TZlWin32Dispatcher::ReadDevice(uint8_t* buffer, int32_t count) {
  int32_t taken = TZlBaseDispatcher::ReadDevice(buffer, count);
  if (readThrottled_ && InputQueue().BytesQueued() < kInputLowWater) {
    readThrottled_ = false;
    readWake_.Signal();
  }
  return taken;
}

int32_t TZlWin32Dispatcher::WriteDevice(const uint8_t* buffer, int32_t count) {
  int32_t written = TZlBaseDispatcher::WriteDevice(buffer, count);
  writeReady_.Signal();
  return written;
}

bool TZlWin32Dispatcher::OutputDrained() {
  return TZlBaseDispatcher::OutputDrained() && writerBusy_ == 0 && platform::outputPending(device_) == 0;
}

int TZlTAPI32Dispatcher::OpenDevice(const std::string&, int32_t, int32_t) {
  return Failed(kTelephonyNotOpen);
}

}  // namespace portlib
