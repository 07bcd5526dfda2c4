// The terminal window's log file where a user could lose data: an existing file the user chose
// not to overwrite, and a log running when the modem vanishes.
#include "terminal_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fake_modem.h"
#include "modal_script.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "terminal_test_support.h"
#include "terminal_texts.h"
#include "ui_test_support.h"

namespace terminal {
namespace {

using namespace std::chrono_literals;
using namespace terminal::testing;
using model::MessageAnswer;
using model::MessageKind;

constexpr int kPort = 3;

std::string ReadFile(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TerminalLogTest : public ::testing::Test {
 protected:
  void TearDown() override { delete TForm_Terminal::Instance(); }

  TForm_Terminal& OpenConnected() {
    TForm_Terminal::OpenTerminal(nullptr, kPort);
    TForm_Terminal& form = *TForm_Terminal::Instance();
    EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return ConnectBox(form)->isChecked(); }));
    return form;
  }
  static QCheckBox* ConnectBox(TForm_Terminal& form) {
    return form.findChild<QCheckBox*>("CheckBox_Connect");
  }
  static QCheckBox* LogBox(TForm_Terminal& form) {
    return form.findChild<QCheckBox*>("CheckBox_LogToFile");
  }
  static QString Status(TForm_Terminal& form, int panel) {
    return form.findChild<QLabel*>(QString("StatusPanel%1").arg(panel))->text();
  }
  // Ticks "Log to File", chooses the file and answers the overwrite question.
  void StartLog(TForm_Terminal& form, MessageAnswer overwrite) {
    uitest::ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(log.string())))
        .Message(texts::kOverwritePrefix + log.string() + "?", overwrite,
                 MessageKind::Confirmation);
    QTest::mouseClick(LogBox(form), Qt::LeftButton);
    ASSERT_TRUE(script.Finished());
  }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  testsupport::TempDir folder;
  std::filesystem::path log = folder.path() / "f.txt";
};

// Cancel at the overwrite question keeps the file as it was and logs nothing to it.
TEST_F(TerminalLogTest, AnOverwriteCancelledKeepsTheFileAndLogsNothing) {
  std::ofstream(log, std::ios::binary) << "earlier log\r\n";
  TForm_Terminal& form = OpenConnected();
  StartLog(form, MessageAnswer::Cancel);
  EXPECT_FALSE(LogBox(form)->isChecked());
  EXPECT_EQ(Status(form, 1), "");
  TypeLine(*form.Terminal(), "ATI");
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return ScreenShows(*form.Terminal(), "OK"); }, 10s));
  form.close();
  EXPECT_EQ(ReadFile(log), "earlier log\r\n");
}

// The modem gone while logging: the file keeps every byte received before, once the window
// stops logging (the box cleared) or closes.
TEST_F(TerminalLogTest, ALogKeepsWhatWasReceivedWhenTheModemVanishes) {
  std::ofstream(log, std::ios::binary) << "old";
  for (const bool closeWindow : {false, true}) {
    SCOPED_TRACE(closeWindow ? "window closed" : "box cleared");
    testsupport::FakeModem vanishing;  // a modem of its own each time, since it goes
    testsupport::ScopedEnv portMap("K762_PORTS", vanishing.portsEntry(kPort));
    TForm_Terminal& form = OpenConnected();
    StartLog(form, MessageAnswer::Ok);
    ASSERT_TRUE(LogBox(form)->isChecked());
    TypeLine(*form.Terminal(), "ATI");
    ASSERT_TRUE(
        uitest::ProcessEventsUntil([&] { return ScreenShows(*form.Terminal(), "OK"); }, 10s));
    {
      uitest::ModalScript script;
      script.Message(texts::kConnectionLost, MessageAnswer::Ok, MessageKind::Information);
      vanishing.vanishNow();
      ASSERT_TRUE(script.Finished());
    }
    EXPECT_FALSE(ConnectBox(form)->isChecked());
    if (closeWindow) {
      form.close();
    } else {
      QTest::mouseClick(LogBox(form), Qt::LeftButton);
      EXPECT_FALSE(LogBox(form)->isChecked());
    }
    EXPECT_EQ(ReadFile(log), vanishing.transcript().sent());
    EXPECT_NE(ReadFile(log).find("KARVO K762R-M V3.10"), std::string::npos);
    delete TForm_Terminal::Instance();
  }
}

}  // namespace
}  // namespace terminal
