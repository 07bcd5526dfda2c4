/*
 * Writes the link's log file. The constructor creates the file, or leaves logging off when the
 * name is empty. Log stamps each message with the local date and time and writes it straight to
 * the descriptor, and the destructor closes it.
 */
#include "model/link/comms_debugger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "model/link/comms_errors.h"
#include "platform/system_error.h"

namespace model {

namespace {

// The local date and time in the locale's short forms: "date  time".
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char date[64] = {};
  char time[64] = {};
  std::strftime(date, sizeof date, "%x", &local);
  std::strftime(time, sizeof time, "%X", &local);
  return std::string(date) + "  " + time;
}

}  // namespace

TCommsDebugger::TCommsDebugger(const std::string& fileName) : fileName_(fileName) {
  if (fileName_.empty()) return;
  // O_TRUNC replaces an earlier log and O_CLOEXEC keeps the descriptor out of child processes. The
  // umask still narrows the 0666 mode.
  fd_ = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0)
    throw EOpeningLogFileError("Unable to open log file " + fileName_ + "\r\n" +
                               platform::errorText(errno));
}

TCommsDebugger::~TCommsDebugger() {
  if (fd_ >= 0) ::close(fd_);
}

void TCommsDebugger::Log(const std::string& message) {
  if (fd_ < 0) return;
  const std::string line = Timestamp() + " - " + message + "\r\n";
  std::string_view rest = line;
  // A log that cannot be written must not stop the link; what was written stays.
  while (!rest.empty()) {
    const ssize_t written = ::write(fd_, rest.data(), rest.size());
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (written < 0 && errno == EINTR) continue;
    // An error or a zero-byte write drops the rest of the line without reporting it.
    if (written <= 0) return;
    // After a partial write, the next call sends only the remainder: 40 of 60 bytes written leaves
    // 20.
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

void TCommsDebugger::LogError(int code, const std::string& message) {
  Log(message + " GetLastError returned: \"" + std::to_string(code) + "\"");
}

}  // namespace model
