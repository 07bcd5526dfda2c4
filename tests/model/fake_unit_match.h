/*
 * Compares the settings a fake unit holds with the read block the model built from it, for tests
 * that check a read. kSettingFields ties each setting name in the fake's store to a getter on
 * TReadBlock and to a converter from the fake's raw value to the form the model keeps. Differences
 * walks that table, then the S registers, the six frequencies, the stored numbers and the routing
 * entries. It returns one line per mismatch, so an empty vector means the model agrees with the
 * unit.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "fake_unit.h"
#include "model/unit/unit_records.h"

namespace modeltest {

// Where each setting of the fake unit's store belongs in the model's read block, and how the
// model holds it ("Q0" is Quiet 1; "\C5" is channel step 1, "\C6" step 0).
struct SettingField {
  // The name as the fake's store spells it, also looked up through settingIndex.
  std::string_view name;
  // Widened to long long, so fields of any integer type compare with one type.
  long long (*field)(const model::TReadBlock&);
  // Turns the fake's raw int into the value the model keeps; most settings use Same.
  long long (*modelValue)(int fakeValue);
};

// The identity converter, for settings held the same way on both sides.
inline long long Same(int value) { return value; }

// clang-format off
inline const SettingField kSettingFields[] = {
    {"E", [](const model::TReadBlock& b) -> long long { return b.ResultCodes.Echo; }, Same},
    {"Q", [](const model::TReadBlock& b) -> long long { return b.ResultCodes.Quiet; }, [](int v) -> long long { return v == 0 ? 1 : 0; }},
    {"V", [](const model::TReadBlock& b) -> long long { return b.ResultCodes.Verbose; }, Same},
    {"X", [](const model::TReadBlock& b) -> long long { return b.ResultCodes.ExtendedCodes; }, Same},
    {"B", [](const model::TReadBlock& b) -> long long { return b.Configuration.RadioBaud; }, Same},
    {"C", [](const model::TReadBlock& b) -> long long { return b.RS232.BaudIndex; }, Same},
    {"R", [](const model::TReadBlock& b) -> long long { return b.RS485.BaudIndex; }, Same},
    {"&A", [](const model::TReadBlock& b) -> long long { return b.RS485.CharacterType; }, Same},
    {"&B", [](const model::TReadBlock& b) -> long long { return b.RS232.CharacterType; }, Same},
    {"&C", [](const model::TReadBlock& b) -> long long { return b.Configuration.DCDControl; }, Same},
    {"&D", [](const model::TReadBlock& b) -> long long { return b.Configuration.DTRControl; }, Same},
    {"&E", [](const model::TReadBlock& b) -> long long { return b.Configuration.CRCCheck; }, Same},
    {"&H", [](const model::TReadBlock& b) -> long long { return b.Configuration.Hops; }, Same},
    {"&K", [](const model::TReadBlock& b) -> long long { return b.RS232.FlowControl; }, Same},
    {"&L", [](const model::TReadBlock& b) -> long long { return b.Configuration.ConnectType; }, Same},
    {"&M", [](const model::TReadBlock& b) -> long long { return b.Configuration.OperatingMode; }, Same},
    {"&N", [](const model::TReadBlock& b) -> long long { return b.Configuration.AbortOnCharacter; }, Same},
    {"&R", [](const model::TReadBlock& b) -> long long { return b.Configuration.RepeaterMode; }, Same},
    {"&U", [](const model::TReadBlock& b) -> long long { return b.Configuration.UnitAddress; }, Same},
    {"\\C", [](const model::TReadBlock& b) -> long long { return b.Radio.ChannelStep; }, [](int v) -> long long { return v == 5 ? 1 : 0; }},
    {"\\K", [](const model::TReadBlock& b) -> long long { return b.Configuration.Option_K; }, Same},
    {"\\N", [](const model::TReadBlock& b) -> long long { return b.Radio.Bandwidth; }, Same},
    {"\\P", [](const model::TReadBlock& b) -> long long { return b.Radio.PowerIndex; }, Same},
    {"\\T", [](const model::TReadBlock& b) -> long long { return b.Configuration.InactivityTimeout; }, Same},
    {"#A", [](const model::TReadBlock& b) -> long long { return b.Configuration.RemoteAccess; }, Same},
    {"#D", [](const model::TReadBlock& b) -> long long { return b.Configuration.DutyCycle; }, Same},
    {"#E", [](const model::TReadBlock& b) -> long long { return b.Configuration.Encryption; }, Same},
    {"#O", [](const model::TReadBlock& b) -> long long { return b.Configuration.DigitalIO; }, Same},
    {"#T", [](const model::TReadBlock& b) -> long long { return b.Configuration.DualRedundantTimeout; }, Same},
};
// clang-format on

// Every difference between what the fake unit holds and what the model read from it; the
// registers the unit does not report (S36 below firmware 3.0) and the items of version 3 are
// compared only where the unit reports them.
inline std::vector<std::string> Differences(const model::TReadBlock& block,
                                            const testsupport::FakeUnit& unit) {
  std::vector<std::string> differences;
  // Both values are printed with std::to_string, so each must be arithmetic. A mismatch adds a
  // line like "E: model 1, unit 0".
  auto differ = [&](const std::string& what, auto model, auto fake) {
    if (model != fake)
      differences.push_back(what + ": model " + std::to_string(model) + ", unit " +
                            std::to_string(fake));
  };
  for (const SettingField& setting : kSettingFields) {
    const auto index = testsupport::settingIndex(setting.name);
    // A table name the fake does not know is reported rather than skipped, so a renamed setting
    // cannot pass unnoticed.
    if (!index) {
      differences.push_back("no setting " + std::string(setting.name));
      continue;
    }
    if (testsupport::kSettings[*index].fromV3 && !unit.hasFirmware3()) continue;
    differ(std::string(setting.name), setting.field(block),
           setting.modelValue(unit.settings.values[*index]));
  }
  // Registers 0 to 35 are always compared, and 36 only when the unit has firmware 3.
  const int lastRegister = unit.hasFirmware3() ? 36 : 35;
  for (int r = 0; r <= lastRegister; ++r)
    differ("S" + std::to_string(r), int{block.Configuration.SRegisters[r]},
           unit.settings.registers[r]);
  // The model holds frequencies as MHz doubles, while the fake holds whole hertz.
  const struct {
    const char* name;
    double model;
    std::int64_t hz;
  } frequencies[] = {
      {"FT", block.Radio.TxFrequency, unit.settings.txHz},
      {"FR", block.Radio.RxFrequency, unit.settings.rxHz},
      {"TX min", block.Radio.TxMin, unit.range.txMin},
      {"TX max", block.Radio.TxMax, unit.range.txMax},
      {"RX min", block.Radio.RxMin, unit.range.rxMin},
      {"RX max", block.Radio.RxMax, unit.range.rxMax},
  };
  for (const auto& f : frequencies) {
    // The hertz value is divided by 1e6 and compared within 1e-8 MHz rather than exactly, since
    // the division can round. For example, 460006250 Hz matches 460.00625.
    if (std::abs(f.model - static_cast<double>(f.hz) / 1e6) > 1e-8)
      differences.push_back(std::string(f.name) + ": model " + std::to_string(f.model) +
                            " MHz, unit " + std::to_string(f.hz) + " Hz");
  }
  // Stored numbers are compared as text, with the fake's entry rendered by radioPathText.
  for (int i = 0; i < testsupport::kStoredNumbers; ++i) {
    const std::string model = block.Configuration.StoredNumbers.EntryText(i);
    const std::string fake = testsupport::radioPathText(unit.settings.storedNumbers[i]);
    if (model != fake)
      differences.push_back("&Z" + std::to_string(i) + ": " + model + " / " + fake);
  }
  for (int i = 0; i < testsupport::kRoutingEntries; ++i) {
    const auto& entry = unit.settings.routing[i];
    const std::string model = block.Configuration.RoutingPaths.PathText(i);
    // An empty fake entry is expected to read back as an empty path text.
    const std::string fake = entry ? testsupport::routingEntryText(*entry) : std::string();
    if (model != fake)
      differences.push_back("&P" + std::to_string(i) + ": " + model + " / " + fake);
  }
  return differences;
}

}  // namespace modeltest
