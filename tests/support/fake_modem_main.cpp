// fake_modem: serves a fake 762R-M modem on a pseudo-terminal until SIGINT or SIGTERM, so the
// program can be tried without hardware and window tests can drive a modem in another process.
// Prints the slave path and the K762_PORTS entry to use, then answers each control command read
// from standard input with one line.

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fake_modem.h"
#include "fake_modem_controls.h"

namespace {

using testsupport::ControlTarget;
using testsupport::FakeModem;

bool wantsHelp(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

// SIGINT and SIGTERM are blocked before the fake's thread starts, so only the descriptor sees
// them; whatever mask or disposition the parent left is set right first.
int stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  int fd = signalfd(-1, &set, SFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("signalfd: ") + std::strerror(errno));
  return fd;
}

// Runs each complete line as a control command.
void runLines(ControlTarget& target, std::string& pending) {
  for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
    std::cout << testsupport::runControlLine(target, std::string_view(pending).substr(0, end))
              << std::endl;
    pending.erase(0, end + 1);
  }
}

// Serves control commands from standard input until a stop signal. Standard input may end (or
// be /dev/null) without ending the fake, unless --exit-on-eof asks for it.
void serveUntilStopped(ControlTarget& target, int signals) {
  pollfd fds[2] = {{signals, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  nfds_t count = 2;
  std::string pending;
  while (true) {
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    if (fds[0].revents & POLLIN) return;
    if (count == 2 && fds[1].revents) {
      char buffer[4096];
      ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n > 0) {
        pending.append(buffer, static_cast<std::size_t>(n));
        runLines(target, pending);
      } else if (n == 0 || errno != EINTR) {
        if (target.exitOnEndOfInput) return;
        count = 1;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (wantsHelp(arguments)) {
      std::cout << testsupport::controlUsage();
      return 0;
    }
    int signals = stopSignals();
    FakeModem modem;
    ControlTarget target(modem);
    testsupport::applyOptions(target, arguments);
    std::cout << "Fake 762R-M modem on " << modem.slavePath() << "\n"
              << "K762_PORTS=" << modem.portsEntry(target.comNumber) << std::endl;
    serveUntilStopped(target, signals);
    std::cout << "Stopped after " << modem.transcript().commandLines().size() << " command lines."
              << std::endl;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "fake_modem: " << e.what() << "\n";
    return 2;
  }
}
