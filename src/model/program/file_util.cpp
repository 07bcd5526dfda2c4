/*
 * Turns a platform write failure into EInOutError with the same message and code, and joins memo
 * lines into one text before the atomic write.
 */
#include "model/program/file_util.h"

#include "platform/atomic_file.h"
#include "platform/system_error.h"

namespace model {

void WriteFileAtomically(const std::filesystem::path& file, std::string_view content) {
  try {
    platform::writeFileAtomically(file, content);
  } catch (const platform::SystemError& error) {
    throw EInOutError(error.what(), error.code());
  }
}

void SaveLinesToFile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  // The separator goes before every line but the first: {"a", "b"} gives "a\r\nb", and an empty
  // list writes an empty file.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  WriteFileAtomically(file, text);
}

}  // namespace model
