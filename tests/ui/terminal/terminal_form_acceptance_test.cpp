// The terminal window against the fake modem on a pseudo-terminal, as a user works with it:
// open, connect, type and read the answers, select and copy, log to a file, change port and
// rate, and close, with the port free for the rest of the program at once.
#include "ui/terminal/terminal_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fake_modem.h"
#include "portlib/message_table.h"
#include "portlib/serial_dispatcher.h"
#include "modal_script.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "terminal_test_support.h"
#include "ui/terminal/terminal_texts.h"
#include "ui/widgets/qt_executor.h"
#include "ui_test_support.h"
#include "wait_until.h"

namespace terminal {
namespace {

using namespace std::chrono_literals;
using namespace terminal::testing;
using model::MessageAnswer;
using model::MessageKind;

constexpr int kPort = 3;
constexpr int kOtherPort = 4;

std::string ReadFile(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A rate of the list that the device below does not take.
constexpr std::uint32_t kRefused = 31250;

// A serial device whose driver does not take one rate.
class RefusingRate : public portlib::TZlWin32Dispatcher {
 public:
  RefusingRate(portlib::TZlDispatcherOwner& owner, std::uint32_t refused)
      : TZlWin32Dispatcher(owner), refused_(refused) {}

 protected:
  std::int32_t SetDeviceState(const portlib::TZlDcb& dcb) override {
    if (dcb.BaudRate == refused_) return -EINVAL;
    return TZlWin32Dispatcher::SetDeviceState(dcb);
  }

 private:
  std::uint32_t refused_;
};

class TerminalWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { delete TForm_Terminal::Instance(); }

  // The main window's command, and the wait until the window connected.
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
  // Waits until the screen shows the line.
  static bool Shows(TForm_Terminal& form, const std::string& line) {
    return uitest::ProcessEventsUntil([&] { return ScreenShows(*form.Terminal(), line); }, 10s);
  }
  // Whether another user of the machine could open the port now.
  static bool PortFree(int comNumber) {
    ui::QtExecutor executor;
    portlib::TZlComPort other(executor);
    other.SetComNumber(static_cast<std::uint16_t>(comNumber));
    try {
      other.SetOpen(true);
    } catch (const std::exception&) {
      return false;
    }
    return other.Open();
  }
  // Ticks "Log to File", chooses the file and answers the overwrite question.
  static void StartLog(TForm_Terminal& form, const std::filesystem::path& log,
                       MessageAnswer overwrite) {
    uitest::ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(log.string())))
        .Message(texts::kOverwritePrefix + log.string() + "?", overwrite,
                 MessageKind::Confirmation);
    QTest::mouseClick(LogBox(form), Qt::LeftButton);
    ASSERT_TRUE(script.Finished());
  }
  // Runs events until a timer due well after the window's connect (200 ms on a coarse timer,
  // which fires within 5% of its time) has fired. Due timers fire in the order they are due, so
  // a connect still pending has run by then, however slow the machine.
  static void RunPastTheConnectDelay() {
    QEventLoop loop;
    QTimer::singleShot(300ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // Chooses a port in the list as the user does.
  static void ChoosePort(TForm_Terminal& form, int comNumber) {
    auto* combo = form.findChild<QComboBox*>("ComboBox_Port");
    const int index = combo->findData(comNumber);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  testsupport::FakeModem modem;
  testsupport::FakeModem other;
  testsupport::ScopedEnv ports{"K762_PORTS",
                               modem.portsEntry(kPort) + ";" + other.portsEntry(kOtherPort)};
  testsupport::TempDir folder;
};

TEST_F(TerminalWindowTest, OpensOnThePortConnectsAndShowsTheModemsAnswers) {
  TForm_Terminal::OpenTerminal(nullptr, kPort);
  TForm_Terminal& form = *TForm_Terminal::Instance();
  EXPECT_EQ(form.windowTitle(), "Serial communications terminal");
  EXPECT_EQ(form.size(), QSize(773, 473));
  EXPECT_FALSE(form.ComPort().Open()) << "the connect waits 200 ms";
  EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_BaudRate")->currentText(), "9600");
  EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_Port")->currentData().toInt(), kPort);
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return ConnectBox(form)->isChecked(); }));
  EXPECT_EQ(form.ComPort().Baud(), 9600u);
  EXPECT_EQ(form.ComPort().StopBits(), 2);
  EXPECT_EQ(form.ComPort().DataBits(), 8);
  EXPECT_EQ(form.ComPort().Parity(), portlib::TParity::pNone);
  EXPECT_TRUE(form.Terminal()->hasFocus());

  TypeLine(*form.Terminal(), "ATI");
  ASSERT_TRUE(Shows(form, "OK"));
  EXPECT_EQ(ScreenRows(*form.Terminal()),
            (std::vector<std::string>{"ATI", "KARVO K762R-M V3.10", "OK"}));
  EXPECT_EQ(modem.transcript().count("ATI\r"), 1);

  // The command again raises the one window, still connected.
  TForm_Terminal::OpenTerminal(nullptr, kOtherPort);
  EXPECT_EQ(TForm_Terminal::Instance(), &form);
  EXPECT_TRUE(ConnectBox(form)->isChecked());
  EXPECT_EQ(form.ComPort().ComNumber(), kPort);
}

TEST_F(TerminalWindowTest, AMissingPortIsReportedAsOneThatCannotBeOpened) {
  testsupport::ScopedEnv missing("K762_PORTS", "9=/dev/k762-no-such-port");
  uitest::ModalScript script;
  script.Message(texts::kNotAbleToOpen, MessageAnswer::Ok, MessageKind::Error);
  TForm_Terminal::OpenTerminal(nullptr, 9);
  ASSERT_TRUE(script.Finished());
  EXPECT_FALSE(ConnectBox(*TForm_Terminal::Instance())->isChecked());
}

TEST_F(TerminalWindowTest, ABusyPortIsReportedAndTheWindowStaysUsable) {
  modem.holdPort();
  uitest::ModalScript script;
  script.Message(texts::kNotAbleToOpen, MessageAnswer::Ok, MessageKind::Error);
  TForm_Terminal::OpenTerminal(nullptr, kPort);
  TForm_Terminal& form = *TForm_Terminal::Instance();
  ASSERT_TRUE(script.Finished());
  EXPECT_FALSE(ConnectBox(form)->isChecked());
  EXPECT_FALSE(form.ComPort().Open());

  modem.releasePort();
  QTest::mouseClick(ConnectBox(form), Qt::LeftButton);
  EXPECT_TRUE(ConnectBox(form)->isChecked());
  TypeLine(*form.Terminal(), "AT");
  EXPECT_TRUE(Shows(form, "OK"));
}

TEST_F(TerminalWindowTest, TypedKeysGoOutAsTheyAreAndAReceivedBackspaceDeletes) {
  TForm_Terminal& form = OpenConnected();
  TZlTerminal& control = *form.Terminal();
  QTest::keyClicks(&control, "abc");
  QTest::keyClick(&control, Qt::Key_Delete);
  QTest::keyClick(&control, Qt::Key_Backspace);
  ASSERT_TRUE(uitest::ProcessEventsUntil(
      [&] { return modem.transcript().received().find('\b') != std::string::npos; }));
  EXPECT_EQ(modem.transcript().received(), "abc\b") << "Delete sends nothing";
  // The fake echoes the backspace, which deletes the character before the cursor.
  EXPECT_TRUE(Shows(form, "ab"));
  QTest::keyClick(&control, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(&control, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(uitest::ProcessEventsUntil(
      [&] { return modem.transcript().received() == std::string("abc\b\x03\x03"); }));
}

// Escape typed in the terminal goes out as 27; wherever the focus is (on Connect after a port
// change, on a list), the window stays open, connected and logging.
TEST_F(TerminalWindowTest, EscapeGoesToTheTerminalAndNeverClosesTheWindow) {
  const std::filesystem::path log = folder.path() / "f.txt";
  std::ofstream(log) << "old content";
  TForm_Terminal& form = OpenConnected();
  StartLog(form, log, MessageAnswer::Ok);
  TZlTerminal& control = *form.Terminal();
  QTest::keyClick(&control, Qt::Key_Escape);
  TypeLine(control, "AT");
  EXPECT_TRUE(uitest::ProcessEventsUntil(
      [&] { return modem.transcript().received() == "\x1b" "AT\r"; }));

  ChoosePort(form, kOtherPort);
  ASSERT_TRUE(ConnectBox(form)->isChecked());
  ASSERT_EQ(form.focusWidget(), ConnectBox(form)) << "where a port change leaves it";
  const std::vector<QWidget*> focusable = {ConnectBox(form), LogBox(form),
                                           form.findChild<QWidget*>("ComboBox_Port"),
                                           form.findChild<QWidget*>("ComboBox_BaudRate")};
  for (QWidget* focus : focusable) {
    SCOPED_TRACE(focus->objectName().toStdString());
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.ComPort().Open());
    EXPECT_TRUE(ConnectBox(form)->isChecked());
    EXPECT_TRUE(LogBox(form)->isChecked());
  }
  TypeLine(control, "AT");
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return other.transcript().received() == "AT\r"; }))
      << "no Escape went to the terminal from elsewhere";
}

TEST_F(TerminalWindowTest, CtrlCCopiesASelectionAndSendsNothing) {
  TForm_Terminal& form = OpenConnected();
  TZlTerminal& control = *form.Terminal();
  TypeLine(control, "ATI");
  ASSERT_TRUE(Shows(form, "OK"));
  QApplication::clipboard()->setText("before");
  control.SetAutoCopy(false);
  Drag(control, CellCentre(control, 2, 1), CellCentre(control, 3, 2));
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
  const std::size_t sentBefore = modem.transcript().received().size();
  QTest::keyClick(&control, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "KARVO K762R-M V3.10" + std::string(80 - 19, ' ') + "\r\nOK\r\n");
  // A key typed after it goes out after anything Ctrl+C sent: once it arrives, nothing came
  // before it.
  QTest::keyClick(&control, Qt::Key_X);
  ASSERT_TRUE(uitest::ProcessEventsUntil(
      [&] { return modem.transcript().received().size() > sentBefore; }));
  EXPECT_EQ(modem.transcript().received().substr(sentBefore), "x");
}

TEST_F(TerminalWindowTest, LogsEveryReceivedByteToTheChosenFile) {
  const std::filesystem::path log = folder.path() / "f.txt";
  std::ofstream(log) << "old content";
  TForm_Terminal& form = OpenConnected();
  StartLog(form, log, MessageAnswer::Ok);
  EXPECT_TRUE(LogBox(form)->isChecked());
  EXPECT_EQ(Status(form, 1), "Logging Comms to f.txt");
  // A flood: an answer of 200 KB, shown and logged while it arrives.
  std::string flood;
  for (int line = 0; flood.size() < 200'000; ++line) flood += "line " + std::to_string(line) + "\r\n";
  modem.answerWith(flood + "OK\r\n");
  TypeLine(*form.Terminal(), "ATI");
  ASSERT_TRUE(uitest::ProcessEventsUntil(
      [&] { return ReadFile(log).size() >= modem.transcript().sent().size() &&
                   ScreenShows(*form.Terminal(), "OK"); }, 20s));
  QTest::mouseClick(LogBox(form), Qt::LeftButton);
  EXPECT_FALSE(LogBox(form)->isChecked());
  EXPECT_EQ(Status(form, 1), "");
  EXPECT_EQ(Status(form, 2), "");
  EXPECT_EQ(ReadFile(log), modem.transcript().sent()) << "exactly the bytes received";
}

// A window that falls behind a flood holds the line back instead of queueing without end: the
// terminal's queue fills to its limit and stops there, the port keeps the rest (and stops reading
// the line), and once the window goes on, every byte reaches the log in order.
TEST_F(TerminalWindowTest, AFloodWhileTheWindowIsBusyWaitsAtThePortAndIsLoggedWhole) {
  const std::filesystem::path log = folder.path() / "flood.txt";
  std::ofstream(log) << "old content";
  TForm_Terminal& form = OpenConnected();
  StartLog(form, log, MessageAnswer::Ok);
  TZlTerminal& control = *form.Terminal();
  const TaaLockedByteQueue& queue = control.ReceiveQueue();
  std::string flood;
  for (int line = 0; flood.size() < 4'000'000; ++line)
    flood += "flood line " + std::to_string(line) + "\r\n";
  modem.answerWith(flood + "OK\r\n");
  TypeLine(control, "ATI");

  // The window thread is busy elsewhere: no events run until the port holds the line back.
  portlib::TZlBaseDispatcher* dispatcher = form.ComPort().Dispatcher();
  ASSERT_NE(dispatcher, nullptr);
  // With the queue full, the port's ring fills and stays full: nothing reads it any more.
  const auto portHoldsBack = [&] {
    return queue.Count() == queue.Limit() &&
           dispatcher->InputCount() == portlib::TZlBaseDispatcher::kDispatchRingSize;
  };
  ASSERT_TRUE(testsupport::WaitUntil(
      [&] { return portHoldsBack() || queue.Count() > queue.Limit(); }, 20s));
  EXPECT_EQ(queue.Count(), queue.Limit()) << "full, and no more";
  ASSERT_TRUE(portHoldsBack());

  std::size_t mostWaiting = 0;
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] {
    mostWaiting = std::max(mostWaiting, queue.Count());
    return std::filesystem::file_size(log) >= modem.transcript().sent().size() &&
           ScreenShows(control, "OK");
  }, 60s));
  EXPECT_LE(mostWaiting, queue.Limit());
  QTest::mouseClick(LogBox(form), Qt::LeftButton);
  const std::string logged = ReadFile(log);
  EXPECT_EQ(logged.size(), modem.transcript().sent().size());
  EXPECT_TRUE(logged == modem.transcript().sent()) << "exactly the bytes received";
}

TEST_F(TerminalWindowTest, ALogFileThatCannotBeCreatedOrACancelledDialogLogsNothing) {
  TForm_Terminal& form = OpenConnected();
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  const std::filesystem::path unwritable = folder.path() / "missing" / "f.txt";
  {
    uitest::ModalScript script;
    script.Dialog("SaveDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    QTest::mouseClick(LogBox(form), Qt::LeftButton);
    ASSERT_TRUE(script.Finished());
  }
  EXPECT_FALSE(LogBox(form)->isChecked());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "ZOLTTERM.CAP"));
  {
    uitest::ModalScript script;
    // A file in a folder that does not exist cannot be created.
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(unwritable.string())));
    script.Message("Cannot create file \"" + unwritable.string() + "\". No such file or directory",
                   MessageAnswer::Ok, MessageKind::Error);
    QTest::mouseClick(LogBox(form), Qt::LeftButton);
    EXPECT_TRUE(script.Finished());
  }
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(LogBox(form)->isChecked());
  EXPECT_EQ(Status(form, 1), "Log to File Disabled.");
  TypeLine(*form.Terminal(), "AT");
  EXPECT_TRUE(Shows(form, "OK")) << "the window goes on working";
}

TEST_F(TerminalWindowTest, ClosingFreesThePortAtOnceAndReopeningReconnects) {
  TForm_Terminal& form = OpenConnected();
  TypeLine(*form.Terminal(), "ATI");
  ASSERT_TRUE(Shows(form, "OK"));
  form.close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(PortFree(kPort)) << "the modem page can use the port right after";

  TForm_Terminal::OpenTerminal(nullptr, kPort);
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return ConnectBox(form)->isChecked(); }));
  TypeLine(*form.Terminal(), "AT");
  EXPECT_TRUE(Shows(form, "OK")) << "the terminal took the reopened port again by itself";
  EXPECT_EQ(ScreenRows(*form.Terminal()), (std::vector<std::string>{"AT", "OK"}))
      << "the earlier session went into the scroll-back and the new one starts at the top";
  // Closed within the connect delay, the window never opens the port behind its back.
  form.close();
  TForm_Terminal::OpenTerminal(nullptr, kPort);
  form.close();
  RunPastTheConnectDelay();
  EXPECT_FALSE(form.ComPort().Open());
  EXPECT_TRUE(PortFree(kPort));
}

TEST_F(TerminalWindowTest, APortChangeToABusyPortSaysTheConnectionIsLost) {
  TForm_Terminal& form = OpenConnected();
  other.holdPort();
  {
    uitest::ModalScript script;
    script.Message(texts::kConnectionLost, MessageAnswer::Ok, MessageKind::Information);
    ChoosePort(form, kOtherPort);
    ASSERT_TRUE(script.Finished());
  }
  EXPECT_FALSE(ConnectBox(form)->isChecked());
  // The handlers still answer: back to the free port, and connect.
  ChoosePort(form, kPort);
  QTest::mouseClick(ConnectBox(form), Qt::LeftButton);
  EXPECT_TRUE(ConnectBox(form)->isChecked());
  TypeLine(*form.Terminal(), "AT");
  EXPECT_TRUE(Shows(form, "OK"));
}

// Opened without a port (none chosen in the main window), the window asks for one with "Select
// Port": the port chosen opens and the list shows it; Cancel opens none and blames no other
// program. Each case closes the window, and the main window's command opens it again.
TEST_F(TerminalWindowTest, WithoutAPortTheWindowAsksForOne) {
  const struct {
    const char* choice;
    int port;  // 0 for Cancel
  } choices[] = {{"COM3", kPort}, {"COM4", kOtherPort}, {"Cancel", 0}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.choice);
    uitest::ModalScript script;
    script.Dialog("ComSelectForm", [&c](QWidget* dialog) {
      if (c.port == 0) return uitest::ClickButton(dialog, "Cancel");
      auto* list = dialog->findChild<QComboBox*>("PortsComboBox");
      list->setCurrentIndex(list->findData(c.port));
      uitest::ClickButton(dialog, "OK");
    });
    // No port chosen: the window says it could not open one, as for any port that did not open.
    if (c.port == 0) script.Message(texts::kNotAbleToOpen, MessageAnswer::Ok, MessageKind::Error);
    TForm_Terminal::OpenTerminal(nullptr, 0);
    TForm_Terminal& form = *TForm_Terminal::Instance();
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(form.ComPort().Open(), c.port != 0);
    EXPECT_EQ(ConnectBox(form)->isChecked(), c.port != 0);
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_Port")->currentData().toInt(), c.port);
    if (c.port != 0) {
      TypeLine(*form.Terminal(), "ATI");
      EXPECT_TRUE(Shows(form, "OK"));
      testsupport::FakeModem& reached = c.port == kPort ? modem : other;
      EXPECT_EQ(reached.transcript().count("ATI\r"), 1);
    }
    form.close();
  }
  EXPECT_EQ(modem.transcript().count("ATI\r") + other.transcript().count("ATI\r"), 2);
}

// A rate the device does not take on the open port (a pseudo-terminal takes any, so this device
// refuses one): the window says so, the list shows the rate the port keeps, and the modem is
// still reached at it.
TEST_F(TerminalWindowTest, ARateTheDeviceRefusesIsReportedAndTheListShowsTheRateInForce) {
  TForm_Terminal::OpenTerminal(nullptr, kPort);
  TForm_Terminal& form = *TForm_Terminal::Instance();
  form.ComPort().SetDispatcherFactory(
      [](portlib::TZlDispatcherOwner& owner) -> std::unique_ptr<portlib::TZlBaseDispatcher> {
        return std::make_unique<RefusingRate>(owner, kRefused);
      });
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return ConnectBox(form)->isChecked(); }));
  auto* rates = form.findChild<QComboBox*>("ComboBox_BaudRate");
  uitest::ModalScript script;
  script.Message("COM3 did not take 31250 baud: " + portlib::MessageOrSystemText(EINVAL) +
                     "\r\nThe port stays at 9600 baud.",
                 MessageAnswer::Ok, MessageKind::Error);
  const int refused = rates->findData(static_cast<int>(kRefused));
  rates->setCurrentIndex(refused);
  emit rates->activated(refused);
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(rates->currentText(), "9600");
  EXPECT_EQ(form.ComPort().Baud(), 9600u);
  EXPECT_TRUE(ConnectBox(form)->isChecked());
  TypeLine(*form.Terminal(), "AT");
  EXPECT_TRUE(Shows(form, "OK"));
}

TEST_F(TerminalWindowTest, AModemThatVanishesKeepsWhatWasShown) {
  TForm_Terminal& form = OpenConnected();
  TypeLine(*form.Terminal(), "ATI");
  ASSERT_TRUE(Shows(form, "OK"));
  uitest::ModalScript script;
  script.Message(texts::kConnectionLost, MessageAnswer::Ok, MessageKind::Information);
  modem.vanishNow();
  ASSERT_TRUE(script.Finished());
  EXPECT_FALSE(ConnectBox(form)->isChecked());
  EXPECT_TRUE(ScreenShows(*form.Terminal(), "KARVO K762R-M V3.10"));
}

TEST_F(TerminalWindowTest, ARateNotInTheListIsSetWithNoneSelected) {
  auto* form = new TForm_Terminal;
  form->OpenTerminal(kPort, 4000, 8, 1, portlib::TParity::pEven, false, true);
  EXPECT_EQ(form->findChild<QComboBox*>("ComboBox_BaudRate")->currentIndex(), -1);
  EXPECT_EQ(form->ComPort().Baud(), 4000u);
  EXPECT_EQ(form->ComPort().Parity(), portlib::TParity::pEven);
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return ConnectBox(*form)->isChecked(); }));
  // Released on close: the window goes by itself 2 s after closing, and the port with it.
  QPointer<TForm_Terminal> watch(form);
  form->close();
  EXPECT_TRUE(PortFree(kPort));
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return watch.isNull();
  }, 5s));
}

// Cancel at the overwrite question keeps the file as it was and logs nothing to it.
TEST_F(TerminalWindowTest, AnOverwriteCancelledKeepsTheFileAndLogsNothing) {
  const std::filesystem::path log = folder.path() / "f.txt";
  std::ofstream(log, std::ios::binary) << "earlier log\r\n";
  TForm_Terminal& form = OpenConnected();
  StartLog(form, log, MessageAnswer::Cancel);
  EXPECT_FALSE(LogBox(form)->isChecked());
  EXPECT_EQ(Status(form, 1), "");
  TypeLine(*form.Terminal(), "ATI");
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return ScreenShows(*form.Terminal(), "OK"); }, 10s));
  form.close();
  EXPECT_EQ(ReadFile(log), "earlier log\r\n");
}

// The modem gone while logging: the file keeps every byte received before, once the window
// stops logging (the box cleared) or closes.
TEST_F(TerminalWindowTest, ALogKeepsWhatWasReceivedWhenTheModemVanishes) {
  const std::filesystem::path log = folder.path() / "f.txt";
  std::ofstream(log, std::ios::binary) << "old";
  for (const bool closeWindow : {false, true}) {
    SCOPED_TRACE(closeWindow ? "window closed" : "box cleared");
    testsupport::FakeModem vanishing;  // a modem of its own each time, since it goes
    testsupport::ScopedEnv portMap("K762_PORTS", vanishing.portsEntry(kPort));
    TForm_Terminal& form = OpenConnected();
    StartLog(form, log, MessageAnswer::Ok);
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
