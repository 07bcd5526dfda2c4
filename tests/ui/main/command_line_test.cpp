/*
 * Checks ParseCommandLine case by case: which arguments set the usage and single-mode flags, and
 * which one becomes the file.
 */
#include "ui/main/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LineCase {
  const char* name;
  std::vector<std::string> arguments;
  bool usage;
  bool single;
  std::string file;
};

// Switches match in any case. A usage switch leaves single mode and the file unset, an unknown
// switch or an absolute path counts as the file, only the first file is kept, and an empty
// argument stops parsing.
const LineCase kLines[] = {
    {"nothing_is_system_mode", {}, false, false, ""},
    {"question_mark", {"/?"}, true, false, ""},
    {"h_in_capitals", {"/H"}, true, false, ""},
    {"usage_wins_over_what_follows", {"/h", "/single", "a.762S"}, true, false, ""},
    {"single_in_capitals", {"/SINGLE"}, false, true, ""},
    {"single_after_the_file", {"x.762", "/Single"}, false, true, "x.762"},
    {"file_kept_as_typed", {"Plant North.762S"}, false, false, "Plant North.762S"},
    {"absolute_path_is_a_file", {"/tmp/plant/a.762S"}, false, false, "/tmp/plant/a.762S"},
    {"second_file_ignored", {"/srv/a.762S", "b.762S"}, false, false, "/srv/a.762S"},
    {"unknown_switch_is_a_file", {"/singles"}, false, false, "/singles"},
    {"empty_argument_ends_the_line", {"", "/single", "a.762S"}, false, false, ""},
};

TEST(CommandLine, SwitchesAndTheFile) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.name);
    const ui::CommandLine line = ui::ParseCommandLine(c.arguments);
    EXPECT_EQ(line.usage, c.usage);
    EXPECT_EQ(line.singleMode, c.single);
    EXPECT_EQ(line.file, c.file);
  }
}

}  // namespace
