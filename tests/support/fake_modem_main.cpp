// fake_modem: serves a fake 762R-M modem on a pseudo-terminal until SIGINT or SIGTERM, so the
// program can be tried without hardware. Prints the slave path and the K762_PORTS entry to use.

#include <signal.h>

#include <charconv>
#include <chrono>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "command_table.h"
#include "fake_modem.h"

namespace {

using std::chrono::milliseconds;
using testsupport::FakeModem;
using testsupport::FakeUnit;
using testsupport::RadioNetwork;

struct Setup {
  int comNumber = 7;
  RadioNetwork network;
  std::vector<std::function<void(FakeModem&)>> knobs;
};

int toInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) {
    throw std::invalid_argument("not a number: '" + std::string(text) + "'");
  }
  return value;
}

milliseconds toMs(std::string_view text) { return milliseconds(toInt(text)); }

// "\r" and "\n" in an option's text become CR and LF.
std::string unescapeLineEnds(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
      out += text[++i] == 'r' ? '\r' : '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

void applyToLocal(Setup& s, std::string_view items) {
  if (!testsupport::applyItems(s.network.local(), items)) {
    throw std::invalid_argument("the unit refuses the items '" + std::string(items) + "'");
  }
  s.network.local().saved = s.network.local().settings;
}

struct Option {
  std::string_view name;
  std::string_view value;  // empty: a flag
  std::string_view help;
  std::function<void(Setup&, std::string_view)> apply;
};

const std::vector<Option>& options() {
  static const std::vector<Option> table = {
      {"--com", "N", "COM number of the K762_PORTS entry (default 7)",
       [](Setup& s, std::string_view v) { s.comNumber = toInt(v); }},
      {"--firmware", "X.YY", "firmware version of the local unit (default 3.10)",
       [](Setup& s, std::string_view v) { s.network.local().identity.firmware = v; }},
      {"--serial", "DIGITS", "serial number, or EMPTY (default 01234567890)",
       [](Setup& s, std::string_view v) { s.network.local().identity.serialNumber = v; }},
      {"--board", "TEXT", "radio board text (default \"Q310W V1.07\")",
       [](Setup& s, std::string_view v) { s.network.local().identity.radioBoard = v; }},
      {"--hardware-rev", "TEXT", "hardware revision (default C)",
       [](Setup& s, std::string_view v) { s.network.local().identity.hardwareRev = v; }},
      {"--advanced-password", "TEXT", "password of the protected command mode",
       [](Setup& s, std::string_view v) { s.network.local().advancedPassword = v; }},
      {"--remote-password", "TEXT", "remote access password of the local unit",
       [](Setup& s, std::string_view v) { s.network.local().remotePassword = v; }},
      {"--typed-echo", "none|plain|masked",
       "how the local unit shows what is typed at its prompts (default none)",
       [](Setup& s, std::string_view v) {
         using Echo = FakeUnit::TypedEcho;
         if (v != "none" && v != "plain" && v != "masked")
           throw std::invalid_argument("--typed-echo takes none, plain or masked");
         s.network.local().typedEcho =
             v == "plain" ? Echo::Plain : (v == "masked" ? Echo::Masked : Echo::None);
       }},
      {"--set", "ITEMS", "write items applied and saved at start, e.g. \"&M1 S7=9\"",
       [](Setup& s, std::string_view v) { applyToLocal(s, v); }},
      {"--remote", "ADDRESS[:PASSWORD]",
       "add a remote unit, with a remote access password if given (repeatable; every repeater "
       "of a dialled path must be one)",
       [](Setup& s, std::string_view v) {
         auto colon = v.find(':');
         FakeUnit& remote = s.network.addRemote(toInt(v.substr(0, colon)));
         if (colon != std::string_view::npos) remote.remotePassword = v.substr(colon + 1);
       }},
      {"--session", "ADDRESS", "start in a radio session with that remote unit",
       [](Setup& s, std::string_view v) { s.network.startSession(toInt(v)); }},
      {"--reply-delay", "MS", "delay before each answer",
       [](Setup& s, std::string_view v) {
         s.knobs.push_back([d = toMs(v)](FakeModem& m) { m.setReplyDelay(d); });
       }},
      {"--line-gap", "MS", "gap between answer lines",
       [](Setup& s, std::string_view v) {
         s.knobs.push_back([d = toMs(v)](FakeModem& m) { m.setLineGap(d); });
       }},
      {"--clear-delay", "MS", "extra time the unit takes for \"&P=\"",
       [](Setup& s, std::string_view v) {
         s.knobs.push_back([d = toMs(v)](FakeModem& m) { m.setRoutingClearDelay(d); });
       }},
      {"--silence", "N", "ignore the first N commands",
       [](Setup& s, std::string_view v) {
         s.knobs.push_back([n = toInt(v)](FakeModem& m) { m.silenceNext(n); });
       }},
      {"--garble", "N", "garble the echo of the first N commands",
       [](Setup& s, std::string_view v) {
         s.knobs.push_back([n = toInt(v)](FakeModem& m) { m.garbleNextEchoes(n); });
       }},
      {"--late", "N:MS", "answer the first N commands only MS after they arrived",
       [](Setup& s, std::string_view v) {
         auto colon = v.find(':');
         if (colon == std::string_view::npos) throw std::invalid_argument("--late needs N:MS");
         s.knobs.push_back([n = toInt(v.substr(0, colon)),
                            d = toMs(v.substr(colon + 1))](FakeModem& m) { m.answerLate(n, d); });
       }},
      {"--answer", "N:TEXT",
       "answer the command after the first N with TEXT instead (\\r and \\n are CR and LF)",
       [](Setup& s, std::string_view v) {
         auto colon = v.find(':');
         if (colon == std::string_view::npos) throw std::invalid_argument("--answer needs N:TEXT");
         s.knobs.push_back([n = toInt(v.substr(0, colon)),
                            text = unescapeLineEnds(v.substr(colon + 1))](FakeModem& m) {
           m.answerWith(text, n);
         });
       }},
      {"--vanish", "BYTES", "vanish after this many bytes of the first answer",
       [](Setup& s, std::string_view v) {
         s.knobs.push_back([n = toInt(v)](FakeModem& m) { m.vanishDuringNextReply(n); });
       }},
      {"--unprefixed", "", "answer without \"<d>\" in a radio session",
       [](Setup& s, std::string_view) {
         s.knobs.push_back([](FakeModem& m) { m.setUnprefixedAnswers(true); });
       }},
      {"--pacing", "", "send each byte in its wire time at the line's speed",
       [](Setup& s, std::string_view) {
         s.knobs.push_back([](FakeModem& m) { m.setPacing(true); });
       }},
      {"--drop-session", "", "drop the radio session when a link or radio setting changes",
       [](Setup& s, std::string_view) {
         s.knobs.push_back([](FakeModem& m) { m.setDropSessionOnLinkChange(true); });
       }},
      {"--hayes-framing", "", "frame each answer line with a CR LF before it",
       [](Setup& s, std::string_view) {
         s.knobs.push_back([](FakeModem& m) { m.setFraming(FakeModem::Framing::HayesV1); });
       }},
      {"--hold", "", "hold the port's lock, as another program would",
       [](Setup& s, std::string_view) { s.knobs.push_back([](FakeModem& m) { m.holdPort(); }); }},
  };
  return table;
}

void printUsage() {
  std::cout << "Usage: fake_modem [options]\n"
               "Serves a fake 762R-M modem on a pseudo-terminal until interrupted.\n\n";
  for (const Option& option : options()) {
    std::string left =
        std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
    left.resize(std::max<std::size_t>(left.size() + 2, 30), ' ');
    std::cout << "  " << left << option.help << "\n";
  }
}

Setup parseArguments(int argc, char** argv) {
  Setup setup;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      printUsage();
      std::exit(0);
    }
    const Option* found = nullptr;
    for (const Option& option : options()) {
      if (option.name == argument) found = &option;
    }
    if (!found) throw std::invalid_argument("unknown option " + std::string(argument));
    std::string_view value;
    if (!found->value.empty()) {
      if (++i >= argc) throw std::invalid_argument(std::string(argument) + " needs a value");
      value = argv[i];
    }
    found->apply(setup, value);
  }
  return setup;
}

// Blocked before the fake's thread starts, so only sigwait sees them.
sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Setup setup = parseArguments(argc, argv);
    sigset_t signals = stopSignals();
    FakeModem modem(std::move(setup.network));
    for (const auto& knob : setup.knobs) knob(modem);
    std::cout << "Fake 762R-M modem on " << modem.slavePath() << "\n"
              << "K762_PORTS=" << modem.portsEntry(setup.comNumber) << std::endl;
    int signal = 0;
    sigwait(&signals, &signal);
    std::cout << "Stopped after " << modem.transcript().commandLines().size() << " command lines."
              << std::endl;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "fake_modem: " << e.what() << "\n";
    return 2;
  }
}
