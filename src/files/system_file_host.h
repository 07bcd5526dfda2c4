#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/routing/routing_path_obj.h"
#include "model/unit/unit_aes.h"
#include "model/unit/unit_host.h"
#include "model/unit/unit_model.h"

namespace files {

// The settings of a whole system as the system settings page holds them and the system file
// stores them. Texts are UTF-8; the password and the system string are turned into Windows-1252
// bytes where they feed the digest and the keystream.
struct TSystemSettings {
  std::string SystemName;         // not stored in the file
  std::string Password;           // empty: the security values are stored unprotected
  std::uint8_t SecurityMode = 0;  // 0 individual settings per unit, 1 system string, 2 key
  std::string SystemString;       // mode 1
  bool AESKeyEntered = false;     // not stored
  std::uint16_t SystemAddress = 0;
  model::TAESKey AESKey{};      // mode 2
  std::uint8_t Encryption = 0;  // 2 with a system string or key, else 0
  std::int32_t CommPort = 1;    // COM port number for new units
  bool NotSaved = false;        // not stored

  bool operator==(const TSystemSettings&) const = default;
};

// System passwords are 6 to 34 characters of Windows-1252, the lengths that the digest and the
// keystream take: a longer one would leave the security values unprotected. The password dialogs
// refuse others; the file refuses to store them.
inline constexpr std::size_t kMinSystemPasswordLength = 6;
inline constexpr std::size_t kMaxSystemPasswordLength = 34;
// Whether the UTF-8 text is such a password.
bool IsValidSystemPassword(std::string_view password);

// One unit node of the system tree as a save sees it: the unit model of its page (which also
// holds its COM port, OwnLink->CommPort, and its over-radio retry limit, RetryLimitOverRadio) and
// the data of its connection nodes in tree order. A node without a page has no unit.
struct SystemFileUnit {
  const model::TK762Runit* unit = nullptr;
  std::vector<const model::TRoutingPathTreeViewObj*> connections;
};

// One unit read from a system file, with its connections in file order; a connection's
// AssociatedName names the unit it reaches (empty when none), its node is not yet resolved.
struct LoadedUnit {
  std::unique_ptr<model::TK762Runit> unit;
  std::vector<model::TRoutingPathTreeViewObj> connections;
};

// A whole system read from a file, handed over only once every part of it was read.
struct LoadedSystem {
  TSystemSettings settings;
  bool advancedMode = true;
  std::vector<LoadedUnit> units;
};

// What the system file is saved from and loaded into: the system tree with its unit pages and
// the system settings page, and the prompts the file shows. The system tree implements it;
// tests implement it with plain objects.
class SystemFileHost {
 public:
  virtual ~SystemFileHost() = default;

  // --- Saving ---
  // The settings page's record, brought up to date from its controls first.
  virtual TSystemSettings systemSettings() = 0;
  virtual bool advancedMode() const = 0;
  // The unit nodes in tree order.
  virtual std::vector<SystemFileUnit> units() const = 0;

  // --- Loading ---
  // A new unit model, set up as a unit page of this tree would set up its own.
  virtual std::unique_ptr<model::TK762Runit> newUnit() = 0;
  // Replaces the whole system with the loaded one: the old units, pages and connections go; each
  // loaded unit gets a unit node and a page around its unit model, in order, with a connection
  // node per connection; associations are resolved by unit name; the settings page takes the
  // record whole and shows it; the advanced flag is set; the system's settings are applied to
  // every unit. Called only for a load that succeeded.
  virtual void replaceSystem(LoadedSystem system) = 0;

  // --- Prompts ---
  virtual model::MessageAnswer message(model::MessageKind kind, model::MessageButtons buttons,
                                       const std::string& text) = 0;
  // The file's own password dialog (caption "Password", the password entered once); nothing
  // when cancelled.
  virtual std::optional<std::string> askPassword() = 0;
};

}  // namespace files
