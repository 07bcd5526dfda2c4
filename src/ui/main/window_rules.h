#pragma once
// Two small rules of the main window: its caption, and which dragged file it takes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The abbreviated caption, a blank and the file part; the title alone when there is no file part.
std::string WindowCaption(std::string_view title, std::string_view abbreviatedCaption,
                          std::string_view fileTitle);

// The first of the dragged files whose name ends with the system-file extension (".762S") in any
// letter case (files::HasFileExtension); nothing when none does. So "a.762s" is taken, "a.762S.bak"
// is refused and a folder named like a system file does not matter.
std::optional<std::string> DroppedSystemFile(const std::vector<std::string>& files,
                                             std::string_view extension);

}  // namespace ui
