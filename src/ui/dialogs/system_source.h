#pragma once
// What the system settings page and the system tree tell the unit model through the unit host:
// the system address (which a read may change), the number of units in the system, and the
// system's security mode with the key it gives every unit.

#include "model/unit/unit_aes.h"

namespace ui {

class SystemSource {
 public:
  virtual ~SystemSource() = default;

  virtual int systemAddress() const = 0;
  virtual void setSystemAddress(int address) = 0;
  virtual int unitCount() const = 0;
  // 0 individual settings per unit, 1 system string, 2 key.
  virtual int systemSecurityMode() const = 0;
  // All zeros in mode 0.
  virtual model::TAESKey systemKey() const = 0;
};

}  // namespace ui
