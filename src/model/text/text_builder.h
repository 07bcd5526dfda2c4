#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace model {

// A text built from many short pieces, as a unit's configuration text is from some 150 items of
// a few characters each. The pieces are written straight into the buffer after an inline check
// of the room left, where each append to a string is a call of its own; a system file builds
// such a text for every unit it saves. Not copyable: it points into its own buffer.
class TextBuilder {
 public:
  // Bytes kept behind the room, which a whole short piece may overwrite beyond its own size.
  static constexpr std::size_t kSpare = 4;
  // Room that, with the spare bytes, a string holds without allocating; a text grows as far as
  // it needs.
  static constexpr std::size_t kShortRoom = 15 - kSpare;

  explicit TextBuilder(std::size_t room = kShortRoom);
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;

  void Append(char c) {
    MakeRoom(1);
    *end_++ = c;
  }
  void Append(std::string_view piece) {
    MakeRoom(piece.size());
    end_ = std::copy(piece.begin(), piece.end(), end_);
  }
  // The value in decimal, as std::to_string writes it. The room is checked for its own digits,
  // so that a short text (a path, one item) keeps to the room it started with.
  void AppendDecimal(std::int64_t value) {
    // Nearly every number of a configuration text is a setting, a register or an address below
    // 1000: it is copied whole from a table, where the general conversion first counts the
    // digits and then divides for each pair.
    if (IsSmallDecimal(value)) {
      const SmallDecimal& small = kSmallDecimals[static_cast<std::size_t>(value)];
      AppendShort(small.digits, small.size);
    } else {
      AppendAnyDecimal(value);
    }
  }
  // The first size characters of a piece kept in an array of N. The whole array is copied, a
  // move or two where a piece of any length is a call of its own; the characters past size may
  // land in the spare bytes behind the room, and the text grows by size alone.
  template <std::size_t N>
  void AppendShort(const std::array<char, N>& piece, std::size_t size) {
    constexpr std::size_t kBeyondSpare = N > kSpare ? N - kSpare : 0;
    MakeRoom(std::max(size, kBeyondSpare));
    std::memcpy(end_, piece.data(), N);
    end_ += size;
  }
  // Up to size characters written at once by write, which takes where to write and returns
  // where it stopped, through the Write functions below. The room is checked once for the whole
  // run, where each Append checks it again and reloads the end of the text after every store
  // (a character may be anything, the builder's own end included); an item of several pieces,
  // or a run of items, whose longest text is known is written this way.
  template <class Writer>
  void AppendRun(std::size_t size, Writer write) {
    MakeRoom(size);
    end_ = write(end_);
  }
  // The value in general format with that many significant digits and "." whatever the locale.
  void AppendGeneral(double value, int precision);

  // For AppendRun: each writes at out, and returns the end of what it wrote. A short piece is
  // copied whole, and may write into the spare bytes behind the room as Append does; a decimal
  // takes the room of its own digits (kDecimalRoom at most).
  static char* WriteChar(char* out, char c) {
    *out = c;
    return out + 1;
  }
  template <std::size_t N>
  static char* WriteShort(char* out, const std::array<char, N>& piece, std::size_t size) {
    std::memcpy(out, piece.data(), N);
    return out + size;
  }
  static char* WriteDecimal(char* out, std::int64_t value) {
    if (IsSmallDecimal(value)) {
      const SmallDecimal& small = kSmallDecimals[static_cast<std::size_t>(value)];
      return WriteShort(out, small.digits, small.size);
    }
    return std::to_chars(out, out + kDecimalRoom, value).ptr;
  }

  // The value in general format, as AppendGeneral writes it, in kGeneralRoom at most.
  static char* WriteGeneral(char* out, double value, int precision) {
    return std::to_chars(out, out + kGeneralRoom, value, std::chars_format::general, precision).ptr;
  }

  static constexpr std::size_t kDecimalRoom = 20;  // the longest 64-bit value with its sign
  static constexpr std::size_t kGeneralRoom = 32;  // "-1.23456789012345e+308" and more

  std::string_view View() const { return {buffer_.data(), Size()}; }
  std::size_t Size() const { return static_cast<std::size_t>(end_ - buffer_.data()); }
  // The text built; the builder starts empty again.
  std::string Take();

 private:
  // The digits of a value below 1000, in front of room to copy them as one piece.
  struct SmallDecimal {
    std::array<char, 4> digits{};
    std::uint8_t size = 0;
  };
  static const std::array<SmallDecimal, 1000> kSmallDecimals;
  static bool IsSmallDecimal(std::int64_t value) {
    return static_cast<std::uint64_t>(value) < kSmallDecimals.size();
  }

  void AppendAnyDecimal(std::int64_t value);

  void MakeRoom(std::size_t size) {
    if (static_cast<std::size_t>(limit_ - end_) < size) Grow(size);
  }
  void Grow(std::size_t size);

  std::string buffer_;  // the room and the spare bytes; the text is what lies before end_
  char* end_;
  char* limit_;  // the end of the room, where the spare bytes start
};

}  // namespace model
