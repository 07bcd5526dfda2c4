/*
 * Tests the capture file, which copies bytes the terminal sees into a file on disk. Each test sets
 * a file name, switches the mode with SetMode and writes through the Write helper. It then reads
 * the file back whole to compare. In the mode switches, on creates or truncates, append opens an
 * existing file and off closes it. The fixture gives every test a fresh temporary folder and its
 * own TZlCaptureFile, so paths built by File never collide between tests. Failures to open or
 * write are checked through exceptions, Mode and LastError.
 */
#include "capture_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "terminal_error.h"
#include "temp_dir.h"

namespace terminal {
namespace {

// Reads in binary mode so CR/LF pairs and every byte value come back unchanged; a missing file
// yields an empty string.
std::string ReadFile(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& name, const std::string& text) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the caller opens or reads the file.
  std::ofstream(name, std::ios::binary) << text;
}

// Adapts a std::string to the byte pointer and length that TZlCaptureFile::Write takes, and
// returns Write's result unchanged.
bool Write(TZlCaptureFile& capture, const std::string& bytes) {
  return capture.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class CaptureFileTest : public ::testing::Test {
 protected:
  std::filesystem::path File(const char* name) const { return folder.path() / name; }
  testsupport::TempDir folder;
  TZlCaptureFile capture;
};

TEST_F(CaptureFileTest, OnTruncatesAppendKeepsAndEveryByteGoesInRaw) {
  std::string all(256, '\0');
  // Each of the 256 byte values once, 0 first, so the read-back proves no byte is translated or
  // dropped.
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  const auto name = File("log.txt");
  WriteFile(name, "old");
  capture.SetFileName(name.string());
  capture.SetMode(TZlCaptureMode::cmOn);
  EXPECT_EQ(capture.Mode(), TZlCaptureMode::cmOn);
  ASSERT_TRUE(Write(capture, all));
  EXPECT_EQ(ReadFile(name), all) << "written through at once, old content gone";
  capture.SetMode(TZlCaptureMode::cmAppend);  // ignored while on
  capture.SetMode(TZlCaptureMode::cmOff);
  EXPECT_EQ(capture.Mode(), TZlCaptureMode::cmOff);
  // While off, Write still reports success, but the bytes are not stored: the final content
  // checked below has no "lost".
  EXPECT_TRUE(Write(capture, "lost"));
  capture.SetMode(TZlCaptureMode::cmAppend);
  EXPECT_EQ(capture.Mode(), TZlCaptureMode::cmOn) << "append reads back as on";
  // These bytes land after the 256 written earlier, so append keeps the old content rather than
  // truncating it.
  Write(capture, "\r\nmore");
  capture.SetMode(TZlCaptureMode::cmOff);
  EXPECT_EQ(ReadFile(name), all + "\r\nmore");
}

// The descriptor flags of the open file of that path in this process; nullopt when none is open.
std::optional<int> DescriptorFlagsOf(const std::filesystem::path& file) {
  // Each entry is a symlink named by a descriptor number and pointing at the file it has open;
  // this relies on Linux's /proc.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // With an error_code, read_symlink does not throw on an entry it cannot read; it yields an
    // empty path, which never equals the file.
    if (std::filesystem::read_symlink(entry.path(), error) != file) continue;
    // Only the first descriptor open on the path is examined; the caller tests FD_CLOEXEC in the
    // returned flag word.
    return ::fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
  }
  return std::nullopt;
}

// A program started from the terminal's process (a browser from the About box) must not inherit
// the capture file.
TEST_F(CaptureFileTest, TheFileIsClosedOnExecInBothModes) {
  const auto name = File("log.txt");
  // The file must exist so that the append pass can open it.
  WriteFile(name, "old");
  for (TZlCaptureMode mode : {TZlCaptureMode::cmOn, TZlCaptureMode::cmAppend}) {
    SCOPED_TRACE(mode == TZlCaptureMode::cmOn ? "on" : "append");
    capture.SetFileName(name.string());
    capture.SetMode(mode);
    const std::optional<int> flags = DescriptorFlagsOf(name);
    ASSERT_TRUE(flags.has_value()) << "the capture file is not open";
    EXPECT_TRUE(*flags & FD_CLOEXEC);
    // After switching off, no descriptor on the path may remain, so each pass of the loop starts
    // with none open.
    capture.SetMode(TZlCaptureMode::cmOff);
    EXPECT_FALSE(DescriptorFlagsOf(name).has_value());
  }
}

TEST_F(CaptureFileTest, ANewNameWhileCapturingStartsTheNewFile) {
  capture.SetFileName(File("a.txt").string());
  capture.SetMode(TZlCaptureMode::cmOn);
  Write(capture, "one");
  WriteFile(File("b.txt"), "stale");
  // A new name while capture is on closes a.txt and opens b.txt; b.txt ending as "two" shows its
  // "stale" content was truncated.
  capture.SetFileName(File("b.txt").string());
  Write(capture, "two");
  capture.SetMode(TZlCaptureMode::cmOff);
  EXPECT_EQ(ReadFile(File("a.txt")), "one");
  EXPECT_EQ(ReadFile(File("b.txt")), "two");
}

TEST_F(CaptureFileTest, AnEmptyNameIsTheDefaultFile) {
  const auto cwd = std::filesystem::current_path();
  // The default name is relative, so the working directory is moved into the temporary folder to
  // keep the file there. It is restored as soon as capture is off.
  std::filesystem::current_path(folder.path());
  capture.SetFileName("");
  capture.SetMode(TZlCaptureMode::cmOn);
  Write(capture, "x");
  capture.SetMode(TZlCaptureMode::cmOff);
  std::filesystem::current_path(cwd);
  // An empty name is replaced by the default, which FileName reports back.
  EXPECT_EQ(capture.FileName(), "ZOLTTERM.CAP");
  EXPECT_EQ(ReadFile(File("ZOLTTERM.CAP")), "x");
}

TEST_F(CaptureFileTest, AFileThatCannotBeOpenedThrowsAndLeavesCaptureOff) {
  struct Case {
    const char* name;
    std::filesystem::path file;
    TZlCaptureMode mode;
    const char* message;
  };
  // Creating fails because the folder is missing; appending fails because the file is missing.
  // Each message must name the failure and quote the path.
  const Case cases[] = {
      {"create_in_missing_folder", File("none") / "log.txt", TZlCaptureMode::cmOn,
       "Cannot create file"},
      {"append_to_missing_file", File("missing.txt"), TZlCaptureMode::cmAppend,
       "Cannot open file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    capture.SetFileName(c.file.string());
    try {
      capture.SetMode(c.mode);
      ADD_FAILURE() << "no exception";
    } catch (const ETerminalError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.file.string()), std::string::npos);
    }
    // A failed open leaves the mode off, not the requested one.
    EXPECT_EQ(capture.Mode(), TZlCaptureMode::cmOff);
  }
}

TEST_F(CaptureFileTest, AWriteThatFailsSwitchesCaptureOff) {
  // /dev/full opens normally but fails every write for lack of space, so a write error can be
  // produced on demand.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  capture.SetFileName("/dev/full");
  capture.SetMode(TZlCaptureMode::cmOn);
  EXPECT_FALSE(Write(capture, "the disk is full"));
  EXPECT_EQ(capture.Mode(), TZlCaptureMode::cmOff);
  EXPECT_NE(capture.LastError().find("/dev/full"), std::string::npos);
  // Once a failure has switched capture off, later writes are not attempted and report success,
  // like any write while off.
  EXPECT_TRUE(Write(capture, "nothing more is tried"));
}

}  // namespace
}  // namespace terminal
