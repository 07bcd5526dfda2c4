/*
 * Implements the unit host for Qt, answering the model's requests for prompts, messages, the
 * retries window, the stream monitor, the wait cursor and the system's settings. Each one-question
 * prompt is made on the stack through OnDemand and swaps a shown wait cursor for the arrow through
 * PromptCursor. The retries window and the stream monitor are made once and held through QPointer;
 * they move to a new main window and, when shown, to the active modal dialog.
 */
#include "ui/dialogs/qt_unit_host.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <exception>

#include "ui/dialogs/calibrate_form.h"
#include "ui/dialogs/comms_retries_form.h"
#include "ui/dialogs/connection_change_warning_form.h"
#include "ui/dialogs/enter_field_form.h"
#include "ui/dialogs/filter_by_unit_addr_form.h"
#include "ui/dialogs/password_form.h"
#include "ui/dialogs/rssi_form.h"
#include "ui/dialogs/sys_addr_diff_form.h"
#include "ui/dialogs/system_source.h"
#include "ui/widgets/message_box.h"

namespace ui {
namespace {

// A prompt made for one question over the parent window and deleted after it, unless it went
// with its parent while it showed (then alive() is false and it must not be touched).
template <class Form>
class OnDemand {
 public:
  explicit OnDemand(QWidget* parent) : form_(new Form(parent)) {}
  // When the parent has already deleted the form, data() is null and deleting null does nothing,
  // so there is no second delete.
  ~OnDemand() { delete form_.data(); }
  OnDemand(const OnDemand&) = delete;
  OnDemand& operator=(const OnDemand&) = delete;

  Form* operator->() const { return form_.data(); }
  bool alive() const { return !form_.isNull(); }

 private:
  QPointer<Form> form_;
};

// A prompt that an operation raises while it shows the wait cursor gets the ordinary cursor
// while it asks: the user is to answer it, not wait for it.
class PromptCursor {
 public:
  explicit PromptCursor(int waitDepth) : active_(waitDepth > 0) {
    // This override stacks on top of the wait cursor, and the destructor's restore pops only this
    // one, so the wait cursor returns after the prompt.
    if (active_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~PromptCursor() {
    if (active_) QGuiApplication::restoreOverrideCursor();
  }
  PromptCursor(const PromptCursor&) = delete;
  PromptCursor& operator=(const PromptCursor&) = delete;

 private:
  bool active_;
};

QString FromModel(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QtUnitHost::QtUnitHost(QWidget* parentWindow) : parent_(parentWindow) {}

QtUnitHost::~QtUnitHost() {
  // Both windows are deleted here even though Qt parents them. The QPointer skips one that was
  // already deleted with its parent.
  delete retries_.data();
  delete stream_.data();
  if (waitDepth_ > 0) QGuiApplication::restoreOverrideCursor();
}

void QtUnitHost::SetParentWindow(QWidget* window) {
  parent_ = window;
  if (retries_) Adopt(retries_);
  if (stream_) Adopt(stream_);
}

// Passing the current window flags keeps the window a top-level window, because setParent without
// flags resets them and would make it a child widget inside the new parent.
void QtUnitHost::Adopt(QWidget* window) { window->setParent(parent_, window->windowFlags()); }

// An exchange may run from a modal dialog, whose modality blocks every window but its own: the
// window then belongs to that dialog while it shows, and to the main window otherwise.
void QtUnitHost::BelongToModal(QWidget& window) {
  QWidget* owner = QApplication::activeModalWidget();
  // The window may itself be the active modal widget. It cannot belong to itself, so it then goes
  // to the main window.
  if (owner == nullptr || owner == &window) owner = parent_;
  if (window.parentWidget() != owner) window.setParent(owner, window.windowFlags());
}

void QtUnitHost::pumpEvents() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

// --- The retries window ---

TForm_CommsRetries& QtUnitHost::Retries() {
  if (!retries_) retries_ = new TForm_CommsRetries(parent_);
  return *retries_;
}

void QtUnitHost::showRetries(int failedTries) {
  TForm_CommsRetries& retries = Retries();
  retries.DisplayRetries(failedTries);
  // A window already shown only gets its new count; it is neither reparented nor shown again.
  if (retries.isVisible()) return;
  BelongToModal(retries);
  retries.ShowRetries();
}

void QtUnitHost::closeRetries() {
  if (retries_) retries_->CloseRetries();
}

bool QtUnitHost::retriesVisible() const { return retries_ && retries_->isVisible(); }

bool QtUnitHost::retriesAborted() const { return retries_ && retries_->Aborted(); }

void QtUnitHost::clearRetriesAborted() {
  if (retries_) retries_->ClearAborted();
}

// --- Warnings and message boxes ---

bool QtUnitHost::confirmLinkChanges(int kind, const std::string& summary) {
  PromptCursor cursor(waitDepth_);
  OnDemand<TForm_ConnectionChangeWarning> form(parent_);
  form->SetWarningKind(kind);
  form->SetChangingItems(summary);
  return form->Run();
}

model::MessageAnswer QtUnitHost::message(model::MessageKind kind, model::MessageButtons buttons,
                                         const std::string& text) {
  PromptCursor cursor(waitDepth_);
  return ShowMessage(parent_, kind, buttons, text);
}

// --- The system's side ---

int QtUnitHost::systemAddressChoice(int systemAddress, int unitAddress) {
  PromptCursor cursor(waitDepth_);
  OnDemand<TForm_SysAddrDiff> form(parent_);
  return form->Execute(systemAddress, unitAddress);
}

int QtUnitHost::systemAddress() const { return system_ ? system_->systemAddress() : 0; }

void QtUnitHost::setSystemAddress(int address) {
  if (system_) system_->setSystemAddress(address);
}

int QtUnitHost::unitCount() const { return system_ ? system_->unitCount() : 0; }

int QtUnitHost::systemSecurityMode() const { return system_ ? system_->systemSecurityMode() : 0; }

model::TAESKey QtUnitHost::systemKey() const {
  return system_ ? system_->systemKey() : model::TAESKey{};
}

// --- The wait cursor ---

void QtUnitHost::beginWaitCursor() {
  // Only the outermost begin sets the cursor. For example, begin, begin, end, end sets it once and
  // restores it once.
  if (waitDepth_++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUnitHost::endWaitCursor() {
  // An unmatched end is ignored, so the count never drops below 0 and this host never restores a
  // cursor it did not set.
  if (waitDepth_ == 0) return;
  if (--waitDepth_ == 0) QGuiApplication::restoreOverrideCursor();
}

// --- Prompts ---

model::PasswordAnswer QtUnitHost::askPassword(const model::PasswordRequest& request) {
  PromptCursor cursor(waitDepth_);
  OnDemand<TForm_Password> form(parent_);
  form->setWindowTitle(FromModel(request.caption));
  form->SetNewPasswordMode(request.newPassword);
  form->SetInitialText(FromModel(request.initialText));
  const bool accepted = form->Run();
  // If the dialog went with its parent, the answer is cancelled with the initial text, and the
  // form is not touched.
  if (!form.alive()) return {true, request.initialText};
  return {!accepted, form->Password().toStdString()};
}

model::FieldEntryAnswer QtUnitHost::enterField(const model::FieldEntryRequest& request) {
  PromptCursor cursor(waitDepth_);
  OnDemand<TForm_EnterField> form(parent_);
  form->Prepare(FromModel(request.caption), FromModel(request.label),
                request.serialNumber ? TForm_EnterField::kSerialNumber : TForm_EnterField::kText);
  // An empty answer comes back whenever Run is false, so Field and Password are read only from a
  // living, accepted form.
  if (!form->Run()) return {};
  return {true, form->Field().toStdString(), form->Password().toStdString()};
}

std::optional<int> QtUnitHost::filterUnitAddress() {
  PromptCursor cursor(waitDepth_);
  OnDemand<TForm_FilterByUnitAddr> form(parent_);
  // For example, after the user filtered on 12, the next dialog opens at 12. A cancel keeps the
  // last accepted address.
  form->SetUnitAddress(lastFilterAddress_);
  if (!form->Run()) return std::nullopt;
  lastFilterAddress_ = form->UnitAddress();
  return lastFilterAddress_;
}

bool QtUnitHost::calibrate(const std::string& caption, model::CalibrationControl& control) {
  PromptCursor cursor(waitDepth_);
  // The try covers making the dialog as well as running it, so a failure in either shows its
  // message and returns false.
  try {
    OnDemand<TForm_Calibrate> form(parent_);
    return form->Execute(FromModel(caption), control);
  } catch (const std::exception& error) {
    ShowError(parent_, error.what());
    return false;
  }
}

// --- The stream monitor ---

TForm_RSSI& QtUnitHost::StreamMonitor() {
  if (!stream_) stream_ = new TForm_RSSI(parent_);
  return *stream_;
}

void QtUnitHost::openStreamMonitor(const std::string& caption) {
  TForm_RSSI& monitor = StreamMonitor();
  monitor.setWindowTitle(FromModel(caption));
  monitor.Stop();
}

void QtUnitHost::addStreamText(const std::string& text) { StreamMonitor().AddText(text); }

void QtUnitHost::showStreamMonitor() {
  TForm_RSSI& monitor = StreamMonitor();
  // Reparenting before show keeps the monitor usable above a modal dialog that is running the
  // exchange.
  BelongToModal(monitor);
  monitor.show();
  monitor.raise();
  monitor.activateWindow();
}

bool QtUnitHost::streamMonitorRunning() const { return stream_ && stream_->Running(); }

}  // namespace ui
