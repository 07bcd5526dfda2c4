// Every system file the program writes, it reads back as it was: random systems built from every
// kind of text a user can type or paste and values across their ranges are saved and loaded. A
// save that succeeds loads back equal, with no message but the warning of a system string that
// gives no key; a save that fails says so and keeps the previous file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "files/xml_config_document.h"
#include "system_generator.h"
#include "temp_dir.h"
#include "xml_test_support.h"

namespace filestest {
namespace {

using files::TXMLConfigDocument;

constexpr unsigned kSystems = 250;

// The choices of a generator drawn from a seeded random generator.
std::function<std::uint64_t()> Seeded(unsigned seed) {
  return [random = std::mt19937_64(seed)]() mutable { return random(); };
}

TEST(SystemFileRoundTrip, EverySavedSystemLoadsBackEqual) {
  testsupport::TempDir dir;
  const std::filesystem::path file = dir.write("system.762S", "previous");
  unsigned saved = 0;
  for (unsigned seed = 1; seed <= kSystems; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SystemGenerator g(Seeded(seed));
    PlainSystemTree original;
    BuildSystem(g, original);
    const std::string before = dir.read("system.762S");
    TXMLConfigDocument writer;
    if (!writer.SaveSystemFile(file, original)) {
      ASSERT_EQ(original.messages.size(), 1u);
      EXPECT_THAT(original.messages[0].text, ::testing::StartsWith("Error Saving file, "));
      ASSERT_EQ(dir.read("system.762S"), before);
      continue;
    }
    ++saved;
    PlainSystemTree loaded;
    loaded.passwords.push_back(original.settings.Password);
    TXMLConfigDocument reader;
    ASSERT_TRUE(reader.OpenSystemFile(file, loaded))
        << ::testing::PrintToString(loaded.MessageTexts());
    EXPECT_TRUE(SaysOnlyWhatTheSystemBrings(loaded))
        << ::testing::PrintToString(loaded.MessageTexts());
    ExpectSameSystem(original, loaded);
    if (HasFailure()) return;
  }
  // Most systems keep the rules, so the property is tested on many files.
  EXPECT_GT(saved, kSystems / 4);
}

}  // namespace
}  // namespace filestest
