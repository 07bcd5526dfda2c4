#include "port_presence.h"

#include "serial_dispatcher.h"

namespace portlib {

namespace {

constexpr int32_t kProbeQueueSize = 64;
constexpr int32_t kAccessDenied = 5;
constexpr int32_t kNoPermission = 13;

// A serial dispatcher that only opens and closes its device; no workers ever start.
class TProbeDispatcher : public TZlWin32Dispatcher {
 public:
  using TZlWin32Dispatcher::TZlWin32Dispatcher;

  // 0 when the device opened, else the system error.
  int32_t Probe(const std::string& name) {
    if (OpenDevice(name, kProbeQueueSize, kProbeQueueSize) < 0) return LastSystemError();
    CloseDevice();
    return 0;
  }
};

// The owner of a probe: the probe never starts workers, so nothing is ever posted.
class TProbeOwner : public TZlDispatcherOwner, private TZlExecutor {
 public:
  TZlExecutor& Executor() override { return *this; }
  void DispatcherFailed(TZlBaseDispatcher&, int32_t) override {}
  void DispatcherCloseReady(TZlBaseDispatcher&) override {}

 private:
  void Post(std::function<void()>) override {}
};

}  // namespace

std::string PortDeviceName(int n) { return "\\\\.\\COM" + std::to_string(n); }

TPortPresence ProbePort(int n) {
  if (n <= 0) return TPortPresence::Absent;
  TProbeOwner owner;
  TProbeDispatcher probe(owner);
  switch (probe.Probe(PortDeviceName(n))) {
    case 0:
      return TPortPresence::Free;
    case kAccessDenied:
      return TPortPresence::Busy;
    case kNoPermission:
      return TPortPresence::NoPermission;
    default:
      return TPortPresence::Absent;
  }
}

bool PortPresent(int n) { return ProbePort(n) != TPortPresence::Absent; }

}  // namespace portlib
