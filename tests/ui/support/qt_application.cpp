// One QApplication for the whole test binary, created before the first test and destroyed after
// the last, since widgets cannot exist without it and Qt allows only one per process.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// A modal window that nothing answers (a box the program shows where the test set up no script)
// would wait in its own event loop until CI kills the whole binary, without a word of which box
// it was. This guard fails the running test with the window's text and closes it instead. No test
// keeps a window modal this long on purpose: scripted ones are answered within milliseconds.
class StuckModalGuard {
 public:
  StuckModalGuard() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
    timer_.start(kCheckInterval);
  }

 private:
  static constexpr std::chrono::milliseconds kCheckInterval{500};
  static constexpr std::chrono::seconds kStuckAfter{60};

  void Check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != watched_.data()) {
      watched_ = modal;
      since_ = std::chrono::steady_clock::now();
      return;
    }
    if (modal == nullptr || std::chrono::steady_clock::now() - since_ < kStuckAfter) return;
    ADD_FAILURE() << "A modal window waited " << kStuckAfter.count()
                  << " s with nothing to answer it: " << Describe(modal);
    watched_ = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }

  static std::string Describe(QWidget* window) {
    std::string text = window->objectName().toStdString();
    if (const auto* box = qobject_cast<QMessageBox*>(window))
      text += ": " + box->text().toStdString();
    else
      text += ": " + window->windowTitle().toStdString();
    return text;
  }

  QTimer timer_;
  QPointer<QWidget> watched_;
  std::chrono::steady_clock::time_point since_;
};

class QtApplicationEnvironment : public testing::Environment {
public:
  void SetUp() override {
    app_ = std::make_unique<QApplication>(argc_, argv_);
    guard_ = std::make_unique<StuckModalGuard>();
  }
  void TearDown() override {
    guard_.reset();
    app_.reset();
  }

private:
  int argc_ = 1;
  char name_[8] = "ui_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<StuckModalGuard> guard_;
};

[[maybe_unused]] testing::Environment* const kQtApplication =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
