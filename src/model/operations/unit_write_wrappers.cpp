// The writes of a configuration and of the key inside the wrappers, as the pages run them.
#include <functional>

#include "model/unit/unit_model.h"

namespace model {

bool TK762Runit::WriteConnected() {
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::WriteConfiguration, this));
}

bool TK762Runit::WriteVerified() {
  return RunOnSameUnit(true, std::bind_front(&TK762Runit::WriteConfiguration, this));
}

bool TK762Runit::WriteChangesConnected() {
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::WriteChanges, this));
}

bool TK762Runit::WriteChangesVerified() {
  return RunOnSameUnit(true, std::bind_front(&TK762Runit::WriteChanges, this));
}

bool TK762Runit::WriteAESKeyVerified() {
  return RunOnSameUnit(true, std::bind_front(&TK762Runit::WriteAESKey, this));
}

}  // namespace model
