#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace portlib {

// The library's version, shown by every component's read-only Version property.
inline constexpr std::string_view kZlVersion = "v4.07";

// Components that refer to one another (a controller and its port, a controller and its lights,
// a terminal and its port) hear when the other goes away, so that none keeps a dangling
// reference. A link is mutual: whichever of the two is destroyed first tells the other through
// Notification and leaves its list. A concrete class calls SendFreeNotifications first in its
// destructor, so the listeners still find it whole; the base destructor only repeats it.
class TZlFreeNotifier {
 public:
  TZlFreeNotifier() = default;
  TZlFreeNotifier(const TZlFreeNotifier&) = delete;
  TZlFreeNotifier& operator=(const TZlFreeNotifier&) = delete;
  virtual ~TZlFreeNotifier() { SendFreeNotifications(); }

  // Links the two: each hears of the other's removal.
  void FreeNotification(TZlFreeNotifier* other) {
    if (!other || other == this) return;
    AddLink(other);
    other->AddLink(this);
  }
  void RemoveFreeNotification(TZlFreeNotifier* other) {
    if (!other) return;
    DropLink(other);
    other->DropLink(this);
  }

 protected:
  // Another linked component is being destroyed; it is still whole during this call.
  virtual void Notification(TZlFreeNotifier* /*removed*/) {}

  void SendFreeNotifications() {
    while (!links_.empty()) {
      TZlFreeNotifier* other = links_.back();
      links_.pop_back();
      other->DropLink(this);
      other->Notification(this);
    }
  }

 private:
  void AddLink(TZlFreeNotifier* other) {
    if (std::find(links_.begin(), links_.end(), other) == links_.end()) links_.push_back(other);
  }
  void DropLink(TZlFreeNotifier* other) { std::erase(links_, other); }

  std::vector<TZlFreeNotifier*> links_;
};

// Base of the library's non-visual components (com port, status-light controller, terminal
// emulator, socket components). Carries the component state that CheckErrorCode looks at: while
// a component is being loaded from its stored form, error codes do not raise.
class TZlBaseComponent : public TZlFreeNotifier {
 public:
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
// base class in the user interface, so they show the same Version and take part in the links.
class TZlBaseWinControl : public TZlFreeNotifier {
 public:
  std::string Version() const { return std::string(kZlVersion); }
};

class TZlBaseGraphicControl : public TZlFreeNotifier {
 public:
  std::string Version() const { return std::string(kZlVersion); }
};

}  // namespace portlib
