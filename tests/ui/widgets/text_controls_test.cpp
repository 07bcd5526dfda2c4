/*
 * Table-driven checks of three small text helpers: selecting the combo item that matches the edit
 * text, moving a plain text editor's caret to a line start, and parsing a number in a given
 * locale. Each case builds its own widget or starting value, so no case can affect the next.
 */
#include "ui/widgets/text_controls.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct ComboTextCase {
  std::string_view name;
  QString typed;
  int index;
};

TEST(ComboSelectText, SelectsTheItemThatMatchesTheTypedText)
{
  // Matching is exact and case-sensitive over the whole text; with no match the index is -1 and
  // nothing is selected.
  const ComboTextCase cases[] = {
      {"exact_match", "Manual", 1},
      {"no_match_selects_nothing", "Man", -1},
      {"case_differs_is_no_match", "manual", -1},
      {"trailing_blank_is_no_match", "Auto ", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.data());
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Auto", "Manual", "Off"});
    combo.setEditText(c.typed);
    EXPECT_EQ(ui::ComboSelectText(&combo), c.index);
    EXPECT_EQ(combo.currentIndex(), c.index);
    EXPECT_EQ(combo.currentText(), c.typed) << "the typed text is never lost";
  }
}

struct MemoCase {
  std::string_view name;
  int line;
  int position;
};

TEST(MemoGotoLine, PutsTheCaretAtTheLineStartAndClearsTheSelection)
{
  // Line starts: "first" 0, "second line" 6, "" 18, "last" 19; the text is 23 characters long.
  const MemoCase cases[] = {
      {"first_line", 0, 0},     {"second_line", 1, 6},   {"empty_line", 2, 18},
      {"last_line", 3, 19},     {"past_the_end", 9, 23}, {"negative", -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.data());
    QPlainTextEdit memo;
    memo.setPlainText("first\nsecond line\n\nlast");
    // A selection from 2 to 10 is set first, so the test can see that the call drops it rather
    // than only moving the caret.
    QTextCursor selection(memo.document());
    selection.setPosition(2);
    selection.setPosition(10, QTextCursor::KeepAnchor);
    memo.setTextCursor(selection);

    // A line past the end clamps to the text end (23), and a negative line clamps to the start
    // (0).
    ui::MemoGotoLine(&memo, c.line);
    EXPECT_EQ(memo.textCursor().position(), c.position);
    EXPECT_FALSE(memo.textCursor().hasSelection());
  }
}

struct NumberCase {
  std::string_view name;
  QLocale locale;
  QString text;
  bool ok;
  double value;
};

TEST(TryStrToFloat, ReadsTheGivenNumberFormat)
{
  const QLocale c = QLocale::c();
  const QLocale german(QLocale::German, QLocale::Germany);
  // German accepts a decimal comma but refuses its own group separator, so 1.234 fails rather than
  // reading as 1234; nan and inf are refused too.
  const NumberCase cases[] = {
      {"c_decimal_point", c, "458.5", true, 458.5},
      {"german_decimal_comma", german, "458,5", true, 458.5},
      {"blanks_around", c, " -2.25 ", true, -2.25},
      {"exponent", c, "1e3", true, 1000.0},
      {"comma_is_not_a_c_decimal", c, "458,5", false, 0},
      {"group_separator_refused", german, "1.234", false, 0},
      {"not_a_number", c, "abc", false, 0},
      {"trailing_garbage", c, "1.5x", false, 0},
      {"empty", c, "", false, 0},
      {"nan_refused", c, "nan", false, 0},
      {"infinity_refused", c, "inf", false, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name.data());
    // 7.0 is a sentinel that no case produces, so a failed call must leave it untouched.
    double value = 7.0;
    EXPECT_EQ(ui::TryStrToFloat(t.text, value, t.locale), t.ok);
    EXPECT_DOUBLE_EQ(value, t.ok ? t.value : 7.0) << "a failed conversion leaves the value";
  }
}

}  // namespace
