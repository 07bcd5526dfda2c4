#pragma once
// When the prompt dialogs let the user press OK, as plain functions on the typed texts (UTF-8).
// Lengths count characters, not bytes: "é" is one character of a password or system string.

#include <cstddef>
#include <string_view>

namespace ui {

// The number of characters in UTF-8 text (bytes that do not start a character are not counted).
std::size_t CharacterCount(std::string_view utf8);

// The lengths a new password may have; 0 leaves that end open.
struct PasswordLengths {
  std::size_t minimum = 0;
  std::size_t maximum = 0;
};

// A new password typed twice: both texts equal, and the password within the lengths.
bool NewPasswordAcceptable(std::string_view password, std::string_view reEntered,
                           PasswordLengths lengths);

// A system string of 6 to 34 characters; in confirm mode its confirmation equal to it.
bool SystemStringAcceptable(std::string_view text, std::string_view confirmation,
                            bool confirmMode);

// A field with the protected-mode password: the password not empty and, for a serial number, the
// field a valid serial number.
bool FieldEntryAcceptable(std::string_view password, std::string_view field, bool serialNumber);

}  // namespace ui
