/*
 * Gives each UI test its own program environment. XDG_CONFIG_HOME and XDG_RUNTIME_DIR are pointed
 * at folders under a temporary directory through config_ and runtime_, the program's ini files and
 * image are copied into an app folder, and Options name the program file and carry protocol
 * timings scaled by kTimingDivisor. A test then edits the copied ini files through WithIniValue,
 * removes files, writes a recent-files list, and starts the program with Options.
 */
#include "program_sandbox.h"

#include <fstream>
#include <sstream>

namespace uitest {
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
  // Binary mode leaves the bytes untouched, so the line ends stay as the file has them.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  // The folder is made first, and an existing file is overwritten whole.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Only ASCII letters are folded to lower case.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool IsSectionLine(const std::string& line) { return !line.empty() && line.front() == '['; }

bool IsKeyLine(const std::string& line, std::string_view key) {
  const auto equals = line.find('=');
  // The key is compared, case aside, with all the text before the first "="; nothing is trimmed,
  // so "Key =x" does not match "Key".
  return equals != std::string::npos && Lower(line.substr(0, equals)) == Lower(key);
}

}  // namespace

// Section and key names match case-insensitively, and a nullopt value removes the key. For
// example, "[Main]\nA=1\n[Other]\n" with section "main", key "B" and value "2" becomes
// "[Main]\nA=1\nB=2\n[Other]\n": the entry is written when the next section begins.
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         const std::optional<std::string>& value) {
  const std::string header = "[" + Lower(section) + "]";
  const std::string entry = value ? std::string(key) + "=" + *value + "\n" : std::string();
  std::istringstream lines{std::string(text)};
  std::string out;
  std::string line;
  bool inSection = false;
  bool written = false;
  const auto writeEntryOnce = [&] {
    if (!written) out += entry;
    written = true;
  };
  while (std::getline(lines, line)) {
    if (IsSectionLine(line)) {
      // A key missing from its section goes at the section's end.
      if (inSection) writeEntryOnce();
      // The match is on a prefix, so a header line with text after the "]" still opens the
      // section.
      inSection = Lower(line).starts_with(header);
    } else if (inSection && IsKeyLine(line, key)) {
      // The first matching line is replaced by the entry; `written` then stays true, so any later
      // line with the same key is dropped without a second entry.
      writeEntryOnce();
      continue;
    }
    out += line + "\n";
  }
  if (inSection) writeEntryOnce();
  // An entry is appended under a new header, in the caller's spelling, only when the section never
  // appeared; removing a key from a missing section changes nothing.
  if (!written && value) out += "[" + std::string(section) + "]\n" + entry;
  return out;
}

ProgramSandbox::ProgramSandbox()
    : config_("XDG_CONFIG_HOME", (temp_.path() / "config").string()),
      runtime_("XDG_RUNTIME_DIR", (temp_.path() / "runtime").string()) {
  fs::create_directories(ConfigFolder());
  fs::create_directories(RuntimeFolder());
  fs::create_directories(AppFolder());
  // The files come from the program's data folder and go into a folder that starts empty.
  for (const char* file : {"k762cfg.INI", "k762cfg_WIN.INI", "k762cfg_DEV.INI", "k762cfg.png"})
    fs::copy_file(fs::path(K762_APP_DATA_DIR) / file, AppFolder() / file);
  Options.programFile = ProgramFile();
  // The real protocol timings are scaled down by kTimingDivisor for the tests.
  Options.unitTimings = model::ProtocolTimings::Production().Scaled(kTimingDivisor);
}

void ProgramSandbox::SetIniValue(const std::string& file, std::string_view section,
                                 std::string_view key, const std::optional<std::string>& value) {
  const fs::path path = AppFolder() / file;
  WriteFile(path, WithIniValue(ReadFile(path), section, key, value));
}

void ProgramSandbox::RemoveAppFile(const std::string& file) { fs::remove(AppFolder() / file); }

// The list replaces the whole file, with the paths in the order given as File0, File1 and so on.
void ProgramSandbox::WriteRecentFiles(const std::vector<std::string>& paths) {
  std::string text = "[RecientFiles]\n";
  for (std::size_t i = 0; i < paths.size(); ++i)
    text += "File" + std::to_string(i) + "=" + paths[i] + "\n";
  WriteFile(ConfigFolder() / "k762config" / "Software.KARVO.762RM Configuration.ini", text);
}

ui::StartResult ProgramSandbox::Start(const std::vector<std::string>& arguments) {
  // The program starts with Options as they stand at the call, including any change a test made
  // after construction.
  return ui::StartProgram(arguments, Options);
}

}  // namespace uitest
