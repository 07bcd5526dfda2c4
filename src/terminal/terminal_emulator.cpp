/*
 * Runs emulator commands on the owned buffer and keeps the process-wide pairing of terminals and
 * emulators. ExecuteCommand first tries small constant tables (plain buffer calls, counted calls,
 * mode flags, attribute bit operations and cursor types), scanning them in turn, and sends every
 * other command through a switch. The pairing is one static list of (terminal, emulator) entries.
 * TakeTerminal, Unlist, Pair, Unpair and SetTerminal keep it in step with each emulator's
 * terminal_. Replies reach the port only through SendReport, and the parameter readers fall back
 * to defaults when no parameter collection is given.
 */
#include "terminal_emulator.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace terminal {

using enum TZlEmuCommand;

namespace {

// ---- The pairing of terminals and emulators

std::vector<std::pair<TerminalHost*, TZlTerminalEmulator*>>& Pairs() {
  // A function-local static, so it is built on first use. Each insertion (in TakeTerminal) unlists
  // the terminal first, so a terminal appears in at most one entry.
  static std::vector<std::pair<TerminalHost*, TZlTerminalEmulator*>> pairs;
  return pairs;
}

// A linear search by terminal pointer. It gives Pairs().end() when the terminal is not listed.
auto FindPair(TerminalHost* terminal) {
  return std::find_if(Pairs().begin(), Pairs().end(),
                      [terminal](const auto& pair) { return pair.first == terminal; });
}

// ---- Command tables

using BufferAction = void (TZlTerminalBuffer::*)();
struct PlainCommand {
  TZlEmuCommand command;
  BufferAction action;
};
// Each entry names a buffer member that takes no argument. ExecuteTableCommand scans this table
// first.
constexpr PlainCommand kPlainCommands[] = {
    {ecBackspace, &TZlTerminalBuffer::Backspace},
    {ecTabHorz, &TZlTerminalBuffer::HorzTab},
    {ecLF, &TZlTerminalBuffer::LineFeed},
    {ecCR, &TZlTerminalBuffer::CarriageReturn},
    {ecBackTabHorz, &TZlTerminalBuffer::BackHorzTab},
    {ecTabVert, &TZlTerminalBuffer::VertTab},
    {ecBackTabVert, &TZlTerminalBuffer::BackVertTab},
    {ecEraseAll, &TZlTerminalBuffer::EraseAll},
    {ecEraseFromBOW, &TZlTerminalBuffer::EraseFromBOW},
    {ecEraseFromBOL, &TZlTerminalBuffer::EraseFromBOL},
    {ecEraseLine, &TZlTerminalBuffer::EraseLine},
    {ecEraseScreen, &TZlTerminalBuffer::EraseScreen},
    {ecEraseToEOL, &TZlTerminalBuffer::EraseToEOL},
    {ecEraseToEOW, &TZlTerminalBuffer::EraseToEOW},
    {ecSetHorzTabStop, &TZlTerminalBuffer::SetHorzTabStop},
    {ecClearHorzTabStop, &TZlTerminalBuffer::ClearHorzTabStop},
    {ecClearVertTabStop, &TZlTerminalBuffer::ClearVertTabStop},
    {ecClearAllHorzTabStops, &TZlTerminalBuffer::ClearAllHorzTabStops},
    {ecSetVertTabStop, &TZlTerminalBuffer::SetVertTabStop},
    {ecClearAllVertTabStops, &TZlTerminalBuffer::ClearAllVertTabStops},
    {ecReset, &TZlTerminalBuffer::Reset},
};

using CountAction = void (TZlTerminalBuffer::*)(int);
struct CountCommand {
  TZlEmuCommand command;
  CountAction action;
};
// Each action gets the "Count" parameter (position 0, default 1). The buffer does nothing for
// counts below 1.
constexpr CountCommand kCountCommands[] = {
    {ecDeleteChars, &TZlTerminalBuffer::DeleteChars},
    {ecDeleteLines, &TZlTerminalBuffer::DeleteLines},
    {ecInsertChars, &TZlTerminalBuffer::InsertChars},
    {ecInsertLines, &TZlTerminalBuffer::InsertLines},
    {ecEraseChars, &TZlTerminalBuffer::EraseChars},
};

struct ModeCommand {
  TZlEmuCommand command;
  bool TZlTerminalBuffer::*mode;
  bool value;
};
// Each entry stores a fixed value into one of the buffer's public mode flags through a pointer to
// member, with no other effect.
constexpr ModeCommand kModeCommands[] = {
    {ecAbsAddress, &TZlTerminalBuffer::AbsAddressing, true},
    {ecNoAbsAddress, &TZlTerminalBuffer::AbsAddressing, false},
    {ecAutoWrap, &TZlTerminalBuffer::AutoWrap, true},
    {ecNoAutoWrap, &TZlTerminalBuffer::AutoWrap, false},
    {ecAutoWrapDelay, &TZlTerminalBuffer::AutoWrapDelay, true},
    {ecNoAutoWrapDelay, &TZlTerminalBuffer::AutoWrapDelay, false},
    {ecInsertMode, &TZlTerminalBuffer::InsertMode, true},
    {ecNoInsertMode, &TZlTerminalBuffer::InsertMode, false},
    {ecNewLineMode, &TZlTerminalBuffer::NewLineMode, true},
    {ecNoNewLineMode, &TZlTerminalBuffer::NewLineMode, false},
};

// kOnly replaces all attributes with the one bit. The other three operations leave every other bit
// as it was.
enum class AttrOp { kAdd, kOnly, kRemove, kInvert };
struct AttrCommand {
  TZlEmuCommand command;
  std::uint8_t bit;
  AttrOp op;
};
// Lookup is by command, so the order of entries, such as the Selected group, does not matter.
constexpr AttrCommand kAttrCommands[] = {
    {ecAddBold, kAttrBold, AttrOp::kAdd},
    {ecBoldOnly, kAttrBold, AttrOp::kOnly},
    {ecRemoveBold, kAttrBold, AttrOp::kRemove},
    {ecInvertBold, kAttrBold, AttrOp::kInvert},
    {ecAddUnderLine, kAttrUnderline, AttrOp::kAdd},
    {ecUnderlineOnly, kAttrUnderline, AttrOp::kOnly},
    {ecRemoveUnderline, kAttrUnderline, AttrOp::kRemove},
    {ecInvertUnderline, kAttrUnderline, AttrOp::kInvert},
    {ecAddStrikethrough, kAttrStrikethrough, AttrOp::kAdd},
    {ecStrikethroughOnly, kAttrStrikethrough, AttrOp::kOnly},
    {ecRemoveStrikethrough, kAttrStrikethrough, AttrOp::kRemove},
    {ecInvertStrikethrough, kAttrStrikethrough, AttrOp::kInvert},
    {ecAddBlink, kAttrBlink, AttrOp::kAdd},
    {ecBlinkOnly, kAttrBlink, AttrOp::kOnly},
    {ecRemoveBlink, kAttrBlink, AttrOp::kRemove},
    {ecInvertBlink, kAttrBlink, AttrOp::kInvert},
    {ecAddReverse, kAttrReverse, AttrOp::kAdd},
    {ecReverseOnly, kAttrReverse, AttrOp::kOnly},
    {ecRemoveReverse, kAttrReverse, AttrOp::kRemove},
    {ecInvertReverse, kAttrReverse, AttrOp::kInvert},
    {ecAddInvisible, kAttrInvisible, AttrOp::kAdd},
    {ecInvisibleOnly, kAttrInvisible, AttrOp::kOnly},
    {ecRemoveInvisible, kAttrInvisible, AttrOp::kRemove},
    {ecInvertInvisible, kAttrInvisible, AttrOp::kInvert},
    {ecAddSelected, kAttrSelected, AttrOp::kAdd},
    {ecRemoveSelected, kAttrSelected, AttrOp::kRemove},
    {ecSelectedOnly, kAttrSelected, AttrOp::kOnly},
    {ecInvertSelected, kAttrSelected, AttrOp::kInvert},
};

// Example: with bold and blink set, kOnly on underline gives underline alone. kInvert on bold
// clears bold and keeps blink.
std::uint8_t ApplyAttrOp(std::uint8_t attrs, std::uint8_t bit, AttrOp op) {
  switch (op) {
    case AttrOp::kAdd:
      return attrs | bit;
    case AttrOp::kOnly:
      return bit;
    case AttrOp::kRemove:
      return attrs & static_cast<std::uint8_t>(~bit);
    case AttrOp::kInvert:
      return attrs ^ bit;
  }
  // Reached only for an op value outside the four enumerators. The attributes are then returned
  // unchanged.
  return attrs;
}

// The parameters of ecSetCharAttr, in position order.
struct AttrParam {
  const char* name;
  std::uint8_t bit;
};
// The index in this table is the position passed with the name for ecSetCharAttr, so "Blink" is
// read at position 3.
constexpr AttrParam kAttrParams[] = {
    {"Bold", kAttrBold},           {"Underline", kAttrUnderline}, {"Strikethrough", kAttrStrikethrough},
    {"Blink", kAttrBlink},         {"Reverse", kAttrReverse},     {"Invisible", kAttrInvisible},
    {"Selected", kAttrSelected},
};

struct CursorTypeCommand {
  TZlEmuCommand command;
  TZlCursorType type;
};
// The type goes to the terminal. Without a terminal the command is still treated as handled.
constexpr CursorTypeCommand kCursorTypeCommands[] = {
    {ecCursorOff, TZlCursorType::ctNone},
    {ecCursorUnderline, TZlCursorType::ctUnderline},
    {ecCursorBlock, TZlCursorType::ctBlock},
};

constexpr TZlColor kSilver = 0xC0C0C0;

// Parameter readers that accept a missing collection.
bool BoolParam(const TZlEmuCommandParams* params, const char* name, int index, bool def) {
  // A null collection gives the default for every name and position.
  return params == nullptr ? def : params->GetBool(name, index, def);
}

int IntParam(const TZlEmuCommandParams* params, const char* name, int index, int def) {
  if (params == nullptr) return def;
  // The value is clamped as a 64-bit integer before narrowing, so 5000000000 becomes INT_MAX
  // instead of wrapping.
  return static_cast<int>(std::clamp<std::int64_t>(params->GetInt(name, index, def), INT_MIN, INT_MAX));
}

TZlColor ColorParam(const TZlEmuCommandParams* params, const char* name, int index, TZlColor def) {
  // Unlike IntParam, no clamping is done; the value is only cast to TZlColor.
  return params == nullptr ? def : static_cast<TZlColor>(params->GetInt(name, index, def));
}

std::string StringParam(const TZlEmuCommandParams* params, const char* name, int index) {
  // With no collection the text is empty, and WriteString gets nothing to write.
  return params == nullptr ? std::string() : params->GetString(name, index, std::string());
}

}  // namespace

TZlTerminalEmulator::TZlTerminalEmulator(std::unique_ptr<TZlTerminalBuffer> buffer)
    : buffer_(std::move(buffer)) {}

TZlTerminalEmulator::~TZlTerminalEmulator() {
  // Internal emulators are never listed. A non-internal one drops its entry, so the list keeps no
  // pointer to a destroyed emulator.
  if (!internal_) TakeTerminal(nullptr);  // its terminal loses its pair and is told
}

// ---- Pairing

TZlTerminalEmulator* TZlTerminalEmulator::Unlist(TerminalHost* terminal) {
  auto pair = FindPair(terminal);
  if (pair == Pairs().end()) return nullptr;
  TZlTerminalEmulator* emulator = pair->second;
  Pairs().erase(pair);
  // The removed emulator forgets its terminal, so its terminal_ stays in step with the list.
  emulator->terminal_ = nullptr;
  return emulator;
}

void TZlTerminalEmulator::TakeTerminal(TerminalHost* terminal) {
  // Taking the same terminal again does nothing, and nobody is told.
  if (terminal == terminal_) return;
  if (TerminalHost* former = terminal_) {
    Unlist(former);
    // Only the terminal that was taken away is told, with nullptr. The newly taken terminal is not
    // told here.
    former->EmulatorChanged(nullptr);
  }
  if (terminal == nullptr) return;
  // The terminal is removed from any pair with another emulator, whose terminal_ is cleared
  // without notice.
  Unlist(terminal);
  Pairs().emplace_back(terminal, this);
  terminal_ = terminal;
}

TZlTerminalEmulator* TZlTerminalEmulator::Pair(TerminalHost* terminal,
                                               TZlTerminalEmulator* emulator) {
  // A non-internal emulator joins the list. The requesting terminal gets no EmulatorChanged call,
  // because it is the one asking.
  if (emulator != nullptr && !emulator->internal_) {
    emulator->TakeTerminal(terminal);
    return emulator;
  }
  // With an internal emulator or none, the terminal only leaves its pair. An internal emulator
  // just records the terminal and stays unlisted.
  Unlist(terminal);
  if (emulator != nullptr) emulator->terminal_ = terminal;
  return emulator;
}

void TZlTerminalEmulator::Unpair(TerminalHost* terminal, bool notify) {
  // Notification happens only when an entry was actually removed, so an unpaired terminal is never
  // told.
  if (Unlist(terminal) != nullptr && notify) terminal->EmulatorChanged(nullptr);
}

void TZlTerminalEmulator::SetTerminal(TerminalHost* terminal) {
  if (terminal == terminal_) return;
  // An internal emulator only records the terminal: nothing is listed and nobody is told.
  if (internal_) {
    terminal_ = terminal;
    return;
  }
  TakeTerminal(terminal);
  // The new terminal is told about this emulator. The terminal it replaced was already told inside
  // TakeTerminal.
  if (terminal != nullptr) terminal->EmulatorChanged(this);
}

// ---- Behaviour shared by every emulator

bool TZlTerminalEmulator::NeedsUpdate() {
  // The || short-circuits. When the display has changed, HasCursorMoved is not called, so the
  // cursor flag stays set until a later call reads it.
  return buffer_->HasDisplayChanged() || buffer_->HasCursorMoved();
}

void TZlTerminalEmulator::SendChar(std::uint8_t ch, bool echo, TZlCharSource source) {
  if (terminal_ == nullptr) return;
  // The echo is shown through ProcessBlock before the byte is sent.
  if (echo && terminal_->HalfDuplex()) ProcessBlock(&ch, 1, source);
  // terminal_ is read again after the echo. If it was cleared during ProcessBlock, nothing is
  // sent.
  if (terminal_ != nullptr && terminal_->HasComPort() && terminal_->ComPortOpen()) {
    terminal_->SendToComPort(std::string_view(reinterpret_cast<const char*>(&ch), 1));
  }
}

void TZlTerminalEmulator::SendReport(std::string_view reply) {
  // Only the first terminal of the port replies, so several terminals on one port give one reply.
  if (terminal_ != nullptr && terminal_->HasComPort() && terminal_->IsFirstTerminalOfComPort()) {
    terminal_->SendToComPort(reply);
  }
}

// ---- Commands

void TZlTerminalEmulator::ExecuteCommands(const TZlEmuCommandList& commands) {
  // Commands run in list order, each with a pointer to its own parameters.
  for (int i = 0; i < commands.Count(); ++i) ExecuteCommand(commands[i].Command, &commands[i].Params);
}

bool TZlTerminalEmulator::ExecuteTableCommand(TZlEmuCommand command,
                                              const TZlEmuCommandParams* params) {
  TZlTerminalBuffer& buffer = *buffer_;
  // The tables are scanned in a fixed order and the first match wins. false tells ExecuteCommand
  // to use its switch.
  for (const auto& entry : kPlainCommands) {
    if (entry.command == command) {
      (buffer.*entry.action)();
      return true;
    }
  }
  for (const auto& entry : kCountCommands) {
    if (entry.command == command) {
      (buffer.*entry.action)(IntParam(params, "Count", 0, 1));
      return true;
    }
  }
  for (const auto& entry : kModeCommands) {
    if (entry.command == command) {
      buffer.*entry.mode = entry.value;
      return true;
    }
  }
  for (const auto& entry : kAttrCommands) {
    if (entry.command == command) {
      // SetCharAttrs also makes the result the fill for erased and scrolled-in cells.
      buffer.SetCharAttrs(ApplyAttrOp(buffer.GetCharAttrs(), entry.bit, entry.op));
      return true;
    }
  }
  for (const auto& entry : kCursorTypeCommands) {
    if (entry.command == command) {
      if (terminal_ != nullptr) terminal_->SetCursorType(entry.type);
      return true;
    }
  }
  return false;
}

void TZlTerminalEmulator::ExecuteColorCommand(TZlEmuCommand command,
                                              const TZlEmuCommandParams* params) {
  TZlTerminalBuffer& buffer = *buffer_;
  bool toTerminalFont = false;
  bool toTerminalColor = false;
  int persistentIndex = 1;
  // ecBackColor reads "Color" (default black) and affects the terminal's colour. ecForeColor reads
  // "Color" (default silver) and affects its font colour.
  if (command == ecBackColor) {
    buffer.SetBackColor(ColorParam(params, "Color", 0, 0));
    toTerminalColor = true;
  } else if (command == ecForeColor) {
    buffer.SetForeColor(ColorParam(params, "Color", 0, kSilver));
    toTerminalFont = true;
  } else {
    buffer.SetForeColor(ColorParam(params, "Fore", 0, kSilver));
    buffer.SetBackColor(ColorParam(params, "Back", 1, 0));
    toTerminalFont = toTerminalColor = true;
    persistentIndex = 2;
  }
  // Persistent defaults to true, so unless it is turned off the terminal's own colours follow the
  // buffer's new current colours.
  if (terminal_ == nullptr || !BoolParam(params, "Persistent", persistentIndex, true)) return;
  if (toTerminalFont) terminal_->SetFontColor(buffer.GetForeColor());
  if (toTerminalColor) terminal_->SetColor(buffer.GetBackColor());
}

void TZlTerminalEmulator::ExecuteCommand(TZlEmuCommand command,
                                         const TZlEmuCommandParams* params) {
  // Table commands never reach the switch below.
  if (ExecuteTableCommand(command, params)) return;
  TZlTerminalBuffer& buffer = *buffer_;
  switch (command) {
    case ecBell:
      if (terminal_ != nullptr) terminal_->Beep();
      break;
    case ecCursorDown:
      buffer.MoveCursorDown(BoolParam(params, "Scroll", 0, false));
      break;
    case ecCursorUp:
      buffer.MoveCursorUp(BoolParam(params, "Scroll", 0, false));
      break;
    case ecCursorLeft:
      buffer.MoveCursorLeft(BoolParam(params, "Wrap", 0, false),
                            BoolParam(params, "Scroll", 1, false));
      break;
    case ecCursorRight:
      buffer.MoveCursorRight(BoolParam(params, "Wrap", 0, false),
                             BoolParam(params, "Scroll", 1, false));
      break;
    case ecCursorPos:
      // A missing Row or Col means 1, the home position.
      buffer.SetCursorPosition(IntParam(params, "Row", 0, 1), IntParam(params, "Col", 1, 1));
      break;
    case ecSetScrollRegion:
      // Top and Bottom both default to 1.
      buffer.SetScrollRegion(IntParam(params, "Top", 0, 1), IntParam(params, "Bottom", 1, 1));
      break;
    case ecBackColor:
    case ecForeColor:
    case ecColor:
      ExecuteColorCommand(command, params);
      break;
    case ecScrollRegion:
    case ecNoScrollRegion:
      buffer.SetUseScrollRegion(command == ecScrollRegion);
      break;
    case ecSetCharAttr: {
      std::uint8_t attrs = 0;
      // The attributes are built from scratch. Any parameter not given counts as false, so unnamed
      // attributes are cleared.
      for (int i = 0; i < static_cast<int>(std::size(kAttrParams)); ++i) {
        if (BoolParam(params, kAttrParams[i].name, i, false)) attrs |= kAttrParams[i].bit;
      }
      buffer.SetCharAttrs(attrs);
      break;
    }
    case ecRemoveAllAttr:
      buffer.SetCharAttrs(0);
      break;
    case ecRemoveAllAttrIgnoreSelect:
      // Clears every attribute except the Selected bit.
      buffer.SetCharAttrs(buffer.GetCharAttrs() & kAttrSelected);
      break;
    case ecClearAndHome:
      buffer.EraseScreen();
      buffer.SetCursorPosition(1, 1);
      break;
    case ecHome:
      buffer.SetCursorPosition(1, 1);
      break;
    case ecCursorEOL:
      // SetCursorCol clamps to the columns, so this lands on the last column.
      buffer.SetCursorCol(buffer.GetColCount());
      break;
    case ecCursorBOL:
      buffer.SetCursorCol(1);
      break;
    case ecCursorTop:
      buffer.SetCursorRow(1);
      break;
    case ecCursorBottom:
      buffer.SetCursorRow(buffer.GetRowCount());
      break;
    case ecWriteString:
      buffer.WriteString(StringParam(params, "String", 0));
      break;
    case ecSaveCursorPos:
      SaveCursor();
      break;
    case ecRestoreCursorPos:
      RestoreCursor();
      break;
    case ecNEL:
      buffer.LineFeed();
      // LineFeed always comes first. The carriage return is skipped in NewLineMode.
      if (!buffer.NewLineMode) buffer.CarriageReturn();
      break;
    case ecDECALN:
      FillWithAlignmentPattern();
      break;
    case ecDeviceStatusReport:
      // A missing Type means 5, the plain status report.
      ReportDeviceStatus(IntParam(params, "Type", 0, 5));
      break;
    case ecDeviceAttributesReport:
      ReportDeviceAttributes(IntParam(params, "Type", 0, 0));
      break;
    case ecAnswerback:
      // Answerback is a public member, so the text sent can be changed per emulator.
      SendReport(Answerback);
      break;
    default:  // ecNone
      break;
  }
}

void TZlTerminalEmulator::SaveCursor() {
  const TZlTerminalBuffer& buffer = *buffer_;
  // The cursor is saved as the external row and column that the getters give.
  saved_ = SavedCursor{buffer.GetCharAttrs(), buffer.GetBackColor(), buffer.GetCharSet(),
                       buffer.GetCursorCol(), buffer.GetForeColor(), buffer.GetCursorRow()};
}

void TZlTerminalEmulator::RestoreCursor() {
  TZlTerminalBuffer& buffer = *buffer_;
  // Restoring before any save gives the defaults at the home position, never black on black.
  const SavedCursor saved = saved_.value_or(SavedCursor{0, buffer.GetDefBackColor(), 0, 1,
                                                        buffer.GetDefForeColor(), 1});
  // The column and row are restored separately. Each is clamped, and each clears a pending wrap.
  buffer.SetCharAttrs(saved.attr);
  buffer.SetBackColor(saved.backColor);
  buffer.SetCharSet(saved.charSet);
  buffer.SetCursorCol(saved.col);
  buffer.SetForeColor(saved.foreColor);
  buffer.SetCursorRow(saved.row);
}

void TZlTerminalEmulator::FillWithAlignmentPattern() {
  TZlTerminalBuffer& buffer = *buffer_;
  const std::uint8_t defChar = buffer.GetDefChar();
  // The default character is set to 'E' only while the screen is erased, so every erased cell
  // takes it. Attributes and colours come from the current fills.
  buffer.SetDefChar('E');
  buffer.EraseScreen();
  buffer.SetDefChar(defChar);
}

void TZlTerminalEmulator::ReportDeviceStatus(long type) {
  // Type 5 answers with a fixed status. Type 6 reports the cursor: row 3, column 12 gives
  // ESC[3;12R. Other types send nothing.
  if (type == 5) {
    SendReport("\x1b[0n");
  } else if (type == 6) {
    SendReport("\x1b[" + std::to_string(buffer_->GetCursorRow()) + ";" +
               std::to_string(buffer_->GetCursorCol()) + "R");
  }
}

void TZlTerminalEmulator::ReportDeviceAttributes(long type) {
  // Only types 0 and 52 get a reply. Any other type is ignored.
  if (type == 0) {
    SendReport("\x1b[?1;0c");
  } else if (type == 52) {
    SendReport("\x1b/Z");
  }
}

}  // namespace terminal
