#pragma once
// Two looks at a configuration file's text that the XML parser does not give: where the text
// stops being something a document can start with, and character references to NUL, which the
// parser turns into a NUL that silently ends the value holding it ("A&#0;B" would read as "A").
//
// The text is read in the code units of its encoding (bytes for UTF-8, Windows-1252 and Latin-1;
// two or four bytes for UTF-16 and UTF-32), and every position is a byte of the file, counted
// from 0. Only ASCII characters matter to both looks, so no character is decoded.

#include <cstddef>
#include <pugixml.hpp>
#include <string_view>

namespace files {

// The code units of a file's encoding as the parser read it.
struct CodeUnits {
  std::size_t size = 1;
  bool bigEndian = false;
};
CodeUnits CodeUnitsOf(pugi::xml_encoding encoding);

inline constexpr std::size_t kNotFound = std::string_view::npos;

// The first byte that cannot start a document: after a byte order mark, blanks, the XML
// declaration, processing instructions, comments and the document type, the first character
// that is not "<". kNotFound when an element starts first, or the text ends.
std::size_t FirstByteOutsideDocument(std::string_view bytes, CodeUnits units);

// The first character reference whose number the parser reads as 0 ("&#0;", "&#x00;", or a number
// so large that it wraps round to 0), outside comments, CDATA sections, processing instructions
// and the document type, where it is plain text; kNotFound when there is none.
std::size_t FindNulReference(std::string_view bytes, CodeUnits units);

}  // namespace files
