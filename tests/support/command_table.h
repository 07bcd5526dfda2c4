#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "at_items.h"
#include "fake_unit.h"
#include "interaction.h"

namespace testsupport {

// What a command line asks of the modem beyond the answering unit's settings.
struct LineOutcome {
  bool ok = false;
  std::vector<std::string> lines;      // information lines, before the result
  std::chrono::milliseconds delay{0};  // extra time the unit takes before it answers
  bool hangUp = false;                 // ATH: the radio session ends
  bool reset = false;                  // ATZ: the unit restarted
  bool linkChanged = false;            // &U, B, #E, S24, S25, FT, FR or \C took a new value
  // A prompt, stream or dial that takes over the line after the information lines; the line's
  // last item. The result line is then the interaction's.
  std::unique_ptr<Interaction> interaction;
};

// The state a command handler works on: a copy of the answering unit, committed only when every
// item of the line succeeded, so a line with a bad item changes nothing.
struct CommandContext {
  FakeUnit& unit;
  LineOutcome& outcome;
  std::chrono::milliseconds routingClearDelay;
};

// The argument kind of a command or setting name; nullopt for an unknown name.
std::optional<ArgumentKind> commandArgumentKind(std::string_view name);

// Runs one command line (without its CR) on a unit. An empty line is the connection query. A line
// that does not start with "AT", holds an unknown or malformed item, or a value the unit refuses
// gives ok = false and leaves the unit as it was.
LineOutcome runCommandLine(FakeUnit& unit, std::string_view line,
                           std::chrono::milliseconds routingClearDelay = {});

// Applies write items ("&M1 S7=9 FT=460.0125") to a unit as if sent after "AT"; for tests and the
// executable's options. Returns false (and changes nothing) when the unit refuses them.
bool applyItems(FakeUnit& unit, std::string_view items);

// Sets registers that a write cannot set or that a unit keeps apart from its settings (S9, S13,
// S31-S36): "S31=5 S9=40". Returns false (and changes nothing) when an item is not such a
// register or its value is not 0..255.
bool applyStatusItems(FakeUnit& unit, std::string_view items);

}  // namespace testsupport
