#include "ui/dialogs/about_form.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "files/ini_unit.h"
#include "model/program/version.h"
#include "program_sandbox.h"

namespace {

// Takes the links the desktop would open in a browser.
class OpenedLinks : public QObject {
  Q_OBJECT

 public:
  // Makes this object the handler for https URLs, so opening one calls the slot named here instead
  // of the desktop's browser; the string must match the slot's name below.
  OpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
  // The handler is removed with the object, so no later test reaches a destroyed handler.
  ~OpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  QList<QUrl> links;

 public slots:
  // Each URL is appended in order; one click must leave exactly one entry.
  void Open(const QUrl& url) { links.push_back(url); }
};

// LoadSettings must run before the form is built, since the form takes its texts from the loaded
// settings.
files::INIunit LoadedIni(const uitest::ProgramSandbox& sandbox) {
  files::INIunit ini(sandbox.ProgramFile());
  ini.LoadSettings();
  return ini;
}

// A missing label records a failure but returns an empty string instead of dereferencing null, so
// the test's remaining checks still run.
QString LabelText(QWidget& form, const char* name) {
  auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
  EXPECT_NE(label, nullptr) << name;
  return label != nullptr ? label->text() : QString();
}

TEST(AboutForm, ShowsTheIniTextsAndOpensTheLink) {
  uitest::ProgramSandbox sandbox;
  const files::INIunit ini = LoadedIni(sandbox);
  ui::TForm_About about(ini);
  EXPECT_EQ(about.objectName(), "Form_About");
  EXPECT_EQ(about.windowTitle(), "About 762RM Configuration System Utility");
  EXPECT_EQ(LabelText(about, "Label_ApplicationTitle"), "762RM Configuration System Utility");
  EXPECT_EQ(LabelText(about, "Label_VersionLabel"), "Version");
  // The form shows the version text with one trailing space.
  EXPECT_EQ(LabelText(about, "Label_Version").toStdString(), model::GetVersionText() + " ");
  EXPECT_EQ(LabelText(about, "Label_Copyright"), "KARVO 762R-M Configuration System Utility");
  EXPECT_EQ(LabelText(about, "KARVO_URL_Label"), "https://example.invalid/762R-M");
  auto* logo = about.findChild<QLabel*>(QStringLiteral("Image_Logo"));
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->pixmap().isNull());

  // The handler exists only from here to the end of the test, covering the click below.
  OpenedLinks opened;
  about.show();
  QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("KARVO_URL_Label")), Qt::LeftButton);
  ASSERT_EQ(opened.links.size(), 1);
  EXPECT_EQ(opened.links[0], QUrl(QStringLiteral("https://example.invalid/762R-M")));
}

TEST(AboutForm, MissingLogoAndCopyrightLeaveTheRest) {
  uitest::ProgramSandbox sandbox;
  sandbox.SetIniValue("k762cfg.INI", "HelpAbout", "LogoFile", "gone.png");
  sandbox.SetIniValue("k762cfg.INI", "HelpAbout", "CopyRight", std::nullopt);
  const files::INIunit ini = LoadedIni(sandbox);
  ui::TForm_About about(ini);
  about.show();
  // isVisible is only meaningful because the dialog was shown above.
  EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("Image_Logo"))->isVisible());
  EXPECT_EQ(LabelText(about, "Label_Copyright").toStdString(), files::INIunit::kDefaultCopyRight);
  EXPECT_EQ(LabelText(about, "Label_ApplicationTitle"), "762RM Configuration System Utility");
}

}  // namespace

#include "about_form_test.moc"
