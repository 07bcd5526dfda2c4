#pragma once
// "Report": the text of one report (a unit's configuration summary or the system report) in a
// read-only memo, to be saved to a text file or copied. Each report gets a window of its own,
// shown without blocking the others, so several can stay open side by side; a closed window lets
// its report go at once and goes itself two seconds later.

#include <QWidget>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "model/reports/reports.h"

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace ui {

class TForm_TextReport : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kDestroyDelay{2000};

  // A top-level window that its owner (the system tree page) frees with it, if it is not gone by
  // then.
  explicit TForm_TextReport(QWidget* owner = nullptr);
  ~TForm_TextReport() override;

  // Takes the report and shows its unpaged text; none leaves the memo as it is.
  void SetReport(std::unique_ptr<model::TSimpleReport> report);
  const model::TSimpleReport* Report() const { return report_.get(); }

  // The memo's lines, as they are saved.
  std::vector<std::string> Lines() const;
  // Writes the memo's lines joined by CR LF, with no line break after the last one; throws
  // model::EInOutError.
  void SaveToFile(const QString& fileName) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void saveClicked();

  QPlainTextEdit* Memo;
  QPushButton* BitBtn_Save;
  QPushButton* BitBtn_Cancel;
  QTimer* TimerDestroy;
  std::unique_ptr<model::TSimpleReport> report_;
};

// Opens a new report window for the report, owned by `owner`, and shows it; returns the window.
TForm_TextReport* ShowTextReport(QWidget* owner, std::unique_ptr<model::TSimpleReport> report);

}  // namespace ui
