#include "model/link/serial_link.h"

#include <optional>
#include <string_view>

#include "model/link/monitor_text.h"
#include "platform/com_port_map.h"
#include "platform/system_error.h"

namespace model {

namespace {

constexpr int kBitsPerSecond[] = {1200,  2400,  4800,  9600,  14400, 19200,
                                  28800, 31250, 38400, 57600, 76800, 115200};

constexpr platform::Parity kParities[] = {platform::Parity::None, platform::Parity::Odd,
                                          platform::Parity::Even, platform::Parity::Mark,
                                          platform::Parity::Space};

constexpr platform::StopBits kStopBits[] = {platform::StopBits::One,
                                            platform::StopBits::OneAndHalf,
                                            platform::StopBits::Two};

constexpr int kRtsShift = 12;
constexpr int kDtrShift = 4;

// The steps of an open between the handle and the line settings, as the log lists them.
constexpr std::string_view kPortSettingsSteps[] = {
    " : Getting comm state.",    " : Getting comm properties.", " : Getting comm mask.",
    " : Getting comm timeouts.", " : Setting comm timeouts.",
};

std::string AlreadyInUseText(const std::string& shortName) {
  return shortName + "- This port may be already in use or not present.";
}

// The open failure's message: the fixed text, and for causes other than a missing or busy port
// a second line that names the cause.
std::string OpenFailureText(const std::string& shortName, const platform::SystemError& error) {
  switch (error.kind()) {
    case platform::ErrorKind::NotPresent:
    case platform::ErrorKind::Busy:
      return AlreadyInUseText(shortName);
    case platform::ErrorKind::NoPermission:
      return AlreadyInUseText(shortName) + "\r\n" + error.what() +
             "; the user may need to join the group that owns the device, usually dialout.";
    default:
      return AlreadyInUseText(shortName) + "\r\n" + error.what();
  }
}

}  // namespace

int BaudRateBitsPerSecond(TBaudRate rate) { return kBitsPerSecond[static_cast<int>(rate)]; }

TVVComm2::TVVComm2(UnitHost& host)
    : host_(host),
      dcbFlags_((RTS_CONTROL_DISABLE << kRtsShift) | (DTR_CONTROL_DISABLE << kDtrShift)) {}

TVVComm2::~TVVComm2() { Close(); }

bool TVVComm2::IsOpen() const { return debugger_ != nullptr && device_.isOpen(); }

bool TVVComm2::Open() {
  if (IsOpen()) return true;
  // Everything is held in locals until the port is fully open, so any failure below releases
  // the device and the log file and leaves the link closed, ready for the next try.
  auto debugger = std::make_unique<TCommsDebugger>(CommsLogFileName);
  const std::string shortName = platform::comName(CommPort);
  const std::optional<std::string> path = platform::ComPortMap::current().devicePath(CommPort);
  const std::string deviceName = path ? *path + " (" + shortName + ")" : shortName;
  debugger->Log("Preparing to open port : " + deviceName);
  if (device_.isOpen()) {
    debugger->Log(deviceName + " : Port is already open.");
    throw EPortAlreadyOpen(shortName + "- The port is already open.");
  }

  debugger->Log(deviceName + " : Creating comms file handle.");
  platform::SerialDevice device;
  try {
    if (!path) throw platform::SystemError(shortName + " names no device", ENODEV);
    device = platform::SerialDevice::open(*path);
  } catch (const platform::SystemError& error) {
    if (error.kind() == platform::ErrorKind::NotSerialDevice) {
      debugger->Log(deviceName + " : Handle returned does not point a a comms file.");
      throw ECommsError(shortName + "- Handle is not a communications port handle.");
    }
    debugger->Log(deviceName + " : Invalid handle returned. Port could already be in use.");
    throw EOpeningPortError(OpenFailureText(shortName, error));
  }

  // Every step of an open is logged, in one order for every port, so that the last line of a
  // failed open says how far it got. Of the settings read here, a serial device holds only its
  // state, which configure reads as it sets it; it has no record of its properties and no mask of
  // the events it signals, and its time-outs are the link's own (its reads and writes keep them):
  // those steps are their log line alone, and the stored time-outs come into force with the port.
  for (const std::string_view step : kPortSettingsSteps)
    debugger->Log(deviceName + std::string(step));
  try {
    applyLineState(deviceName, device, *debugger);
  } catch (const platform::SystemError& error) {
    throw ECommsError(shortName + "- The line settings could not be applied.\r\n" + error.what());
  }
  debugger->Log(deviceName + " : Opening Port");

  lost_ = false;
  activeTimeouts_ = storedTimeouts_;
  device_ = std::move(device);
  debugger_ = std::move(debugger);
  return true;
}

platform::LineSettings TVVComm2::lineSettings() const {
  platform::LineSettings settings;
  settings.baudRate = BaudRateBitsPerSecond(BaudRate);
  settings.dataBits = 4 + static_cast<int>(DataBits);
  settings.parity = kParities[static_cast<int>(Parity)];
  settings.stopBits = kStopBits[static_cast<int>(StopBits)];
  const int rtsControl = static_cast<int>((dcbFlags_ & DcbFlag::RtsControlMask) >> kRtsShift);
  // The serial driver has one switch for RTS/CTS flow in both directions and none for DSR flow or
  // sensitivity: either RTS/CTS bit turns it on.
  settings.rtsCtsFlow =
      (dcbFlags_ & DcbFlag::OutxCtsFlow) != 0 || rtsControl == RTS_CONTROL_HANDSHAKE;
  return settings;
}

void TVVComm2::applyLineState(const std::string& deviceName, platform::SerialDevice& device,
                              TCommsDebugger& debugger) const {
  const platform::LineSettings settings = lineSettings();
  debugger.Log(deviceName + " : Setting data bits = " + std::to_string(settings.dataBits));
  debugger.Log(deviceName + " : Setting baud rate = " + std::to_string(settings.baudRate));
  debugger.Log(deviceName + " : Setting parity = " + std::to_string(static_cast<int>(Parity)) +
               " (0=none, 1=odd, 2=even, 3=mark, 4=space).");
  debugger.Log(deviceName + " : Setting stop bits = " +
               std::to_string(static_cast<int>(StopBits)) + " (0=1sb, 1=1.5sb, 2=2sb).");
  debugger.Log(deviceName + " : Setting com state");
  device.configure(settings);

  const int rtsControl = static_cast<int>((dcbFlags_ & DcbFlag::RtsControlMask) >> kRtsShift);
  const int dtrControl = static_cast<int>((dcbFlags_ & DcbFlag::DtrControlMask) >> kDtrShift);
  // Under the RTS handshake the driver drives RTS itself.
  const std::optional<bool> rts =
      rtsControl == RTS_CONTROL_HANDSHAKE ? std::nullopt
                                          : std::optional<bool>(rtsControl == RTS_CONTROL_ENABLE);
  device.setModemLines(dtrControl != DTR_CONTROL_DISABLE, rts);
}

void TVVComm2::Close() {
  secretEcho_.clear();
  if (!IsOpen()) return;
  debugger_->Log("Closing the communications port.");
  device_.close();
  debugger_.reset();
}

bool TVVComm2::Write(const std::string& text) {
  // What the unit echoes from here on is no echo of a secret.
  secretEcho_.clear();
  return writeShown(text, text);
}

bool TVVComm2::WriteSecret(const std::string& secret, const std::string& suffix) {
  const bool ok = writeShown(secret + suffix, std::string(secret.size(), kSecretMask) + suffix);
  secretEcho_ = secret;
  return ok;
}

bool TVVComm2::writeShown(const std::string& text, const std::string& shown) {
  if (!IsOpen()) return false;
  debugger_->Log("Writing to communications port - " + shown);
  const platform::IoResult result =
      platform::writeWithTimeouts(device_, text, activeTimeouts_, pumpHook());
  if (result.status == platform::IoStatus::Done) return true;
  if (result.status == platform::IoStatus::Gone) lost_ = true;
  if (debugger_) debugger_->LogError(result.error, "Error to writing to CommFile");
  return false;
}

void TVVComm2::PurgeInput() {
  if (!IsOpen()) return;
  ShowUnreadInMonitor();
  try {
    device_.purgeInput();
  } catch (const platform::SystemError& error) {
    debugger_->LogError(error.code(), "Error purging CommFile");
  }
}

void TVVComm2::SetDefaultTimeouts(std::uint32_t readInterval, std::uint32_t readMultiplier,
                                  std::uint32_t readConstant, std::uint32_t writeMultiplier,
                                  std::uint32_t writeConstant) {
  storedTimeouts_ = {readInterval, readMultiplier, readConstant, writeMultiplier, writeConstant};
}

void TVVComm2::ApplyDefaultTimeouts() { SetTimeoutsRecord(storedTimeouts_); }

void TVVComm2::SetTimeouts(std::uint32_t readInterval, std::uint32_t readMultiplier,
                           std::uint32_t readConstant, std::uint32_t writeMultiplier,
                           std::uint32_t writeConstant) {
  SetTimeoutsRecord({readInterval, readMultiplier, readConstant, writeMultiplier, writeConstant});
}

void TVVComm2::SetTimeoutsRecord(const TCommTimeouts& timeouts) {
  if (IsOpen()) activeTimeouts_ = timeouts;
}

void TVVComm2::GetTimeouts(TCommTimeouts& timeouts) const { timeouts = activeTimeouts_; }

void TVVComm2::SetNonBlocking() { SetTimeoutsRecord({platform::kMaxDword, 0, 0, 0, 0}); }

void TVVComm2::SetLineControl(int rts, int dtr) {
  dcbFlags_ &= ~(DcbFlag::RtsControlMask | DcbFlag::DtrControlMask);
  dcbFlags_ |= ((static_cast<std::uint32_t>(rts) << kRtsShift) & DcbFlag::RtsControlMask) |
               ((static_cast<std::uint32_t>(dtr) << kDtrShift) & DcbFlag::DtrControlMask);
}

void TVVComm2::SetDCBFlag(std::uint32_t mask, bool on) {
  if (on)
    dcbFlags_ |= mask;
  else
    dcbFlags_ &= ~mask;
}

void TVVComm2::AttachMonitor(LineMonitor* memo, int keep, bool normalise, int max) {
  monitor_ = memo;
  monitorNormalise_ = normalise;
  monitorMax_ = max < 1 ? 20 : max;
  monitorKeep_ = std::min(keep, monitorMax_);
}

void TVVComm2::ClearMonitor() {
  if (monitor_ != nullptr) monitor_->clear();
}

void TVVComm2::AppendToMonitor(const std::string& text) {
  if (monitor_ == nullptr) return;
  monitor_->append(monitorNormalise_ ? NormaliseLineBreaks(text) : text, monitorControls_,
                   monitorKeep_, monitorMax_);
}

void TVVComm2::LogNote(const std::string& text) {
  if (debugger_) debugger_->Log(text);
  if (monitor_ == nullptr) return;
  AppendToMonitor((monitor_->column() != 0 ? "\r\n" : "") + text + "\r\n");
}

// Bytes dropped unread were received all the same: the end of an answer nobody awaited, or a late
// one, keeps its place in the monitor, so that the next echo starts on a line of its own.
void TVVComm2::ShowUnreadInMonitor() {
  if (monitor_ == nullptr) return;
  std::string unread;
  std::size_t before = 0;
  do {
    before = unread.size();
    if (!readAvailable(unread, kMaxUnreadShown - before)) break;
  } while (unread.size() > before && unread.size() < kMaxUnreadShown);
  if (!unread.empty()) AppendToMonitor(maskEcho(unread));
}

void TVVComm2::DataReceived(const std::string& text) {
  lastReceived_ = std::chrono::steady_clock::now();
  const std::string shown = maskEcho(text);
  AppendToMonitor(shown);
  if (OnReceiveData) OnReceiveData(text, static_cast<std::uint16_t>(text.size()));
  if (debugger_) debugger_->Log("Data received from read thread : " + shown);
}

// A unit that shows what is typed echoes the secret at once, before anything else; the first
// byte that differs (a masked echo, a line end, no echo at all) ends the masking.
std::string TVVComm2::maskEcho(std::string text) {
  for (char& c : text) {
    if (secretEcho_.empty()) break;
    if (c != secretEcho_.front()) {
      secretEcho_.clear();
      break;
    }
    c = kSecretMask;
    secretEcho_.erase(0, 1);
  }
  return text;
}

platform::IdleHook TVVComm2::pumpHook() {
  if (!AllowAppProcessMessages) return {};
  return [this] { pumpEvents(); };
}

void TVVComm2::pumpEvents() {
  lastPump_ = std::chrono::steady_clock::now();
  host_.pumpEvents();
}

void TVVComm2::pumpIfDue() {
  if (AllowAppProcessMessages && std::chrono::steady_clock::now() - lastPump_ >= kPumpInterval)
    pumpEvents();
}

}  // namespace model
