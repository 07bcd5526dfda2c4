// What a unit says of itself: the "ATI4" identification, its key lines, the firmware version,
// the radio board, and the shorter "ATI" model check.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/text/windows1252.h"
#include "model/unit/unit_model.h"
#include "platform/ascii_case.h"

namespace model {
namespace {

constexpr int kMaxVersionPart = 255;  // each part of a version is below this

// A text of the identification as the program keeps it, shows it and stores it in files: a unit
// sends the bytes of an 8-bit set, read as Windows-1252. A control character inside a line is
// line noise, dropped; so is a byte the set leaves undefined, which would read as a C1 control
// character that no file holds.
std::string DeviceText(std::string_view bytes) {
  std::string kept;
  std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && !Windows1252Text::IsUndefinedByte(byte);
  });
  return Windows1252Text::FromBytes(kept).ToUtf8();
}

// The decimal digits at position i, moving i past them; -1 when there are none. A long run of
// digits reads as a value too large for a version part.
int ReadDigits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(value * 10 + (text[i] - '0'), kMaxVersionPart);
  return i == start ? -1 : value;
}

// The key lines of the identification and the field each one fills.
enum class IdentificationKey { SerialNumber, RadioFirmware };
struct IdentificationKeyRule {
  std::string_view key;  // lower case
  IdentificationKey field;
};
constexpr IdentificationKeyRule kIdentificationKeys[] = {
    {"serial number", IdentificationKey::SerialNumber},
    {"radio frmware", IdentificationKey::RadioFirmware},
    {"radio firmware", IdentificationKey::RadioFirmware},
    // Both this and the radio firmware line fill the radio text; the later line wins.
    {"hardware rev", IdentificationKey::RadioFirmware},
};

// The number comes from the bytes as sent: line noise inside it makes it invalid, never another
// unit's serial number.
bool ParseSerialNumber(std::string_view value, TUnitIdentification& record) {
  record.SerialText = DeviceText(value);
  std::int64_t number = 0;
  if (TextFields::ParseDecimal(TextFields::TrimControls(value), number)) {
    record.SerialNumber = number;
    return true;
  }
  record.SerialInvalid = true;
  if (platform::AsciiLowered(value).find("empty") != std::string::npos) record.SerialEmpty = true;
  record.SerialNumber = 0;
  return false;
}

// The key of a "key: value" line, trimmed and lower-cased; empty without ":".
std::string KeyOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  return platform::AsciiLowered(TextFields::TrimControls(line.substr(0, colon)));
}

// The lines of an identification (model line, date, key lines) into the record. An empty date
// line is no line of the answer: the key lines then follow the model line.
void ReadIdentification(const std::vector<std::string>& lines, TUnitIdentification& record) {
  record.SerialEmpty = false;
  record.SerialInvalid = false;
  record.ModemFirmware =
      DeviceText(TextFields::TrimControls(std::string_view(lines[0]).substr(kModelMarker.size())));
  record.FirmwareVersion = TK762Runit::ParseFirmwareVersion(record.ModemFirmware);
  const bool dated = !LacksDateLine(lines);
  record.Date = dated ? DeviceText(lines[1]) : std::string();
  for (std::size_t i = dated ? 2 : 1; i < lines.size(); ++i)
    TK762Runit::ParseIdentificationLine(lines[i], record);
  TK762Runit::ClassifyRadioBoard(record);
}

}  // namespace

bool TK762Runit::Identify(TUnitIdentification& record) {
  PlainAnswerSerial.reset();
  CommandAnswer answer;
  const bool answered = Exchange("ATI4\r", AnswerShape::Identification, RetryLimit, answer);
  // Built aside and kept only when the whole answer came.
  TUnitIdentification identity = record;
  if (answered || AnswerFits(AnswerShape::Identification, answer.lines))
    ReadIdentification(answer.lines, identity);
  if (!answered) {
    // A whole answer with a plain result where the radio prefix belongs came from the modem on
    // the cable, which names itself.
    if (PlainAnswerSeen && AnswerFits(AnswerShape::Identification, answer.lines))
      PlainAnswerSerial = identity.SerialNumber;
    return false;
  }
  record = identity;
  return true;
}

bool TK762Runit::IdentifyIntoStored() { return Identify(StoredIdentity); }

bool TK762Runit::IdentifyConnected() { return Identify(LinkIdentity); }

int TK762Runit::ParseFirmwareVersion(std::string_view text) {
  const std::string version = platform::AsciiUppered(TextFields::TrimControls(text));
  for (std::size_t v = version.find('V'); v != std::string::npos; v = version.find('V', v + 1)) {
    std::size_t i = v + 1;
    const int major = ReadDigits(version, i);
    if (major < 0 || i >= version.size() || version[i] != '.') continue;
    ++i;
    const int minor = ReadDigits(version, i);
    if (minor >= 0 && major < kMaxVersionPart && minor < kMaxVersionPart)
      return major * 256 + minor;
  }
  return -1;
}

bool TK762Runit::ParseIdentificationLine(std::string_view line, TUnitIdentification& record) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string key = KeyOf(line);
  const std::string_view value = line.substr(colon + 1);
  for (const IdentificationKeyRule& rule : kIdentificationKeys) {
    if (rule.key != key) continue;
    if (rule.field == IdentificationKey::SerialNumber) return ParseSerialNumber(value, record);
    record.RadioFirmware = DeviceText(value);
  }
  return true;
}

bool TK762Runit::IsIdentificationKeyLine(std::string_view line) {
  const std::string key = KeyOf(line);
  return std::any_of(std::begin(kIdentificationKeys), std::end(kIdentificationKeys),
                     [&key](const IdentificationKeyRule& rule) { return rule.key == key; });
}

void TK762Runit::ClassifyRadioBoard(TUnitIdentification& record) {
  const std::string& radio = record.RadioFirmware;
  auto holds = [&radio](std::string_view name) { return radio.find(name) != std::string::npos; };
  if (holds("Q310")) {
    record.RadioBoardType = 0;
    record.RadioVariant = holds("Q310W") ? 1 : 0;
    return;
  }
  record.RadioVariant = 0;
  record.RadioBoardType = holds("Q20V") ? 2 : 1;
}

bool TK762Runit::CheckIdentity() {
  if (ConnectionChannel == TConnectionChannel::OverRadio) return true;
  CommandAnswer answer;
  return HangUpIfConnected() && Exchange("ATI\r", AnswerShape::ModelLine, RetryLimit, answer);
}

}  // namespace model
