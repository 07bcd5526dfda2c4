/*
 * Runs the fake modem as a child process and talks to it over a socket pair. The constructor keeps
 * or adds a transcript path and --exit-on-eof, then start spawns the child and reads its
 * K762_PORTS line for the COM number and slave path. control writes one command line and reads
 * back one answer line; change demands "ok". Every transcript query rereads the file from the
 * offset markTranscript last set and parses it. stop sends SIGTERM, waits up to the deadline,
 * falls back to SIGKILL and closes the channel; the destructor and a failed read both call it.
 */
#include "fake_modem_process.h"
#include "wait_until.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// Passed to posix_spawn so the child inherits the test's own environment, including any K762_PORTS
// it set.
extern char** environ;

namespace testsupport {

namespace {

constexpr std::string_view kPortsPrefix = "K762_PORTS=";
// How often transcript waits reread the file and how often stop polls waitpid.
constexpr std::chrono::milliseconds kPollStep{2};

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Clamped at 0 because poll treats a negative timeout as waiting forever; a past deadline gives
// one immediate check instead.
int remainingMs(FakeModemProcess::Clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      until - FakeModemProcess::Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// The COM number of a K762_PORTS entry ("3=/dev/pts/5"); nullopt when it has none.
std::optional<int> entryNumber(std::string_view entry) {
  while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
  // from_chars reads only the leading digits: "3=/dev/pts/5" gives 3 and stops at '='. It does not
  // skip spaces, hence the loop above. An entry not starting with a digit, such as "=x", gives
  // nullopt.
  int number = 0;
  auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), number);
  if (ec != std::errc{}) return std::nullopt;
  return number;
}

// The child's standard input and output are one end of a socket pair, so a command written to a
// child that has gone fails with EPIPE rather than a SIGPIPE to the test.
pid_t spawn(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
            int channel) {
  // argv points into program and the caller's strings, which outlive the spawn; the trailing
  // nullptr is the end marker exec requires.
  std::vector<char*> argv;
  std::string program = executable.string();
  argv.push_back(program.data());
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the new descriptors, so the child keeps stdin and stdout while
  // the original channel descriptor closes at exec.
  posix_spawn_file_actions_adddup2(&actions, channel, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, channel, STDOUT_FILENO);
  // Whatever the test blocked or ignored, the fake starts with the default signal handling.
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaults, signal);
  // Without the flags below, both the mask and the defaults would be ignored.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  // posix_spawn returns its error instead of setting errno, so it is copied into errno for fail's
  // message.
  int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    errno = error;
    fail("cannot start " + program);
  }
  return pid;
}

}  // namespace

FakeModemProcess::FakeModemProcess(const std::filesystem::path& executable,
                                   std::vector<std::string> options) {
  // A --transcript without a following value falls to the else branch, which adds a path inside
  // folder_.
  auto named = std::find(options.begin(), options.end(), "--transcript");
  if (named != options.end() && named + 1 != options.end()) {
    transcriptPath_ = *(named + 1);
  } else {
    transcriptPath_ = folder_.path() / "transcript.txt";
    options.insert(options.end(), {"--transcript", transcriptPath_.string()});
  }
  // The fake ends when this process lets go of its input, even after a crash.
  options.push_back("--exit-on-eof");
  start(executable, options);
}

FakeModemProcess::~FakeModemProcess() { stop(); }

void FakeModemProcess::start(const std::filesystem::path& executable,
                             const std::vector<std::string>& arguments) {
  int channels[2];
  // SOCK_CLOEXEC keeps both ends out of any other child; this child gets channels[1] only through
  // the dup2 actions.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channels) != 0) fail("socketpair");
  try {
    pid_ = spawn(executable, arguments, channels[1]);
  } catch (...) {
    ::close(channels[0]);
    ::close(channels[1]);
    throw;
  }
  ::close(channels[1]);
  // The parent's copy of the child's end is closed, so the child's exit shows as end-of-file here,
  // and closing channel_ gives the child end-of-file for --exit-on-eof.
  channel_ = channels[0];
  try {
    readPortsLine();
  } catch (...) {
    // A throwing constructor runs no destructor, so the child is killed and reaped here.
    stop();
    throw;
  }
}

// The fake prints its slave path, then "K762_PORTS=<n>=<path>" once it serves.
void FakeModemProcess::readPortsLine() {
  // One deadline covers the whole search, so earlier lines such as the slave path don't each
  // restart it.
  auto until = Clock::now() + kDeadline;
  while (true) {
    std::string line = readLine(until);
    if (!line.starts_with(kPortsPrefix)) continue;
    std::string_view entry = std::string_view(line).substr(kPortsPrefix.size());
    auto equals = entry.find('=');
    // For "K762_PORTS=3=/dev/pts/5" the entry is "3=/dev/pts/5": equals is 1, number 3, slave path
    // "/dev/pts/5".
    auto number = entryNumber(entry);
    if (equals == std::string_view::npos || !number) {
      throw std::runtime_error("fake_modem printed a malformed entry: " + line);
    }
    comNumber_ = *number;
    slavePath_ = entry.substr(equals + 1);
    return;
  }
}

// Returns the next line without its newline; bytes after it stay in pending_, because one read can
// hold several lines.
std::string FakeModemProcess::readLine(Clock::time_point until) {
  while (true) {
    auto end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    pollfd ready{channel_, POLLIN, 0};
    int n = ::poll(&ready, 1, remainingMs(until));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("poll on fake_modem's output");
    if (n == 0) throw std::runtime_error("fake_modem did not answer in time");
    char buffer[1024];
    ssize_t got = ::read(channel_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 means the child closed its end; stop reaps it so its exit status goes into the
    // error.
    if (got <= 0) {
      int status = stop();
      throw std::runtime_error("fake_modem ended (exit status " + std::to_string(status) +
                               ") before it answered; its message is on stderr");
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string FakeModemProcess::portsEntry() const {
  return std::to_string(comNumber_) + "=" + slavePath_;
}

// Example: current "1=/dev/ttyS0;3=/dev/old" with COM 3 gives "1=/dev/ttyS0;3=/dev/pts/5". Entries
// with our number are dropped, entries without a number are kept, and null or empty input gives
// just our entry.
std::string FakeModemProcess::mergedPorts(const char* current) const {
  std::string merged;
  std::string_view rest = current ? current : "";
  while (!rest.empty()) {
    auto end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (entry.empty() || entryNumber(entry) == comNumber_) continue;
    merged.append(entry).append(";");
  }
  return merged + portsEntry();
}

std::string FakeModemProcess::control(std::string_view command) {
  if (channel_ < 0) throw std::runtime_error("fake_modem has stopped");
  std::string line = std::string(command) + "\n";
  for (std::size_t sent = 0; sent < line.size();) {
    // MSG_NOSIGNAL turns writing to a gone child into EPIPE; the loop resends whatever a partial
    // send left.
    ssize_t n = ::send(channel_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot send '" + std::string(command) + "' to fake_modem");
    sent += static_cast<std::size_t>(n);
  }
  // Each command gets exactly one answer line, with a fresh deadline.
  return readLine(Clock::now() + kDeadline);
}

void FakeModemProcess::change(std::string_view command) {
  std::string answer = control(command);
  if (answer != "ok") {
    throw std::runtime_error("fake_modem refused '" + std::string(command) + "': " + answer);
  }
}

std::string FakeModemProcess::transcriptText() const {
  std::ifstream in(transcriptPath_, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Text before transcriptMark_ was consumed by markTranscript; a file still shorter than the
  // mark, or missing, reads as empty.
  return text.size() > transcriptMark_ ? text.substr(transcriptMark_) : std::string();
}

std::vector<TranscriptRecord> FakeModemProcess::transcript() const {
  return parseTranscriptText(transcriptText());
}

std::vector<std::string> FakeModemProcess::commandLines() const {
  std::vector<std::string> lines;
  for (auto& record : transcript()) {
    if (record.kind == TranscriptRecord::Kind::Command) lines.push_back(std::move(record.bytes));
  }
  return lines;
}

int FakeModemProcess::count(std::string_view line) const {
  auto lines = commandLines();
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::string FakeModemProcess::joined(TranscriptRecord::Kind kind) const {
  std::string bytes;
  for (const auto& record : transcript()) {
    if (record.kind == kind) bytes += record.bytes;
  }
  return bytes;
}

std::string FakeModemProcess::received() const { return joined(TranscriptRecord::Kind::Received); }

std::string FakeModemProcess::sent() const { return joined(TranscriptRecord::Kind::Sent); }

bool FakeModemProcess::waitForCommands(std::size_t n, std::chrono::milliseconds deadline) const {
  return WaitUntil([&] { return commandLines().size() >= n; }, deadline, kPollStep);
}

bool FakeModemProcess::waitForSent(std::string_view tail, std::chrono::milliseconds deadline) const {
  return WaitUntil([&] { return sent().ends_with(tail); }, deadline, kPollStep);
}

void FakeModemProcess::markTranscript() {
  std::string text = transcriptText();
  // The mark is relative to the previous one, so adding keeps it an absolute offset: mark 0 and
  // text "a\nb" give 2, leaving "b" visible.
  transcriptMark_ += text.rfind('\n') + 1;  // npos + 1 is 0: nothing complete yet
}

int FakeModemProcess::stop() noexcept {
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  auto until = Clock::now() + kDeadline;
  int status = 0;
  pid_t done = 0;
  // WNOHANG returns 0 while the child still runs, so this polls until it exits or the deadline
  // passes.
  while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < until) {
    std::this_thread::sleep_for(kPollStep);
  }
  if (done == 0) {
    ::kill(pid_, SIGKILL);
    done = ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  ::close(channel_);
  channel_ = -1;
  if (done < 0) return -1;
  // A signal death maps to 128 plus its number, so SIGKILL gives 137; -1 means no child was
  // running or waitpid failed.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace testsupport
