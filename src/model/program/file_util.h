#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// A file could not be written; the message names the file and the cause.
class EInOutError : public std::runtime_error {
 public:
  EInOutError(const std::string& message, int errorCode)
      : std::runtime_error(message), ErrorCode(errorCode) {}
  int ErrorCode;  // the errno value
};

// Replaces the file with the given bytes: they go to a temporary file in the same folder, which
// is flushed to disk and renamed over the target, so a failure never leaves half a file behind.
// An existing file keeps its permissions. Throws EInOutError; the temporary is removed then.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

// Writes the lines joined by CR LF, with no line break after the last one (a memo's text).
// Throws EInOutError as WriteFileAtomically does.
void SaveLinesToFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace model
