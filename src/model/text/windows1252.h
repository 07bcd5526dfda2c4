#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace model {

// Text held as the Windows-1252 bytes that keys, digests and scrambled security values are
// computed from. Stored system files and the units in the field hold values computed from those
// bytes, so a non-ASCII system string must always give the same key; the program's own strings are
// UTF-8 and must come through this type before they feed a key.
//
// The five bytes that Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D) stand for the control
// characters U+0081 and so on, so every byte string converts to UTF-8 and back unchanged.
class Windows1252Text {
 public:
  Windows1252Text() = default;

  // Converts UTF-8 text. Returns nothing, with the reason in *message when it is given, when the
  // text is not valid UTF-8 or holds a character that Windows-1252 cannot represent.
  static std::optional<Windows1252Text> FromUtf8(std::string_view utf8,
                                                 std::string* message = nullptr);
  // Takes bytes that are already Windows-1252 (for example a deciphered stored value).
  static Windows1252Text FromBytes(std::string_view bytes);
  // Whether the byte is one of the five the set leaves undefined, which stand for C1 control
  // characters.
  static bool IsUndefinedByte(unsigned char byte);

  const std::string& Bytes() const { return bytes_; }
  // The length in characters, which is the length in bytes.
  std::size_t Length() const { return bytes_.size(); }
  std::string ToUtf8() const;

  bool operator==(const Windows1252Text&) const = default;

 private:
  explicit Windows1252Text(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string bytes_;
};

}  // namespace model
