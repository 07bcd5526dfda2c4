#pragma once
// The program's start: the port library's units, the application INI files and their stops, the
// command line, the single-instance warning in system mode, scaling to the screen, and the main
// window. main() runs it through RunProgram; tests run StartProgram in their own QApplication.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/ini_unit.h"
#include "files/recent_files.h"
#include "model/engine/protocol_timings.h"
#include "platform/named_mutex.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/main/main_form.h"
#include "ui/main/port_library.h"
#include "ui/pages/program_services.h"

namespace ui {

// Everything that lives as long as the main window: the port library's units, the INI settings,
// the recent files, the single-instance lock, the unit host and the services the windows share.
class Program {
 public:
  explicit Program(const std::filesystem::path& programFile)
      : portLibrary_(PortLibrary::Start()), ini_(programFile) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  portlib::TZlLinkedUnits& LinkedUnits() { return portLibrary_->LinkedUnits(); }
  const files::INIunit& Ini() const { return ini_; }
  files::TK762RMCFGRegEntries& RecentFiles() { return *recentFiles_; }
  ProgramServices& Services() { return *services_; }
  QtUnitHost& Host() { return *host_; }
  TMainForm& Window() { return *window_; }

 private:
  friend class ProgramStart;

  // In the order of the start; so the window and its pages go first at the end, before the
  // services and the host their unit models use, and the port library's units go last.
  std::shared_ptr<PortLibrary> portLibrary_;
  files::INIunit ini_;
  std::unique_ptr<files::TK762RMCFGRegEntries> recentFiles_;
  std::unique_ptr<platform::NamedMutex> instanceLock_;  // system mode: held for the program's life
  std::unique_ptr<QtUnitHost> host_;
  std::unique_ptr<ProgramServices> services_;
  std::unique_ptr<TMainForm> window_;
  // The mode the window runs its commands on; it goes before the window, which it leaves
  // without a target as it goes.
  std::unique_ptr<CommandTarget> mode_;
};

struct StartOptions {
  // The program file whose INI set is read (beside it, else in its installed data folder);
  // empty: the running program's own file.
  std::filesystem::path programFile;
  // The protocol timings of every unit model the windows create; empty: the program's own.
  std::optional<model::ProtocolTimings> unitTimings;
  // Puts a mode's pages, tree and command target into the new window, before its first show;
  // empty: the program's own (single mode's pages and commands).
  std::function<void(TMainForm& window, ProgramServices& services)> installMode;
};

// The program, or why it did not start: the box that ended the start has been shown (an INI
// stop, the usage box, the single-instance warning answered with Cancel) and the program ends
// with exitCode, non-zero for a stop.
struct StartResult {
  std::unique_ptr<Program> program;
  std::string stopMessage;
  int exitCode = 0;
};

// Runs the start up to the shown main window. Needs a QApplication. The arguments are those
// after the program's name.
StartResult StartProgram(const std::vector<std::string>& arguments,
                         const StartOptions& options = {});

// main(): the application, the start, and the event loop until the main window closes.
int RunProgram(int argc, char** argv);

}  // namespace ui
