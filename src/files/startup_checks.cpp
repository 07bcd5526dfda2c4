/*
 * Checks the loaded INI settings in a fixed order and returns the first failing check's message,
 * or nothing when all pass; the icon check goes through the caller's loader.
 */
#include "files/startup_checks.h"

#include "files/xml_name.h"

namespace files {

std::optional<std::string> StartupSettingsError(
    const INIunit& ini, const std::function<bool(const std::string&)>& loadIcon) {
  const TINISettings& settings = ini.Settings;
  if (ini.GetTitle().empty()) return std::string(kINIInvalid);
  if (!IsValidXMLName(settings.RootTag)) return std::string(kInvalidRootTag);
  const std::string icon = ini.GetIconFile();
  // An empty icon name fails before loadIcon is called, so the loader never gets an empty path.
  if (icon.empty() || !loadIcon(icon)) return std::string(kIconFileError);
  if (settings.RegKeyBase.empty() || settings.RegProg.empty())
    return std::string(kRegistryKeyError);
  // front() is reached only when the extension is non-empty.
  if (settings.SystemFileExtension.empty() || settings.SystemFileExtension.front() != '.')
    return std::string(kInvalidFileExtension);
  return std::nullopt;
}

std::optional<std::string> MutexIDError(const INIunit& ini) {
  if (ini.GetMutexID().empty()) return std::string(kINIInvalid);
  return std::nullopt;
}

}  // namespace files
