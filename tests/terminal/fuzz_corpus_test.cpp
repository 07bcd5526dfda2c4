// Replays the inputs kept in the terminal fuzz target's corpus, so that every fault the fuzzer
// found stays mended in the ordinary test run (under the sanitizers in CI).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "terminal_fuzz_input.h"

namespace {

TEST(TerminalFuzzCorpus, EveryKeptInputRunsCleanly) {
  const std::filesystem::path folder = K762_TERMINAL_CORPUS_DIR;
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    terminal::TZlTTYEmulator tty;
    terminal_fuzz::RunInput(tty, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            bytes.size());
    terminal_fuzz::SumCells(tty.Buffer());
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

// The first input the fuzzer found that wrote past the attribute rows: a selection anchored,
// the scroll-back shrunk to two rows, then the selection extended from its old anchor.
TEST(TerminalFuzzCorpus, ExtendingASelectionAfterTheScrollBackShrankStaysInTheBuffer) {
  const std::uint8_t input[] = {0xf2, 0x00, 0x2f, 0xf0, 0xf1, 0xf2, 0x41, 0xba, 0x28,
                                0x2f, 0xde, 0xf2, 0x25, 0xb7, 0xba, 0xc0, 0x7b, 0xbf};
  terminal::TZlTTYEmulator tty;
  terminal_fuzz::RunInput(tty, input, sizeof input);
  EXPECT_EQ(tty.Buffer().GetSVRowCount(), 2);
  EXPECT_FALSE(tty.Buffer().Selection().Present());
}

}  // namespace
