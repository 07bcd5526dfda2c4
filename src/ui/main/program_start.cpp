#include "ui/main/program_start.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/startup_checks.h"
#include "files/xml_config_tag.h"
#include "platform/com_port_map.h"
#include "platform/system_error.h"
#include "ui/main/command_line.h"
#include "ui/main/extension_icons_style.h"
#include "ui/main/main_texts.h"
#include "ui/main/single_mode.h"
#include "ui/main/system_mode.h"
#include "ui/pages/modem_page.h"
#include "ui/terminal/terminal_form.h"
#include "ui/widgets/image_files.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/rescale.h"

namespace ui {

namespace {

constexpr int kStopExitCode = 1;
constexpr std::string_view kProgramName = "k762cfg";

// Why the start ended, and the box that says so; none when the user answered it as a question.
struct Stop {
  std::string message;
  int exitCode;
  std::optional<model::MessageKind> box;
};

StartResult Stopped(const Stop& stop) {
  if (stop.box)
    ShowMessage(nullptr, *stop.box, model::MessageButtons::Ok, stop.message);
  return StartResult{nullptr, stop.message, stop.exitCode};
}

}  // namespace

// The steps of the start, in order; each may end it.
class ProgramStart {
 public:
  ProgramStart(Program& program, const StartOptions& options)
      : program_(program), options_(options) {}

  std::optional<Stop> LoadSettings();
  void ApplySettings();
  void LoadRecentFiles();
  static void ReportPortMap();
  std::optional<Stop> ReadCommandLine(const std::vector<std::string>& arguments);
  std::optional<Stop> CheckSingleInstance();
  void InitScale();
  void CreateWindow();

 private:
  Program& program_;
  const StartOptions& options_;
  QImage icon_;
  CommandLine commandLine_;
};

std::optional<Stop> ProgramStart::LoadSettings() {
  files::INIunit& ini = program_.ini_;
  ini.Quiet = true;
  ini.ShowError = [](const std::string& text) { ShowError(nullptr, text); };
  ini.LoadDevelopmentSettings();
  ini.LoadSettings();
  const auto loadIcon = [this](const std::string& file) {
    icon_ = ReadImageFile(QString::fromStdString(file));
    return !icon_.isNull();
  };
  if (auto message = files::StartupSettingsError(ini, loadIcon))
    return Stop{*message, kStopExitCode, model::MessageKind::Error};
  return std::nullopt;
}

void ProgramStart::ApplySettings() {
  const files::INIunit& ini = program_.ini_;
  files::XML_Unit::SetConfigTag(ini.Settings.RootTag);
  TFrame_Modem::SetConfigFileExtension(ini.Settings.UnitFileExtension,
                                        ini.Settings.UnitFileFilter);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon_)));
  InstallExtensionIconsStyle();
}

// A per-user store that cannot be read (a link to a device, a pipe, a huge file) leaves the
// program on its defaults and is left as it is; the user learns why on the error stream, from
// the one read that takes the store's values.
void ProgramStart::LoadRecentFiles() {
  const files::TINISettings& settings = program_.ini_.Settings;
  program_.recentFiles_ =
      std::make_unique<files::TK762RMCFGRegEntries>(settings.RegKeyBase, settings.RegProg);
  if (const std::string why = program_.recentFiles_->Load(); !why.empty())
    std::cerr << kProgramName << ": " << why
              << "; the program starts with default settings and leaves the file as it is\n";
  ReportPortMap();
}

// The port map as the program starts with it: what it could not use of K762_PORTS or of its
// store, an unreadable store included.
void ProgramStart::ReportPortMap() {
  const platform::ComPortMap map = platform::ComPortMap::current();
  for (const std::string& problem : map.problems())
    std::cerr << kProgramName << ": " << problem << '\n';
}

std::optional<Stop> ProgramStart::ReadCommandLine(const std::vector<std::string>& arguments) {
  commandLine_ = ParseCommandLine(arguments);
  if (!commandLine_.usage) return std::nullopt;
  return Stop{std::string(MainTexts::kUsage), 0, model::MessageKind::Information};
}

std::optional<Stop> ProgramStart::CheckSingleInstance() {
  if (commandLine_.singleMode) return std::nullopt;
  if (auto message = files::MutexIDError(program_.ini_))
    return Stop{*message, kStopExitCode, model::MessageKind::Error};
  try {
    program_.instanceLock_ = std::make_unique<platform::NamedMutex>(program_.ini_.GetMutexID());
  } catch (const platform::SystemError& error) {
    // Without its lock the program cannot tell whether another copy runs: it says what failed
    // and starts.
    ShowMessage(nullptr, model::MessageKind::Warning, model::MessageButtons::Ok,
                MainTexts::InstanceCheckFailed(program_.ini_.GetTitle(), error.what()));
    return std::nullopt;
  }
  if (!program_.instanceLock_->alreadyExists()) return std::nullopt;
  const std::string warning = MainTexts::AlreadyRunning(program_.ini_.GetTitle());
  if (ShowMessage(nullptr, model::MessageKind::Warning, model::MessageButtons::OkCancel,
                  warning) == model::MessageAnswer::Ok)
    return std::nullopt;
  return Stop{warning, 0, std::nullopt};
}

void ProgramStart::InitScale() {
  const files::TINISettings& settings = program_.ini_.Settings;
  Rescale::Current().FormFixOn = settings.FormSizeFix;
  Rescale::Current().FrameScaleOn = settings.FrameScale;
  Rescale::InitScale();
}

void ProgramStart::CreateWindow() {
  program_.window_ = std::make_unique<TMainForm>(program_.ini_, *program_.recentFiles_,
                                                 !commandLine_.singleMode);
  program_.window_->SetCommandLineFile(commandLine_.file);
  program_.window_->SetTerminalOpener([window = program_.window_.get()](int comNumber) {
    terminal::TForm_Terminal::OpenTerminal(window, comNumber);
  });
  // The host's prompts, retries window and stream monitor belong to the main window.
  program_.host_ = std::make_unique<QtUnitHost>(program_.window_.get());
  program_.services_ = std::make_unique<ProgramServices>(program_.ini_, *program_.host_);
  if (options_.unitTimings) program_.services_->UnitTimings = *options_.unitTimings;
  if (options_.installMode)
    options_.installMode(*program_.window_, *program_.services_);
  else if (commandLine_.singleMode)
    program_.mode_ = std::make_unique<SingleMode>(*program_.window_, *program_.services_);
  else
    program_.mode_ = std::make_unique<SystemMode>(*program_.window_, *program_.services_,
                                                  *program_.host_, *program_.recentFiles_);
}

StartResult StartProgram(const std::vector<std::string>& arguments, const StartOptions& options) {
  auto program = std::make_unique<Program>(
      options.programFile.empty() ? files::INIunit::ProgramFilePath() : options.programFile);
  ProgramStart start(*program, options);
  if (auto stop = start.LoadSettings()) return Stopped(*stop);
  start.ApplySettings();
  start.LoadRecentFiles();
  if (auto stop = start.ReadCommandLine(arguments)) return Stopped(*stop);
  if (auto stop = start.CheckSingleInstance()) return Stopped(*stop);
  start.InitScale();
  start.CreateWindow();
  program->Window().show();
  return StartResult{std::move(program), {}, 0};
}

int RunProgram(int argc, char** argv) {
  QApplication application(argc, argv);
  // QApplication has taken its own options out of argv; the rest are the program's, as typed.
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  StartResult start = StartProgram(arguments);
  if (!start.program) return start.exitCode;
  return QApplication::exec();
}

}  // namespace ui
