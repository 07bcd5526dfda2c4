/*
 * Holds the parts of TextBuilder off the inline path: the constructor sizes the buffer to the room
 * and points end_ and limit_ into it, Grow enlarges it, and Take hands over the text and leaves an
 * empty builder.
 */
#include "model/text_builder.h"

#include <algorithm>

namespace model {

namespace {

constexpr std::size_t kGeneralRoom = 32;  // "-1.23456789012345e+308" and more

}  // namespace

TextBuilder::TextBuilder(std::size_t room) : buffer_(room, '\0') {
  end_ = buffer_.data();
  limit_ = end_ + buffer_.size();
}

void TextBuilder::AppendGeneral(double value, int precision) {
  // to_chars reports an error when the value does not fit before limit_, so the conversion is
  // retried once after Grow adds kGeneralRoom bytes.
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
  // A moved-from string is valid but of unspecified contents, so it is cleared before the pointers
  // are set from it.
  buffer_.clear();
  end_ = limit_ = buffer_.data();
  return text;
}

// Doubling keeps the copies of a long text to about its own length.
void TextBuilder::Grow(std::size_t size) {
  const std::size_t used = Size();
  // resize may move the data, so end_ and limit_ are rebuilt below; 11 bytes with 10 used and size
  // 20 give max(22, 30) = 30.
  buffer_.resize(std::max(2 * buffer_.size(), used + size));
  end_ = buffer_.data() + used;
  limit_ = buffer_.data() + buffer_.size();
}

}  // namespace model
