/*
 * Pure string functions for the main window's caption and for choosing a dropped file.
 */
#include "ui/main/window_rules.h"

#include "files/file_extension.h"

namespace ui {

std::string WindowCaption(std::string_view title, std::string_view abbreviatedCaption,
                          std::string_view fileTitle) {
  // An empty file title gives the title alone; otherwise "Cfg" and "a.762S" give "Cfg a.762S".
  if (fileTitle.empty()) return std::string(title);
  return std::string(abbreviatedCaption) + " " + std::string(fileTitle);
}

std::optional<std::string> DroppedSystemFile(const std::vector<std::string>& files,
                                             std::string_view extension) {
  for (const std::string& file : files)
    if (files::HasFileExtension(file, extension)) return file;
  return std::nullopt;
}

}  // namespace ui
