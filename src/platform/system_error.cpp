/*
 * Maps errno values to the program's ErrorKind categories and builds SystemError exceptions whose
 * message joins a context string with the system's text for the code. The two-argument constructor
 * derives the kind through errorKindOf, and cause() renders the same text again from the stored
 * code.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

ErrorKind errorKindOf(int errorCode) {
  switch (errorCode) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return ErrorKind::NotPresent;
    case EBUSY:
    // On Linux EWOULDBLOCK equals EAGAIN, so either spelling lands in Busy.
    case EWOULDBLOCK:
      return ErrorKind::Busy;
    case EACCES:
    case EPERM:
      return ErrorKind::NoPermission;
    case ENOTTY:
    case EISDIR:
      return ErrorKind::NotSerialDevice;
    case EIO:
    case EPIPE:
      return ErrorKind::Gone;
    case ETIMEDOUT:
      return ErrorKind::TimedOut;
    case EINVAL:
    case ENOTSUP:
      return ErrorKind::Unsupported;
    default:
      return ErrorKind::Other;
  }
}

std::string errorText(int errorCode) {
  char buffer[256];
  // The GNU strerror_r returns the text, which may or may not be the buffer.
  return ::strerror_r(errorCode, buffer, sizeof buffer);
}

SystemError::SystemError(std::string_view context, int errorCode)
    : SystemError(context, errorCode, errorKindOf(errorCode)) {}

SystemError::SystemError(std::string_view context, int errorCode, ErrorKind kind)
    : std::runtime_error(std::string(context) + ": " + errorText(errorCode)),
      code_(errorCode),
      kind_(kind) {}

std::string SystemError::cause() const { return errorText(code_); }

}  // namespace platform
