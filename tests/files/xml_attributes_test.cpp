#include "files/xml_attributes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using files::FindAttributes;

// Attributes found in one pass must be the ones a search by name finds, whatever their order,
// with duplicates (the first counts), strangers and missing names, and read with the same
// results and messages.
TEST(XmlAttributes, FoundInOnePassAsByName) {
  const char* const elements[] = {
      R"(<Unit1 Name="A" SerialNumber="12" PM="0" AT="&amp;M0" Port="2" Retries="5"/>)",
      R"(<Unit1 Retries="5" Port="x" AT="&amp;M0" PM="0" SerialNumber="12" Name="A"/>)",
      R"(<Unit1 Other="1" Name="A" Name2="B" PM="7" Extra="" SerialNumber="-3"/>)",
      R"(<Unit1 Port="1" Name="A" Port="2" PM="0" PM="1" Port=""/>)",
      R"(<Unit1 Name="A&#7;" SerialNumber="1 2" PM=" 3 " Retries="True"/>)",
      R"(<Unit1/>)",
  };
  constexpr std::array<const char*, 6> kNames = {"Name", "SerialNumber", "PM",
                                                 "AT",   "Port",         "Retries"};
  for (const char* text : elements) {
    SCOPED_TRACE(text);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text));
    const pugi::xml_node element = document.first_child();
    const auto found = FindAttributes(element, kNames);
    for (std::size_t k = 0; k < kNames.size(); ++k) {
      SCOPED_TRACE(kNames[k]);
      const pugi::xml_attribute byName = element.attribute(kNames[k]);
      ASSERT_EQ(found[k].value == nullptr, !byName);
      if (byName) {
        EXPECT_STREQ(found[k].value, byName.value());
      }
      std::string whyFound, whyByName;
      EXPECT_EQ(files::ReadAttributeView(found[k], &whyFound),
                files::ReadAttributeView(element, kNames[k], &whyByName));
      EXPECT_EQ(whyFound, whyByName);
      EXPECT_EQ(files::ReadAttributeInteger(found[k], -5, 5, &whyFound),
                files::ReadAttributeInteger(element, kNames[k], -5, 5, &whyByName));
      EXPECT_EQ(whyFound, whyByName);
      EXPECT_EQ(files::ReadAttributeBoolean(found[k], &whyFound),
                files::ReadAttributeBoolean(element, kNames[k], &whyByName));
      EXPECT_EQ(whyFound, whyByName);
    }
  }
}

// Setting an attribute replaces the value of the one the element has, or appends it; appending
// adds it after the others in one step. Numbers are written as std::to_string writes them.
TEST(XmlAttributes, SetAndAppend) {
  pugi::xml_document document;
  pugi::xml_node element = document.append_child("Unit1");
  ASSERT_TRUE(files::SetAttribute(element, "Name", "first"));
  ASSERT_TRUE(files::SetAttribute(element, "Port", std::int64_t{-1}));
  ASSERT_TRUE(files::SetAttribute(element, "Name", "Pump & valve"));
  ASSERT_TRUE(files::AppendAttribute(element, "Low", std::numeric_limits<std::int64_t>::min()));
  ASSERT_TRUE(files::AppendAttribute(element, "High", std::numeric_limits<std::int64_t>::max()));
  ASSERT_TRUE(files::AppendAttribute(element, "Empty", ""));
  ASSERT_TRUE(files::SetAttribute(element, "Port", std::int64_t{0}));
  std::string text;
  for (const pugi::xml_attribute attribute : element.attributes())
    text += std::string(attribute.name()) + "=" + attribute.value() + ";";
  EXPECT_EQ(text,
            "Name=Pump & valve;Port=0;Low=-9223372036854775808;High=9223372036854775807;Empty=;");
  // Without an element there is nothing to write into.
  EXPECT_FALSE(files::SetAttribute(pugi::xml_node(), "Name", "x"));
  EXPECT_FALSE(files::AppendAttribute(pugi::xml_node(), "Name", std::int64_t{1}));
}

// The rules of an attribute's text, as the file's messages and the user's entries word them: a
// file counts bytes, a user characters.
TEST(AttributeRules, TextsAndWhyTheyBreakTheRules) {
  const struct {
    const char* name;
    std::string text;
    std::string fileWords;
    std::string entryWords;
  } cases[] = {
      {"plain", "North pump", "", ""},
      {"tab_and_line_ends", "a\tb\r\nc", "", ""},
      {"every_plane", "\xC3\x84\xE4\xB8\xAD\xEF\xBF\xBF\xF4\x8F\xBF\xBF", "", ""},
      {"escape_after_an_umlaut", "\xC3\x84\x1B", "holds the control character 27 at byte 2",
       "The name holds the control character 27 at character 2, which a file cannot hold. Only "
       "tab and line ends are allowed."},
      {"nul", std::string("a\0b", 3), "holds the control character 0 at byte 1",
       "The name holds the control character 0 at character 2, which a file cannot hold. Only "
       "tab and line ends are allowed."},
      {"c1_control_after_a_letter", "Pump\xC2\x85", "holds the control character 133 at byte 4",
       "The name holds the control character 133 at character 5, which a file cannot hold. Only "
       "tab and line ends are allowed."},
      {"no_break_space_after_c1", "\xC2\xA0x", "", ""},
      {"not_utf8", "Tow\xFFr", "is not UTF-8 text", "The name is not valid text."},
      {"longest", std::string(files::kMaxAttributeLength, 'x'), "", ""},
      {"too_long", std::string(files::kMaxAttributeLength + 1, 'x'), "is longer than 65536 bytes",
       "The name is longer than the 65536 bytes that a file can hold."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files::TextFaultText(files::FindTextFault(c.text)), c.fileWords);
    EXPECT_EQ(files::EntryFaultText("The name", c.text), c.entryWords);
  }
}

// A value in a message: cut at a whole character, what cannot be shown as '?'.
TEST(AttributeRules, ShownText) {
  std::string cjk;
  for (int i = 0; i < 20; ++i) cjk += "\xE4\xB8\xAD";
  EXPECT_EQ(files::ShownText("Pump\x1BStation"), "Pump?Station");
  EXPECT_EQ(files::ShownText("Pump\xC2\x9FStation"), "Pump?Station");
  EXPECT_EQ(files::ShownText("Tow\xFFr\xE4\xB8"), "Tow?r??");
  EXPECT_EQ(files::ShownText(cjk), cjk.substr(0, 39) + "...");
  EXPECT_EQ(files::ShownText(std::string(40, 'x')), std::string(40, 'x'));
}

}  // namespace
