/*
 * Builds text in a buffer that always keeps kSpare bytes past the writable limit. Numbers are
 * written with std::to_chars and, when room runs out, written once more after Grow. Take hands out
 * the text and leaves the builder empty but still holding its spare bytes.
 */
#include "model/text/text_builder.h"

#include <algorithm>

namespace model {

// Built at compile time.
constexpr std::array<TextBuilder::SmallDecimal, 1000> TextBuilder::kSmallDecimals = [] {
  std::array<SmallDecimal, 1000> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    SmallDecimal& small = table[value];
    // Leading zeros are skipped: 42 gives size 2 with '4','2', while 305 gives size 3 with
    // '3','0','5'.
    if (value >= 100) small.digits[small.size++] = static_cast<char>('0' + value / 100);
    if (value >= 10) small.digits[small.size++] = static_cast<char>('0' + value / 10 % 10);
    small.digits[small.size++] = static_cast<char>('0' + value % 10);
  }
  return table;
}();

TextBuilder::TextBuilder(std::size_t room) : buffer_(room + kSpare, '\0') {
  end_ = buffer_.data();
  limit_ = end_ + room;
}

void TextBuilder::AppendAnyDecimal(std::int64_t value) {
  auto result = std::to_chars(end_, limit_, value);
  // When to_chars reports too little room, the buffer grows by kDecimalRoom and the value is
  // written again; end_ is taken only from the final result.
  if (result.ec != std::errc()) {
    Grow(kDecimalRoom);
    result = std::to_chars(end_, limit_, value);
  }
  end_ = result.ptr;
}

void TextBuilder::AppendGeneral(double value, int precision) {
  auto result = std::to_chars(end_, limit_, value, std::chars_format::general, precision);
  if (result.ec != std::errc()) {
    Grow(kGeneralRoom);
    result = std::to_chars(end_, limit_, value, std::chars_format::general, precision);
  }
  end_ = result.ptr;
}

std::string TextBuilder::Take() {
  buffer_.resize(Size());
  std::string text = std::move(buffer_);
  buffer_.assign(kSpare, '\0');  // no room, and the spare bytes short pieces rely on
  end_ = limit_ = buffer_.data();
  return text;
}

// Doubling keeps the copies of a long text to about its own length.
void TextBuilder::Grow(std::size_t size) {
  const std::size_t used = Size();
  const std::size_t room = static_cast<std::size_t>(limit_ - buffer_.data());
  // With room 64, 60 used and 10 asked, this gives max(128, 70) = 128; with room 0 it gives
  // exactly used + size.
  const std::size_t newRoom = std::max(2 * room, used + size);
  buffer_.resize(newRoom + kSpare);
  end_ = buffer_.data() + used;
  limit_ = buffer_.data() + newRoom;
}

}  // namespace model
