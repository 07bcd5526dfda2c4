#include "capture_file.h"

#include <cerrno>
#include <cstring>

#include "terminal_error.h"

namespace terminal {

void TZlCaptureFile::SetMode(TZlCaptureMode mode) {
  switch (mode) {
    case TZlCaptureMode::cmOff:
      file_.reset();
      break;
    case TZlCaptureMode::cmOn:
      file_.reset();
      OpenFile(false);
      break;
    case TZlCaptureMode::cmAppend:
      if (!file_) OpenFile(true);
      break;
  }
}

void TZlCaptureFile::SetFileName(std::string name) {
  fileName_ = std::move(name);
  if (file_) SetMode(TZlCaptureMode::cmOn);
}

void TZlCaptureFile::OpenFile(bool append) {
  if (fileName_.empty()) fileName_ = std::string(kDefaultCaptureFile);
  // Append opens the file for reading and writing, so that a missing file is an error. "e" closes
  // it on exec, so that a program started from here (a browser from the About box) never holds
  // the capture open.
  std::FILE* file = std::fopen(fileName_.c_str(), append ? "r+be" : "wbe");
  if (file == nullptr) {
    const int error = errno;
    throw ETerminalError("Cannot " + std::string(append ? "open" : "create") + " file \"" +
                         fileName_ + "\". " + std::strerror(error));
  }
  file_.reset(file);
  if (append && std::fseek(file, 0, SEEK_END) != 0) {
    const int error = errno;
    file_.reset();
    throw ETerminalError("Cannot open file \"" + fileName_ + "\". " + std::strerror(error));
  }
}

bool TZlCaptureFile::Write(const std::uint8_t* data, std::size_t count) {
  if (!file_ || count == 0) return true;
  // Flushed per block, so the file holds what the screen shows even if the program stops.
  if (std::fwrite(data, 1, count, file_.get()) == count && std::fflush(file_.get()) == 0) return true;
  const int error = errno;
  lastError_ = "Cannot write to file \"" + fileName_ + "\". " + std::strerror(error);
  file_.reset();
  return false;
}

}  // namespace terminal
