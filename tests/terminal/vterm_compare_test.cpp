// The teletype emulator against libvterm's screen, on what a teletype and a VT terminal share:
// printable ASCII, CR, LF, BS and TAB, with late wrapping and scrolling into the scroll-back.
#include <gtest/gtest.h>
#include <vterm.h>

#include <deque>
#include <random>
#include <string>

#include "terminal_fakes.h"
#include "tty_emulator.h"

namespace terminal {
namespace {

constexpr int kRows = 24;
constexpr int kCols = 80;
constexpr int kScrollBackRows = 176;

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class ReferenceScreen {
 public:
  ReferenceScreen() : vt_(vterm_new(kRows, kCols)) {
    vterm_set_utf8(vt_, 0);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.sb_pushline = &ReferenceScreen::PushLine;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~ReferenceScreen() { vterm_free(vt_); }
  ReferenceScreen(const ReferenceScreen&) = delete;
  ReferenceScreen& operator=(const ReferenceScreen&) = delete;

  void Write(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  std::string Row(int row) const {  // 0-based
    std::string text;
    for (int col = 0; col < kCols; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
      text += cell.chars[0] == 0 ? ' ' : static_cast<char>(cell.chars[0]);
    }
    return Trimmed(text);
  }

  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

  const std::deque<std::string>& ScrollBack() const { return scrollBack_; }

 private:
  static int PushLine(int cols, const VTermScreenCell* cells, void* user) {
    auto* self = static_cast<ReferenceScreen*>(user);
    std::string text;
    for (int col = 0; col < cols; ++col) {
      text += cells[col].chars[0] == 0 ? ' ' : static_cast<char>(cells[col].chars[0]);
    }
    self->scrollBack_.push_back(Trimmed(text));
    if (self->scrollBack_.size() > kScrollBackRows) self->scrollBack_.pop_front();
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  std::deque<std::string> scrollBack_;
};

// Mostly printable text with line ends, backspaces and tabs, and now and then a long run that
// wraps. Here a teletype clears a pending wrap on TAB and LF while libvterm keeps it, so those
// two never come right after a character written in the last column; a scratch emulator tells
// when that is.
std::string RandomStream(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string stream;
  TZlTTYEmulator scratch;
  while (stream.size() < size) {
    const unsigned pick = random() % 100;
    std::string token;
    if (pick < 80) {
      token.assign(1, static_cast<char>(0x20 + random() % 95));
    } else if (pick < 86) {
      token = "\r";
    } else if (pick < 92) {
      token = "\n";
    } else if (pick < 96) {
      token = "\b";
    } else if (pick < 99) {
      token = "\t";
    } else {
      token.assign(60 + random() % 100, static_cast<char>('A' + random() % 26));
    }
    if (scratch.Buffer().GetWrapPending() && (token == "\t" || token == "\n")) token = "\r";
    testsupport::Feed(scratch, token);
    stream += token;
  }
  return stream;
}

TEST(TZlTTYEmulator, ShowsTheSameScreenAsLibvterm) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string stream = RandomStream(seed, 200'000);
    TZlTTYEmulator tty;
    ReferenceScreen reference;
    std::mt19937 random(seed);
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(1 + random() % 700, stream.size() - at);
      const std::string_view chunk = std::string_view(stream).substr(at, n);
      testsupport::Feed(tty, chunk);
      reference.Write(chunk);
      at += n;
    }
    for (int row = 0; row < kRows; ++row) {
      ASSERT_EQ(testsupport::RowText(tty.Buffer(), row + 1), reference.Row(row)) << "row " << row + 1;
    }
    EXPECT_EQ(tty.Buffer().GetCursorRow(), reference.Cursor().row + 1);
    EXPECT_EQ(tty.Buffer().GetCursorCol(), reference.Cursor().col + 1);
    const std::deque<std::string>& scrollBack = reference.ScrollBack();
    ASSERT_EQ(scrollBack.size(), static_cast<std::size_t>(kScrollBackRows));
    for (int i = 0; i < kScrollBackRows; ++i) {
      ASSERT_EQ(testsupport::RowText(tty.Buffer(), i - kScrollBackRows + 1), scrollBack[i])
          << "scroll-back row " << i - kScrollBackRows + 1;
    }
  }
}

}  // namespace
}  // namespace terminal
