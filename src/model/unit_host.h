#pragma once

namespace model {

// How the model reaches the user interface. The model never sees a widget: it calls this
// interface, which the user interface implements with Qt and tests script.
class UnitHost {
 public:
  virtual ~UnitHost() = default;

  // Lets the user interface handle its pending events while the model waits for a modem (the
  // user interface runs QCoreApplication::processEvents). Handlers run inside this call and may
  // call back into the model.
  virtual void pumpEvents() = 0;
};

// A host with no user interface behind it: waits pump nothing.
class NullUnitHost : public UnitHost {
 public:
  void pumpEvents() override {}
};

}  // namespace model
