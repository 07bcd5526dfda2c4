#pragma once

#include <cstddef>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace files {

// The largest configuration file the program reads: far above any real system, small enough that
// a wrong file chosen by mistake cannot exhaust memory.
inline constexpr std::size_t kMaxConfigurationFileSize = 64 * 1024 * 1024;

// The bytes of a configuration file. False, with the cause in error ("north.762S: No such file
// or directory", "... is larger than ..."), when it cannot be read whole.
bool ReadConfigurationFile(const std::filesystem::path& file, std::string& bytes,
                           std::string& error);

// Parses the bytes into the document, replacing what it held. A file declared as Windows-1252
// or Latin-1 (stored system files may hold either) is read as Windows-1252; other files by their
// byte order mark or declaration, UTF-8 by default. False,
// with the document empty and the cause and byte position in error, for bytes that are not
// well-formed XML or hold no element: "Start-end tags mismatch at byte 700". The position is
// counted in the file's bytes from 0 (model::AtByte), whatever the encoding: the byte where
// the parser stopped, or where a value or tag that never ends starts; a file that ends too soon
// stops at its length. Text that no document can start with, before that place, is reported
// where it starts ("No document element found at byte 0" for binary junk). A character
// reference to NUL is refused as the control character it stands for, at its "&".
bool ParseConfigurationText(std::string_view bytes, pugi::xml_document& document,
                            std::string& error);

// The document as configuration files are written: UTF-8, each element on a line of its own
// indented by two blanks per level, LF line ends. The text is reserved at expectedLength first
// (when the writer of the document knows about how long it is), so that it does not grow by
// steps; the bytes are the same whatever it is.
std::string SerialiseConfiguration(const pugi::xml_document& document,
                                   std::size_t expectedLength = 0);

}  // namespace files
