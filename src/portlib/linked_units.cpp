#include "linked_units.h"

#include <chrono>

namespace portlib {

TZlLinkedUnits::TZlLinkedUnits(TZlExecutor& executor) {
  TZlSocketLibrary::Free();  // a clear table before the first load
  deviceSocket_ = std::make_unique<TZlDeviceSocket>(executor);
  packetManagers_ = std::make_unique<TZlDataPacketManagerList>();
}

TZlLinkedUnits::~TZlLinkedUnits() {
  deviceSocket_.reset();  // cleans the socket service up
  TZlSocketLibrary::Free();
  TZlDialUpLibrary::Free();
  packetManagers_.reset();
}

double TZlLinkedUnits::ProtocolBaseDate() {
  using namespace std::chrono;
  constexpr sys_days kCalendarStart = year{1899} / December / 30;
  constexpr sys_days kBase = year{1970} / January / 1;
  return static_cast<double>((kBase - kCalendarStart).count());
}

}  // namespace portlib
