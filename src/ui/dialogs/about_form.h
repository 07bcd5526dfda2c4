#pragma once
// "About": the program's title and version, the copyright line, the logo and the link of the
// application INI files. Its caption is "About " + the title. A click on the link opens it in the
// desktop's browser.

#include <QDialog>

class QLabel;

namespace files {
class INIunit;
}

namespace ui {

class TForm_About : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_About(const files::INIunit& ini, QWidget* parent = nullptr);

 private:
  QLabel* AddLabel(const char* objectName, const QString& text);
};

}  // namespace ui
