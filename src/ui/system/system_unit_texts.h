#pragma once
// The texts of reading and writing units in system mode, defined once.

#include <string_view>

namespace ui::sysio {

inline constexpr std::string_view kCommunicationError = "Communication Error";

}  // namespace ui::sysio
