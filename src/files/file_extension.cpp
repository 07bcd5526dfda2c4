#include "files/file_extension.h"

#include <algorithm>
#include <filesystem>

namespace files {

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HasFileExtension(std::string_view file, std::string_view extension) {
  if (extension.empty()) return false;
  const std::string suffix = std::filesystem::path(file).extension().string();
  return std::equal(suffix.begin(), suffix.end(), extension.begin(), extension.end(),
                    [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

std::string WithFileExtension(const std::string& file, std::string_view extension) {
  if (extension.empty() || HasFileExtension(file, extension)) return file;
  return file + std::string(extension);
}

}  // namespace files
