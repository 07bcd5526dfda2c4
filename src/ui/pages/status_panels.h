#pragma once
// The panels of the modem page's status bar.

#include <QLabel>

namespace ui::page {

// A panel with a short text of the program's own (a channel, a port, a state): it keeps at least
// its design width and grows to its text, which it never clips.
class StatusPanel : public QLabel {
 public:
  StatusPanel(int designWidth, QWidget* parent);

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 private:
  int designWidth_;
};

// The unit's name, which the user types and may make as long as a file holds: the panel asks for
// its design width only and takes what room the status bar gives it, so no name widens the page.
// A name that does not fit ends in an ellipsis; its tool tip holds the whole name.
class NamePanel : public QLabel {
 public:
  NamePanel(int designWidth, QWidget* parent);

  void SetName(const QString& name);
  const QString& Name() const { return name_; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ShowElided();

  int designWidth_;
  QString name_;
};

}  // namespace ui::page
