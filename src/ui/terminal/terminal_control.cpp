// The terminal control: its port and the receive path, painting, layout and scroll bars, the
// emulator it shows and its clock. Selection, clipboard, keys and focus are
// terminal_control_input.cpp.
#include "ui/terminal/terminal_control.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "ui/widgets/qt_executor.h"

namespace terminal {

// The control's user window at its port: hears the port open, close and closing.
class TZlTerminal::PortWindow : public portlib::TZlWindow {
 public:
  PortWindow(portlib::TZlExecutor& executor, TZlTerminal& owner)
      : TZlWindow(executor), owner_(owner) {}
  void HandleTriggerMessage(std::uint32_t message, std::uint32_t, std::int32_t) override {
    owner_.HandlePortMessage(message);
  }

 private:
  TZlTerminal& owner_;
};

namespace {

constexpr std::chrono::milliseconds kTick{kTerminalTickMs};

}  // namespace

TZlTerminal::TZlTerminal(QWidget* parent)
    : QAbstractScrollArea(parent),
      executor_(std::make_unique<ui::QtExecutor>()),
      portWindow_(std::make_unique<PortWindow>(*executor_, *this)),
      internal_(std::make_unique<TZlTTYEmulator>()),
      queue_(std::make_shared<TaaLockedByteQueue>()) {
  setObjectName("ZlTerminal");
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::Box);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setCursor(Qt::IBeamCursor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resize(300, 200);
  internal_->SetInternal(true);
  internal_->SetTerminal(this);
  emulator_ = internal_.get();
  emulator_->Buffer().RegisterTerminalHandle(this);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  setFont(font);

  // The wheel is scrolled where it reaches a bar, over the text or over the bar itself.
  verticalScrollBar()->installEventFilter(this);
  horizontalScrollBar()->installEventFilter(this);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
    // A line up at the top of the screen opens the scroll-back, as the bar itself cannot.
    if (action == QAbstractSlider::SliderSingleStepSub && !view_.Scrollback() &&
        view_.OriginRow() == 1 && view_.ScrollVert(TZlScrollCode::LineBack)) {
      needFullRepaint_ = true;
      LazyPaintStep();
    }
  });
  connect(&timer_, &QTimer::timeout, this, &TZlTerminal::TimerTick);
  MeasureFont();
  timer_.start(kTick);
}

TZlTerminal::~TZlTerminal() {
  timer_.stop();
  if (comPort_) LeavePort();
  comPort_ = nullptr;
  SendFreeNotifications();
  emulator_->Buffer().DeregisterTerminalHandle();
  emulator_ = internal_.get();
  TZlTerminalEmulator::Unpair(this, false);
  internal_->SetTerminal(nullptr);
}

// ---- The port

void TZlTerminal::SetComPort(portlib::TZlCustomComPort* port) {
  if (port == comPort_) return;
  if (comPort_) LeavePort();
  comPort_ = port;
  if (!port) return;
  port->RegisterUserWindow(portWindow_.get());
  if (port->FirstTerminal() == nullptr) port->SetFirstTerminal(this);
  FreeNotification(port);
  if (active_) RequestAttach();
}

void TZlTerminal::LeavePort() {
  DetachFromPort();
  attachPending_ = false;
  comPort_->DeregisterUserWindow(portWindow_.get());
  if (comPort_->FirstTerminal() == this) comPort_->SetFirstTerminal(nullptr);
  RemoveFreeNotification(comPort_);
}

void TZlTerminal::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (!active) {
    DetachFromPort();
    attachPending_ = false;
  } else if (comPort_) {
    RequestAttach();
  } else {
    attachPending_ = true;
  }
}

void TZlTerminal::Notification(portlib::TZlFreeNotifier* removed) {
  // The port is going; it is still whole during this call.
  if (removed != comPort_ || comPort_ == nullptr) return;
  active_ = false;
  DetachFromPort();
  comPort_->DeregisterUserWindow(portWindow_.get());
  comPort_ = nullptr;
}

void TZlTerminal::RequestAttach() {
  attachPending_ = true;
  QMetaObject::invokeMethod(this, [this] { AttachToPort(); }, Qt::QueuedConnection);
}

void TZlTerminal::AttachToPort() {
  if (attaching_ || comPort_ == nullptr) return;
  if (attached_) {
    attachPending_ = false;
    return;
  }
  if (!comPort_->Open() && !comPort_->AutoOpen()) {
    attachPending_ = active_;
    return;
  }
  attaching_ = true;
  attachPending_ = false;
  try {
    if (!comPort_->Open()) comPort_->SetOpen(true);
    portlib::TZlBaseDispatcher* dispatcher = active_ ? comPort_->EnsureDispatcher() : nullptr;
    if (dispatcher) {
      attachedDispatcher_ = dispatcher;
      dispatcher->AddMethodHandler(TriggerMethod());
      attached_ = true;
    }
  } catch (const std::exception&) {
    // The port did not open: the control waits for it to open, as the port's owner sees.
    attachPending_ = active_;
    attaching_ = false;
    return;
  }
  attaching_ = false;
  // A new session on the line starts at the top of the screen.
  emulator_->Buffer().SetCursorRow(1);
  MeasureFont();
}

// The dispatcher attached to, while the port still has it: after a close it is gone, and its
// threads with it.
portlib::TZlBaseDispatcher* TZlTerminal::LiveDispatcher() const {
  portlib::TZlBaseDispatcher* dispatcher = attachedDispatcher_;
  return dispatcher && comPort_ && comPort_->Dispatcher() == dispatcher ? dispatcher : nullptr;
}

void TZlTerminal::DetachFromPort() {
  if (attached_) {
    if (portlib::TZlBaseDispatcher* dispatcher = LiveDispatcher())
      dispatcher->RemoveMethodHandler(TriggerMethod());
    attachedDispatcher_ = nullptr;
    attached_ = false;
  }
  if (active_) attachPending_ = true;
}

void TZlTerminal::HandlePortMessage(std::uint32_t message) {
  if (message == portlib::kMsgPortOpened) {
    if (attachPending_) RequestAttach();
  } else if (message == portlib::kMsgPortClosed || message == portlib::kMsgPortClosing) {
    DetachFromPort();
  }
}

portlib::TZlTriggerMethod TZlTerminal::TriggerMethod() {
  return portlib::TZlTriggerMethod::Of<&TZlTerminal::PortTriggerHandler>(this);
}

// On the port's dispatch thread: the bytes go into the queue under its lock, and one queued
// call covers every block that arrives before the window thread takes them. A full queue takes
// only what fits; the rest stays at the port, which holds the line back until the window thread
// has emptied the queue and asks for it (ResumePort).
void TZlTerminal::PortTriggerHandler(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  portlib::TZlBaseDispatcher* dispatcher = attachedDispatcher_;
  if (message != portlib::kMsgTriggerAvail || dispatcher == nullptr || wParam == 0) return;
  queue_->AppendFrom(wParam, [dispatcher](std::uint8_t* destination, std::size_t n) {
    return static_cast<long>(dispatcher->ReadBlock(destination, static_cast<std::int32_t>(n)));
  });
  if (!portPostPending_.exchange(true)) {
    QMetaObject::invokeMethod(this, [this] { ProcessQueued(TZlCharSource::csPort); },
                              Qt::QueuedConnection);
  }
}

bool TZlTerminal::ComPortOpen() const { return comPort_ && comPort_->Open(); }

bool TZlTerminal::IsFirstTerminalOfComPort() const {
  return comPort_ && comPort_->FirstTerminal() == static_cast<const portlib::TZlFreeNotifier*>(this);
}

void TZlTerminal::SendToComPort(std::string_view bytes) {
  if (!ComPortOpen()) return;
  try {
    comPort_->SendString(std::string(bytes));
  } catch (const std::exception&) {
    // A full output or a port closing under the key: the key is lost, as on a real line.
  }
}

// ---- Receiving

void TZlTerminal::PostProcessQueued(TZlCharSource source) {
  if (writePostPending_) return;
  writePostPending_ = true;
  QMetaObject::invokeMethod(this, [this, source] { ProcessQueued(source); }, Qt::QueuedConnection);
}

void TZlTerminal::WriteChar(char ch) { WriteString(std::string_view(&ch, 1)); }

void TZlTerminal::WriteString(std::string_view text) {
  if (text.empty()) return;
  queue_->Append(text.data(), text.size());
  PostProcessQueued(TZlCharSource::csWriteChar);
}

void TZlTerminal::ProcessQueued(TZlCharSource source) {
  if (source == TZlCharSource::csPort) portPostPending_ = false;
  else writePostPending_ = false;
  // The bytes leave the queue before anything can fail, so none is shown or captured twice.
  if (queue_->TakeAll(block_)) ResumePort();
  if (block_.empty()) return;
  CaptureBlock(block_);
  emulator_->ProcessBlock(block_.data(), block_.size(), source);
  if (!useLazyDisplay_) LazyPaintStep();
  lazy_.AddBytes(static_cast<long>(block_.size()));
}

// The queue has room again for what the port held back: the port announces it anew, and its
// dispatch thread fills the queue while this thread shows what it took.
void TZlTerminal::ResumePort() {
  if (portlib::TZlBaseDispatcher* dispatcher = LiveDispatcher()) dispatcher->AnnounceUnreadAgain();
}

void TZlTerminal::CaptureBlock(const std::vector<std::uint8_t>& bytes) {
  if (capture_.Write(bytes.data(), bytes.size())) return;
  if (OnCaptureFailed) OnCaptureFailed(capture_.LastError());
}

// ---- Painting

void TZlTerminal::DisplayChanged() {
  if (!useLazyDisplay_) ScheduleLazyPaint();
}

void TZlTerminal::ScheduleLazyPaint() {
  if (paintPostPending_) return;
  paintPostPending_ = true;
  QMetaObject::invokeMethod(this, [this] {
    paintPostPending_ = false;
    LazyPaintStep();
  }, Qt::QueuedConnection);
}

void TZlTerminal::LazyPaintStep() {
  FollowTheCursor();
  if (needFullRepaint_) {
    RepaintAll();
    return;
  }
  if (!emulator_->NeedsUpdate()) return;
  if (!image_.isNull()) {
    QPainter painter(&image_);
    TZlQtCanvas canvas(painter, glyphs_);
    emulator_->LazyPaint(canvas);
    if (!canvas.Drawn().isEmpty()) viewport()->update(canvas.Drawn());
  }
  UpdateCaret();
}

void TZlTerminal::RepaintAll() {
  needFullRepaint_ = false;
  SyncScrollBars();
  const QSize size(view_.TextWidth(), view_.TextHeight());
  if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
  if (!image_.isNull()) {
    image_.fill(ToQColor(color_));
    QPainter painter(&image_);
    TZlQtCanvas canvas(painter, glyphs_);
    emulator_->Paint(canvas, {0, 0, size.width(), size.height()});
  }
  // Everything in view was drawn: what the buffer still holds as changed is done.
  TZlCellRect changed;
  while (emulator_->Buffer().GetInvalidRect(changed)) {
  }
  emulator_->NeedsUpdate();
  viewport()->update();
  UpdateCaret();
}

void TZlTerminal::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect text(QPoint(0, 0), image_.size());
  for (const QRect& rect : event->region()) {
    const QRect shown = rect & text;
    if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), image_, shown);
  }
  for (const QRect& rect : event->region() - QRegion(text)) painter.fillRect(rect, ToQColor(color_));
  const QRect caret = CaretRect();
  if (hasFocus() && !caret.isEmpty() && event->region().intersects(caret)) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret, Qt::white);
  }
}

QRect TZlTerminal::CaretRect() const {
  if (cursorType_ == TZlCursorType::ctNone) return {};
  const TZlTerminalBuffer& buffer = emulator_->Buffer();
  int row = buffer.GetCursorRow();
  int col = buffer.GetCursorCol();
  if (!buffer.AbsAddressing) {
    row += buffer.GetDisplayOriginRow() - 1;
    col += buffer.GetDisplayOriginCol() - 1;
  }
  const int x = view_.XOf(col);
  const int y = view_.YOf(row);
  if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height()) return {};
  const int w = view_.CellWidth();
  const int h = view_.CellHeight();
  return cursorType_ == TZlCursorType::ctUnderline ? QRect(x, y + h - 2, w, 2) : QRect(x, y, w, h);
}

void TZlTerminal::UpdateCaret() {
  const QRect caret = CaretRect();
  if (caret == caretShown_) return;
  viewport()->update(caretShown_);
  viewport()->update(caret);
  caretShown_ = caret;
}

void TZlTerminal::SetCursorType(TZlCursorType type) {
  cursorType_ = type;
  viewport()->update(caretShown_);
  caretShown_ = QRect();
  UpdateCaret();
}

void TZlTerminal::SetColor(TZlColor color) {
  color_ = color;
  needFullRepaint_ = true;
  ScheduleLazyPaint();
}

void TZlTerminal::SetFontColor(TZlColor color) {
  fontColor_ = color;
  needFullRepaint_ = true;
  ScheduleLazyPaint();
}

void TZlTerminal::Beep() { QApplication::beep(); }

TZlPaintView TZlTerminal::PaintView() const {
  return {view_.CellWidth(), view_.CellHeight(), view_.OriginCol(), view_.OriginRow(),
          view_.VisibleCols(), view_.VisibleRows(), true, view_.OriginRow() - 1};
}

// ---- Layout and scrolling

void TZlTerminal::MeasureFont() {
  const QFontMetrics metrics(font());
  const int height = metrics.height() + metrics.leading();
  const int width = metrics.horizontalAdvance(QLatin1Char('M'));
  glyphs_.SetFont(font(), width, height, metrics.ascent());
  view_.SetCellSize(width, height);
  UpdateLayout();
}

void TZlTerminal::UpdateLayout() {
  const TZlTerminalBuffer& buffer = emulator_->Buffer();
  view_.SetSizes({buffer.GetColCount(), buffer.GetRowCount(), buffer.GetSVRowCount()});
  view_.SetClientSize(viewport()->width(), viewport()->height());
  view_.Layout();
  RepaintAll();
}

void TZlTerminal::SyncScrollBars() {
  syncingBars_ = true;
  setHorizontalScrollBarPolicy(view_.HorzBarWanted() ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(view_.VertBarWanted() || view_.Scrollback() ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
  const auto apply = [](QScrollBar* bar, const TZlScrollBarSetting& setting) {
    bar->setRange(setting.Minimum, setting.Maximum);
    bar->setPageStep(setting.Page);
    bar->setValue(setting.Value);
  };
  apply(horizontalScrollBar(), view_.HorzBar());
  apply(verticalScrollBar(), view_.VertBar());
  syncingBars_ = false;
}

void TZlTerminal::resizeEvent(QResizeEvent*) {
  view_.SetClientSize(viewport()->width(), viewport()->height());
  view_.Layout();
  RepaintAll();
}

void TZlTerminal::scrollContentsBy(int, int) {
  if (syncingBars_) return;
  const bool movedCols = view_.ScrollHorz(TZlScrollCode::Thumb, horizontalScrollBar()->value());
  const bool movedRows = view_.ScrollVert(TZlScrollCode::Thumb, verticalScrollBar()->value());
  if (movedCols || movedRows) RepaintAll();
}

// Called for every character written: the view follows the cursor when it is next painted,
// which is all that a view following each move would show.
void TZlTerminal::CursorMoved(TZlTerminalBuffer& buffer, int row, int col) {
  cursorMoved_ = true;
  if (!useLazyDisplay_ && !paintPostPending_) ScheduleLazyPaint();
  if (OnCursorMoved) OnCursorMoved(buffer, row, col);
}

void TZlTerminal::FollowTheCursor() {
  // While the mouse selects, the view stays as it was when the pointer went down, so the rows
  // selected are the rows under the pointer; the view follows after the release.
  if (!cursorMoved_ || mouseSelecting_) return;
  cursorMoved_ = false;
  const TZlTerminalBuffer& buffer = emulator_->Buffer();
  const int row = buffer.GetCursorRow();
  const int col = buffer.GetCursorCol();
  if (followCursor_ && view_.FollowCursor(row, col)) needFullRepaint_ = true;
  if (view_.BarsForCursor(row, col)) needFullRepaint_ = true;
}

int TZlTerminal::Columns() const { return emulator_->Buffer().GetColCount(); }
int TZlTerminal::Rows() const { return emulator_->Buffer().GetRowCount(); }
int TZlTerminal::ScrollbackRows() const { return emulator_->Buffer().GetSVRowCount(); }

void TZlTerminal::SetColumns(int columns) {
  if (columns < 1 || columns == Columns()) return;
  emulator_->Buffer().SetColCount(columns);
  view_.ResetOrigin();
  UpdateLayout();
}

void TZlTerminal::SetRows(int rows) {
  if (rows < 1 || rows == Rows()) return;
  emulator_->Buffer().SetRowCount(rows);
  view_.ResetOrigin();
  UpdateLayout();
}

void TZlTerminal::SetScrollbackRows(int rows) {
  if (rows < 1 || rows == ScrollbackRows()) return;
  emulator_->Buffer().SetSVRowCount(rows);
  UpdateLayout();
}

void TZlTerminal::SetScrollback(bool on) {
  view_.SetScrollback(on);
  UpdateLayout();
}

void TZlTerminal::SetHideScrollbars(bool on) {
  view_.SetHideScrollbars(on);
  UpdateLayout();
}

void TZlTerminal::SetLazyByteDelay(int bytes) {
  if (auto value = LazyByteDelayValue(bytes)) lazy_.ByteDelay = *value;
}

void TZlTerminal::SetLazyTimeDelay(int ms) {
  if (auto value = LazyTimeDelayValue(ms)) lazy_.TimeDelay = *value;
}

// ---- The emulator

void TZlTerminal::SetEmulator(TZlTerminalEmulator* emulator) {
  ShowEmulator(TZlTerminalEmulator::Pair(this, emulator));
}

void TZlTerminal::EmulatorChanged(TZlTerminalEmulator* emulator) { ShowEmulator(emulator); }

void TZlTerminal::ShowEmulator(TZlTerminalEmulator* emulator) {
  TZlTerminalEmulator* target = emulator ? emulator : internal_.get();
  if (target == emulator_) return;
  timer_.stop();
  const TZlTerminalBuffer& old = emulator_->Buffer();
  const int scrollbackRows = old.GetSVRowCount();
  const int rows = old.GetRowCount();
  const int columns = old.GetColCount();
  emulator_->Buffer().DeregisterTerminalHandle();
  emulator_ = target;
  target->Buffer().RegisterTerminalHandle(this);
  if (scrollbackRows > 0) ApplySizes(scrollbackRows, rows, columns);
  timer_.start(kTick);
  UpdateLayout();
}

void TZlTerminal::ApplySizes(int scrollbackRows, int rows, int columns) {
  TZlTerminalBuffer& buffer = emulator_->Buffer();
  buffer.SetSVRowCount(scrollbackRows);
  buffer.SetRowCount(rows);
  buffer.SetColCount(columns);
}

void TZlTerminal::Clear() { emulator_->ClearScreen(); }

// ---- The clock

void TZlTerminal::TimerTick() {
  if (mouseSelecting_) {
    const QSize client = viewport()->size();
    bool moved = false;
    if (view_.HorzBarWanted() && lastMouse_.x() >= client.width())
      moved |= view_.ScrollHorz(TZlScrollCode::LineForward);
    if (view_.HorzBarWanted() && lastMouse_.x() < 0)
      moved |= view_.ScrollHorz(TZlScrollCode::LineBack);
    if (lastMouse_.y() >= client.height()) moved |= view_.ScrollVert(TZlScrollCode::LineForward);
    if (lastMouse_.y() < 0) moved |= view_.ScrollVert(TZlScrollCode::LineBack);
    if (moved) RepaintAll();
    SelectAt(lastMouse_, false);
  }
  if (blink_.Tick(blinkTime_) && emulator_->HasBlinkingText() && !image_.isNull()) {
    QPainter painter(&image_);
    TZlQtCanvas canvas(painter, glyphs_);
    emulator_->BlinkPaint(canvas, blink_.Phase());
    viewport()->update(canvas.Drawn());
  }
  if (useLazyDisplay_) {
    const bool changed = needFullRepaint_ || cursorMoved_ ||
                         emulator_->Buffer().HasDisplayChanged() || CaretRect() != caretShown_;
    if (lazy_.Tick(changed)) LazyPaintStep();
  }
}

// ---- The font

void TZlTerminal::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) MeasureFont();
}

}  // namespace terminal
