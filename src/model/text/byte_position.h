#pragma once

#include <cstddef>
#include <string>

namespace model {

// " at byte N", the one way messages name where reading a text or a file failed: N counts the
// bytes before that place, so the first byte is byte 0, and a text that ends too soon fails at
// its end, byte N of a text of N bytes (byte 0 when it is empty).
inline std::string AtByte(std::size_t offset) { return " at byte " + std::to_string(offset); }

}  // namespace model
