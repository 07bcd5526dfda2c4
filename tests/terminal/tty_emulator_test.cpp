/*
 * Checks TZlTTYEmulator and its TZlTerminalEmulator base. Bytes fed in become screen text and
 * cursor moves, and named commands change the buffer's cursor, attributes and colours. A
 * FakeTerminal host receives replies, sent keys, beeps, cursor reports and colours. Emulators pair
 * with terminals one to one, and painting hands cells to a RecordingCanvas as runs. A snapshot of
 * every plane shows that the screen does not depend on where the input is split, with or without a
 * character handler.
 */
#include "tty_emulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "terminal_fakes.h"

namespace terminal {
namespace {

using testsupport::FakeTerminal;
using testsupport::Feed;
using testsupport::RecordingCanvas;
using testsupport::RowText;
using testsupport::ScreenText;
using enum TZlEmuCommand;

std::string Repeat(char ch, int n) { return std::string(static_cast<std::size_t>(n), ch); }

// Rows are compared from the top with trailing blanks dropped; the cursor row and column are
// 1-based.
struct StreamCase {
  const char* name;
  std::string input;
  std::vector<std::string> rows;  // screen rows from the top
  int cursorRow, cursorCol;
};

// ESC and the controls other than BS, HT, LF, CR and BEL are dropped, so "\x1b[2J" leaves "[2J"
// written, while DEL and high bytes are written. 80 characters leave the cursor on column 80 with
// a wrap pending, which the next printable byte takes and BS or CR cancels. Tabs stop every 8
// columns, and past the last stop, 73, they go to column 80.
const StreamCase kStreams[] = {
    {"text_cr_lf", "AB\r\nZ", {"AB", "Z"}, 2, 2},
    {"esc_writes_and_moves_nothing", "\x1b", {""}, 1, 1},
    {"other_controls_are_ignored", "a\x01\x0b\x0c\x0e\x1b[2Jb", {"a[2Jb"}, 1, 6},
    {"del_and_high_bytes_are_written", "\x7f\x80\xff", {"\x7f\x80\xff"}, 1, 4},
    {"bs_at_column_1_stays", "\b", {""}, 1, 1},
    {"bs_moves_left_without_erasing", "abc\b\bX", {"aXc"}, 1, 3},
    {"tab_to_column_9", "\tX", {"        X"}, 1, 10},
    {"tabs_between_words", "a\tb\tc", {"a       b       c"}, 1, 18},
    {"tab_past_the_last_stop", Repeat('x', 75) + "\t\tY", {Repeat('x', 75) + "    Y"}, 1, 80},
    {"wrap_pending_then_text", Repeat('a', 80) + "b", {Repeat('a', 80), "b"}, 2, 2},
    {"bs_clears_a_pending_wrap", Repeat('a', 80) + "\bX", {Repeat('a', 78) + "Xa"}, 1, 80},
    {"cr_clears_a_pending_wrap", Repeat('a', 80) + "\rX", {"X" + Repeat('a', 79)}, 1, 2},
    {"lf_keeps_the_column", "ab\ncd", {"ab", "  cd"}, 2, 5},
    {"bell_writes_nothing", "a\ab", {"ab"}, 1, 3},
};

void ExpectScreen(const TZlTTYEmulator& tty, const StreamCase& c) {
  // Only as many rows as the case lists are compared; the rest of the screen is not checked.
  EXPECT_EQ(ScreenText(tty.Buffer(), static_cast<int>(c.rows.size())), c.rows);
  EXPECT_EQ(tty.Buffer().GetCursorRow(), c.cursorRow);
  EXPECT_EQ(tty.Buffer().GetCursorCol(), c.cursorCol);
}

TEST(TZlTTYEmulator, TurnsByteStreamsIntoScreens) {
  for (const StreamCase& c : kStreams) {
    SCOPED_TRACE(c.name);
    TZlTTYEmulator tty;
    Feed(tty, c.input);
    ExpectScreen(tty, c);
  }
}

// The whole screen: text, attributes and both colours of every cell, and the cursor.
std::string Snapshot(const TZlTerminalBuffer& buffer) {
  // Joins, row by row, the characters, the attributes and both colour planes (four bytes a cell
  // each), then the cursor. Any difference in any cell or in the cursor therefore changes the
  // string.
  std::string shot;
  for (int row = buffer.GetRowCount() - buffer.GetSVRowCount() + 1; row <= buffer.GetRowCount();
       ++row) {
    const auto cols = static_cast<std::size_t>(buffer.GetColCount());
    shot.append(reinterpret_cast<const char*>(buffer.GetLineCharPtr(row)), cols);
    shot.append(reinterpret_cast<const char*>(buffer.GetLineAttrPtr(row)), cols);
    shot.append(reinterpret_cast<const char*>(buffer.GetLineForeColorPtr(row)), cols * 4);
    shot.append(reinterpret_cast<const char*>(buffer.GetLineBackColorPtr(row)), cols * 4);
  }
  return shot + std::to_string(buffer.GetCursorRow()) + "," + std::to_string(buffer.GetCursorCol());
}

// A character handler in the manner of the terminal window: a received BS deletes, and "*"
// toggles bold.
void InstallHandler(TZlTTYEmulator& tty) {
  // Clearing replaceWith keeps the byte itself off the screen, and the commands added run in its
  // place. BS becomes a move left followed by deleting the character there, which pulls the rest
  // of the row left.
  tty.OnProcessChar = [](TZlTerminalEmulator&, std::uint8_t ch, std::string& replaceWith,
                         TZlEmuCommandList& commands, TZlCharSource) {
    if (ch == 8) {
      replaceWith.clear();
      commands.AddCommand(ecBackspace);
      commands.AddCommand(ecDeleteChars);
    } else if (ch == '*') {
      replaceWith.clear();
      commands.AddCommand(ecInvertBold);
    }
  };
}

TEST(TZlTTYEmulator, SplittingTheInputAnywhereGivesTheSameScreen) {
  std::string input;
  // The input joins every stream case, a line using the handler's bytes, and 30 more lines so that
  // the screen scrolls. This gives splits inside pending wraps, tabs and scrolling.
  for (const StreamCase& c : kStreams) input += c.input + "\r\n";
  input += "*bold*\bplain\t*x\r\n";
  for (int i = 0; i < 30; ++i) input += "line " + std::to_string(i) + "\r\n";
  for (bool withHandler : {false, true}) {
    SCOPED_TRACE(withHandler ? "with a character handler" : "plain");
    TZlTTYEmulator whole;
    if (withHandler) InstallHandler(whole);
    Feed(whole, input);
    const std::string expected = Snapshot(whole.Buffer());
    // Every split point from 1 to the last byte is tried with a fresh emulator; ASSERT stops at
    // the first that differs.
    for (std::size_t split = 1; split < input.size(); ++split) {
      TZlTTYEmulator parts;
      if (withHandler) InstallHandler(parts);
      Feed(parts, std::string_view(input).substr(0, split));
      Feed(parts, std::string_view(input).substr(split));
      ASSERT_EQ(Snapshot(parts.Buffer()), expected) << "split at byte " << split;
    }
  }
}

TEST(TZlTTYEmulator, CharacterHandlerCanMakeBackspaceDestructive) {
  TZlTTYEmulator tty;
  InstallHandler(tty);
  // CR returns to column 1, and "x" replaces "a" and moves to column 2. The handled BS then moves
  // back to column 1 and deletes "x", so "bcdef" shifts left.
  Feed(tty, "abcdef\rx\b");
  EXPECT_EQ(RowText(tty.Buffer(), 1), "bcdef");
  EXPECT_EQ(tty.Buffer().GetCursorCol(), 1);
}

TEST(TZlTTYEmulator, TypedKeysGoToThePortAndEchoOnlyInHalfDuplex) {
  struct Case {
    const char* name;
    bool halfDuplex;
    bool portOpen;
    std::uint8_t key;
    std::string sent;
    std::string shown;
  };
  // A typed BS goes out as DEL, 0x7F. A closed port takes nothing, while half duplex still shows
  // the key.
  const Case cases[] = {
      {"full_duplex_only_sends", false, true, 'x', "x", ""},
      {"half_duplex_shows_and_sends", true, true, 'x', "x", "x"},
      {"backspace_goes_out_as_del", false, true, 8, "\x7f", ""},
      {"closed_port_sends_nothing", true, false, 'x', "", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTerminal terminal;
    terminal.halfDuplex = c.halfDuplex;
    terminal.portOpen = c.portOpen;
    TZlTTYEmulator tty;
    tty.SetTerminal(&terminal);
    std::uint8_t key = c.key;
    tty.KeyPress(key);
    EXPECT_EQ(terminal.sent, c.sent);
    EXPECT_EQ(RowText(tty.Buffer(), 1), c.shown);
  }
}

TEST(TZlTerminalEmulator, StatusRepliesGoOnlyToTheFirstTerminalsPort) {
  struct Case {
    const char* name;
    TZlEmuCommand command;
    const char* type;  // nullptr: no parameter
    bool firstTerminal;
    std::string reply;
  };
  // The reply to type 6 gives the cursor set below, row 3 column 10. Without Type, the status and
  // attribute reports use their defaults. An unknown type, or a terminal that is not the port's
  // first, sends nothing.
  const Case cases[] = {
      {"cursor_position", ecDeviceStatusReport, "6", true, "\x1b[3;10R"},
      {"status_by_default", ecDeviceStatusReport, nullptr, true, "\x1b[0n"},
      {"unknown_status_type", ecDeviceStatusReport, "7", true, ""},
      {"attributes_by_default", ecDeviceAttributesReport, nullptr, true, "\x1b[?1;0c"},
      {"attributes_type_52", ecDeviceAttributesReport, "52", true, "\x1b/Z"},
      {"answerback", ecAnswerback, nullptr, true, "ZOLTterm"},
      {"not_the_first_terminal", ecDeviceStatusReport, "6", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTerminal terminal;
    terminal.firstTerminal = c.firstTerminal;
    TZlTTYEmulator tty;
    tty.SetTerminal(&terminal);
    tty.Buffer().SetCursorPosition(3, 10);
    TZlEmuCommandParams params;
    if (c.type != nullptr) params.Add("Type", c.type);
    tty.ExecuteCommand(c.command, &params);
    EXPECT_EQ(terminal.sent, c.reply);
  }
}

TEST(TZlTerminalEmulator, AttributeCommands) {
  struct Case {
    const char* name;
    TZlEmuCommand command;
    std::uint8_t before;
    std::uint8_t after;
  };
  // "Only" forms leave just that bit, "Add" sets it among the rest, "Remove" clears it and
  // "Invert" flips it. ecRemoveAllAttrIgnoreSelect clears everything but the selected bit.
  const Case cases[] = {
      {"remove_selected_clears_only_selected", ecRemoveSelected, 0x7F, 0x3F},
      {"selected_only", ecSelectedOnly, 0x05, kAttrSelected},
      {"add_selected", ecAddSelected, kAttrBold, kAttrBold | kAttrSelected},
      {"invert_bold_on", ecInvertBold, kAttrSelected, kAttrSelected | kAttrBold},
      {"invert_bold_off", ecInvertBold, kAttrBold | kAttrBlink, kAttrBlink},
      {"add_underline", ecAddUnderLine, kAttrBold, kAttrBold | kAttrUnderline},
      {"strikethrough_only", ecStrikethroughOnly, 0x7F, kAttrStrikethrough},
      {"remove_blink", ecRemoveBlink, 0x7F, 0x77},
      {"add_reverse", ecAddReverse, 0, kAttrReverse},
      {"invert_invisible", ecInvertInvisible, kAttrInvisible, 0},
      {"remove_all", ecRemoveAllAttr, 0x7F, 0},
      {"remove_all_keeps_selected", ecRemoveAllAttrIgnoreSelect, 0x43, kAttrSelected},
      {"remove_all_without_selected", ecRemoveAllAttrIgnoreSelect, 0x03, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTTYEmulator tty;
    tty.Buffer().SetCharAttrs(c.before);
    tty.ExecuteCommand(c.command);
    EXPECT_EQ(tty.Buffer().GetCharAttrs(), c.after);
  }
  TZlTTYEmulator tty;
  TZlEmuCommandParams named;
  // Named flags take words: "true", "yes" and "1" turn a flag on, and "no", "0", "f" and "off"
  // turn it off, leaving bold, reverse and selected set.
  for (const auto& [name, value] :
       {std::pair{"Selected", "true"}, {"Underline", "no"}, {"Strikethrough", "0"},
        {"Blink", "f"}, {"Reverse", "1"}, {"Invisible", "off"}, {"Bold", "yes"}}) {
    named.Add(name, value);
  }
  tty.ExecuteCommand(ecSetCharAttr, &named);
  EXPECT_EQ(tty.Buffer().GetCharAttrs(), kAttrBold | kAttrReverse | kAttrSelected);
  TZlEmuCommandParams positional;
  // Positional values replace the whole set: reverse and selected from before are gone, and 1, 0,
  // 1 give bold and strikethrough.
  for (const char* value : {"1", "0", "1"}) positional.Add("", value);
  tty.ExecuteCommand(ecSetCharAttr, &positional);
  EXPECT_EQ(tty.Buffer().GetCharAttrs(), kAttrBold | kAttrStrikethrough);
}

TEST(TZlTerminalEmulator, CommandsWithParametersDriveTheBuffer) {
  TZlTTYEmulator tty;
  TZlTerminalBuffer& buffer = tty.Buffer();
  TZlEmuCommandList list;
  // AddCommand returns the added command, so its parameters are filled in place. Col and Row are
  // taken by name, in any order.
  auto& pos = list.AddCommand(ecCursorPos);
  pos.Params.Add("Col", "7");
  pos.Params.Add("Row", "5");
  list.AddCommand(ecWriteString).Params.Add("String", "hi");
  list.AddCommand(ecCursorRight);
  // "hi" fills columns 7..8, the move right skips 9, and the unnamed parameter writes "!" at 10.
  list.AddCommand(ecWriteString).Params.Add("", "!");
  tty.ExecuteCommands(list);
  EXPECT_EQ(RowText(buffer, 5), "      hi !");
  tty.ExecuteCommand(ecCursorEOL);
  // Going to the end of the line and to the bottom row puts the cursor at (24,80).
  tty.ExecuteCommand(ecCursorBottom);
  EXPECT_EQ(buffer.GetCursorRow(), 24);
  EXPECT_EQ(buffer.GetCursorCol(), 80);
  TZlEmuCommandParams wrap;
  wrap.Add("Wrap", "true");
  tty.ExecuteCommand(ecCursorRight, &wrap);  // at the bottom without Scroll: stays
  EXPECT_EQ(buffer.GetCursorRow(), 24);
  wrap.Add("Scroll", "on");
  // With Scroll on, moving right from the last cell wraps to column 1 and scrolls the screen, so
  // row 5's text is now on row 4.
  tty.ExecuteCommand(ecCursorRight, &wrap);
  EXPECT_EQ(buffer.GetCursorCol(), 1);
  EXPECT_EQ(RowText(buffer, 4), "      hi !");
  tty.ExecuteCommand(ecNoAutoWrap);
  EXPECT_FALSE(buffer.AutoWrap);
  // DECALN fills every row with 'E'. Erasing the cursor's line afterwards, row 24, blanks it
  // again.
  tty.ExecuteCommand(ecDECALN);
  EXPECT_EQ(RowText(buffer, 12), Repeat('E', 80));
  tty.ExecuteCommand(ecEraseLine);
  EXPECT_EQ(RowText(buffer, 24), "");  // the blank fill is back
}

TEST(TZlTerminalEmulator, RestoringACursorNeverSavedGivesTheDefaults) {
  TZlTTYEmulator tty;
  TZlTerminalBuffer& buffer = tty.Buffer();
  buffer.SetForeColor(0x0000FF);
  buffer.SetCharAttrs(kAttrReverse);
  buffer.SetCursorPosition(7, 7);
  // With nothing saved, a restore goes home with the default colours, 0xC0C0C0 on 0, and no
  // attributes.
  tty.ExecuteCommand(ecRestoreCursorPos);
  EXPECT_EQ(buffer.GetCursorRow(), 1);
  EXPECT_EQ(buffer.GetCursorCol(), 1);
  EXPECT_EQ(buffer.GetForeColor(), 0xC0C0C0u);
  EXPECT_EQ(buffer.GetBackColor(), 0u);
  EXPECT_EQ(buffer.GetCharAttrs(), 0);

  buffer.SetCursorPosition(4, 9);
  buffer.SetForeColor(0x00FF00);
  buffer.SetCharAttrs(kAttrUnderline);
  // The save holds the position, the foreground colour and the attributes, all restored below.
  tty.ExecuteCommand(ecSaveCursorPos);
  buffer.SetCursorPosition(20, 1);
  buffer.SetForeColor(0x0000FF);
  tty.ExecuteCommand(ecRestoreCursorPos);
  EXPECT_EQ(buffer.GetCursorRow(), 4);
  EXPECT_EQ(buffer.GetCursorCol(), 9);
  EXPECT_EQ(buffer.GetForeColor(), 0x00FF00u);
  EXPECT_EQ(buffer.GetCharAttrs(), kAttrUnderline);
}

TEST(TZlTerminalEmulator, ColourCommandsReachTheTerminalWhenPersistent) {
  struct Case {
    const char* name;
    TZlEmuCommand command;
    std::vector<std::pair<std::string, std::string>> params;
    TZlColor fore, back, terminalFont, terminalColor;
  };
  // Colours are persistent unless Persistent says no, and persistent ones also reach the
  // terminal's font colour and colour. ecColor takes foreground then background by position, and
  // with no parameters it resets both to the defaults.
  const Case cases[] = {
      {"back_colour", ecBackColor, {{"Color", "255"}}, 0xC0C0C0, 255, 0xC0C0C0, 255},
      {"fore_colour_not_persistent", ecForeColor, {{"Color", "65280"}, {"Persistent", "no"}},
       65280, 0, 0xC0C0C0, 0},
      {"both_by_position", ecColor, {{"", "1"}, {"", "2"}}, 1, 2, 1, 2},
      {"both_defaults", ecColor, {}, 0xC0C0C0, 0, 0xC0C0C0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTerminal terminal;
    TZlTTYEmulator tty;
    tty.SetTerminal(&terminal);
    TZlEmuCommandParams params;
    for (const auto& [name, value] : c.params) params.Add(name, value);
    tty.ExecuteCommand(c.command, &params);
    EXPECT_EQ(tty.Buffer().GetForeColor(), c.fore);
    EXPECT_EQ(tty.Buffer().GetBackColor(), c.back);
    EXPECT_EQ(terminal.fontColor, c.terminalFont);
    EXPECT_EQ(terminal.color, c.terminalColor);
  }
}

TEST(TZlTerminalEmulator, TerminalServicesNeedATerminal) {
  FakeTerminal terminal;
  TZlTTYEmulator tty;
  // With no terminal, the bell, the cursor shape and a typed key have nowhere to go and change
  // nothing.
  Feed(tty, "\a");
  tty.ExecuteCommand(ecCursorUnderline);
  std::uint8_t key = 'k';
  tty.KeyPress(key);  // nowhere to send: nothing happens
  EXPECT_EQ(RowText(tty.Buffer(), 1), "");

  tty.SetTerminal(&terminal);
  Feed(tty, "\a");
  tty.ExecuteCommand(ecCursorUnderline);
  EXPECT_EQ(terminal.beeps, 1);
  EXPECT_EQ(terminal.cursorType, TZlCursorType::ctUnderline);
  // The terminal hears of the cursor after each written character, so two characters make two
  // reports.
  Feed(tty, "ab");
  EXPECT_EQ(terminal.cursorReports, 2);
}

TEST(TZlTerminalEmulator, EachTerminalIsPairedWithOneEmulator) {
  FakeTerminal terminal;
  auto first = std::make_unique<TZlTTYEmulator>();
  TZlTTYEmulator second;
  first->SetTerminal(&terminal);
  EXPECT_EQ(terminal.emulator, first.get());
  // Pairing a second emulator with the terminal takes it from the first, which then has no
  // terminal. Destroying that first emulator afterwards leaves the second's pairing alone.
  second.SetTerminal(&terminal);
  EXPECT_EQ(terminal.emulator, &second);
  EXPECT_EQ(first->Terminal(), nullptr);
  first.reset();  // no longer paired: leaves the terminal alone
  EXPECT_EQ(terminal.emulator, &second);

  TZlTTYEmulator internal;
  // An internal emulator uses the terminal without taking it from its pair.
  internal.SetInternal(true);
  internal.SetTerminal(&terminal);
  EXPECT_EQ(terminal.emulator, &second);
  EXPECT_EQ(internal.Terminal(), &terminal);

  // Unpairing clears both sides, the terminal's emulator and the emulator's terminal.
  TZlTerminalEmulator::Unpair(&terminal, true);
  EXPECT_EQ(terminal.emulator, nullptr);
  EXPECT_EQ(second.Terminal(), nullptr);
}

// A terminal that asks the pairing is given what to show and never called back; only the terminal
// that loses its emulator to another is told.
TEST(TZlTerminalEmulator, ThePairingTellsOnlyTheTerminalThatLosesItsPair) {
  FakeTerminal first, second;
  TZlTTYEmulator shared, other, own;
  own.SetInternal(true);

  // Pair returns the emulator the terminal should show, here the one it asked for.
  EXPECT_EQ(TZlTerminalEmulator::Pair(&first, &shared), &shared);
  EXPECT_EQ(shared.Terminal(), &first);
  EXPECT_EQ(TZlTerminalEmulator::Pair(&second, &shared), &shared);
  EXPECT_EQ(shared.Terminal(), &second);
  EXPECT_EQ(first.emulatorChanges, 1) << "the terminal that lost its pair";
  EXPECT_EQ(first.emulator, nullptr);

  // The asking terminal's former emulator only loses it; an internal emulator or none takes the
  // terminal out of its pair.
  EXPECT_EQ(TZlTerminalEmulator::Pair(&second, &other), &other);
  // Moving second to other leaves shared without a terminal. first, which lost shared earlier, is
  // not told again.
  EXPECT_EQ(shared.Terminal(), nullptr);
  EXPECT_EQ(TZlTerminalEmulator::Pair(&second, &own), &own);
  EXPECT_EQ(other.Terminal(), nullptr);
  EXPECT_EQ(own.Terminal(), &second);
  EXPECT_EQ(TZlTerminalEmulator::Pair(&first, &other), &other);
  // Pairing with nullptr takes first out of its pair with other and returns nullptr.
  EXPECT_EQ(TZlTerminalEmulator::Pair(&first, nullptr), nullptr);
  EXPECT_EQ(other.Terminal(), nullptr);

  EXPECT_EQ(second.emulatorChanges, 0) << "the asking terminal is never called back";
  EXPECT_EQ(first.emulatorChanges, 1);
}

TEST(TZlTerminalEmulator, DestroyingAPairedEmulatorUnpairsIt) {
  FakeTerminal terminal;
  {
    TZlTTYEmulator tty;
    tty.SetTerminal(&terminal);
    EXPECT_EQ(terminal.emulator, &tty);
  }
  // The emulator's destruction unpairs it, so the terminal no longer points at it.
  EXPECT_EQ(terminal.emulator, nullptr);
}

TEST(TZlTTYEmulator, LazyPaintDrawsWhatChangedAsRuns) {
  FakeTerminal terminal;
  TZlTTYEmulator tty;
  tty.SetTerminal(&terminal);
  ASSERT_TRUE(tty.NeedsUpdate());
  RecordingCanvas first;
  // The first paint after creation draws every row as one run, 24 in all, and leaves no change
  // pending.
  tty.LazyPaint(first);  // the screen as created: one run a row
  EXPECT_EQ(first.runs.size(), 24u);
  EXPECT_FALSE(tty.Buffer().HasDisplayChanged());

  TZlEmuCommandList bold;
  bold.AddCommand(ecAddBold);
  Feed(tty, "ab");
  // "ab" is written plain and "cd" after the bold flip, so the change is painted as two runs split
  // where the attribute changes.
  tty.ExecuteCommands(bold);
  Feed(tty, "cd");
  ASSERT_TRUE(tty.NeedsUpdate());
  RecordingCanvas canvas;
  tty.LazyPaint(canvas);
  ASSERT_EQ(canvas.runs.size(), 2u);
  EXPECT_EQ(canvas.runs[0].text, "ab");
  EXPECT_EQ(canvas.runs[0].textColor, 0xC0C0C0u);
  EXPECT_EQ(canvas.runs[1].text, "cd");
  // Run columns count from 0, so "cd" in columns 3..4 starts at 2. Bold text is painted in
  // 0xFFFFFF against the plain 0xC0C0C0.
  EXPECT_EQ(canvas.runs[1].column, 2);
  EXPECT_EQ(canvas.runs[1].textColor, 0xFFFFFFu);
  EXPECT_EQ(canvas.runs[1].backColor, 0u);
}

TEST(TZlTTYEmulator, ANewTerminalColourRepaintsEverythingInIt) {
  FakeTerminal terminal;
  // With origin -2 the view starts two rows above row 0, so the rows shown are -2..21.
  terminal.view.OriginRow = -2;  // three scroll-back rows in view
  TZlTTYEmulator tty;
  tty.SetTerminal(&terminal);
  RecordingCanvas ignored;
  tty.LazyPaint(ignored);
  terminal.color = 0x800000;
  terminal.fontColor = 0x00FFFF;
  RecordingCanvas canvas;
  tty.LazyPaint(canvas);
  // After the terminal's colours change, every visible row is repainted in them: 24 runs, the
  // first at view row 0, with blank rows painted as 80 spaces.
  ASSERT_EQ(canvas.runs.size(), 24u);
  EXPECT_EQ(canvas.runs[0].row, 0);
  EXPECT_EQ(canvas.runs[0].backColor, 0x800000u);
  EXPECT_EQ(canvas.runs[5].backColor, 0x800000u);
  EXPECT_EQ(canvas.runs[5].textColor, 0x00FFFFu);
  EXPECT_EQ(canvas.runs[5].text, Repeat(' ', 80));
  // The new background also reaches scroll-back rows outside the view, as row -10 shows.
  EXPECT_EQ(tty.Buffer().GetLineBackColorPtr(-10)[0], 0x800000u);
  EXPECT_FALSE(tty.Buffer().HasDisplayChanged());
}

TEST(TZlTTYEmulator, PaintCoversTheCellsUnderTheClipBox) {
  FakeTerminal terminal;
  terminal.view.CellWidth = 8;
  terminal.view.CellHeight = 16;
  terminal.view.OriginRow = -1;  // two scroll-back rows shown at the top
  terminal.view.VisibleRows = 10;
  TZlTTYEmulator tty;
  tty.SetTerminal(&terminal);
  Feed(tty, "hello");
  RecordingCanvas canvas;
  // The clip box covers x 8..24 and y 30..48. In 8 x 16 cells that is 0-based columns 1..2 and
  // view rows 1..2, which with origin -1 are buffer rows 0 and 1.
  tty.Paint(canvas, {8, 30, 24, 48});  // columns 2..3, view rows 1..2
  ASSERT_EQ(canvas.runs.size(), 2u);
  EXPECT_EQ(canvas.runs[0].row, 1);
  // View row 1 is the blank scroll-back row 0. View row 2 is the first screen row, where columns
  // 1..2 hold "el" of "hello".
  EXPECT_EQ(canvas.runs[0].text, "  ");
  EXPECT_EQ(canvas.runs[1].row, 2);
  EXPECT_EQ(canvas.runs[1].column, 1);
  EXPECT_EQ(canvas.runs[1].text, "el");
}

}  // namespace
}  // namespace terminal
