#pragma once
// TZlTerminal: the window control that shows a terminal. It takes what a com port receives
// through a bounded locked byte queue (filled on the port's dispatch thread, emptied on the
// window thread; when it is full the port holds the rest back), hands it to its emulator, paints
// the emulator's buffer with a caret, scroll bars over the scroll-back, mouse selection and copy,
// sends typed keys and pasted text through the emulator, and can write everything it receives
// to a capture file.
//
// Painting goes into an image of the text area: the emulator draws the cells that changed into
// it (at once after each block without lazy display, else from the 100 ms clock), and the widget
// shows the image. Qt-free arithmetic lives in terminal_viewport.h, terminal_keys.h,
// terminal_timing.h and capture_file.h.
#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "byte_queue.h"
#include "capture_file.h"
#include "portlib/base_component.h"
#include "portlib/com_port.h"
#include "terminal_host.h"
#include "terminal_timing.h"
#include "terminal_viewport.h"
#include "tty_emulator.h"
#include "ui/terminal/terminal_canvas.h"

namespace ui {
class QtExecutor;
}

namespace terminal {

class TZlTerminal : public QAbstractScrollArea,
                    public portlib::TZlBaseWinControl,
                    public TerminalHost,
                    public TerminalView {
  Q_OBJECT

 public:
  explicit TZlTerminal(QWidget* parent = nullptr);
  ~TZlTerminal() override;

  // The port whose data is shown. The control joins the port's users, takes the first-terminal
  // mark when the port has none, and attaches when the port opens (while Active).
  portlib::TZlCustomComPort* ComPort() const { return comPort_; }
  void SetComPort(portlib::TZlCustomComPort* port);
  bool Active() const { return active_; }
  void SetActive(bool active);
  bool Attached() const { return attached_; }

  // An external emulator, or none for the control's own teletype emulator. The control asks the
  // pairing of terminals and emulators for it and shows what the pairing gives; the buffer's
  // sizes carry over to the new emulator. A control whose emulator pairs with another control
  // goes back to its own.
  TZlTerminalEmulator* Emulator() const { return emulator_; }
  void SetEmulator(TZlTerminalEmulator* emulator);

  // Properties.
  bool AutoCopy() const { return autoCopy_; }
  void SetAutoCopy(bool on) { autoCopy_ = on; }
  void SetAutoScrollback(bool on) { view_.SetAutoScrollback(on); }
  int BlinkTime() const { return blinkTime_; }
  void SetBlinkTime(int ms) { blinkTime_ = BlinkTimeValue(ms); }
  TZlCaptureMode Capture() const { return capture_.Mode(); }
  // Throws ETerminalError when the file cannot be created or opened; capture is then off.
  void SetCapture(TZlCaptureMode mode) { capture_.SetMode(mode); }
  const std::string& CaptureFile() const { return capture_.FileName(); }
  void SetCaptureFile(std::string name) { capture_.SetFileName(std::move(name)); }
  int Columns() const;
  void SetColumns(int columns);
  int Rows() const;
  void SetRows(int rows);
  int ScrollbackRows() const;
  void SetScrollbackRows(int rows);
  TZlCursorType CursorType() const { return cursorType_; }
  void SetCursorType(TZlCursorType type) override;
  bool FollowCursor() const { return followCursor_; }
  void SetFollowCursor(bool on) { followCursor_ = on; }
  bool HalfDuplex() const override { return halfDuplex_; }
  void SetHalfDuplex(bool on) { halfDuplex_ = on; }
  void SetHideScrollbars(bool on);
  int LazyByteDelay() const { return lazy_.ByteDelay; }
  void SetLazyByteDelay(int bytes);
  int LazyTimeDelay() const { return lazy_.TimeDelay; }
  void SetLazyTimeDelay(int ms);
  bool MouseSelect() const { return mouseSelect_; }
  void SetMouseSelect(bool on);
  bool PasteToPort() const { return pasteToPort_; }
  void SetPasteToPort(bool on) { pasteToPort_ = on; }
  bool PasteToScreen() const { return pasteToScreen_; }
  void SetPasteToScreen(bool on) { pasteToScreen_ = on; }
  bool Scrollback() const { return view_.Scrollback(); }
  void SetScrollback(bool on);
  bool UseLazyDisplay() const { return useLazyDisplay_; }
  void SetUseLazyDisplay(bool on) { useLazyDisplay_ = on; }
  bool WantAllKeys() const { return wantAllKeys_; }
  void SetWantAllKeys(bool on) { wantAllKeys_ = on; }
  // Called after each cursor move with the buffer and the 1-based row and column.
  std::function<void(TZlTerminalBuffer&, int row, int col)> OnCursorMoved;
  // A capture write failed: capture is off; the text names the file and the cause.
  std::function<void(const std::string& message)> OnCaptureFailed;

  // Operations.
  void Clear();  // the screen goes into the scroll-back
  void CopyToClipboard();  // nothing without a selection
  void PasteFromClipboard();
  void WriteChar(char ch);
  void WriteString(std::string_view text);
  void RequestAttach();
  void DetachFromPort();
  bool SelectionPresent() const;
  const TZlTerminalViewport& Viewport() const { return view_; }
  // Where received bytes wait for the window thread; bounded (see TaaLockedByteQueue).
  const TaaLockedByteQueue& ReceiveQueue() const { return *queue_; }

  // TerminalHost.
  bool HasComPort() const override { return comPort_ != nullptr; }
  bool ComPortOpen() const override;
  bool IsFirstTerminalOfComPort() const override;
  void SendToComPort(std::string_view bytes) override;
  TZlColor Color() const override { return color_; }
  void SetColor(TZlColor color) override;
  TZlColor FontColor() const override { return fontColor_; }
  void SetFontColor(TZlColor color) override;
  void Beep() override;
  TZlPaintView PaintView() const override;
  void CursorMoved(TZlTerminalBuffer& buffer, int row, int col) override;
  // The pairing took this control's emulator away (nullptr) or gave it one it did not ask for.
  void EmulatorChanged(TZlTerminalEmulator* emulator) override;

  // TerminalView.
  void DisplayChanged() override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* event) override;
  void Notification(portlib::TZlFreeNotifier* removed) override;

 private:
  class PortWindow;
  void PortTriggerHandler(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);
  portlib::TZlTriggerMethod TriggerMethod();
  void HandlePortMessage(std::uint32_t message);
  void AttachToPort();
  void LeavePort();
  portlib::TZlBaseDispatcher* LiveDispatcher() const;
  void PostProcessQueued(TZlCharSource source);
  void ProcessQueued(TZlCharSource source);
  void ResumePort();
  void CaptureBlock(const std::vector<std::uint8_t>& bytes);
  void LazyPaintStep();
  void RepaintAll();
  void MeasureFont();
  void UpdateLayout();
  void SyncScrollBars();
  void TimerTick();
  void ScheduleLazyPaint();
  void FollowTheCursor();
  QRect CaretRect() const;
  void UpdateCaret();
  void SelectAt(QPoint point, bool start);
  void ScrollByWheel(QPoint angleDelta);
  void ClearSelection();
  void SendTyped(std::uint8_t byte);
  // Shows the emulator's buffer (none: the control's own emulator), keeping the sizes.
  void ShowEmulator(TZlTerminalEmulator* emulator);
  void ApplySizes(int scrollbackRows, int rows, int columns);

  std::unique_ptr<ui::QtExecutor> executor_;
  std::unique_ptr<PortWindow> portWindow_;
  std::unique_ptr<TZlTTYEmulator> internal_;
  TZlTerminalEmulator* emulator_ = nullptr;
  portlib::TZlCustomComPort* comPort_ = nullptr;
  bool active_ = true;
  bool attached_ = false;
  bool attachPending_ = false;
  bool attaching_ = false;
  // Read by the dispatch thread's handler; set before the handler is added, cleared after it is
  // removed.
  std::atomic<portlib::TZlBaseDispatcher*> attachedDispatcher_{nullptr};

  std::shared_ptr<TaaLockedByteQueue> queue_;
  std::atomic<bool> portPostPending_{false};
  bool writePostPending_ = false;
  bool paintPostPending_ = false;
  std::vector<std::uint8_t> block_;

  TZlCaptureFile capture_;
  TZlTerminalViewport view_;
  TZlGlyphCache glyphs_;
  QImage image_;
  QTimer timer_;
  TZlLazySchedule lazy_;
  TZlBlinkClock blink_;
  int blinkTime_ = 500;

  bool autoCopy_ = true;
  bool followCursor_ = true;
  bool halfDuplex_ = false;
  bool mouseSelect_ = true;
  bool mouseSelecting_ = false;
  QPoint lastMouse_;
  QPoint wheelRest_;  // turns of the wheel short of a line, times the lines per notch
  bool pasteToPort_ = false;
  bool pasteToScreen_ = false;
  bool useLazyDisplay_ = true;
  bool wantAllKeys_ = true;
  TZlCursorType cursorType_ = TZlCursorType::ctBlock;
  TZlColor color_ = 0x000000;
  TZlColor fontColor_ = 0xC0C0C0;
  bool needFullRepaint_ = false;
  bool cursorMoved_ = false;
  bool syncingBars_ = false;
  QRect caretShown_;
};

}  // namespace terminal
