/*
 * Parses the fake modem's controls from one table, kControls, both as command-line options at
 * start and as control lines read while it runs. Each row names a control, says what value follows
 * it and whether it may be given at start, while running or both, and holds either a modem action
 * on the ControlTarget or a unit action on a FakeUnit. applyOptions walks the argument list and
 * runCommand splits a line into name and value; both look up the row with findControl, read a
 * remote unit's address first for a "remote-" name, and reach the action through apply, which runs
 * unit actions inside the modem's edit. Failures are thrown as invalid_argument prefixed with the
 * control's name; runControlLine turns them into a single "error: ..." answer, and controlUsage
 * prints the table grouped by kind.
 */
#include "fake_modem_controls.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "command_table.h"

namespace testsupport {

namespace {

using std::chrono::milliseconds;

// Where a control can be given.
enum class ControlUse {
  // runCommand refuses a Start row with "is an option at start only"; applyOptions reports a
  // Running row as an unknown option.
  Start,    // an option only
  Running,  // a command only
  Both,
};
// What follows a control's name.
enum class ControlValue {
  // As an option a Value row takes the next argument; a Switch or None row takes none, so it gets
  // "" and switchedOn reads that as on. As a command the value is the rest of the line, and
  // runCommand refuses any text after a None row's name.
  Value,   // one value
  Switch,  // nothing (on); a command may add "on" or "off"
  None,    // nothing
};

using ModemAction = void (*)(ControlTarget&, std::string_view value);
using UnitAction = void (*)(FakeUnit&, std::string_view value);

// One option or command. Exactly one of modem and unit is set; a unit control acts on the local
// unit, or on a remote one in its remote form.
struct Control {
  std::string_view name;
  // Used only in the left column of controlUsage.
  std::string_view value;  // how the help text names the value
  ControlValue kind;
  ControlUse use;
  std::string_view help;
  // apply picks the action by whether unit is set, and findControl matches the remote form only on
  // rows with unit set.
  ModemAction modem = nullptr;
  UnitAction unit = nullptr;
};

// "remote-set" is the set row aimed at a remote unit, whose address comes as the first word of the
// value.
constexpr std::string_view kRemotePrefix = "remote-";

// from_chars has to consume the whole text: "12x" stops at the x and is refused, as are an empty
// text, a leading '+' or blank, and a value out of int's range; a leading '-' is accepted.
int toInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
    throw std::invalid_argument("not a number: '" + std::string(text) + "'");
  }
  return value;
}

// The sign is not checked here, so "-5" reaches the setter as -5 ms.
milliseconds toMs(std::string_view text) { return milliseconds(toInt(text)); }

// An empty value means on, so "--pacing" and a bare "pacing" command both switch it on.
bool switchedOn(std::string_view value) {
  if (value.empty() || value == "on") return true;
  if (value == "off") return false;
  throw std::invalid_argument("takes on or off, not '" + std::string(value) + "'");
}

// "N:REST" cut at its first colon.
std::pair<int, std::string_view> countAndRest(std::string_view value, std::string_view form) {
  // Cut at the first colon only: "2:OK\r:x" gives 2 and "OK\r:x". The count is not range-checked
  // here.
  auto colon = value.find(':');
  if (colon == std::string_view::npos) {
    throw std::invalid_argument("needs " + std::string(form) + ", not '" + std::string(value) + "'");
  }
  return {toInt(value.substr(0, colon)), value.substr(colon + 1)};
}

// "MS[:N]" (as the form names it): a time and a count, the fallback when the count is left out;
// neither given may be negative.
std::pair<milliseconds, int> timeAndCount(std::string_view value, std::string_view form,
                                          int fallback) {
  // substr(0, npos) is the whole text, so "250" gives 250 ms and the fallback, and "250:4" gives
  // 250 ms and 4. The sign check covers a given count only, which lets a caller's fallback be -1
  // while "250:-1" throws.
  auto colon = value.find(':');
  int ms = toInt(value.substr(0, colon));
  int count = colon == std::string_view::npos ? fallback : toInt(value.substr(colon + 1));
  if (ms < 0 || (colon != std::string_view::npos && count < 0)) {
    throw std::invalid_argument("needs " + std::string(form) + ", not '" + std::string(value) +
                                "'");
  }
  return {milliseconds(ms), count};
}

// "\r" and "\n" in a control's text become CR and LF.
std::string unescapeLineEnds(std::string_view text) {
  // Only the pairs \r and \n are replaced: "OK\r\n" written with backslashes becomes four bytes,
  // "\t" stays two characters and a trailing lone backslash is kept.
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

// Written items are also saved, as if the unit had been configured before the test.
void setItems(FakeUnit& unit, std::string_view items) {
  // saved is copied from settings only once applyItems has accepted the items; a refusal throws
  // before that.
  if (!applyItems(unit, items)) {
    throw std::invalid_argument("the unit refuses the items '" + std::string(items) + "'");
  }
  unit.saved = unit.settings;
}

void setStatus(FakeUnit& unit, std::string_view items) {
  // Unlike setItems, nothing is copied into saved.
  if (!applyStatusItems(unit, items)) {
    throw std::invalid_argument("not status register values: '" + std::string(items) +
                                "' (S9, S13 and S31 to S36 take 0 to 255)");
  }
}

void setTypedEcho(FakeUnit& unit, std::string_view value) {
  using Echo = FakeUnit::TypedEcho;
  // The word is checked before typedEcho is touched, so a wrong one leaves the unit as it was.
  if (value != "none" && value != "plain" && value != "masked") {
    throw std::invalid_argument("takes none, plain or masked, not '" + std::string(value) + "'");
  }
  unit.typedEcho = value == "plain" ? Echo::Plain : (value == "masked" ? Echo::Masked : Echo::None);
}

void setKeySavedResult(FakeUnit& unit, std::string_view value) {
  using Result = FakeUnit::KeySavedResult;
  if (value != "next-line" && value != "same-line") {
    throw std::invalid_argument("takes next-line or same-line, not '" + std::string(value) + "'");
  }
  unit.keySavedResult = value == "same-line" ? Result::SameLine : Result::NextLine;
}

// "by-kind", "items:N" (N items a line) or "width:N" (lines of N characters).
void setSettingsLayout(FakeUnit& unit, std::string_view value) {
  using Kind = SettingsLayout::Kind;
  // by-kind sets the default-constructed layout. "width:40" gives LineWidth with 40; "items:0" and
  // "columns:3" throw.
  if (value == "by-kind") {
    unit.settingsLayout = {};
    return;
  }
  auto colon = value.find(':');
  std::string_view kind = value.substr(0, colon);
  if (colon == std::string_view::npos || (kind != "items" && kind != "width")) {
    throw std::invalid_argument("takes by-kind, items:N or width:N, not '" + std::string(value) +
                                "'");
  }
  int count = toInt(value.substr(colon + 1));
  if (count < 1) throw std::invalid_argument("needs a count of at least 1");
  unit.settingsLayout = {kind == "items" ? Kind::ItemsPerLine : Kind::LineWidth,
                         static_cast<std::size_t>(count)};
}

// The address is parsed before edit, so "x:pw" throws without touching the network. For "12:pw"
// the password is everything after the first colon; "12" adds unit 12 without one.
void addRemote(ControlTarget& t, std::string_view value) {
  auto colon = value.find(':');
  int address = toInt(value.substr(0, colon));
  t.modem.edit([&](RadioNetwork& network) {
    if (network.remote(address)) {
      throw std::invalid_argument("there is a remote unit " + std::to_string(address) + " already");
    }
    FakeUnit& remote = network.addRemote(address);
    if (colon != std::string_view::npos) remote.remotePassword = value.substr(colon + 1);
  });
}

// The previous TranscriptFile is destroyed before the new one is made, so the two never exist at
// once and a repeated --transcript replaces the first.
void startTranscript(ControlTarget& t, std::string_view path) {
  t.transcript.reset();
  t.transcript = std::make_unique<TranscriptFile>(t.modem.transcript(), std::string(path));
}

// Rows are searched in this order by findControl and listed in this order within each group of
// controlUsage. Unit rows pass nullptr as the modem action and put their action in the unit slot.
constexpr Control kControls[] = {
    // The executable.
    {"com", "N", ControlValue::Value, ControlUse::Start,
     "COM number of the K762_PORTS entry (default 7)",
     [](ControlTarget& t, std::string_view v) { t.comNumber = toInt(v); }},
    {"transcript", "FILE", ControlValue::Value, ControlUse::Start,
     "write every byte received and sent, and each command line, to FILE as they come",
     startTranscript},
    {"exit-on-eof", "", ControlValue::Switch, ControlUse::Start,
     "stop when standard input ends, as when the process that drives the fake has gone",
     [](ControlTarget& t, std::string_view) { t.exitOnEndOfInput = true; }},
    // The radio network.
    {"remote", "ADDRESS[:PASSWORD]", ControlValue::Value, ControlUse::Both,
     "add a remote unit, with a remote access password if given (repeatable; every repeater of a "
     "dialled path must be one)",
     addRemote},
    {"session", "ADDRESS", ControlValue::Value, ControlUse::Both,
     "be in a radio session with that remote unit",
     [](ControlTarget& t, std::string_view v) { t.modem.startSession(toInt(v)); }},
    {"end-session", "", ControlValue::None, ControlUse::Running, "end the radio session",
     [](ControlTarget& t, std::string_view) { t.modem.endSession(); }},
    {"drop-link", "N", ControlValue::Value, ControlUse::Both,
     "drop the radio link once the remote unit has answered N more lines of a session (0: before "
     "the next); the local unit then answers for itself",
     [](ControlTarget& t, std::string_view v) {
       // A negative count is refused here; 0 means the link drops before the next line of the
       // session.
       int commands = toInt(v);
       if (commands < 0) throw std::invalid_argument("takes a count of lines, not " + std::string(v));
       t.modem.dropLinkAfter(commands);
     }},
    {"link-match", "", ControlValue::Switch, ControlUse::Both,
     "hold a radio link only while the remote unit's #E, B, S24 and S25 are the local unit's (a "
     "dial to one that differs gets NO CARRIER, a line that makes it differ drops the session)",
     [](ControlTarget& t, std::string_view v) {
       t.modem.setLinkNeedsMatchingSettings(switchedOn(v));
     }},
    // Each unit; for a remote unit as remote-NAME ADDRESS VALUE.
    {"firmware", "X.YY", ControlValue::Value, ControlUse::Both,
     "firmware version (default 3.10)", nullptr,
     [](FakeUnit& u, std::string_view v) { u.identity.firmware = v; }},
    {"serial", "DIGITS", ControlValue::Value, ControlUse::Both,
     "serial number, or EMPTY (default 01234567890; a remote unit's 10000000000 + address)",
     nullptr, [](FakeUnit& u, std::string_view v) { u.identity.serialNumber = v; }},
    {"board", "TEXT", ControlValue::Value, ControlUse::Both,
     "radio board text (default \"Q310W V1.07\")", nullptr,
     [](FakeUnit& u, std::string_view v) { u.identity.radioBoard = v; }},
    {"hardware-rev", "TEXT", ControlValue::Value, ControlUse::Both, "hardware revision (default C)",
     nullptr, [](FakeUnit& u, std::string_view v) { u.identity.hardwareRev = v; }},
    {"advanced-password", "TEXT", ControlValue::Value, ControlUse::Both,
     "password of the protected command mode (default advanced)", nullptr,
     [](FakeUnit& u, std::string_view v) { u.advancedPassword = v; }},
    {"remote-password", "TEXT", ControlValue::Value, ControlUse::Both,
     "remote access password (default none)", nullptr,
     [](FakeUnit& u, std::string_view v) { u.remotePassword = v; }},
    {"typed-echo", "none|plain|masked", ControlValue::Value, ControlUse::Both,
     "how the unit shows what is typed at its prompts (default none)", nullptr, setTypedEcho},
    {"key-saved", "next-line|same-line", ControlValue::Value, ControlUse::Both,
     "where the key prompt's result follows \"AES Key Saved\": on a line of its own (default) "
     "or on the same line",
     nullptr, setKeySavedResult},
    {"settings-layout", "by-kind|items:N|width:N", ControlValue::Value, ControlUse::Both,
     "how AT&V lists the settings: a line for each kind (default), N items a line, or lines "
     "of N characters",
     nullptr, setSettingsLayout},
    {"date", "TEXT", ControlValue::Value, ControlUse::Both,
     "the date line of ATI4 (default \"Date: 2011-03-14\"; empty: an empty line)", nullptr,
     [](FakeUnit& u, std::string_view v) { u.identity.date = v; }},
    {"zero-registers", "", ControlValue::Switch, ControlUse::Both,
     "AT&V lists registers and their values with leading zeros: S07:009", nullptr,
     [](FakeUnit& u, std::string_view v) { u.dialect.zeroPaddedRegisters = switchedOn(v); }},
    {"padded-values", "", ControlValue::Switch, ControlUse::Both,
     "AT&V lists numbers in three digits: &U012 \\T060 (flags stay E1)", nullptr,
     [](FakeUnit& u, std::string_view v) { u.dialect.paddedValues = switchedOn(v); }},
    {"leave-out", "ITEMS", ControlValue::Value, ControlUse::Both,
     "items AT&V does not list, e.g. \"\\K #O S7\"", nullptr,
     [](FakeUnit& u, std::string_view v) {
       // The list is cleared first, so each use replaces it rather than adding to it; items are
       // split on whitespace, so "\K #O S7" gives three items and an empty value empties the list.
       u.dialect.leftOut.clear();
       std::istringstream items{std::string(v)};
       for (std::string item; items >> item;) u.dialect.leftOut.push_back(item);
     }},
    {"extra-items", "TEXT", ControlValue::Value, ControlUse::Both,
     "tokens AT&V lists after the settings, e.g. \"&Q1 Zork\"", nullptr,
     [](FakeUnit& u, std::string_view v) { u.dialect.extraItems = v; }},
    {"cr-between-items", "", ControlValue::Switch, ControlUse::Both,
     "AT&V puts a CR, not a blank, between the items of a line", nullptr,
     [](FakeUnit& u, std::string_view v) { u.dialect.crBetweenItems = switchedOn(v); }},
    {"routing-header", "TEXT", ControlValue::Value, ControlUse::Both,
     "a line AT&P? sends before its entries, e.g. \"Routing Table\"", nullptr,
     [](FakeUnit& u, std::string_view v) { u.dialect.routingHeader = v; }},
    {"set", "ITEMS", ControlValue::Value, ControlUse::Both,
     "write items, applied and saved, e.g. \"&M1 S7=9 FT=460.0125\", or \"E0 Q1\" for a unit that "
     "sends neither echo nor result",
     nullptr, setItems},
    {"status", "ITEMS", ControlValue::Value, ControlUse::Both,
     "status register values, e.g. \"S31=5 S32=65 S9=40\" (S9, S13, S31 to S36)", nullptr,
     setStatus},
    // The line.
    {"reply-delay", "MS", ControlValue::Value, ControlUse::Both, "delay before each answer",
     [](ControlTarget& t, std::string_view v) { t.modem.setReplyDelay(toMs(v)); }},
    {"line-gap", "MS", ControlValue::Value, ControlUse::Both, "gap between answer lines",
     [](ControlTarget& t, std::string_view v) { t.modem.setLineGap(toMs(v)); }},
    {"clear-delay", "MS", ControlValue::Value, ControlUse::Both,
     "extra time the unit takes for \"&P=\"",
     [](ControlTarget& t, std::string_view v) { t.modem.setRoutingClearDelay(toMs(v)); }},
    {"silence", "N", ControlValue::Value, ControlUse::Both, "ignore the next N commands",
     [](ControlTarget& t, std::string_view v) { t.modem.silenceNext(toInt(v)); }},
    {"garble", "N", ControlValue::Value, ControlUse::Both, "garble the echo of the next N commands",
     [](ControlTarget& t, std::string_view v) { t.modem.garbleNextEchoes(toInt(v)); }},
    {"late", "N:MS", ControlValue::Value, ControlUse::Both,
     "answer the next N commands only MS after they arrived",
     [](ControlTarget& t, std::string_view v) {
       // "3:500" makes the next three commands answer 500 ms late. The count is passed on
       // unchecked.
       auto [count, delay] = countAndRest(v, "N:MS");
       t.modem.answerLate(count, toMs(delay));
     }},
    {"deliver-late", "MS[:N]", ControlValue::Value, ControlUse::Both,
     "deliver every byte MS late, from the command after the next N (default 0) on, as a slow "
     "radio path does (0: on time again)",
     [](ControlTarget& t, std::string_view v) {
       // Without a count the delay starts from the very next command; "0" ends the slow path.
       auto [by, after] = timeAndCount(v, "MS[:N]", 0);
       t.modem.deliverLate(by, after);
     }},
    {"late-after-echo", "MS[:N]", ControlValue::Value, ControlUse::Both,
     "echo at once, but send the answers of the next N lines (default: every line) MS after "
     "their CR, as over a radio path slower than the program's wait (0: at once again)",
     [](ControlTarget& t, std::string_view v) {
       // Without a count the fallback -1 means every line, until a zero delay ends it.
       auto [by, commands] = timeAndCount(v, "MS[:N]", -1);
       t.modem.answerLateAfterEcho(by, commands);
     }},
    {"pieces", "MS[:BYTES]", ControlValue::Value, ControlUse::Both,
     "hand what the fake sends over in pieces, one MS after the first byte held, at most BYTES a "
     "piece (default: all held), as a USB adapter's latency timer does (0: at once again)",
     [](ControlTarget& t, std::string_view v) {
       // A given byte count is never negative here, since timeAndCount refuses it; 0 means all
       // that is held goes in one piece.
       auto [every, bytes] = timeAndCount(v, "MS[:BYTES]", 0);
       t.modem.deliverInPieces(every, static_cast<std::size_t>(bytes));
     }},
    {"jitter", "MS[:SEED]", ControlValue::Value, ControlUse::Both,
     "add a random delay of 0 to MS before each answer, the same delays for the same SEED "
     "(default 1; 0: none)",
     [](ControlTarget& t, std::string_view v) {
       // The seed defaults to 1, so two runs with the same MS draw the same delays.
       auto [upTo, seed] = timeAndCount(v, "MS[:SEED]", 1);
       t.modem.setJitter(upTo, static_cast<unsigned>(seed));
     }},
    {"answer", "N:TEXT", ControlValue::Value, ControlUse::Both,
     "answer the command after the next N with TEXT instead (\\r and \\n are CR and LF)",
     [](ControlTarget& t, std::string_view v) {
       // "1:ERR\r" with a backslash r answers the second command from now with the bytes E, R, R,
       // CR.
       auto [after, text] = countAndRest(v, "N:TEXT");
       t.modem.answerWith(unescapeLineEnds(text), after);
     }},
    {"chatter", "MS:COMMAND", ControlValue::Value, ControlUse::Both,
     "answer each command line starting with COMMAND by talking on instead, a line each MS "
     "(0: line after line) and never a result, until the next byte comes",
     [](ControlTarget& t, std::string_view v) {
       // Only the first colon separates, so the command may itself hold colons; the default
       // chatter line is used since the control takes no line of its own.
       auto [period, command] = countAndRest(v, "MS:COMMAND");
       if (period < 0 || command.empty()) {
         throw std::invalid_argument("needs MS:COMMAND, not '" + std::string(v) + "'");
       }
       t.modem.chatterAfter(std::string(command), milliseconds(period));
     }},
    {"chatter-off", "", ControlValue::None, ControlUse::Running,
     "stop chattering, a chatter under way included",
     [](ControlTarget& t, std::string_view) { t.modem.chatterOff(); }},
    {"vanish", "BYTES", ControlValue::Value, ControlUse::Both,
     "vanish after this many bytes of the next answer",
     [](ControlTarget& t, std::string_view v) {
       // Zero is allowed: the master closes before any byte of the next answer.
       int bytes = toInt(v);
       if (bytes < 0) throw std::invalid_argument("takes a count of bytes, not " + std::string(v));
       t.modem.vanishDuringNextReply(static_cast<std::size_t>(bytes));
     }},
    {"unplug", "", ControlValue::None, ControlUse::Running,
     "vanish now, as an adapter pulled out; the fake serves no more",
     [](ControlTarget& t, std::string_view) { t.modem.vanishNow(); }},
    {"unprefixed", "", ControlValue::Switch, ControlUse::Both,
     "answer without \"<d>\" in a radio session",
     [](ControlTarget& t, std::string_view v) { t.modem.setUnprefixedAnswers(switchedOn(v)); }},
    {"pacing", "", ControlValue::Switch, ControlUse::Both,
     "send each byte in its wire time at the line's speed",
     [](ControlTarget& t, std::string_view v) { t.modem.setPacing(switchedOn(v)); }},
    {"drop-session", "", ControlValue::Switch, ControlUse::Both,
     "drop the radio session when a link or radio setting changes",
     [](ControlTarget& t, std::string_view v) { t.modem.setDropSessionOnLinkChange(switchedOn(v)); }},
    {"hayes-framing", "", ControlValue::Switch, ControlUse::Both,
     "frame each answer line with a CR LF before it",
     [](ControlTarget& t, std::string_view v) {
       // Switching it off goes back to Compact framing, not to whatever framing was set before.
       t.modem.setFraming(switchedOn(v) ? FakeModem::Framing::HayesV1
                                        : FakeModem::Framing::Compact);
     }},
    {"hold", "", ControlValue::Switch, ControlUse::Both,
     "hold the port's lock, as another program would",
     [](ControlTarget& t, std::string_view v) {
       // "hold off" releases the lock, the same as the release command.
       if (switchedOn(v)) {
         t.modem.holdPort();
       } else {
         t.modem.releasePort();
       }
     }},
    {"release", "", ControlValue::None, ControlUse::Running, "let go of the port's lock",
     [](ControlTarget& t, std::string_view) { t.modem.releasePort(); }},
};

// A control as it was named: a row, and whether it is a unit control's remote form.
struct Named {
  // remote is true only when the name matched through the "remote-" prefix.
  const Control* control = nullptr;
  bool remote = false;
};

// Exact names are tried first, so "remote-password" is the local unit's password row, while
// "remote-remote-password 12 x" sets remote unit 12's. "remote-session" finds nothing, since
// session is no unit control.
Named findControl(std::string_view name) {
  for (const Control& control : kControls) {
    if (control.name == name) return {&control, false};
  }
  if (name.starts_with(kRemotePrefix)) {
    name.remove_prefix(kRemotePrefix.size());
    for (const Control& control : kControls) {
      if (control.unit && control.name == name) return {&control, true};
    }
  }
  return {};
}

// An empty address means the local unit, which is never null, so the throw dereferences address
// only when it is set and remote found no unit there.
void applyToUnit(ControlTarget& target, const Named& named, std::optional<int> address,
                 std::string_view value) {
  target.modem.edit([&](RadioNetwork& network) {
    FakeUnit* unit = address ? network.remote(*address) : &network.local();
    if (!unit) throw std::invalid_argument("no remote unit " + std::to_string(*address));
    named.control->unit(*unit, value);
  });
}

// The remote address is only read on the unit path; a modem row gets the value alone.
void apply(ControlTarget& target, const Named& named, std::optional<int> address,
           std::string_view value) {
  if (named.control->unit) {
    applyToUnit(target, named, address, value);
  } else {
    named.control->modem(target, value);
  }
}

// Prefixes a failure's text with the control it came from.
template <typename Action>
void naming(std::string_view name, Action&& action) {
  // Any std::exception comes out as invalid_argument, e.g. "silence: not a number: 'x'".
  try {
    action();
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string(name) + ": " + e.what());
  }
}

// Trailing CR and LF go too, so a control line ending in "\r\n" reads like one ending in "\n".
std::string_view trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The first word of a text and the rest after the blanks that follow it.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
  // Only space and tab separate: "remote-set 12  S7=9" gives "remote-set" and "12  S7=9", and
  // splitting that again gives "12" and "S7=9". A text with no blank is all name and an empty
  // rest.
  auto blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos) return {text, {}};
  auto rest = text.find_first_not_of(" \t", blank);
  return {text.substr(0, blank), rest == std::string_view::npos ? "" : text.substr(rest)};
}

// The checks run in order: empty line, unknown name, start-only row, a value given to a None row;
// those errors carry no name prefix. Inside naming, a remote form reads its address word, so
// "remote-set" alone fails on toInt("") as "remote-set: not a number: ''".
void runCommand(ControlTarget& target, std::string_view line) {
  auto [name, value] = firstWord(trimmed(line));
  if (name.empty()) throw std::invalid_argument("no command");
  Named named = findControl(name);
  if (!named.control) throw std::invalid_argument("unknown command " + std::string(name));
  const Control& control = *named.control;
  if (control.use == ControlUse::Start) {
    throw std::invalid_argument(std::string(name) + " is an option at start only");
  }
  if (control.kind == ControlValue::None && !value.empty()) {
    throw std::invalid_argument(std::string(name) + " takes no value");
  }
  naming(name, [&] {
    std::optional<int> address;
    if (named.remote) {
      auto [addressText, rest] = firstWord(value);
      address = toInt(addressText);
      value = rest;
    }
    apply(target, named, address, value);
  });
}

// The left column is padded to 32 characters, or to two blanks past its end when longer, so help
// text starts at column 34 or later.
void printRow(std::string& out, std::string left, std::string_view help) {
  left.resize(std::max<std::size_t>(left.size() + 2, 32), ' ');
  out += "  " + left + std::string(help) + "\n";
}

}  // namespace

// An argument without "--" leaves named empty and is reported as an unknown option, as is a
// Running row. next() advances i, so the loop resumes after the arguments it consumed:
// "--remote-set 12 S7=9" takes the address "12" and then the value "S7=9". A Switch takes no
// argument, so "--pacing off" fails on "off" as an unknown option.
void applyOptions(ControlTarget& target, const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    Named named;
    if (argument.starts_with("--")) named = findControl(argument.substr(2));
    if (!named.control || named.control->use == ControlUse::Running) {
      throw std::invalid_argument("unknown option " + std::string(argument));
    }
    auto next = [&]() -> std::string_view {
      if (++i >= arguments.size()) {
        throw std::invalid_argument(std::string(argument) + " needs a value");
      }
      return arguments[i];
    };
    std::optional<int> address;
    if (named.remote) {
      std::string_view addressText = next();
      naming(argument, [&] { address = toInt(addressText); });
    }
    // The address is read before the value, matching the order of "--remote-NAME ADDRESS VALUE".
    std::string_view value = named.control->kind == ControlValue::Value ? next() : "";
    naming(argument, [&] { apply(target, named, address, value); });
  }
}

// Every failure derived from std::exception becomes the answer; line breaks in its text turn into
// blanks so the answer stays one line.
std::string runControlLine(ControlTarget& target, std::string_view line) {
  try {
    runCommand(target, line);
    return "ok";
  } catch (const std::exception& e) {
    std::string why = e.what();
    std::replace(why.begin(), why.end(), '\n', ' ');
    return "error: " + why;
  }
}

// Groups are printed in this order: modem controls usable both ways, unit controls, start-only
// options, then running-only commands, which are listed without "--".
std::string controlUsage() {
  std::string out =
      "Usage: fake_modem [options]\n"
      "Serves a fake 762R-M modem on a pseudo-terminal until SIGINT or SIGTERM.\n"
      "Each line of standard input is a control command, an option's name without \"--\" and its\n"
      "value as the rest of the line; a switch may add on or off. Each is answered by one line:\n"
      "\"ok\" or \"error: <why>\".\n\n"
      "Options and commands:\n";
  auto rows = [&](bool unit, ControlUse use) {
    for (const Control& control : kControls) {
      if ((control.unit != nullptr) != unit || control.use != use) continue;
      std::string left = (use == ControlUse::Running ? "" : "--") + std::string(control.name);
      if (control.kind == ControlValue::Value) left += " " + std::string(control.value);
      printRow(out, std::move(left), control.help);
    }
  };
  rows(false, ControlUse::Both);
  out += "\nSettings of the local unit; a remote unit's as --remote-NAME ADDRESS VALUE (command:\n"
         "remote-NAME ADDRESS VALUE), e.g. --remote-set 12 \"S7=9\":\n";
  rows(true, ControlUse::Both);
  out += "\nOptions only:\n";
  rows(false, ControlUse::Start);
  out += "\nCommands only:\n";
  rows(false, ControlUse::Running);
  return out;
}

}  // namespace testsupport
