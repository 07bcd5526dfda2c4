#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/text/text_builder.h"
#include "model/unit/unit_records.h"

// The single-valued items of a unit's configuration as AT items ("&M0", "C7", "Q0"): one row per
// item with its prefix, the group it is sent in and the field it carries. Writes, changes-only
// writes and the stored configuration text all loop over this one table.
namespace model {

// The groups a write sends single-valued items in, in the order of the table.
enum class WriteGroup : std::uint8_t { Main, RS232, RS485, ResultCodes };

// When an item of the main group goes out.
enum class WriteCondition : std::uint8_t {
  Always,
  Firmware3,    // only to firmware 768 or later, as identified for the write
  LinkSetting,  // over the radio it waits for the last group, since it can cut the link
};

// The settings an item reads, from an edited block or a read block.
struct WriteSettings {
  const TUnitConfiguration& configuration;
  const TResultCodeSettings& resultCodes;
  const TRS485Settings& rs485;
  const TRS232Settings& rs232;

  static WriteSettings Of(const TEditedBlock& block) {
    return {block.Configuration, block.ResultCodes, block.RS485, block.RS232};
  }
  static WriteSettings Of(const TReadBlock& block) {
    return {block.Configuration, block.ResultCodes, block.RS485, block.RS232};
  }
};

// An item's prefix in a few bytes of its own: a text copies it whole, where a piece of any
// length takes a call to copy, and a system file writes 26 of them for every unit it saves.
struct WriteItemPrefix {
  std::array<char, 4> text{};
  std::uint8_t size = 0;

  template <std::size_t N>
  consteval WriteItemPrefix(const char (&literal)[N]) : size(N - 1) {  // NOLINT: a table of literals
    static_assert(N >= 2 && N - 1 <= std::tuple_size_v<decltype(text)>, "one to four characters");
    for (std::size_t i = 0; i + 1 < N; ++i) text[i] = literal[i];
  }
};

struct WriteItemInfo {
  WriteItemPrefix prefix;  // most begin with a blank: " &M"; the first of a group does not
  WriteGroup group;
  WriteCondition condition;
  int (*value)(const WriteSettings&);  // booleans as 1 or 0
};

inline constexpr std::size_t kWriteItemCount = 26;
extern const std::array<WriteItemInfo, kWriteItemCount> kWriteItems;

// The prefix followed by the value in decimal: " &M0", "C7"; or written for
// TextBuilder::AppendRun, in kLongestWriteItem characters at most.
std::string WriteItemText(const WriteItemInfo& item, const WriteSettings& settings);
inline char* WriteItem(char* out, const WriteItemInfo& item, const WriteSettings& settings) {
  out = TextBuilder::WriteShort(out, item.prefix.text, item.prefix.size);
  return TextBuilder::WriteDecimal(out, item.value(settings));
}
inline constexpr std::size_t kLongestWriteItem = 4 + 11;  // the prefix and an int

// Whether the item carries different values in the two blocks.
bool WriteItemDiffers(const WriteItemInfo& item, const WriteSettings& a, const WriteSettings& b);

// The radio items the radio command and the configuration text share: " \C6" for channel step
// code 0 (6.25 kHz), " \C5" for code 1 (5 kHz), nothing for another code; and MHz in general
// format with up to 15 significant digits and "." whatever the locale ("460.0063", "450").
std::string_view ChannelStepItem(int step);
std::string MHzText(double mhz);
void AppendMHz(TextBuilder& text, double mhz);
// The same for TextBuilder::AppendRun, in kLongestMHzText characters at most.
char* WriteMHz(char* out, double mhz);
inline constexpr std::size_t kLongestMHzText = TextBuilder::kGeneralRoom;

}  // namespace model
