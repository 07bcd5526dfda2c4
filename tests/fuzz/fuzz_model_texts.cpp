// Random text into the parsers of paths, routing entries, stored numbers, frequencies and hex
// values: none may crash, and a text that is refused must leave the old value exactly as it was.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/routing/routing_path_obj.h"
#include "model/routing/routing_paths.h"
#include "model/routing/routing_tables.h"
#include "model/unit/frequency_model.h"
#include "model/unit/unit_aes.h"

namespace {

using namespace model;

// Aborts instead of asserting, so a failed check is reported as a crash even when NDEBUG is set.
void Check(bool condition) {
  if (!condition) std::abort();
}

// A known non-empty value that refused texts are compared against.
TRoutingPath OldPath() {
  TRoutingPath path;
  path[0] = 9, path[1] = 8, path[2] = 140;
  return path;
}

void FuzzTypedPath(std::string_view text) {
  TRoutingPath path = OldPath();
  std::string message;
  const int result = RoutingPaths::ValidatePathText(text, path, message);
  // A result other than -1 means the text was refused: the old path must be kept, a message given,
  // and the result is a position from 0 to the text's size.
  if (result != -1) {
    Check(path == OldPath() && !message.empty());
    Check(result >= 0 && static_cast<std::size_t>(result) <= text.size());
    return;
  }
  Check(message.empty());
  // An accepted path prints as a text that is accepted again as the same path.
  TRoutingPath again;
  Check(RoutingPaths::ValidatePathText(RoutingPaths::PathToText(path), again, message) == -1);
  Check(again == path);
  // Its result is ignored; the call only has to run without crashing on any accepted path.
  RoutingPaths::FindRepeatedAddress(path, message);
}

void FuzzStoredPath(std::string_view text) {
  TRoutingPath path = OldPath();
  // Three setters share this rule: on false, the value set beforehand is unchanged.
  if (!RoutingPaths::ParsePath(text, path)) Check(path == OldPath());

  TStoredNumbersObj numbers;
  numbers.SetEntry(1, OldPath());
  if (!numbers.SetEntryText(1, text)) Check(numbers.Entry(1) == OldPath());

  TRoutingPathObj dial;
  dial.Assign(OldPath());
  if (!dial.SetText(text)) Check(dial.Path == OldPath());
}

void FuzzEntry(std::string_view text) {
  TRoutingPathsObj table;
  Check(table.SetPathText(5, "1-2:3,4"));
  const TRoutingTableEntry old = table.Entry(5);
  if (!table.SetPathText(5, text)) {
    Check(table.Entry(5) == old);
    // A refused text must be refused the same way at another index and leave that entry unused.
    Check(!table.SetPathText(6, text) && !table.IsUsed(6));
    return;
  }
  TRoutingPathsObj again;
  const std::string printed = table.PathText(5);
  // Printing an accepted entry and reading it into a fresh table gives back the same text.
  Check(again.SetPathText(5, printed) && again.PathText(5) == printed);
}

void FuzzFrequency(std::string_view text) {
  for (int product = 0; product < 3; ++product) {
    // Every product index from 0 to 2 returns a finite value and a non-empty text, whatever the
    // input.
    const auto entry = Q310VGlobals::ValidateFrequencyText(product, text, 0, 450.0, 470.0);
    Check(std::isfinite(entry.value) && !entry.text.empty());
    // An entry reported as unchanged must already be a valid frequency within 450 to 470.
    if (!entry.changed) {
      Check(Q310VGlobals::IsValidFrequency(product, 0, entry.value, 450.0, 470.0));
    }
  }
}

void FuzzHex(std::string_view text) {
  TAESKey key{};
  key[0] = 0x5A;
  const TAESKey old = key;
  if (!UnitAES::HexToKey(text, key)) Check(key == old);
  try {
    const std::string bytes = UnitAES::HexToBytes(text);
    // Each byte comes from two hex digits, so twice the byte count cannot exceed the text length.
    Check(bytes.size() * 2 <= text.size());
  } catch (const EHexConversion&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzTypedPath(text);
  FuzzStoredPath(text);
  FuzzEntry(text);
  FuzzFrequency(text);
  FuzzHex(text);
  return 0;
}
