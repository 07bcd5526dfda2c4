#pragma once

#include <string>
#include <string_view>

namespace portlib {

// The library's version, shown by every component's read-only Version property.
inline constexpr std::string_view kZlVersion = "v4.07";

// Base of the library's non-visual components (com port, status-light controller, terminal
// emulator, socket components). Carries the component state that CheckErrorCode looks at: while
// a component is being loaded from its stored form, error codes do not raise.
class TZlBaseComponent {
 public:
  virtual ~TZlBaseComponent() = default;

  std::string Version() const { return std::string(kZlVersion); }

  bool Loading() const { return loading_; }
  bool Designing() const { return designing_; }
  bool Destroying() const { return destroying_; }

 protected:
  void SetLoading(bool on) { loading_ = on; }
  void SetDesigning(bool on) { designing_ = on; }
  void SetDestroying(bool on) { destroying_ = on; }

 private:
  bool loading_ = false;
  bool designing_ = false;
  bool destroying_ = false;
};

// Mixed into the library's widgets (the terminal control, the status light) beside their Qt
// base class in the user interface, so they show the same Version.
class TZlBaseWinControl {
 public:
  std::string Version() const { return std::string(kZlVersion); }
};

class TZlBaseGraphicControl {
 public:
  std::string Version() const { return std::string(kZlVersion); }
};

}  // namespace portlib
