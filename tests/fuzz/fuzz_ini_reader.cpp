// Feeds arbitrary bytes to the INI reader, in memory and as the program's main INI file.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "files/ini_file.h"
#include "files/ini_unit.h"
#include "files/startup_checks.h"
#include "files/xml_name.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
  if (!condition) std::abort();
}

// Every value the reader gives is one line of UTF-8.
void CheckValue(const std::optional<std::string>& value) {
  if (!value) return;
  Require(files::IsValidUtf8(*value));
  Require(value->find_first_of("\r\n") == std::string::npos);
}

// A program folder of its own for one input, removed afterwards.
class ProgramFolder {
 public:
  ProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "k762-fuzz-ini-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
  }
  ~ProgramFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void FuzzInMemory(std::string_view bytes) {
  const files::IniFile ini = files::IniFile::Parse(bytes);
  CheckValue(ini.Read("Application", "Title"));
  CheckValue(ini.Read("OPP_MODE", "MODE2"));
  // A section and key named by the input itself, so the fuzzer can reach matching entries.
  const std::size_t split = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 16;
  const std::string_view section = bytes.substr(std::min<std::size_t>(1, bytes.size()), split);
  CheckValue(ini.Read(section, bytes.substr(std::min(bytes.size(), 1 + split), 8)));
}

void FuzzAsMainIni(std::string_view bytes) {
  const ProgramFolder folder;
  {
    std::ofstream out(folder.path() / "k762cfg.INI", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  files::INIunit ini(folder.path() / "k762cfg");
  ini.Quiet = true;
  const std::uint8_t result = ini.LoadSettings();
  Require(result == 0 || result == 2);
  if (result == 0) Require(ini.Settings.Title.empty());
  Require(files::IsValidUtf8(ini.GetTitle()));
  const auto error = files::StartupSettingsError(ini, [](const std::string&) { return true; });
  if (!error) Require(files::IsValidXMLName(ini.Settings.RootTag));
  (void)ini.GetCopyRight();
  (void)ini.GetMutexID();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FuzzInMemory(bytes);
  if (size <= files::IniFile::kMaxFileSize) FuzzAsMainIni(bytes);
  return 0;
}
