#pragma once
// Random systems for the round trip of system files: built through the model's public members
// from every kind of text a user can type or paste (control characters, runs around the longest
// value a file takes, characters of every plane, bytes that are not UTF-8) and values across and
// beyond their ranges. The choices come from a function, seeded in the unit tests and fed by the
// fuzzer's bytes in the fuzz target.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/attribute_rules.h"
#include "files/xml_messages.h"
#include "model/link/serial_link.h"
#include "model/text/windows1252.h"
#include "model/unit/unit_aes.h"
#include "plain_system_tree.h"

namespace filestest {

class SystemGenerator {
 public:
  // Each choice is drawn from next, which gives any 64-bit number.
  explicit SystemGenerator(std::function<std::uint64_t()> next) : next_(std::move(next)) {}

  // Mostly texts a file can hold, now and then one it cannot.
  std::string Text() {
    switch (Below(12)) {
      case 0:
        return Controls();
      case 1:
        return LongRun();
      case 2:
        return Bytes();
      case 3:
      case 4:
        return Planes();
      case 5:
        return Markup();
      default:
        return Plain();
    }
  }

  // A text of Windows-1252 characters, 6 to 34 of them, as passwords and system strings must be;
  // the five bytes that Windows-1252 leaves undefined stand for control characters and are not
  // drawn.
  std::string Windows1252(std::size_t min = 6, std::size_t max = 34) {
    static constexpr std::string_view kUndefined = "\x81\x8D\x8F\x90\x9D";
    std::string bytes;
    for (std::size_t n = Between(min, max); n > 0; --n) {
      auto byte = static_cast<char>(Between(0x20, 0xFF));
      if (kUndefined.find(byte) != std::string_view::npos) byte = 'u';
      bytes += byte;
    }
    return model::Windows1252Text::FromBytes(bytes).ToUtf8();
  }

  std::int64_t Between(std::int64_t min, std::int64_t max) {
    const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
    const std::uint64_t drawn = span == UINT64_MAX ? next_() : next_() % (span + 1);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + drawn);
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Between(0, n - 1)); }
  bool OneIn(std::size_t n) { return Below(n) == 0; }

 private:
  std::string Plain() {
    std::string text;
    for (std::size_t n = Below(20); n > 0; --n) text += static_cast<char>(Between(0x20, 0x7E));
    return text;
  }
  // Tab, CR and LF among other control characters, DEL and NUL.
  std::string Controls() {
    std::string text = Plain();
    for (std::size_t n = 1 + Below(3); n > 0; --n)
      text.insert(Below(text.size() + 1), 1, static_cast<char>(OneIn(8) ? 0x7F : Below(0x20)));
    return text;
  }
  // Runs around the longest value a file takes, in ASCII and in three-byte characters.
  std::string LongRun() {
    const std::size_t bytes =
        files::kMaxAttributeLength - 3 + static_cast<std::size_t>(Between(0, 6));
    if (OneIn(2)) return std::string(bytes, 'x');
    std::string text;
    while (text.size() + 3 <= bytes) text += "\xE4\xB8\xAD";
    return text;
  }
  std::string Bytes() {
    std::string text;
    for (std::size_t n = 1 + Below(12); n > 0; --n) text += static_cast<char>(Below(256));
    return text;
  }
  // Characters from every plane, the non-characters and line separators among them.
  std::string Planes() {
    static constexpr char32_t kSpecial[] = {0x85, 0xA0, 0x2028, 0xFEFF, 0xFFFE, 0xFFFF, 0x10FFFF};
    std::u32string codes;
    for (std::size_t n = 1 + Below(10); n > 0; --n) {
      char32_t code = OneIn(4) ? kSpecial[Below(std::size(kSpecial))]
                               : static_cast<char32_t>(Between(0, 16) << 16 | Below(0x10000));
      if (code >= 0xD800 && code <= 0xDFFF) code = 0xE000;
      if (code < 0x20) code += 0x20;
      codes += code;
    }
    return Utf8(codes);
  }
  std::string Markup() {
    static constexpr const char* kPieces[] = {"&", "<", ">", "\"", "'", "&amp;", "]]>", " ",
                                              "\t", "\r\n", "\r", "\n", "&#27;", "Pump"};
    std::string text;
    for (std::size_t n = 1 + Below(6); n > 0; --n) text += kPieces[Below(std::size(kPieces))];
    return text;
  }
  static std::string Utf8(const std::u32string& codes) {
    std::string text;
    for (const char32_t c : codes) {
      if (c < 0x80) {
        text += static_cast<char>(c);
      } else if (c < 0x800) {
        text += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
      } else if (c < 0x10000) {
        text += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
      } else {
        text += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                 static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
      }
    }
    return text;
  }

  std::function<std::uint64_t()> next_;
};

inline void BuildSettings(SystemGenerator& g, files::TSystemSettings& settings) {
  settings.SecurityMode = static_cast<std::uint8_t>(g.OneIn(20) ? 3 : g.Below(3));
  settings.CommPort = static_cast<std::int32_t>(g.OneIn(20) ? g.Between(-2, 0) : g.Between(1, 256));
  settings.SystemAddress = static_cast<std::uint16_t>(g.Below(65536));
  if (settings.SecurityMode == 0) return;
  settings.Encryption = 2;
  const bool isProtected = g.OneIn(2);
  if (isProtected) settings.Password = g.OneIn(10) ? g.Text() : g.Windows1252();
  if (settings.SecurityMode == 2) {
    settings.AESKeyEntered = true;
    for (auto& byte : settings.AESKey) byte = static_cast<std::uint8_t>(g.Below(256));
  } else {
    // Now and then one of a length that gives no key, which a file keeps only unprotected.
    const bool givesKey = !g.OneIn(4);
    settings.SystemString = givesKey ? g.Windows1252()
                            : g.OneIn(2) ? g.Windows1252(0, 5)
                                         : g.Windows1252(35, 40);
  }
}

inline void BuildUnit(SystemGenerator& g, model::TK762Runit& unit, int index) {
  model::TUnitIdentification& id = unit.StoredIdentity;
  id.SerialNumber = g.Between(std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max());
  id.RadioVariant = static_cast<std::uint8_t>(g.Below(256));
  id.RadioBoardType = static_cast<std::uint8_t>(g.OneIn(20) ? 3 : g.Below(3));
  id.ModemFirmware = g.OneIn(4) ? g.Text() : "-M V3.10";
  id.Date = g.OneIn(4) ? g.Text() : "Jan 10 2020";
  id.RadioFirmware = g.OneIn(4) ? g.Text() : "Q310W V1.2";
  unit.ConfigurationRead = g.OneIn(2);
  unit.Firmware3Features = g.OneIn(2);
  unit.OwnLink->CommPort = static_cast<int>(g.OneIn(20) ? g.Between(-2, 0) : g.Between(1, 256));
  unit.RetryLimitOverRadio = static_cast<int>(g.OneIn(20) ? 9 : g.Between(0, 8));
  unit.LoadProductRange();
  model::TUnitConfiguration& settings = unit.Edited.Configuration;
  settings.UnitAddress = index;
  settings.StoredNumbers.SetEntryText(0, std::to_string(g.Between(1, 200)) + ",140");
  settings.RoutingPaths.SetPathText(static_cast<int>(g.Below(100)), "5:3,12");
}

// Up to five units, each with up to three connections to one another or to names of their own.
// The units' names are unique, as the tree keeps them.
inline void BuildSystem(SystemGenerator& g, PlainSystemTree& tree) {
  BuildSettings(g, tree.settings);
  tree.advanced = g.OneIn(2);
  const std::size_t units = g.Below(6);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < units; ++i) {
    std::string name = g.Text();
    while (std::find(names.begin(), names.end(), name) != names.end()) name += '~';
    names.push_back(std::move(name));
  }
  for (std::size_t i = 0; i < units; ++i) {
    BuildUnit(g, tree.AddUnit(names[i]), static_cast<int>(i + 1));
    for (std::size_t n = g.Below(4); n > 0; --n) {
      std::string path = std::to_string(g.Between(1, 254));
      for (std::size_t hop = g.Below(3); hop > 0; --hop)
        path += "," + std::to_string(g.Between(1, 254));
      const std::size_t target = g.Below(units + 2);
      tree.AddConnection(path, target < units ? names[target] : target == units ? "" : g.Text());
    }
  }
}

// Whether a load of a saved system said only what it must: nothing, or when its system string,
// stored unprotected, gives no key, the one warning that says so.
inline bool SaysOnlyWhatTheSystemBrings(const PlainSystemTree& loaded) {
  const files::TSystemSettings& settings = loaded.settings;
  const auto text = model::Windows1252Text::FromUtf8(settings.SystemString);
  const bool givesNoKey = settings.SecurityMode == 1 && settings.Password.empty() &&
                          !(text && model::UnitAES::IsValidSystemString(*text));
  if (!givesNoKey) return loaded.messages.empty();
  return loaded.messages.size() == 1 && loaded.messages[0].kind == model::MessageKind::Warning &&
         loaded.messages[0].text.starts_with(files::XMLMessages::kSystemStringGivesNoKey);
}

}  // namespace filestest
