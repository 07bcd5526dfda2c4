#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "dispatcher.h"
#include "platform/serial_device.h"
#include "platform/serial_lines.h"
#include "wake_fd.h"

namespace portlib {

// The serial device layer of the dispatcher: a serial device opened exclusively through the
// platform layer, driven by a read, a write and a status thread that wait in poll() and are woken
// by their own eventfds.
//
// - The device name is "COMn" (or "\\.\COMn"), mapped to a device through the COM map, or a
//   device path beginning with "/". Open failures give the system error numbers the component's
//   message table is keyed on: 2 no such device (also: not a serial device, gone), 5 held by
//   anyone (the flock that the unit model's serial link takes too), 13 no permission; else the
//   errno value.
// - Modem and line status come from TIOCMGET and TIOCGICOUNT, polled every 50 ms; a device
//   without them (a pseudo-terminal) gives no events, not an error.
// - RS-485: RTS toggles through TIOCSRS485 where the driver has it, else the write thread raises
//   RTS, sends, waits for the driver's queue to drain and drops it. DTR/DSR flow control is kept
//   in the settings and reported back; the serial driver has no such flow control, so the line
//   runs without it.
// - The input queue is bounded: past 64 KiB the read thread stops reading until the dispatch
//   thread has taken half of it, so a slow reader makes the kernel hold the data instead.
class TZlWin32Dispatcher : public TZlBaseDispatcher {
 public:
  static constexpr int32_t kInputHighWater = 64 * 1024;
  static constexpr int32_t kInputLowWater = 32 * 1024;

  explicit TZlWin32Dispatcher(TZlDispatcherOwner& owner) : TZlBaseDispatcher(owner) {}
  ~TZlWin32Dispatcher() override { Destroy(); }

  // The device path that a name opens: a "/" path as it is, "COMn" through the COM map; empty
  // when the number is not mapped.
  static std::string DevicePathOf(const std::string& name);

 protected:
  int32_t EscapeFunction(TZlEscape function) override;
  int32_t PurgeQueues(TZlQueue queue) override;
  uint32_t ReadErrors(TZlComStat& stat) override;
  uint8_t ReadModemLines() override;
  int32_t GetDeviceState(TZlDcb& dcb) override;
  int32_t SetDeviceState(const TZlDcb& dcb) override;
  bool SetQueueSizes(int32_t, int32_t) override { return true; }
  int OpenDevice(const std::string& name, int32_t inSize, int32_t outSize) override;
  int32_t CloseDevice() override;
  int32_t LastSystemError() const override { return lastError_; }
  // Every failure of the device is reported through here: the cause becomes the last system
  // error and the result is minus it, never 0 (EINVAL stands for a failure without a number).
  int32_t Failed(int32_t systemError);
  int32_t ReadDevice(uint8_t* buffer, int32_t count) override;
  int32_t WriteDevice(const uint8_t* buffer, int32_t count) override;
  bool OutputDrained() override;

  void StartWorkers() override;
  void StopWorkers() override;
  void WakeWorkers() override;
  void SetWorkerPriority(uint8_t boost) override;

 private:
  // Worker threads (serial_workers.cpp).
  void ReadThreadMain();
  void WriteThreadMain();
  void StatusThreadMain();
  bool ReadAvailable();
  // True when the read thread must leave the device alone until the queue drained.
  bool InputQueueFull();
  int32_t SendOutputRing();
  bool WriteBlockToDevice(const uint8_t* data, size_t size);
  void WaitUntilSent();
  // Modem changes and line-event counts since the last call, as a device event word; gathers
  // the line-error bits for ReadErrors. Throws platform::SystemError when the device is gone.
  uint32_t PollLineEvents();
  bool HasLineStatus() const { return hasModemLines_ || hasCounters_; }
  void StartWorker(std::thread& thread, void (TZlWin32Dispatcher::*body)());

  // Purges of each queue.
  int32_t PurgeInput();
  int32_t PurgeOutput();

  platform::SerialDevice device_;
  std::atomic<int32_t> lastError_{0};  // set by the workers' queries too
  std::atomic<bool> manualRs485_{false};  // the driver has no RS-485 mode: the writer toggles RTS

  TWakeFd readWake_, writeReady_, writeControl_, statusWake_;
  std::thread readThread_, writeThread_, statusThread_;
  std::atomic<pid_t> writeTid_{0}, readTid_{0}, statusTid_{0};
  TZlEvent purgeDone_;
  std::atomic<bool> readThrottled_{false};
  std::atomic<int32_t> writerBusy_{0};  // bytes of the writer's block not yet written
  std::vector<uint8_t> block_;          // the writer's block

  std::mutex linesLock_;  // the modem and counter snapshots below
  std::atomic<bool> hasModemLines_{true}, hasCounters_{true};
  bool haveSnapshot_ = false;
  int lastModem_ = 0;
  platform::LineCounters lastCounters_;
  uint32_t pendingErrors_ = 0;
  uint32_t keptEvents_ = 0;  // line edges seen by the error query, for the status thread
};

// The telephony device layer: the device comes from a telephony call, and the program has no
// telephony service to make one. Opening always fails with -2007, the code for a telephony port
// without a call.
class TZlTAPI32Dispatcher : public TZlWin32Dispatcher {
 public:
  using TZlWin32Dispatcher::TZlWin32Dispatcher;

 protected:
  int OpenDevice(const std::string& name, int32_t inSize, int32_t outSize) override;
};

}  // namespace portlib
