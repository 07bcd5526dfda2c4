#pragma once
// The fixture of the system file's tests: a document named for the program, and a folder of the
// test's own for the files it writes and opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "files/xml_config_document.h"
#include "temp_dir.h"
#include "xml_test_support.h"

namespace filestest {

inline constexpr std::string_view kTitle = "762RM Configuration Utility";

class SystemFile : public ::testing::Test {
 protected:
  SystemFile() { document.ApplicationTitle = std::string(kTitle); }

  std::filesystem::path WriteSample(const std::string& name, const std::string& text) {
    return dir.write(name, text);
  }
  // Opens the text as a file into the tree, the password queued.
  bool Open(const std::string& text, PlainSystemTree& tree, const char* password = nullptr) {
    if (password) tree.passwords.push_back(password);
    return document.OpenSystemFile(WriteSample("in.762S", text), tree);
  }

  testsupport::TempDir dir;
  files::TXMLConfigDocument document;
};

}  // namespace filestest
