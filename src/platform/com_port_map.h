#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One port number and the device it names.
struct ComPort {
  int number = 0;
  std::string path;
  friend bool operator==(const ComPort&, const ComPort&) = default;
};

// Where the map of port numbers comes from. currentSources() gives the real ones; tests give
// their own store file and a fake /dev and /sys tree.
struct ComPortSources {
  std::optional<std::string> override;  // the text of K762_PORTS, when it is set
  std::filesystem::path userStoreFile;  // the per-user store holding section "Ports"
  std::filesystem::path devRoot = "/dev";
  std::filesystem::path sysRoot = "/sys";
};

// Stored files, dialogs and messages name ports by number ("COM3"); this map turns a number
// n >= 1 into a device path. Each number resolves through the first of:
// 1. K762_PORTS ("n=path;n=path"): when set and not empty it is the whole map.
// 2. The per-user store, section "Ports", values "COMn" = path.
// 3. The default rule: /dev/ttyS0-31 are COM1-32 when their driver reports a real UART (the
//    TIOCGSERIAL port type, read from sysfs so listing never opens a port), then /dev/ttyUSB*
//    and /dev/ttyACM*, each in numeric order, are COM33 upward. A device that the user map
//    already names gets no second number.
// Number 0 never names a port. The map is a snapshot taken at construction.
class ComPortMap {
 public:
  static constexpr const char* kOverrideVariable = "K762_PORTS";
  static constexpr const char* kStoreKeyRoot = "k762config";
  static constexpr const char* kStoreSection = "Ports";
  static constexpr int kFirstUsbNumber = 33;

  // K762_PORTS from the environment, the store file of kStoreKeyRoot, "/dev" and "/sys".
  static ComPortSources currentSources();
  // The map as this user sees it now.
  static ComPortMap current() { return ComPortMap(currentSources()); }

  explicit ComPortMap(const ComPortSources& sources);

  // Every mapped number, ascending, whether its device is present or not.
  const std::vector<ComPort>& ports() const { return ports_; }
  // The numbers whose device exists now, ascending; busy ports are included.
  std::vector<ComPort> presentPorts() const;
  // The device path of a number; nullopt when the number is not mapped.
  std::optional<std::string> devicePath(int number) const;
  // Entries of K762_PORTS or of the store that were ignored, each with the reason.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void addOverride(const std::string& text);
  void addUserMap(const std::filesystem::path& storeFile);
  void addDefaults(const std::filesystem::path& devRoot, const std::filesystem::path& sysRoot);
  bool add(int number, std::string path, const std::string& source);

  std::vector<ComPort> ports_;
  std::vector<std::string> problems_;
};

// "COM" followed by the number.
std::string comName(int number);

}  // namespace platform
