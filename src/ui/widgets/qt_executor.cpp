/*
 * Queues each task as a call on a private context object, then runs it inside a try block and
 * passes the text of any exception that escapes to the handler, or to qWarning when no handler is
 * set.
 */
#include "ui/widgets/qt_executor.h"

#include <QMetaObject>
#include <QtGlobal>
#include <exception>

namespace ui {

QtExecutor::QtExecutor() = default;

QtExecutor::~QtExecutor() = default;

void QtExecutor::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(
      &context_, [this, task = std::move(task)] { Run(task); }, Qt::QueuedConnection);
}

void QtExecutor::Run(const std::function<void()>& task) {
  std::string message;
  try {
    task();
    return;
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "Unknown error";
  }
  if (errorHandler_)
    errorHandler_(message);
  else
    qWarning("%s", message.c_str());
}

}  // namespace ui
