/*
 * Checks two pure rules of the main window: the caption, the title alone while no file is named,
 * else the short name, a space and the file; and which dragged file a drop takes, the first whose
 * name ends in the system extension.
 */
#include "ui/main/window_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(WindowRules, CaptionIsTheTitleUntilThereIsAFile) {
  EXPECT_EQ(ui::WindowCaption("762RM Configuration System Utility", "762RM", ""),
            "762RM Configuration System Utility");
  EXPECT_EQ(ui::WindowCaption("762RM Configuration System Utility", "762RM", "/srv/north.762S"),
            "762RM /srv/north.762S");
  EXPECT_EQ(ui::WindowCaption("762RM Configuration System Utility", "762RM",
                              "mast.762 [01234567890]"),
            "762RM mast.762 [01234567890]");
}

struct DropCase {
  const char* name;
  std::vector<std::string> files;
  std::optional<std::string> taken;
};

// Only the name's end counts: a folder named like a system file is passed over, and letter case
// does not matter.
const DropCase kDrops[] = {
    {"system_file", {"/srv/north.762S"}, "/srv/north.762S"},
    {"first_system_file_of_several", {"/srv/a.762", "/srv/b.762S", "/srv/c.762S"}, "/srv/b.762S"},
    {"folder_named_like_a_system_file", {"/data/x.762Sold/a.762S"}, "/data/x.762Sold/a.762S"},
    {"extension_in_another_letter_case", {"/srv/NORTH.762s"}, "/srv/NORTH.762s"},
    {"extension_not_at_the_end", {"/srv/north.762S.bak", "/srv/x.762S/north"}, std::nullopt},
    {"nothing_dragged", {}, std::nullopt},
};

TEST(WindowRules, DroppedFileIsTheFirstWithTheSystemExtension) {
  for (const DropCase& c : kDrops) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::DroppedSystemFile(c.files, ".762S"), c.taken);
  }
}

}  // namespace
