#pragma once
// The dialogs and message boxes a test expects, in order, each with what the user does in it.
// While the script lives it watches for modal windows (and for the non-modal windows a step
// names); each one that matches the next step gets that step's act, anything else is recorded
// as unexpected and closed with its cancel or escape button, so a test never hangs on a box.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/unit/unit_host.h"

class QWidget;

namespace uitest {

using WindowAct = std::function<void(QWidget*)>;

class ModalScript : public QObject {
 public:
  ModalScript();
  ~ModalScript() override;

  // A message box with exactly this text ("\r\n" counts as "\n"), answered with the button; with
  // a kind, the box must be of that kind too.
  ModalScript& Message(std::string_view text, model::MessageAnswer answer,
                       std::optional<model::MessageKind> kind = std::nullopt);
  // A modal dialog with this objectName.
  ModalScript& Dialog(const QString& objectName, WindowAct act);
  // A window shown without being modal (the retries window, the stream monitor), met once it is
  // visible.
  ModalScript& Window(const QString& objectName, WindowAct act);

  // Runs the event loop until every step has run (and its act returned), or the time is up.
  bool WaitDone(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  bool Done() const { return steps_.empty() && running_ == 0; }
  // Every step ran and nothing unexpected showed; otherwise says what was left or unexpected.
  testing::AssertionResult Finished(std::chrono::milliseconds timeout = std::chrono::seconds(20));

  // Descriptions ("objectName: text") of the windows met, expected or not, in order.
  const std::vector<std::string>& Seen() const { return seen_; }
  const std::vector<std::string>& Unexpected() const { return unexpected_; }

 private:
  struct Step {
    QString objectName;           // empty for a message box
    std::optional<QString> text;  // a message box's text
    std::optional<model::MessageKind> kind;
    bool modal = true;
    WindowAct act;
  };

  void Poll();
  // A met window that hides is forgotten at once, so that a dialog shown again right away (a
  // reused one, before any poll saw it hidden) is met anew.
  bool eventFilter(QObject* watched, QEvent* event) override;
  QWidget* NextCandidate() const;
  bool Matches(const Step& step, QWidget* window) const;
  void Run(Step step, QWidget* window);
  void Refuse(QWidget* window);

  QTimer timer_;
  std::deque<Step> steps_;
  std::vector<QPointer<QWidget>> handled_;  // met and still visible: not met again
  int running_ = 0;
  std::vector<std::string> seen_;
  std::vector<std::string> unexpected_;
};

// What a window shows for a description: "objectName: text" (the text of a message box).
std::string Describe(QWidget* window);

// Acts a user does in a window, with real input events.
// Clicks the button whose text is `text` (access-key "&" ignored), wherever it is in the window.
void ClickButton(QWidget* window, const QString& text);
// Replaces the text of the line edit or spin box named objectName by typing `text` into it.
void TypeInto(QWidget* window, const QString& objectName, const QString& text);
// The act that presses the message box's button for the answer.
WindowAct Answer(model::MessageAnswer answer);
// The act that picks the file in an open or save dialog and accepts it.
WindowAct ChooseFile(const QString& path);

}  // namespace uitest
