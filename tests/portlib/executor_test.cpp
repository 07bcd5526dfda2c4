// Sends of trigger messages to windows through their executor.
#include "portlib/executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "queue_executor.h"
#include "wait_until.h"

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
  const auto raised = [&executor] {
    try {
      executor.RunPending();
    } catch (const std::runtime_error&) {
      return true;
    }
    return false;
  };
  ASSERT_TRUE(testsupport::WaitUntil(raised, 20s));
  sender.join();
  EXPECT_TRUE(returned);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace portlib
