// Files that are not well-formed XML: the parser's cause, and the byte of the file where reading
// failed, counted from 0 in the file's own bytes whatever its encoding, never past its end.
#include "files/xml_file_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "turkish_character_types.h"
#include "xml_test_support.h"

namespace filestest {
namespace {

constexpr std::string_view kRoot = "<_762RMConfig>\n  <Units>\n";

// The root and "Units", padded with blanks to `size` bytes by an element cut off in an
// attribute name.
std::string CutInAttributeName(std::size_t size) {
  const std::string cut = "    <Unit1 Name";
  std::string text(kRoot);
  text.append(size - text.size() - cut.size(), ' ');
  return text + cut;
}

std::string Utf16Le(std::string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) bytes += std::string{c, '\0'};
  return bytes;
}

// Bytes as any file of another kind holds them, a "<" now and then among them.
std::string BinaryJunk(std::size_t size) {
  std::string bytes;
  std::uint32_t state = 12345;
  while (bytes.size() < size) {
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(0x80 | (state >> 16 & 0x7F));
    if (bytes.size() % 97 == 50) bytes += '<';
  }
  return bytes;
}

std::string Parse(const std::string& bytes) {
  pugi::xml_document document;
  std::string error;
  EXPECT_FALSE(files::ParseConfigurationText(bytes, document, error));
  EXPECT_FALSE(document.first_child()) << "a failed parse leaves the document empty";
  return error;
}

TEST(ConfigurationText, BrokenFilesGiveTheCauseAndTheByteWhereReadingFailed) {
  const std::string windows1252 =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
      "<_762RMConfig Name=\"\xE9\xE9\xE9\"></Units>";
  struct Case {
    std::string name, bytes, error;
  };
  const Case cases[] = {
      {"empty", "", "No document element found at byte 0"},
      {"blank_lines", "\r\n\r\n", "No document element found at byte 4"},
      // Text that no document starts with is reported where it starts, wherever the parser
      // gave up on it.
      {"not_xml", "this is not a file of ours", "No document element found at byte 0"},
      {"binary_junk", BinaryJunk(3000), "No document element found at byte 0"},
      {"junk_after_a_declaration_and_a_comment", "<?xml version=\"1.0\"?>\n<!-- c -->\n\x93\x01<a>",
       "No document element found at byte 33"},
      {"utf16_junk_after_its_mark", Utf16Le("  ?abc"), "No document element found at byte 6"},
      {"reference_to_nul", "<_762RMConfig Name=\"A&#0;B\"/>",
       "Character reference to the control character 0 at byte 21"},
      {"hex_reference_to_nul_in_text", "<_762RMConfig>&#x000;</_762RMConfig>",
       "Character reference to the control character 0 at byte 14"},
      {"reference_that_wraps_round_to_nul", "<_762RMConfig Name=\"&#4294967296;\"/>",
       "Character reference to the control character 0 at byte 20"},
      {"utf16_reference_to_nul", Utf16Le("<a n=\"&#0;\"/>"),
       "Character reference to the control character 0 at byte 14"},
      {"cut_in_an_attribute_name", CutInAttributeName(700),
       "Error parsing element attribute at byte 700"},
      {"cut_after_a_start_tag", std::string(kRoot), "Start-end tags mismatch at byte 25"},
      {"cut_in_a_declaration", "<?xml version=\"1.0\"",
       "Error parsing document declaration/processing instruction at byte 19"},
      {"value_never_closed", "<_762RMConfig Name=\"Sys",
       "Error parsing element attribute at byte 20"},
      {"wrong_end_tag", "<_762RMConfig></Units>", "Start-end tags mismatch at byte 16"},
      {"byte_order_mark_counts", "\xEF\xBB\xBF<_762RMConfig></Units>",
       "Start-end tags mismatch at byte 19"},
      {"windows_1252_counts_its_own_bytes", windows1252,
       "Start-end tags mismatch at byte " + std::to_string(windows1252.find("Units"))},
      {"utf16_counts_its_own_bytes", Utf16Le("<_762RMConfig></Units>"),
       "Start-end tags mismatch at byte 34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Parse(c.bytes), c.error);
  }
}

// A reference to NUL is refused only where the parser would turn it into one; in a comment, a
// CDATA section, a processing instruction or the document type it is plain text, and "&#X0;" or
// "&#;" is no reference at all.
TEST(ConfigurationText, NulOnlyWhereAReferenceStandsForIt) {
  const std::string kept[] = {
      "<a><!-- &#0; --></a>",
      "<a><![CDATA[&#0;]]></a>",
      "<?pi &#0;?><a/>",
      "<!DOCTYPE a [<!ENTITY e \"&#0;\">]><a/>",
      "<a n=\"&#X0;\"/>",
      "<a n=\"&#;\"/>",
      "<a n=\"&#48;&#x10;\"/>",
  };
  for (const std::string& text : kept) {
    SCOPED_TRACE(text);
    pugi::xml_document document;
    std::string error;
    EXPECT_TRUE(files::ParseConfigurationText(text, document, error)) << error;
  }
}

// The declared encoding is named in any letter case, the same in every locale: under Turkish
// character types, where tolower() keeps 'I', "LATIN1" still names Latin-1.
TEST(ConfigurationText, DeclaredEncodingIsNamedInAnyLetterCase) {
  const testsupport::TurkishCharacterTypes turkish;
  for (const char* name : {"windows-1252", "WINDOWS-1252", "Latin1", "LATIN1", "ISO-8859-1"}) {
    SCOPED_TRACE(name);
    const std::string text = "<?xml version=\"1.0\" encoding=\"" + std::string(name) +
                             "\"?><a n=\"S\xFC" "d\x80\"/>";
    pugi::xml_document document;
    std::string error;
    ASSERT_TRUE(files::ParseConfigurationText(text, document, error)) << error;
    EXPECT_STREQ(document.child("a").attribute("n").value(), "S\xC3\xBC" "d\xE2\x82\xAC");
  }
  if (!turkish.active()) GTEST_SKIP() << "no Turkish locale could be made (localedef, locales)";
}

// Every cut of a real system file fails, at a byte of it or at its end, never after it.
TEST(ConfigurationText, EveryCutOfASystemFileFailsWithinIt) {
  const std::string whole = Sample("mode1.762S");
  const std::string lastElement = "</_762RMConfig>";
  ASSERT_NE(whole.rfind(lastElement), std::string::npos);
  const std::size_t complete = whole.rfind(lastElement) + lastElement.size();
  for (std::size_t size = 0; size < complete; ++size) {
    SCOPED_TRACE(size);
    const std::string error = Parse(whole.substr(0, size));
    const std::size_t at = error.rfind(" at byte ");
    ASSERT_NE(at, std::string::npos) << error;
    EXPECT_LE(std::stoul(error.substr(at + 9)), size) << error;
  }
}

}  // namespace
}  // namespace filestest
