// Random text loaded as a unit's configuration text, as from a unit or system file: the unit is
// either loaded or left exactly as it was, never half-changed, and as the reply grammar reads the
// text token by token. A loaded unit keeps every field
// within its bounds, and its text loads again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "block_equality.h"
#include "grammar_reference.h"
#include "model/unit/unit_model.h"
#include "read_block_bounds.h"

namespace {

using namespace model;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A unit that was read before: routing entries and stored numbers in use, a radio of its own.
void ReadBefore(TK762Runit& unit) {
  TUnitConfiguration& c = unit.Read.Configuration;
  c.OperatingMode = 3;
  c.SRegisters[7] = 9;
  c.StoredNumbers.SetEntryText(1, "3,12");
  for (int i = 0; i < 6; ++i) c.RoutingPaths.SetPathText(i, "5-9:3,12");
  unit.Read.Radio = {458.5, 467.00625, 440, 480, 445.5, 475, 1, 3, 0};
  unit.AssignReadToEdit();
}

std::string SavedText(TK762Runit& unit) {
  unit.AssignReadToEdit();
  return unit.ConfigurationText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  NullUnitHost host;
  TK762Runit unit(host);
  ReadBefore(unit);
  const TReadBlock read = unit.Read;
  const TEditedBlock edited = unit.Edited;

  // The load reads its plain items in place: it must come to what the grammar gives token by
  // token, down to the token it names when it fails.
  TK762Runit reference(host);
  ReadBefore(reference);
  TReadBlock referenceBlock;
  const bool referenceLoaded = modeltest::LoadTokenByToken(reference, text, referenceBlock);

  const bool loaded = unit.LoadConfigurationText(text);
  Check(loaded == referenceLoaded);
  Check(unit.LastUnknownToken == reference.LastUnknownToken &&
        unit.LastBadValueToken == reference.LastBadValueToken);
  if (loaded) Check(modeltest::SameBlock(unit.Read, referenceBlock));
  Check(modeltest::SameBlock(unit.Edited, edited));
  Check(unit.UnknownTokenText.empty() && unit.ClampedTokenText.empty());
  if (!loaded) {
    Check(modeltest::SameBlock(unit.Read, read));
    return 0;
  }
  Check(modeltest::FieldOutOfBounds(unit.Read).empty());

  // Saved and loaded again, a loaded unit gives its text back. The first save may round a
  // frequency to its 15 digits (one too large for a double then fails to read back and keeps
  // the old value), so the text is compared from the second save on.
  TK762Runit again(host);
  Check(again.LoadConfigurationText(SavedText(unit)));
  const std::string resaved = SavedText(again);
  TK762Runit third(host);
  Check(third.LoadConfigurationText(resaved));
  Check(SavedText(third) == resaved);
  return 0;
}
