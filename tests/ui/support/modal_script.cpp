/*
 * A timer polls every 10 ms for the next window a test should meet, and drives that window as the
 * queued steps say. Message, Dialog and Window append steps. Poll picks a candidate: the active
 * modal widget first, or, when the next step is non-modal, a visible top-level window of that
 * step's name. It records the window in seen_ and handled_, then either passes it to the front
 * step's act or records it as unexpected and refuses it. The act and the refusal both run later
 * from a zero timer, and running_ counts acts not yet run so that Done waits for them.
 */
#include "modal_script.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <algorithm>

#include "ui_test_support.h"

namespace uitest {
namespace {

constexpr std::chrono::milliseconds kPollInterval{10};

// Both the expected text and the box's text go through this, so a "\r\n" in either one still
// matches a "\n" in the other.
QString LineBreaks(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QString StripAccessKey(QString text) { return text.remove(QLatin1Char('&')); }

QMessageBox::StandardButton ButtonOf(model::MessageAnswer answer) {
  switch (answer) {
    case model::MessageAnswer::Ok: return QMessageBox::Ok;
    case model::MessageAnswer::Cancel: return QMessageBox::Cancel;
    case model::MessageAnswer::Yes: return QMessageBox::Yes;
    case model::MessageAnswer::No: return QMessageBox::No;
  }
  // Reached only for a value outside the four cases; box->button then finds no button, and Answer
  // reports the failure.
  return QMessageBox::NoButton;
}

}  // namespace

// For a message box the text comes after the name, as in "MessageBox: Surprise"; other windows add
// their title when they have one.
std::string Describe(QWidget* window) {
  std::string text = window->objectName().toStdString();
  if (const auto* box = qobject_cast<QMessageBox*>(window)) {
    text += ": " + box->text().toStdString();
  } else if (!window->windowTitle().isEmpty()) {
    text += ": " + window->windowTitle().toStdString();
  }
  return text;
}

ModalScript::ModalScript() {
  connect(&timer_, &QTimer::timeout, this, &ModalScript::Poll);
  // Polling starts here, so a script must exist before the code that opens its windows runs, as
  // before an exec whose nested loop the polls run in.
  timer_.start(kPollInterval);
}

ModalScript::~ModalScript() { timer_.stop(); }

ModalScript& ModalScript::Message(std::string_view text, model::MessageAnswer answer,
                                  std::optional<model::MessageKind> kind) {
  steps_.push_back({QStringLiteral("MessageBox"),
                    LineBreaks(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
                    kind, true, Answer(answer)});
  return *this;
}

ModalScript& ModalScript::Dialog(const QString& objectName, WindowAct act) {
  steps_.push_back({objectName, std::nullopt, std::nullopt, true, std::move(act)});
  return *this;
}

ModalScript& ModalScript::Window(const QString& objectName, WindowAct act) {
  steps_.push_back({objectName, std::nullopt, std::nullopt, false, std::move(act)});
  return *this;
}

bool ModalScript::WaitDone(std::chrono::milliseconds timeout) {
  return ProcessEventsUntil([this] { return Done(); }, timeout);
}

// On a timeout the message gives the number of steps left and the name of the first; after that it
// lists every unexpected window.
testing::AssertionResult ModalScript::Finished(std::chrono::milliseconds timeout) {
  const bool done = WaitDone(timeout);
  if (done && unexpected_.empty()) return testing::AssertionSuccess();
  auto failure = testing::AssertionFailure();
  if (!done) {
    failure << steps_.size() << " expected window(s) never came";
    if (!steps_.empty()) failure << ", first: '" << steps_.front().objectName.toStdString() << "'";
    failure << ". ";
  }
  for (const std::string& description : unexpected_) failure << "Unexpected: '" << description << "'. ";
  return failure;
}

QWidget* ModalScript::NextCandidate() const {
  // A window counts as new while it is visible and not among handled_.
  auto unhandled = [this](QWidget* w) {
    return w != nullptr && w->isVisible() &&
           std::none_of(handled_.begin(), handled_.end(),
                        [w](const QPointer<QWidget>& h) { return h.data() == w; });
  };
  // The active modal widget is met whatever the next step is, so an unexpected box is refused even
  // while a non-modal step is waiting.
  if (QWidget* modal = QApplication::activeModalWidget(); unhandled(modal)) return modal;
  // A window that is not modal is looked for only when the front step names one; any other
  // non-modal window is never met, not even as unexpected.
  if (steps_.empty() || steps_.front().modal) return nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (unhandled(window) && window->objectName() == steps_.front().objectName) return window;
  }
  return nullptr;
}

bool ModalScript::Matches(const Step& step, QWidget* window) const {
  if (window->objectName() != step.objectName) return false;
  const auto* box = qobject_cast<QMessageBox*>(window);
  // A step with text matches only a QMessageBox whose text, line breaks normalised, is the same.
  if (step.text && (box == nullptr || LineBreaks(box->text()) != *step.text)) return false;
  // The kind is read from the window's "messageKind" property as an int and compared with the
  // enum's int value.
  if (step.kind && window->property("messageKind").toInt() != static_cast<int>(*step.kind)) {
    return false;
  }
  return true;
}

void ModalScript::Poll() {
  // Windows that closed may show again (dialogs are reused) and are then met anew.
  std::erase_if(handled_, [](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); });
  QWidget* window = NextCandidate();
  // At most one window is met per poll; the next one waits for a later tick.
  if (window == nullptr) return;
  // Recording the window before its act runs stops the next poll from meeting it again while it is
  // still visible.
  handled_.emplace_back(window);
  window->installEventFilter(this);
  seen_.push_back(Describe(window));
  // Only the front step is tried, so a window that matches a later step is counted as unexpected
  // and refused: the order of steps is the order windows must appear in.
  if (!steps_.empty() && Matches(steps_.front(), window)) {
    // The step leaves the queue before its act runs, so Done relies on running_ until the deferred
    // act has returned.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    Run(std::move(step), window);
  } else {
    unexpected_.push_back(seen_.back());
    Refuse(window);
  }
}

bool ModalScript::eventFilter(QObject* watched, QEvent* event) {
  // Dropping the window on its Hide event, without waiting for the next poll, lets a dialog that
  // is shown again at once be met anew.
  if (event->type() == QEvent::Hide) {
    std::erase_if(handled_, [watched](const QPointer<QWidget>& w) { return w.data() == watched; });
    watched->removeEventFilter(this);
  }
  // The base result is returned, so the filter never swallows an event.
  return QObject::eventFilter(watched, event);
}

// The act runs from the event loop, not inside this poll, so that a window it opens in turn
// (a box after OK) is met by the polls of that window's own loop.
void ModalScript::Run(Step step, QWidget* window) {
  // Counting before the zero timer is scheduled keeps Done false from now until the act returns.
  ++running_;
  QPointer<QWidget> target(window);
  QTimer::singleShot(0, this, [this, act = std::move(step.act), target] {
    // If the window is destroyed before the timer fires, the act is skipped, but running_ still
    // drops so the script can finish.
    if (target) act(target);
    --running_;
  });
}

// A message box is closed with its escape button, which for an OK/Cancel box is Cancel, as the
// test of an unexpected box expects; other dialogs are rejected, and any other window is closed.
void ModalScript::Refuse(QWidget* window) {
  QPointer<QWidget> target(window);
  QTimer::singleShot(0, this, [target] {
    if (!target) return;
    if (auto* box = qobject_cast<QMessageBox*>(target.data())) {
      if (QAbstractButton* escape = box->escapeButton()) {
        escape->click();
        return;
      }
    }
    if (auto* dialog = qobject_cast<QDialog*>(target.data())) {
      dialog->reject();
    } else {
      target->close();
    }
  });
}

void ClickButton(QWidget* window, const QString& text) {
  const QString wanted = StripAccessKey(text);
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    // The search covers all descendants; the first visible button with a matching text wins, so
    // "OK" finds "&OK".
    if (StripAccessKey(button->text()) == wanted && button->isVisible()) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
  }
  // A non-fatal failure: the test goes on, and the window is left open for the script's other
  // steps.
  ADD_FAILURE() << "No button '" << wanted.toStdString() << "' in " << Describe(window);
}

void TypeInto(QWidget* window, const QString& objectName, const QString& text) {
  auto* target = window->findChild<QWidget*>(objectName);
  if (target == nullptr) {
    ADD_FAILURE() << "No control '" << objectName.toStdString() << "' in " << Describe(window);
    return;
  }
  // Line edits and spin boxes are emptied by selecting all and pressing Delete before typing; any
  // other widget gets the keystrokes on top of what it already holds.
  if (auto* edit = qobject_cast<QLineEdit*>(target)) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target)) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
  }
  QTest::keyClicks(target, text);
}

WindowAct Answer(model::MessageAnswer answer) {
  return [answer](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box == nullptr) {
      ADD_FAILURE() << "Not a message box: " << Describe(window);
      return;
    }
    // The answer is turned into the matching standard button first; the click then goes through
    // the mouse, as a user's would.
    QAbstractButton* button = box->button(ButtonOf(answer));
    if (button == nullptr) {
      ADD_FAILURE() << "The box has no such button: " << Describe(window);
      // The box is rejected so a missing button does not leave it open.
      box->reject();
      return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
  };
}

// The act fails without touching the window when the window is not a QFileDialog.
WindowAct ChooseFile(const QString& path) {
  return [path](QWidget* window) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    if (dialog == nullptr) {
      ADD_FAILURE() << "Not a file dialog: " << Describe(window);
      return;
    }
    // selectFile leaves the name edit alone while it has the focus, as it has in a save dialog
    // that shows; the name is typed into it instead.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->setText(path);
    else
      dialog->selectFile(path);
    // QFileDialog hides accept(); through its base it runs as the dialog's own OK.
    static_cast<QDialog*>(dialog)->accept();
  };
}

}  // namespace uitest
