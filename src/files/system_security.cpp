// The system settings in the system file's "Details": the security mode, the system address, and
// in modes 1 and 2 the system string or key, protected by the password when one is set. The
// password itself is stored only as its digest; the string or key is scrambled with a keystream
// seeded by it.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "files/xml_attributes.h"
#include "files/xml_config_document.h"
#include "files/xml_messages.h"
#include "model/text/windows1252.h"
#include "model/unit/unit_aes.h"

namespace files {

namespace {

using model::TPseudoRandByte;
using model::Windows1252Text;
namespace UnitAES = model::UnitAES;
using Kind = model::MessageKind;
using Buttons = model::MessageButtons;

constexpr std::uint8_t kSystemStringMode = 1;
constexpr std::uint8_t kKeyMode = 2;
constexpr std::uint8_t kSystemEncryption = 2;

bool StoresSecurity(std::uint8_t mode) { return mode == kSystemStringMode || mode == kKeyMode; }

// Why the UTF-8 text gives no key: a key comes from 6 to 34 characters of Windows-1252. Empty
// when it gives one.
std::string NoKeyCause(std::string_view systemString) {
  std::string why;
  const auto text = Windows1252Text::FromUtf8(systemString, &why);
  if (!text) return "the system string: " + why;
  if (!UnitAES::IsValidSystemString(*text))
    return "the system string must be 6 to 34 characters long";
  return {};
}

// Why the UTF-8 text cannot be the system string of a file: it must keep the rules of an
// attribute's text, as it is stored as it stands when no password protects it, and under a
// password it must give a key, since a scrambled string that gives none can only have been
// damaged. Empty when it can be. The writer and the reader ask the same, so a file refused at
// load can never have been written.
std::string SystemStringFault(std::string_view systemString, bool isProtected) {
  if (const TextFault fault = FindTextFault(systemString))
    return "the system string " + TextFaultText(fault);
  return isProtected ? NoKeyCause(systemString) : std::string();
}

// What modes 1 and 2 store after the four plain attributes: "PW", then "SS" or "AK".
struct StoredSecurity {
  std::string digest;
  const char* secretName = "";
  std::string secret;
};

// Computes every stored value before anything is written, so a value that cannot be stored
// stops the save before it writes a thing.
bool StoredSecurityOf(const TSystemSettings& record, StoredSecurity& stored, std::string& why) {
  const auto refuse = [&why](std::string text) {
    why = std::move(text);
    return false;
  };
  TPseudoRandByte keystream;
  std::optional<Windows1252Text> password;
  if (!record.Password.empty()) {
    password = Windows1252Text::FromUtf8(record.Password, &why);
    if (!password) return refuse("the password: " + why);
    if (!IsValidSystemPassword(record.Password))
      return refuse("the password must be 6 to 34 characters long");
    stored.digest =
        UnitAES::PasswordDigestHex(*password, TXMLConfigDocument::kPasswordDigestLength);
    keystream.Seed(*password);
  }
  if (record.SecurityMode == kKeyMode) {
    stored.secretName = "AK";
    stored.secret = UnitAES::KeyToHex(password ? keystream.XorKey(record.AESKey) : record.AESKey);
    return true;
  }
  stored.secretName = "SS";
  if (std::string fault = SystemStringFault(record.SystemString, password.has_value());
      !fault.empty())
    return refuse(std::move(fault));
  if (!password) {
    stored.secret = record.SystemString;
    return true;
  }
  const auto text = Windows1252Text::FromUtf8(record.SystemString);
  stored.secret = UnitAES::BytesToHex(
      keystream.EncodeWithLength(text->Bytes(), TXMLConfigDocument::kSystemStringMinimum));
  return true;
}

// The cause as the details of a message, which begin a sentence of their own.
std::string SentenceOf(std::string cause) {
  if (!cause.empty() && cause.front() >= 'a' && cause.front() <= 'z')
    cause.front() = static_cast<char>(cause.front() - 'a' + 'A');
  return cause;
}

}  // namespace

bool IsValidSystemPassword(std::string_view password) {
  const auto text = Windows1252Text::FromUtf8(password);
  return text && text->Length() >= kMinSystemPasswordLength &&
         text->Length() <= kMaxSystemPasswordLength;
}

bool TXMLConfigDocument::WriteSystemConfig(SystemFileHost& tree) {
  const TSystemSettings record = tree.systemSettings();
  const pugi::xml_node details = DetailsElement();
  if (!InRange(details, "CommPort", record.CommPort, kCommPortRange) ||
      !InRange(details, "ST", record.SecurityMode, kSecurityModeRange))
    return FailWriting("the system settings");
  const bool storesSecurity = StoresSecurity(record.SecurityMode);
  StoredSecurity stored;
  std::string why;
  if (storesSecurity && !StoredSecurityOf(record, stored, why)) return Fail(why);

  bool ok = SetCounted(details, "CommPort", record.CommPort) &&
            SetCounted(details, "ST", record.SecurityMode) &&
            SetCounted(details, "SA", record.SystemAddress) &&
            SetCounted(details, "AdvancedUser", BooleanText(tree.advancedMode()));
  if (storesSecurity)
    ok = ok && SetCounted(details, "PW", stored.digest) &&
         SetCounted(details, "SO", record.Encryption) &&
         SetCounted(details, stored.secretName, stored.secret);
  return ok || FailWriting("the system settings");
}

bool TXMLConfigDocument::ReadSystemConfig(SystemFileHost& tree) {
  const pugi::xml_node details = DetailsElement();
  pending_.advancedMode =
      BooleanOr(XMLMessages::kSettingsOwner, FindAttribute(details, "AdvancedUser"), true);
  TSystemSettings record;
  // Files of earlier program versions bring no security settings.
  if (UpgradeFile) {
    record.SystemName = std::string(kDetailsName);
  } else if (!ReadSecuritySettings(tree, record)) {
    return false;
  }
  ReadSystemAddress(tree, record);
  pending_.settings = std::move(record);
  return true;
}

bool TXMLConfigDocument::ReadSecuritySettings(SystemFileHost& tree, TSystemSettings& record) {
  const pugi::xml_node details = DetailsElement();
  // A port below COM1 gives COM1.
  record.CommPort = static_cast<std::int32_t>(
      std::max(IntegerOr(XMLMessages::kSettingsOwner, FindAttribute(details, "CommPort"),
                         kReadCommPortRange, kCommPortRange.min),
               kCommPortRange.min));
  const auto mode =
      ReadAttributeInteger(details, "ST", kSecurityModeRange.min, kSecurityModeRange.max);
  if (!mode) tree.message(Kind::Error, Buttons::Ok, std::string(XMLMessages::kSecurityCorrupted));
  record.SecurityMode = static_cast<std::uint8_t>(mode.value_or(0));
  if (!StoresSecurity(record.SecurityMode)) return true;

  std::string why;
  const auto digest = ReadAttributeText(details, "PW", &why);
  if (!digest) {
    PasswordAccepted = false;
    tree.message(Kind::Error, Buttons::Ok,
                 XMLMessages::WithDetails(XMLMessages::kProcessingPassword, why));
    return false;
  }
  const std::optional<std::string> entered = tree.askPassword();
  if (!entered) {
    PasswordAccepted = false;
    ErrorReported = true;
    return false;
  }
  // An empty "PW" means the values were stored unprotected: they are taken as they stand, and
  // whatever was typed is not the system's password.
  const bool isProtected = !digest->empty();
  TPseudoRandByte keystream;
  if (isProtected) {
    const auto password = Windows1252Text::FromUtf8(*entered, &why);
    if (!password || UnitAES::PasswordDigestHex(*password, kPasswordDigestLength) != *digest) {
      PasswordAccepted = false;
      ErrorReported = true;
      tree.message(Kind::Error, Buttons::Ok,
                   password ? std::string(XMLMessages::kIncorrectPassword)
                            : XMLMessages::WithDetails(XMLMessages::kIncorrectPassword, why));
      return false;
    }
    record.Password = *entered;
    keystream.Seed(*password);
  }
  record.Encryption = kSystemEncryption;
  if (record.SecurityMode == kSystemStringMode)
    return ReadSystemString(tree, keystream, isProtected, record);
  ReadKey(tree, keystream, isProtected, record);
  return true;
}

bool TXMLConfigDocument::ReadSystemString(SystemFileHost& tree, TPseudoRandByte& keystream,
                                          bool isProtected, TSystemSettings& record) {
  std::string why;
  std::optional<std::string> text = ReadAttributeText(DetailsElement(), "SS", &why);
  if (text && isProtected) {
    try {
      text = Windows1252Text::FromBytes(keystream.DecodeWithLength(UnitAES::HexToBytes(*text)))
                 .ToUtf8();
    } catch (const model::EHexConversion& error) {
      text.reset();
      why = error.what();
    }
  }
  // A string stored unprotected is kept as it stands even when no key comes from it, with a
  // warning after the load: a unit's write refuses to send the key of zero bytes it gives, until
  // a string or key is entered. A protected one that gives no key was damaged: refused.
  if (text) why = SentenceOf(SystemStringFault(*text, isProtected));
  if (text && why.empty()) {
    if (std::string cause = NoKeyCause(*text); !cause.empty())
      systemStringWarning_ =
          XMLMessages::WithDetails(XMLMessages::kSystemStringGivesNoKey, SentenceOf(cause));
    record.SystemString = std::move(*text);
    return true;
  }
  tree.message(Kind::Error, Buttons::Ok,
               XMLMessages::WithDetails(XMLMessages::kSystemStringData, why));
  return false;
}

void TXMLConfigDocument::ReadKey(SystemFileHost& tree, TPseudoRandByte& keystream, bool isProtected,
                                 TSystemSettings& record) {
  record.AESKeyEntered = true;
  const auto stored = ReadAttributeText(DetailsElement(), "AK");
  model::TAESKey key{};
  if (!stored || !UnitAES::HexToKey(*stored, key)) {
    tree.message(Kind::Error, Buttons::Ok, std::string(XMLMessages::kKeyCorrupted));
    return;
  }
  record.AESKey = isProtected ? keystream.XorKey(key) : key;
}

void TXMLConfigDocument::ReadSystemAddress(SystemFileHost& tree, TSystemSettings& record) {
  AddressMissing = false;
  const auto address = ReadAttributeInteger(DetailsElement(), "SA", 0, 65535);
  if (address) {
    record.SystemAddress = static_cast<std::uint16_t>(*address);
    return;
  }
  if (!UpgradeFile)
    tree.message(Kind::Error, Buttons::Ok, std::string(XMLMessages::kSystemAddress));
  record.SystemAddress = RandomSystemAddress();
  AddressMissing = true;
}

}  // namespace files
