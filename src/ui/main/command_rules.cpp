#include "ui/main/command_rules.h"

#include <algorithm>
#include <iterator>

namespace ui {
namespace {

// The enabling rules; "local" means no over-radio session runs.
enum class Rule {
  Always,
  LocalUnit,           // local and a unit selected
  LocalConnection,     // local and a connection selected
  SessionConnection,   // a session and a connection selected
  SessionOrUnit,       // a session, or a unit selected
  SystemLocal,         // system mode and local
  FileMenu,            // single mode, or local
  LocalUnitSystemOnly  // local and a unit selected, and system mode
};

struct CommandRow {
  Command command;
  Rule rule;
  CommandLocking locking;
};

constexpr CommandRow kCommands[] = {
    {Command::New, Rule::FileMenu, CommandLocking::None},
    {Command::Open, Rule::FileMenu, CommandLocking::None},
    {Command::Save, Rule::FileMenu, CommandLocking::None},
    {Command::SaveAs, Rule::FileMenu, CommandLocking::None},
    {Command::OpenRecent, Rule::FileMenu, CommandLocking::None},
    {Command::Exit, Rule::FileMenu, CommandLocking::None},
    {Command::Settings, Rule::LocalUnit, CommandLocking::None},
    {Command::ReadUnit, Rule::SessionOrUnit, CommandLocking::LockAndRaise},
    {Command::WriteUnit, Rule::SessionOrUnit, CommandLocking::LockAndRaise},
    {Command::WriteUnitAll, Rule::SessionOrUnit, CommandLocking::LockAndRaise},
    {Command::SetDefaults, Rule::SessionOrUnit, CommandLocking::LockAndRaise},
    {Command::LoadRadioStatistics, Rule::SessionOrUnit, CommandLocking::LockAndRaise},
    {Command::LoadAllCommsStats, Rule::SessionOrUnit, CommandLocking::LockAndRaise},
    {Command::LoadCommsStats, Rule::SessionOrUnit, CommandLocking::LockAndRaise},
    {Command::RSSI, Rule::LocalUnit, CommandLocking::LockAndRaise},
    {Command::BERTest, Rule::LocalConnection, CommandLocking::LockAndRaise},
    {Command::ConfigureOverRadio, Rule::LocalConnection, CommandLocking::None},
    {Command::Disconnect, Rule::SessionConnection, CommandLocking::None},
    {Command::InitSerialNumber, Rule::LocalUnit, CommandLocking::LockAndRaise},
    {Command::InitHardwareRevision, Rule::LocalUnit, CommandLocking::LockAndRaise},
    // Single mode has no hang-up of its own: the modem page ends its radio session itself.
    {Command::Hangup, Rule::LocalUnitSystemOnly, CommandLocking::LockOnly},
    {Command::Reset, Rule::SessionOrUnit, CommandLocking::LockOnly},
    {Command::Terminal, Rule::Always, CommandLocking::None},
    {Command::AdvancedMode, Rule::Always, CommandLocking::None},
    {Command::Find, Rule::SystemLocal, CommandLocking::None},
    {Command::Identify, Rule::LocalUnit, CommandLocking::LockOnly},
    {Command::UnitVersion, Rule::LocalUnit, CommandLocking::None},
    {Command::About, Rule::Always, CommandLocking::None},
    {Command::OpenFile, Rule::FileMenu, CommandLocking::None},
};

const CommandRow* RowOf(Command command) {
  const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                [command](const CommandRow& r) { return r.command == command; });
  return row == std::end(kCommands) ? nullptr : row;
}

bool Allows(Rule rule, const MenuState& state) {
  const bool local = !state.session;
  // Single mode has no tree: its one page's unit is always the one the commands act on, and its
  // page dials (and hangs up) a remote unit itself, so a connection counts as selected too.
  const bool unit = !state.systemMode || state.selected == NodeKind::Unit;
  const bool connection = !state.systemMode || state.selected == NodeKind::Connection;
  switch (rule) {
    case Rule::Always: return true;
    case Rule::LocalUnit: return local && unit;
    case Rule::LocalConnection: return local && connection;
    case Rule::SessionConnection: return !local && connection;
    case Rule::SessionOrUnit: return !local || unit;
    case Rule::SystemLocal: return state.systemMode && local;
    case Rule::FileMenu: return !state.systemMode || local;
    case Rule::LocalUnitSystemOnly: return state.systemMode && local && unit;
  }
  return false;
}

}  // namespace

bool EnabledByRule(Command command, const MenuState& state) {
  const CommandRow* row = RowOf(command);
  return row != nullptr && Allows(row->rule, state);
}

bool FileMenuEnabled(const MenuState& state) { return Allows(Rule::FileMenu, state); }

CommandLocking LockingOf(Command command) {
  const CommandRow* row = RowOf(command);
  return row == nullptr ? CommandLocking::None : row->locking;
}

bool IsWindowCommand(Command command) {
  return command == Command::Exit || command == Command::About || command == Command::Terminal;
}

}  // namespace ui
