#pragma once
// The port library's executor in the user interface: posted work runs as queued calls in the Qt
// event loop of the thread that created the executor (the window thread).

#include <QObject>
#include <functional>
#include <string>

#include "portlib/executor.h"

namespace ui {

// Post may be called from any thread; the work runs later, in order, on the executor's thread,
// never before Post returns. Work still queued when the executor is destroyed never runs. An
// exception that leaves the work goes to the error handler (by default a warning on the log), so
// no exception ever crosses the event loop.
class QtExecutor : public portlib::TZlExecutor {
 public:
  using ErrorHandler = std::function<void(const std::string& message)>;

  QtExecutor();
  ~QtExecutor() override;
  QtExecutor(const QtExecutor&) = delete;
  QtExecutor& operator=(const QtExecutor&) = delete;

  void Post(std::function<void()> task) override;
  // Runs on the executor's thread.
  void SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

 private:
  void Run(const std::function<void()>& task);

  QObject context_;  // queued calls die with it
  ErrorHandler errorHandler_;
};

}  // namespace ui
