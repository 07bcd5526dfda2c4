/*
 * Checks that QtExecutor queues posted work onto its owner thread's event loop and hands
 * exceptions from that work to an error handler.
 */
#include "ui/widgets/qt_executor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "ui_test_support.h"

namespace {

TEST(QtExecutor, RunsWorkFromAnyThreadInOrderOnItsOwnThread) {
  ui::QtExecutor executor;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::string failure;
  executor.SetErrorHandler([&](const std::string& message) { failure = message; });
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) {
      executor.Post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    }
    // Posted last, the throwing job marks the end: once the handler has its message, the 100
    // earlier jobs have all run.
    executor.Post([] { throw std::runtime_error("work failed"); });
  });
  poster.join();
  EXPECT_TRUE(order.empty()) << "nothing runs before the event loop does";

  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return !failure.empty(); }));
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  // Every job ran on the test's thread, not on the posting thread.
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(failure, "work failed");
}

// Work still queued when the executor is destroyed is dropped, even if events are processed
// afterwards.
TEST(QtExecutor, WorkLeftWhenItIsDestroyedNeverRuns) {
  bool ran = false;
  {
    ui::QtExecutor executor;
    executor.Post([&] { ran = true; });
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
}

}  // namespace
