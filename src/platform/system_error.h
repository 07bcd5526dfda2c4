#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// What a failed system call means to the program; callers choose their message by it.
enum class ErrorKind {
  NotPresent,       // no such device or file
  Busy,             // held by another process, or by this one
  NoPermission,     // the user may not open it
  NotSerialDevice,  // it exists but is no serial device
  Gone,             // the device went away while open (unplugged adapter, closed pty master)
  TimedOut,         // a wait ran out before the work was done
  Unsupported,      // a setting this device or its driver cannot take
  Other,
};

// The one mapping from errno to an ErrorKind.
ErrorKind errorKindOf(int errorCode);

// A failed system service. what() is the context, ": " and strerror's text of the code.
class SystemError : public std::runtime_error {
 public:
  SystemError(std::string_view context, int errorCode);
  SystemError(std::string_view context, int errorCode, ErrorKind kind);

  int code() const { return code_; }
  ErrorKind kind() const { return kind_; }
  // strerror's text of the code alone ("Permission denied").
  std::string cause() const;

 private:
  int code_;
  ErrorKind kind_;
};

// strerror's text of an errno value, thread-safe.
std::string errorText(int errorCode);

}  // namespace platform
