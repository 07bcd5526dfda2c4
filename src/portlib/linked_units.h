#pragma once

#include <memory>
#include <vector>

#include "executor.h"
#include "socket_component.h"

namespace portlib {

// A manager of data packets on a port. The program makes none; the list exists for the shape of
// the library's start-up and end.
class TZlDataPacketManager {
 public:
  virtual ~TZlDataPacketManager() = default;
};

// The program-wide list of data-packet managers; freeing it frees the managers it holds.
class TZlDataPacketManagerList {
 public:
  void Add(std::unique_ptr<TZlDataPacketManager> manager) {
    managers_.push_back(std::move(manager));
  }
  size_t Count() const { return managers_.size(); }

 private:
  std::vector<std::unique_ptr<TZlDataPacketManager>> managers_;
};

// What the port library starts with the program and releases at its end, beside the serial
// ports: the socket library with one shared device socket (the socket service started once), the
// list of data-packet managers and the base date of protocol time stamps. The program makes one
// at its start, on the window thread, before any window, and destroys it after the last one.
//
// The socket calls are the C library's, so the start-up always succeeds. The program has no
// dial-up library (its loader fails with -13980) and no telephony service to hand over a device
// (-2012 at a com port's open).
class TZlLinkedUnits {
 public:
  explicit TZlLinkedUnits(TZlExecutor& executor);
  ~TZlLinkedUnits();
  TZlLinkedUnits(const TZlLinkedUnits&) = delete;
  TZlLinkedUnits& operator=(const TZlLinkedUnits&) = delete;

  TZlDeviceSocket& DeviceSocket() { return *deviceSocket_; }
  TZlDataPacketManagerList& PacketManagers() { return *packetManagers_; }
  // The calendar value (days since 30/12/1899) of 01/01/1970, the base of protocol file time
  // stamps.
  static double ProtocolBaseDate();

 private:
  std::unique_ptr<TZlDeviceSocket> deviceSocket_;
  std::unique_ptr<TZlDataPacketManagerList> packetManagers_;
};

}  // namespace portlib
