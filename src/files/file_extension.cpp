/*
 * Tests for and adds a file kind's extension, looking only at the last component of the path and
 * ignoring letter case.
 */
#include "files/file_extension.h"

#include <filesystem>

#include "platform/ascii_case.h"

namespace files {

bool HasFileExtension(std::string_view file, std::string_view extension) {
  if (extension.empty()) return false;
  const std::string name = std::filesystem::path(file).filename().string();
  // Strictly longer, so ".762S" alone does not count.
  return name.size() > extension.size() && platform::EndsWithIgnoringCase(name, extension);
}

std::string WithFileExtension(const std::string& file, std::string_view extension) {
  if (extension.empty() || HasFileExtension(file, extension)) return file;
  return file + std::string(extension);
}

}  // namespace files
