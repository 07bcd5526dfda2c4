#include "ui/main/command_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::Command;
using ui::MenuState;
using ui::NodeKind;

// Every state the menus can be opened in: system mode with and without a session, with a unit, a
// connection or anything else selected; single mode with and without a session.
const MenuState kStates[] = {
    {true, false, NodeKind::Unit},  {true, false, NodeKind::Connection},
    {true, false, NodeKind::None},  {true, true, NodeKind::Unit},
    {true, true, NodeKind::Connection}, {true, true, NodeKind::None},
    {false, false, NodeKind::Unit}, {false, true, NodeKind::Unit},
};

struct EnablingRow {
  const char* name;
  std::vector<Command> commands;
  // One character per state above: system local (unit, connection, other), system session
  // (unit, connection, other), single local, single session.
  const char* enabled;
};

const EnablingRow kRows[] = {
    {"local_and_unit", {Command::Settings, Command::RSSI, Command::InitSerialNumber,
                        Command::InitHardwareRevision, Command::Identify, Command::UnitVersion},
     "100000" "10"},
    {"hang_up_has_no_single_mode_action", {Command::Hangup}, "100000" "00"},
    // Single mode dials from its local page and hangs up from its remote page.
    {"local_and_connection", {Command::BERTest, Command::ConfigureOverRadio}, "010000" "10"},
    {"session_and_connection", {Command::Disconnect}, "000010" "01"},
    {"session_or_unit",
     {Command::ReadUnit, Command::WriteUnit, Command::WriteUnitAll, Command::SetDefaults,
      Command::LoadRadioStatistics, Command::LoadAllCommsStats, Command::LoadCommsStats,
      Command::Reset},
     "100111" "11"},
    {"find_system_and_local", {Command::Find}, "111000" "00"},
    {"file_menu_single_or_local",
     {Command::New, Command::Open, Command::Save, Command::SaveAs, Command::OpenRecent,
      Command::Exit, Command::OpenFile},
     "111000" "11"},
    {"always", {Command::Terminal, Command::AdvancedMode, Command::About}, "111111" "11"},
};

TEST(CommandRules, EnablingByModeSessionAndSelection) {
  for (const EnablingRow& row : kRows) {
    SCOPED_TRACE(row.name);
    for (Command command : row.commands) {
      std::string enabled;
      for (const MenuState& state : kStates) enabled += ui::EnabledByRule(command, state) ? '1' : '0';
      EXPECT_EQ(enabled, row.enabled) << "command " << static_cast<int>(command);
    }
  }
  std::string fileMenu;
  for (const MenuState& state : kStates) fileMenu += ui::FileMenuEnabled(state) ? '1' : '0';
  EXPECT_EQ(fileMenu, "111000" "11");
}

TEST(CommandRules, CommandsThatTalkToAModemLockTheWindow) {
  const Command raising[] = {Command::ReadUnit, Command::WriteUnit, Command::WriteUnitAll,
                             Command::SetDefaults, Command::LoadRadioStatistics,
                             Command::LoadAllCommsStats, Command::LoadCommsStats, Command::RSSI,
                             Command::BERTest, Command::InitSerialNumber,
                             Command::InitHardwareRevision};
  for (Command command : raising)
    EXPECT_EQ(ui::LockingOf(command), ui::CommandLocking::LockAndRaise) << static_cast<int>(command);
  // The reset, the hang-up and the identification only enable the window again; they do not
  // bring it to front.
  for (Command command : {Command::Reset, Command::Hangup, Command::Identify})
    EXPECT_EQ(ui::LockingOf(command), ui::CommandLocking::LockOnly) << static_cast<int>(command);
  const Command unlocked[] = {Command::New, Command::Open, Command::Settings,
                              Command::ConfigureOverRadio, Command::Disconnect,
                              Command::Terminal, Command::About};
  for (Command command : unlocked)
    EXPECT_EQ(ui::LockingOf(command), ui::CommandLocking::None) << static_cast<int>(command);
}

}  // namespace
