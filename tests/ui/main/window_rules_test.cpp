#include "ui/main/window_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/file_extension.h"
#include "ui/system/system_tree.h"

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

const DropCase kDrops[] = {
    {"system_file", {"/srv/north.762S"}, "/srv/north.762S"},
    {"first_system_file_of_several", {"/srv/a.762", "/srv/b.762S", "/srv/c.762S"}, "/srv/b.762S"},
    {"folder_named_like_a_system_file", {"/data/x.762Sold/a.762S"}, "/data/x.762Sold/a.762S"},
    {"nothing_dragged", {}, std::nullopt},
};

TEST(WindowRules, DroppedFileIsTheFirstWithTheSystemExtension) {
  for (const DropCase& c : kDrops) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::DroppedSystemFile(c.files, ".762S"), c.taken);
  }
}

// A file's kind is the last suffix of its name, in any letter case: a drop takes a system file so
// named, and Save As adds the kind's extension only to a name without it.
TEST(WindowRules, ExtensionsAreTheLastSuffixInAnyLetterCase) {
  const struct {
    const char* file;
    bool dropped;                // a system file for a drop
    const char* savedAsSystem;   // Save As of a system file (".762S")
    const char* savedAsUnit;     // Save As of a unit file (".762")
  } cases[] = {
      {"/a/north.762S", true, "/a/north.762S", "/a/north.762S.762"},
      {"/a/north.762s", true, "/a/north.762s", "/a/north.762s.762"},
      {"/a/NORTH.762s", true, "/a/NORTH.762s", "/a/NORTH.762s.762"},
      {"/a/north", false, "/a/north.762S", "/a/north.762"},
      {"/a/mast.762", false, "/a/mast.762.762S", "/a/mast.762"},
      {"/a/MAST.762", false, "/a/MAST.762.762S", "/a/MAST.762"},
      {"/a/north.762S.bak", false, "/a/north.762S.bak.762S", "/a/north.762S.bak.762"},
      {"/a/x.762S/north", false, "/a/x.762S/north.762S", "/a/x.762S/north.762"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ui::DroppedSystemFile({c.file}, ".762S").has_value(), c.dropped);
    EXPECT_EQ(ui::TFrame_Connections::WithSystemExtension(c.file, ".762S"), c.savedAsSystem);
    EXPECT_EQ(files::WithFileExtension(c.file, ".762"), c.savedAsUnit);
  }
}

}  // namespace
