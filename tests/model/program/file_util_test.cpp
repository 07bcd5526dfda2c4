/*
 * Tests SaveLinesToFile, which joins lines with CR LF and puts no break after the last one. It
 * replaces an existing file in place and keeps that file's permissions, and it writes through a
 * symbolic link without replacing the link. A save that fails raises EInOutError and leaves no
 * stray file. Each test works in its own TempDir, and FolderEntries checks that the folder holds
 * only the expected names afterwards.
 */
#include "model/program/file_util.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Returns the bare names of the folder's direct entries in iteration order; every caller compares
// the result with a single name, so order never matters.
std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

TEST(SaveLinesToFile, JoinsLinesWithCrLfAndNoTrailingBreak) {
  struct Case {
    std::string_view name;
    std::vector<std::string> lines;
    std::string bytes;
  };
  // Each empty string still gets its separator, so a trailing empty line ends the bytes with CR
  // LF: "a","","c","" gives "a\r\n\r\nc\r\n".
  const Case cases[] = {
      {"two_lines", {"a", "b"}, "a\r\nb"},
      {"no_lines", {}, ""},
      {"one_line", {"only"}, "only"},
      {"blank_lines_kept", {"a", "", "c", ""}, "a\r\n\r\nc\r\n"},
  };
  // One folder serves every case, so each save overwrites report.txt, and the final check shows
  // that repeated saves leave no second file beside it.
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model::SaveLinesToFile(dir.path() / "report.txt", c.lines);
    EXPECT_EQ(dir.read("report.txt"), c.bytes);
  }
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"report.txt"});
}

TEST(SaveLinesToFile, ReplacesAnExistingFileKeepingItsPermissions) {
  TempDir dir;
  // The older text is longer than "new", so reading back exactly "new" shows the file was
  // truncated, not just overwritten from the front.
  const fs::path file = dir.write("report.txt", "an older and longer report\r\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  model::SaveLinesToFile(file, {"new"});
  EXPECT_EQ(dir.read("report.txt"), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SaveLinesToFile, WritesThroughALinkAndKeepsTheLink) {
  TempDir dir;
  const fs::path real = dir.write("real.txt", "old");
  fs::create_symlink(real, dir.path() / "link.txt");
  model::SaveLinesToFile(dir.path() / "link.txt", {"x", "y"});
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
  EXPECT_EQ(dir.read("real.txt"), "x\r\ny");
}

TEST(SaveLinesToFile, FailureRaisesAndLeavesNothingBehind) {
  TempDir dir;
  fs::create_directory(dir.path() / "taken");
  dir.write("taken/keep.txt", "kept");
  struct Case {
    std::string_view name;
    fs::path target;
  };
  // One case fails because the parent folder is missing, the other because a folder already holds
  // the target's name.
  const Case cases[] = {
      {"missing_folder", dir.path() / "absent" / "report.txt"},
      {"target_is_a_folder", dir.path() / "taken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      model::SaveLinesToFile(c.target, {"a", "b"});
      ADD_FAILURE() << "no error raised";
    } catch (const model::EInOutError& error) {
      EXPECT_NE(error.ErrorCode, 0);
      EXPECT_NE(std::string(error.what()).find(c.target.string()), std::string::npos)
          << error.what();
    }
  }
  // Neither failure may leave a partly written file, and the folder that was in the way must keep
  // its contents.
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"taken"});
  EXPECT_EQ(dir.read("taken/keep.txt"), "kept");
}

}  // namespace
