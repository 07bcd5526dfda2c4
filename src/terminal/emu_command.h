#pragma once
// What an emulator can do to its buffer (TZlEmuCommand), where a character came from, and the
// command list in which a character handler hands commands with named parameters to the
// emulator. Parameters are looked up by exact name, then by position, then fall back to a default.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace terminal {

enum class TZlEmuCommand : std::uint8_t {
  ecNone, ecBell, ecBackspace, ecTabHorz, ecLF, ecCR, ecBackTabHorz, ecCursorDown, ecCursorLeft,
  ecCursorRight, ecCursorUp, ecCursorPos, ecDeleteChars, ecDeleteLines, ecInsertChars,
  ecInsertLines, ecEraseAll, ecEraseChars, ecEraseFromBOW, ecEraseFromBOL, ecEraseLine,
  ecEraseScreen, ecEraseToEOL, ecEraseToEOW, ecSetHorzTabStop, ecClearHorzTabStop,
  ecClearVertTabStop, ecClearAllHorzTabStops, ecSetVertTabStop, ecClearAllVertTabStops,
  ecSetScrollRegion, ecTabVert, ecBackTabVert, ecBackColor, ecForeColor, ecAbsAddress,
  ecNoAbsAddress, ecAutoWrap, ecNoAutoWrap, ecAutoWrapDelay, ecNoAutoWrapDelay, ecInsertMode,
  ecNoInsertMode, ecNewLineMode, ecNoNewLineMode, ecScrollRegion, ecNoScrollRegion,
  ecSetCharAttr, ecAddBold, ecBoldOnly, ecRemoveBold, ecInvertBold, ecAddUnderLine,
  ecUnderlineOnly, ecRemoveUnderline, ecInvertUnderline, ecAddStrikethrough, ecStrikethroughOnly,
  ecRemoveStrikethrough, ecInvertStrikethrough, ecAddBlink, ecBlinkOnly, ecRemoveBlink,
  ecInvertBlink, ecAddReverse, ecReverseOnly, ecRemoveReverse, ecInvertReverse, ecAddInvisible,
  ecInvisibleOnly, ecRemoveInvisible, ecInvertInvisible, ecAddSelected, ecRemoveSelected,
  ecSelectedOnly, ecInvertSelected, ecRemoveAllAttr, ecRemoveAllAttrIgnoreSelect, ecClearAndHome,
  ecHome, ecCursorEOL, ecCursorBOL, ecCursorTop, ecCursorBottom, ecWriteString, ecColor,
  ecSaveCursorPos, ecRestoreCursorPos, ecDeviceAttributesReport, ecNEL, ecReset, ecAnswerback,
  ecDECALN, ecDeviceStatusReport, ecCursorOff, ecCursorUnderline, ecCursorBlock,
};
inline constexpr int kEmuCommandCount = static_cast<int>(TZlEmuCommand::ecCursorBlock) + 1;

enum class TZlCharSource : std::uint8_t { csUnknown, csKeyboard, csPort, csWriteChar };

struct TZlEmuCommandParamsItem {
  std::string Name;
  std::string Value;
};

class TZlEmuCommandParams {
 public:
  TZlEmuCommandParamsItem& Add(std::string name, std::string value);
  int Count() const { return static_cast<int>(items_.size()); }
  const TZlEmuCommandParamsItem& operator[](int index) const { return items_[index]; }

  // Each lookup takes the parameter called name, else the one at index (0-based), and converts
  // its value; a missing parameter or a value that does not convert gives the default.
  bool GetBool(const std::string& name, int index, bool defaultValue) const;
  std::int64_t GetInt(const std::string& name, int index, std::int64_t defaultValue) const;
  std::string GetString(const std::string& name, int index, const std::string& defaultValue) const;

 private:
  const TZlEmuCommandParamsItem* Find(const std::string& name, int index) const;
  std::vector<TZlEmuCommandParamsItem> items_;
};

struct TZlEmuCommandListItem {
  TZlEmuCommand Command = TZlEmuCommand::ecNone;
  TZlEmuCommandParams Params;
};

class TZlEmuCommandList {
 public:
  // Appends an item with the command and no parameters; the reference stays valid until Clear.
  TZlEmuCommandListItem& AddCommand(TZlEmuCommand command);
  int Count() const { return static_cast<int>(items_.size()); }
  const TZlEmuCommandListItem& operator[](int index) const { return items_[index]; }
  void Clear() { items_.clear(); }

 private:
  std::deque<TZlEmuCommandListItem> items_;
};

}  // namespace terminal
