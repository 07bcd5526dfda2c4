// Sends of trigger messages to windows through their executor.
#include "portlib/executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "queue_executor.h"

namespace portlib {
namespace {

using namespace std::chrono_literals;

TEST(WindowSend, AHandlerThatRaisesStillEndsTheSend) {
  testsupport::QueueExecutor executor;
  struct Window : TZlWindow {
    using TZlWindow::TZlWindow;
    void HandleTriggerMessage(uint32_t, uint32_t, int32_t) override {
      throw std::runtime_error("handler failed");
    }
  } window(executor);
  TZlWindowSend send(window, 0x7E01, 0, 0);
  std::atomic<bool> ran{false}, returned{false};
  std::thread sender([&] {
    ran = send.Run(20s);
    returned = true;
  });
  // The exception goes on to whoever runs the executor's work; the sender is not left waiting.
  bool raised = false;
  for (auto deadline = std::chrono::steady_clock::now() + 20s;
       !raised && std::chrono::steady_clock::now() < deadline;) {
    try {
      executor.RunPending();
    } catch (const std::runtime_error&) {
      raised = true;
    }
    std::this_thread::yield();
  }
  ASSERT_TRUE(raised);
  sender.join();
  EXPECT_TRUE(returned);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace portlib
