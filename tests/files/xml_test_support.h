#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "model/link/serial_link.h"
#include "model/program/version.h"
#include "plain_system_tree.h"

namespace filestest {

inline const std::filesystem::path kSampleFolder = K762_FILES_SAMPLE_FOLDER;

// A sample file with "@VERSION4@" replaced by the given version (the program's own by default),
// so that it loads without the version question.
inline std::string Sample(const std::string& name,
                          const std::string& version = model::GetFullVersion()) {
  std::ifstream in(kSampleFolder / name, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_FALSE(text.empty()) << name;
  return std::regex_replace(text, std::regex("@VERSION4@"), version);
}

// The text with the date of "Details", the one value that differs from save to save, masked.
inline std::string MaskDate(const std::string& text) {
  return std::regex_replace(text, std::regex("(<Details [^>]*Date=\")[^\"]*\""), "$1*\"",
                            std::regex_constants::format_first_only);
}

inline void ExpectSameSystem(const PlainSystemTree& expected, const PlainSystemTree& actual) {
  EXPECT_EQ(actual.settings, expected.settings);
  EXPECT_EQ(actual.advanced, expected.advanced);
  ASSERT_EQ(actual.nodes.size(), expected.nodes.size());
  for (std::size_t i = 0; i < expected.nodes.size(); ++i) {
    SCOPED_TRACE("unit " + std::to_string(i + 1));
    EXPECT_EQ(UnitRecord(*actual.nodes[i].unit, actual.nodes[i].connections),
              UnitRecord(*expected.nodes[i].unit, expected.nodes[i].connections));
  }
}

}  // namespace filestest
