#include "ui/dialogs/about_form.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "files/ini_unit.h"
#include "model/program/version.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/image_files.h"
#include "ui/widgets/rescale.h"

namespace ui {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A label that opens its own text as a web address when clicked.
class LinkLabel : public QLabel {
 public:
  explicit LinkLabel(const QString& link, QWidget* parent) : QLabel(link, parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    // The text takes the palette's Link colour and an underline, so the label looks like a link
    // while it stays a plain-text QLabel.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    setPalette(palette);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // The address opens only when the left button is released inside the label, so a press dragged
    // off it does nothing. fromUserInput turns a bare host name into a full web address by adding
    // a scheme.
    if (event->button() == Qt::LeftButton && !text().isEmpty() && rect().contains(event->pos()))
      QDesktopServices::openUrl(QUrl::fromUserInput(text()));
  }
};

}  // namespace

// Each label is parented to the dialog and is owned by it. Plain text format keeps a value from
// the INI file from being read as rich text.
QLabel* TForm_About::AddLabel(const char* objectName, const QString& text) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setTextFormat(Qt::PlainText);
  return label;
}

TForm_About::TForm_About(const files::INIunit& ini, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_About"));
  SetDialogFrame(this);
  const QString title = Text(ini.GetTitle());
  setWindowTitle(tr("About ") + title);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel_TitleAndVer"));
  panel->setFrameShape(QFrame::NoFrame);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  QLabel* applicationTitle = AddLabel("Label_ApplicationTitle", title);
  QFont bold = applicationTitle->font();
  bold.setBold(true);
  applicationTitle->setFont(bold);
  panelLayout->addWidget(applicationTitle);
  auto* versionRow = new QHBoxLayout;
  versionRow->addWidget(AddLabel("Label_VersionLabel", tr("Version")));
  versionRow->addWidget(AddLabel("Label_Version", Text(model::GetVersionText() + " ")));
  versionRow->addStretch();
  panelLayout->addLayout(versionRow);

  auto* link = new LinkLabel(Text(ini.GetLink()), this);
  link->setObjectName(QStringLiteral("KARVO_URL_Label"));
  auto* texts = new QVBoxLayout;
  texts->addWidget(panel);
  texts->addWidget(AddLabel("Label_Copyright", Text(ini.GetCopyRight())));
  texts->addWidget(link);
  texts->addStretch();

  // The logo label is made with no text. When the image file cannot be read, the pixmap is null
  // and the label is hidden, so the texts fill the row.
  QLabel* logo = AddLabel("Image_Logo", {});
  const QPixmap picture = QPixmap::fromImage(ReadImageFile(Text(ini.GetLogoFile())));
  logo->setPixmap(picture);
  logo->setVisible(!picture.isNull());
  logo->setAlignment(Qt::AlignTop);
  auto* body = new QHBoxLayout;
  body->setSpacing(Rescale::ScaleValue(10));
  body->addWidget(logo);
  // Stretch factor 1 gives any extra width to the texts column and none to the logo.
  body->addLayout(texts, 1);

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("BitBtn_OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(ok);
  buttonRow->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addLayout(buttonRow);
  // SetFixedSize makes the dialog take its layout's size hint and keeps it from being resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace ui
