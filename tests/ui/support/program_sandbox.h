#pragma once
// The program as a test starts it, in a sandbox of its own: a temporary XDG_CONFIG_HOME (the
// per-user store with the recent files) and XDG_RUNTIME_DIR (the single-instance lock), a copy of
// the built INI set that a test may break, and the same start-up function main() runs, with short
// protocol timings for every unit model the windows create. A test or a picture makes one where
// it needs it; the test fixture that starts the program before each test is ProgramTest.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scoped_env.h"
#include "temp_dir.h"
#include "ui/main/program_start.h"

namespace uitest {

class ProgramSandbox {
 public:
  // The units' waits in window tests: a quarter of the program's own. Every answer the fake gives
  // must still come within them while an AddressSanitizer build shares a loaded machine, where
  // the program may stall for hundreds of milliseconds inside one line of an answer.
  static constexpr int kTimingDivisor = 4;

  ProgramSandbox();

  // The folder with the copied INI set, and the program file the start reads it for.
  std::filesystem::path AppFolder() const { return temp_.path() / "app"; }
  std::filesystem::path ProgramFile() const { return AppFolder() / "k762cfg"; }
  std::filesystem::path ConfigFolder() const { return temp_.path() / "config"; }
  std::filesystem::path RuntimeFolder() const { return temp_.path() / "runtime"; }
  const std::filesystem::path& Folder() const { return temp_.path(); }

  // Sets a key of one of the copied INI files ("k762cfg.INI", ...) in its section, adding it
  // when it is missing; nullopt removes the key.
  void SetIniValue(const std::string& file, std::string_view section, std::string_view key,
                   const std::optional<std::string>& value);
  void RemoveAppFile(const std::string& file);
  // Writes the per-user store file of the shipped INI's recent files (File0, File1, ...).
  void WriteRecentFiles(const std::vector<std::string>& paths);

  // Runs the program's start with the arguments after the program's name.
  ui::StartResult Start(const std::vector<std::string>& arguments);

  // What Start passes on: the short timings, and a mode's installation when a test sets one.
  ui::StartOptions Options;

 private:
  testsupport::TempDir temp_;
  testsupport::ScopedEnv config_;
  testsupport::ScopedEnv runtime_;
};

// Rewrites one key of INI text, keeping every other line.
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         const std::optional<std::string>& value);

}  // namespace uitest
