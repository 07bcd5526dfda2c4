#pragma once

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "portlib/dispatcher.h"
#include "queue_executor.h"

namespace testsupport {

// An owner that records what the dispatcher tells it, on the test's own executor.
class RecordingOwner : public portlib::TZlDispatcherOwner {
 public:
  portlib::TZlExecutor& Executor() override { return executor; }
  void DispatcherFailed(portlib::TZlBaseDispatcher&, int32_t code) override { failures.push_back(code); }
  void DispatcherCloseReady(portlib::TZlBaseDispatcher& dispatcher) override {
    ++closeReady;
    if (finishCloses) dispatcher.ClosePort();
  }

  QueueExecutor executor;
  std::vector<int32_t> failures;
  int closeReady = 0;
  bool finishCloses = true;
};

// A dispatcher over a device in memory and without threads: the test plays the read and status
// threads by queueing bytes and event words, and runs the dispatch passes itself.
class FakeDeviceDispatcher : public portlib::TZlBaseDispatcher {
 public:
  explicit FakeDeviceDispatcher(portlib::TZlDispatcherOwner& owner) : TZlBaseDispatcher(owner) {}
  ~FakeDeviceDispatcher() override { Destroy(); }

  int32_t Open(uint32_t baud = 19200, int32_t outSize = 4096, int32_t inSize = 4096) {
    return OpenPort("COM1", baud, portlib::kOpenDtr | portlib::kOpenRts, outSize, inSize, 1, 8, 0);
  }

  // Received bytes, in buffers of up to 256 as the read thread makes them.
  void Receive(std::string_view bytes) {
    while (!bytes.empty()) {
      size_t part = std::min<size_t>(bytes.size(), 256);
      auto buffer = std::make_unique<portlib::TDataBuffer>(256);
      std::memcpy(buffer->Data.get(), bytes.data(), part);
      buffer->Count = static_cast<int32_t>(part);
      InputQueue().Push(std::move(buffer));
      bytes.remove_prefix(part);
    }
  }
  void Event(uint32_t word) { InputQueue().Push(std::make_unique<portlib::TStatusBuffer>(word)); }
  // Passes until the input queue is empty.
  void DispatchAll() {
    do DispatchPass();
    while (InputQueue().Count() > 0);
  }
  // What the write thread would send: the output ring taken whole.
  std::string TakeOutput() {
    std::lock_guard out(OutputLock());
    std::string sent(static_cast<size_t>(OutputRing().Used()), '\0');
    OutputRing().Copy(0, reinterpret_cast<uint8_t*>(sent.data()), OutputRing().Used());
    OutputRing().Clear();
    return sent;
  }
  size_t QueuedItems() { return InputQueue().Count(); }

  // Device knobs and records.
  int openResult = 3;
  int32_t systemError = 0;
  uint8_t modemLines = 0;
  uint32_t pendingErrors = 0;
  int32_t setStateResult = 0;
  std::vector<portlib::TZlDcb> applied;
  std::vector<portlib::TZlEscape> escapes;

 protected:
  int32_t EscapeFunction(portlib::TZlEscape function) override {
    escapes.push_back(function);
    return 0;
  }
  int32_t PurgeQueues(portlib::TZlQueue queue) override {
    if (queue == portlib::TZlQueue::Input) InputQueue().Clear();
    return 0;
  }
  uint32_t ReadErrors(portlib::TZlComStat&) override { return std::exchange(pendingErrors, 0); }
  uint8_t ReadModemLines() override { return modemLines; }
  int32_t GetDeviceState(portlib::TZlDcb& dcb) override {
    if (!applied.empty()) dcb = applied.back();
    return 0;
  }
  int32_t SetDeviceState(const portlib::TZlDcb& dcb) override {
    if (setStateResult < 0) return setStateResult;
    applied.push_back(dcb);
    return 0;
  }
  bool SetQueueSizes(int32_t, int32_t) override { return true; }
  int OpenDevice(const std::string&, int32_t, int32_t) override { return openResult; }
  int32_t CloseDevice() override { return 0; }
  int32_t LastSystemError() const override { return systemError; }
  void StartWorkers() override {}
  void StopWorkers() override {}
};

// A handler that records its deliveries and reads a set number of bytes from each 0x7E01.
struct Delivery {
  uint32_t message, wParam;
  int32_t lParam;
  std::string read;
};

class RecordingHandler {
 public:
  RecordingHandler(portlib::TZlBaseDispatcher& dispatcher, int readLimit = -1)
      : dispatcher_(dispatcher), readLimit_(readLimit) {}
  portlib::TZlTriggerMethod Method() { return portlib::TZlTriggerMethod::Of<&RecordingHandler::Handle>(this); }
  void Handle(uint32_t message, uint32_t wParam, int32_t lParam) {
    Delivery d{message, wParam, lParam, {}};
    if (message == portlib::kMsgTriggerAvail) {
      int32_t want = readLimit_ < 0 ? static_cast<int32_t>(wParam) : std::min<int32_t>(readLimit_, wParam);
      d.read.resize(static_cast<size_t>(want));
      if (dispatcher_.ReadBlock(reinterpret_cast<uint8_t*>(d.read.data()), want) != want) d.read = "<fail>";
    }
    deliveries.push_back(d);
    if (onDelivery) onDelivery();
  }

  std::vector<Delivery> deliveries;
  std::function<void()> onDelivery;

 private:
  portlib::TZlBaseDispatcher& dispatcher_;
  int readLimit_;
};

}  // namespace testsupport
