#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/ini_unit.h"

namespace files {

// The messages with which the program stops when its INI settings are unusable.
inline constexpr std::string_view kINIInvalid = "Application INI file is invalid or missing";
inline constexpr std::string_view kInvalidRootTag = "Invalid config XML root tag name";
inline constexpr std::string_view kIconFileError = "Icon file error";
inline constexpr std::string_view kRegistryKeyError = "Registry key error";
inline constexpr std::string_view kInvalidFileExtension = "Invalid configured file extension";

// The start-up checks of the loaded settings, in the order the main window makes them: a title
// (missing too when the mode names were), a root tag that is an XML name, an icon that loads, both
// registry key parts, a system-file extension beginning with ".". Returns the message of the first
// that fails, nothing when all pass. loadIcon gets GetIconFile() (empty when the file is missing)
// and says whether the icon could be loaded from it.
std::optional<std::string> StartupSettingsError(
    const INIunit& ini, const std::function<bool(const std::string&)>& loadIcon);

// The single-instance check's own stop: an empty mutex id makes the INI set unusable, so the
// program stops with kINIInvalid rather than vanishing without a word.
std::optional<std::string> MutexIDError(const INIunit& ini);

}  // namespace files
