#pragma once

#include <string>

namespace model {

// The log file of a serial link: one line per step, "date  time - message", CR LF line ends.
// Each line goes to the file as it is logged, so the log is complete even if the program dies.
class TCommsDebugger {
 public:
  // Stores the name and, when it is not empty, creates the file (replacing an existing one) and
  // enables logging. Throws EOpeningLogFileError, "Unable to open log file " and the name, with
  // the cause on a second line.
  explicit TCommsDebugger(const std::string& fileName);
  ~TCommsDebugger();
  TCommsDebugger(const TCommsDebugger&) = delete;
  TCommsDebugger& operator=(const TCommsDebugger&) = delete;

  const std::string& FileName() const { return fileName_; }
  bool Enabled() const { return fd_ >= 0; }

  // Writes one line when enabled: the local date, two blanks, the local time, " - ", the message.
  void Log(const std::string& message);
  // Logs the message followed by " GetLastError returned: \"code\"" (code: an errno value).
  void LogError(int code, const std::string& message);

 private:
  std::string fileName_;
  int fd_ = -1;
};

}  // namespace model
