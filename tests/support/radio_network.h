#pragma once

#include <optional>
#include <vector>

#include "fake_unit.h"

namespace testsupport {

// The simulated radio network behind a fake modem: the local unit on the cable, any number of
// remote units, and the radio session that makes one remote unit answer the commands sent to the
// local one. A remote unit's address is its &U setting.
class RadioNetwork {
 public:
  RadioNetwork();

  FakeUnit& local() { return units_.front(); }
  const FakeUnit& local() const { return units_.front(); }

  // Adds a remote unit with the given address (and a serial number of its own). The reference is
  // good until the next addRemote.
  FakeUnit& addRemote(int address);
  // The remote unit with this address, or nullptr.
  FakeUnit* remote(int address);
  const FakeUnit* remote(int address) const;
  std::size_t remoteCount() const { return units_.size() - 1; }

  // A radio session to the remote unit with this address, as after a successful dial; throws
  // std::invalid_argument when there is no such unit.
  void startSession(int address);
  void endSession() { session_.reset(); }
  bool inSession() const { return session_.has_value(); }
  // The address that prefixes results in the session ("<12>OK"): the one dialled.
  int sessionAddress() const { return session_ ? session_->address : 0; }

  // The unit that answers commands: the session's remote unit, else the local one.
  FakeUnit& answering();

  // When set, a radio link holds only while both ends share the settings of the link: the
  // encryption (#E), the radio rate (B) and the system address (S24, S25). A remote unit that
  // differs from the local one cannot be dialled, and one that comes to differ is out of reach.
  bool linkNeedsMatchingSettings = false;
  // Whether the local unit can hold a radio link with the remote unit.
  bool canLink(const FakeUnit& remote) const;

 private:
  struct Session {
    std::size_t unit;
    int address;
  };
  std::vector<FakeUnit> units_;
  std::optional<Session> session_;
};

}  // namespace testsupport
