#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "temp_dir.h"
#include "transcript_file.h"

namespace testsupport {

// The fake_modem executable run as a child process, for tests that cannot host the fake in their
// own process (a program's windows, which must not share its threads) or that change the modem
// between two reads through its control commands.
//
// The path of the executable comes from the build: a test target that calls the CMake function
// k762_use_fake_modem_executable(target) gets K762_FAKE_MODEM_EXECUTABLE defined as its path.
//
//   FakeModemProcess fake(K762_FAKE_MODEM_EXECUTABLE, {"--com", "3", "--serial", "555"});
//   ScopedEnv ports("K762_PORTS", fake.mergedPorts(std::getenv("K762_PORTS")));
//   ... the program reads COM3 ...
//   fake.change("status S31=5");
//   EXPECT_EQ(fake.count("ATS31?\r"), 1);
//
// Not thread-safe: one thread drives it. The child gets SIGTERM when the thread that started it
// ends, so no fake outlives a test that crashed.
class FakeModemProcess {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kDeadline{20};

  // Starts the executable with the options and returns once it serves (its K762_PORTS line has
  // come). A transcript file in a folder of its own is added unless the options name one.
  // Throws std::runtime_error when it cannot start or ends first (its message goes to stderr).
  FakeModemProcess(const std::filesystem::path& executable, std::vector<std::string> options);
  // Stops the child (stop()).
  ~FakeModemProcess();
  FakeModemProcess(const FakeModemProcess&) = delete;
  FakeModemProcess& operator=(const FakeModemProcess&) = delete;

  pid_t pid() const { return pid_; }
  int comNumber() const { return comNumber_; }
  const std::string& slavePath() const { return slavePath_; }
  // This fake's K762_PORTS entry: "3=/dev/pts/5".
  std::string portsEntry() const;
  // A K762_PORTS text (nullptr or empty: none) with this fake's entry in place of any other for
  // its COM number, so fakes on other numbers stay mapped.
  std::string mergedPorts(const char* current) const;

  // Sends one control command ("set &M1", "silence 2") and returns its answer line: "ok" or
  // "error: <why>". Throws std::runtime_error when no answer comes in time.
  std::string control(std::string_view command);
  // As control(), and throws std::runtime_error with the answer unless it is "ok".
  void change(std::string_view command);

  // The transcript file and its records since the last markTranscript().
  const std::filesystem::path& transcriptPath() const { return transcriptPath_; }
  std::vector<TranscriptRecord> transcript() const;
  // The command lines received, each with its CR, and how often exactly this one came.
  std::vector<std::string> commandLines() const;
  int count(std::string_view line) const;
  // The bytes received and sent, joined.
  std::string received() const;
  std::string sent() const;
  // Waits until at least n command lines have come since the mark; false on time-out. A command
  // line is recorded before the fake answers it.
  bool waitForCommands(std::size_t n, std::chrono::milliseconds deadline = kDeadline) const;
  // Waits until the bytes sent since the mark end with these; false on time-out. Sent bytes are
  // recorded just after they went out, so an answer the test has read may not be there yet.
  bool waitForSent(std::string_view tail, std::chrono::milliseconds deadline = kDeadline) const;
  // Later reads of the transcript start after what it holds now.
  void markTranscript();

  // Sends SIGTERM and waits for the child (SIGKILL when it does not end in time). Returns its exit
  // status, or 128 + the signal that ended it; -1 once stopped before.
  int stop() noexcept;

 private:
  void start(const std::filesystem::path& executable, const std::vector<std::string>& arguments);
  void readPortsLine();
  std::string readLine(Clock::time_point until);
  std::string transcriptText() const;
  std::string joined(TranscriptRecord::Kind kind) const;

  TempDir folder_;
  std::filesystem::path transcriptPath_;
  std::size_t transcriptMark_ = 0;  // bytes of the file before the mark
  pid_t pid_ = -1;
  int channel_ = -1;  // the child's standard input and output
  std::string pending_;
  int comNumber_ = 0;
  std::string slavePath_;
};

}  // namespace testsupport
