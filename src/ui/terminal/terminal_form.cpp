#include "ui/terminal/terminal_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include "terminal_error.h"
#include "ui/terminal/terminal_texts.h"
#include "ui/widgets/com_port_lists.h"
#include "ui/widgets/com_select_form.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/file_dialogs.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/qt_executor.h"

namespace terminal {
namespace {

constexpr std::chrono::milliseconds kConnectDelay{200};
constexpr std::chrono::milliseconds kDestroyDelay{2000};
constexpr QSize kClientSize{773, 473};

QPointer<TForm_Terminal>& TheForm() {
  static QPointer<TForm_Terminal> form;
  return form;
}

// Sets a flag for its lifetime, so that the handlers of the boxes and lists ignore the changes
// the window makes itself; restored on every path, exceptions included.
class Updating {
 public:
  explicit Updating(bool& flag) : flag_(flag), saved_(std::exchange(flag, true)) {}
  ~Updating() { flag_ = saved_; }
  Updating(const Updating&) = delete;
  Updating& operator=(const Updating&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace

void TMyEmulator::KeyPress(std::uint8_t& key) { SendChar(key, true, TZlCharSource::csKeyboard); }

TForm_Terminal::TForm_Terminal(QWidget* parent)
    : QDialog(parent),
      executor_(std::make_unique<ui::QtExecutor>()),
      port_(*executor_),
      lights_(&port_) {
  setObjectName("Form_Terminal");
  ui::SetDialogFrame(this);
  setWindowTitle(texts::kCaption);
  BuildControls();
  port_.SetAutoOpen(false);
  // Opened without a port number (none chosen in the main window), the port asks for one.
  port_.SetPromptForPort(true);
  port_.SetPortPrompt(ui::PortSelectionPrompt(this));
  // A device that fails while connected (an adapter pulled out) has closed the port already.
  port_.SetOnPortFailed([this](portlib::TZlCustomComPort&, std::int32_t, const std::string&) {
    CheckConnection(true);
  });
  lights_.SetComPort(&port_);
  emulator_.OnProcessChar = [this](TZlTerminalEmulator& sender, std::uint8_t character,
                                   std::string& replaceWith, TZlEmuCommandList& commands,
                                   TZlCharSource source) {
    ProcessChar(sender, character, replaceWith, commands, source);
  };
  terminal_->SetEmulator(&emulator_);
  terminal_->SetComPort(&port_);
  terminal_->OnCaptureFailed = [this](const std::string& message) { CaptureFailed(message); };

  connectTimer_.setSingleShot(true);
  connectTimer_.setInterval(kConnectDelay);
  connect(&connectTimer_, &QTimer::timeout, this, &TForm_Terminal::SendConnectMessage);
  destroyTimer_.setSingleShot(true);
  destroyTimer_.setInterval(kDestroyDelay);
  connect(&destroyTimer_, &QTimer::timeout, this, &QObject::deleteLater);
}

TForm_Terminal::~TForm_Terminal() {
  connectTimer_.stop();
  // The terminal leaves the port and the emulator while both are whole.
  delete terminal_;
  terminal_ = nullptr;
  try {
    port_.SetOpen(false);
  } catch (const std::exception&) {
    // A trace that cannot be written has nobody left to be told.
  }
}

void TForm_Terminal::BuildControls() {
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel_Terminal");
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  terminal_ = new TZlTerminal(panel);
  terminal_->SetCursorType(TZlCursorType::ctUnderline);
  terminal_->SetScrollback(true);
  terminal_->SetUseLazyDisplay(false);
  terminal_->SetColor(0x000000);
  terminal_->SetFontColor(0xC0C0C0);
  QFont font = terminal_->font();
  font.setPixelSize(12);
  terminal_->setFont(font);
  terminal_->SetCaptureFile("ZOLTTERM.CAP");
  terminal_->setAccessibleName(texts::kTerminalName);
  panelLayout->addWidget(terminal_);

  auto* portLabel = new QLabel(texts::kPortLabel, this);
  portLabel->setObjectName("Label2");
  portCombo_ = new QComboBox(this);
  portCombo_->setObjectName("ComboBox_Port");
  portCombo_->setMinimumContentsLength(18);
  portCombo_->installEventFilter(this);
  portLabel->setBuddy(portCombo_);
  auto* baudLabel = new QLabel(texts::kBaudLabel, this);
  baudLabel->setObjectName("Label1");
  baudCombo_ = new QComboBox(this);
  baudCombo_->setObjectName("ComboBox_BaudRate");
  for (int baud : texts::kBaudRates) baudCombo_->addItem(QString::number(baud), baud);
  baudLabel->setBuddy(baudCombo_);
  connectBox_ = new QCheckBox(texts::kConnect, this);
  connectBox_->setObjectName("CheckBox_Connect");
  logBox_ = new QCheckBox(texts::kLogToFile, this);
  logBox_->setObjectName("CheckBox_LogToFile");
  auto* hint = new QLabel(texts::kHint, this);
  hint->setObjectName("Label_Hint");

  auto* controls = new QHBoxLayout;
  controls->addWidget(portLabel);
  controls->addWidget(portCombo_);
  controls->addSpacing(12);
  controls->addWidget(baudLabel);
  controls->addWidget(baudCombo_);
  controls->addSpacing(12);
  controls->addWidget(connectBox_);
  controls->addWidget(logBox_);
  controls->addStretch();

  auto* statusBar = new QStatusBar(this);
  statusBar->setObjectName("Comms_StatusBar");
  statusBar->setSizeGripEnabled(false);
  const int widths[] = {300, 50};
  for (int i = 0; i < 2; ++i) {
    statusPanels_[i] = new QLabel(statusBar);
    statusPanels_[i]->setObjectName(QString("StatusPanel%1").arg(i + 1));
    statusPanels_[i]->setFixedWidth(widths[i]);
    statusBar->addWidget(statusPanels_[i]);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 0);
  layout->addWidget(panel, 1);
  layout->addLayout(controls);
  layout->addWidget(hint);
  layout->addWidget(statusBar);
  setFixedSize(kClientSize);

  connect(connectBox_, &QCheckBox::toggled, this, &TForm_Terminal::ConnectClicked);
  connect(logBox_, &QCheckBox::toggled, this, &TForm_Terminal::LogToFileClicked);
  connect(portCombo_, &QComboBox::activated, this, &TForm_Terminal::PortChanged);
  connect(baudCombo_, &QComboBox::activated, this, &TForm_Terminal::BaudRateChanged);
}

// ---- Opening

TForm_Terminal* TForm_Terminal::Instance() { return TheForm(); }

void TForm_Terminal::OpenTerminal(QWidget* parent, int comNumber) {
  QPointer<TForm_Terminal>& form = TheForm();
  if (form && form->isVisible()) {
    form->raise();
    form->activateWindow();
    return;
  }
  if (!form) form = new TForm_Terminal(parent);
  form->OpenTerminal(static_cast<std::uint16_t>(comNumber), 9600, 8, 2, portlib::TParity::pNone,
                     false, false);
}

void TForm_Terminal::OpenTerminal(std::uint16_t comNumber, int baud, std::uint16_t dataBits,
                                  std::uint16_t stopBits, portlib::TParity parity, bool modal,
                                  bool releaseOnClose) {
  modal_ = modal;
  releaseOnClose_ = releaseOnClose;
  destroyTimer_.stop();
  {
    Updating updating(updating_);
    try {
      port_.SetOpen(false);
      port_.SetComNumber(comNumber);
      port_.SetBaud(static_cast<std::uint32_t>(baud));
      port_.SetParity(parity);
      port_.SetDataBits(dataBits);
      port_.SetStopBits(stopBits);
    } catch (const std::exception&) {
      // Settings of a closed port are only stored; the connect below reports a port that fails.
    }
    connectBox_->setChecked(false);
    ui::RefreshComPortCombo(portCombo_);
    ui::ComboSelectComPort(portCombo_, comNumber);
    baudCombo_->setCurrentIndex(baudCombo_->findData(baud));
    connectTimer_.start();
  }
  if (modal) {
    exec();
  } else {
    show();
    raise();
    activateWindow();
  }
}

void TForm_Terminal::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TForm_Terminal::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Updating updating(updating_);
  ui::RefreshComPortCombo(portCombo_);
}

bool TForm_Terminal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == portCombo_ && event->type() == QEvent::FocusIn) {
    Updating updating(updating_);
    ui::RefreshComPortCombo(portCombo_);
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Connecting

void TForm_Terminal::SendConnectMessage() {
  connectTimer_.stop();
  if (!OpenPort()) ui::ShowError(this, texts::kNotAbleToOpen);
  // A change of the box runs its click handling: clears the screen and focuses the terminal.
  connectBox_->setChecked(port_.Open());
}

void TForm_Terminal::ConnectClicked(bool checked) {
  if (updating_) return;
  if (!checked) {
    try {
      port_.SetOpen(false);
    } catch (const std::exception&) {
      // The port is closed whatever its trace says.
    }
    return;
  }
  if (OpenPort()) {
    terminal_->Clear();
    terminal_->setFocus();
    return;
  }
  SetConnectBox(false);
  ui::ShowError(this, texts::kNotAbleToOpen);
}

// Opens the port; a port without a number first asks for one ("Select Port"), and the list then
// shows the port chosen. Any failure, a cancelled choice included, is told as the one box the
// user knows for a port that did not open.
bool TForm_Terminal::OpenPort() {
  try {
    port_.SetOpen(true);
  } catch (const std::exception&) {
    // Told by the caller's box.
  }
  Updating updating(updating_);
  ui::ComboSelectComPort(portCombo_, port_.ComNumber());
  return port_.Open();
}

bool TForm_Terminal::CheckConnection(bool warn) {
  const bool wasChecked = connectBox_->isChecked();
  SetConnectBox(port_.Open());
  const bool failed = wasChecked && !connectBox_->isChecked();
  if (failed && warn) ui::ShowInformation(this, texts::kConnectionLost);
  return !failed;
}

void TForm_Terminal::PortChanged() {
  if (updating_) return;
  {
    Updating updating(updating_);
    try {
      port_.SetComNumber(static_cast<std::uint16_t>(ui::ComboGetComPort(portCombo_)));
    } catch (const std::exception&) {
      // An open port reopens on the new number; one that cannot is found closed below.
    }
  }
  CheckConnection(true);
  terminal_->Clear();
  connectBox_->setFocus();
}

void TForm_Terminal::BaudRateChanged() {
  if (updating_) return;
  const auto rate = static_cast<std::uint32_t>(baudCombo_->currentData().toInt());
  try {
    port_.SetBaud(rate);
  } catch (const std::exception& error) {
    // The device kept the rate it had: the list shows that one again, and the user is told why.
    ShowRateInForce();
    ui::ShowError(this, texts::RateRefused(port_.ComNumber(), rate, error.what(), port_.Baud()));
  }
  if (CheckConnection(true)) {
    terminal_->setFocus();
  } else {
    terminal_->Clear();
  }
}

void TForm_Terminal::ShowRateInForce() {
  Updating updating(updating_);
  baudCombo_->setCurrentIndex(baudCombo_->findData(static_cast<int>(port_.Baud())));
}

void TForm_Terminal::SetConnectBox(bool checked) {
  Updating updating(updating_);
  connectBox_->setChecked(checked);
}

// ---- Logging

void TForm_Terminal::LogToFileClicked(bool checked) {
  if (updating_) return;
  const bool capturing = terminal_->Capture() == TZlCaptureMode::cmOn;
  if (capturing && !checked) {
    terminal_->SetCapture(TZlCaptureMode::cmOff);
    SetStatus({}, {});
  } else if (!capturing && checked) {
    StartLogging();
  }
  SetLogBox(terminal_->Capture() == TZlCaptureMode::cmOn);
}

void TForm_Terminal::StartLogging() {
  ui::FileDialogSetup setup;
  setup.caption = texts::kLogDialogTitle;
  setup.filter = texts::kLogFilter;
  setup.defaultSuffix = texts::kLogSuffix;
  setup.folder = QDir::currentPath();
  setup.confirmOverwrite = false;  // the window asks in its own words
  const std::optional<QString> chosen = ui::ChooseFileToSave(this, setup);
  // Cancelled: nothing is opened, not even the default file.
  if (!chosen) return SetStatus({}, {});
  const QString name = *chosen;
  if (QFileInfo::exists(name) &&
      ui::ShowMessage(this, model::MessageKind::Confirmation, model::MessageButtons::OkCancel,
                      (texts::kOverwritePrefix + name + "?").toStdString()) !=
          model::MessageAnswer::Ok) {
    return SetStatus({}, {});
  }
  try {
    terminal_->SetCaptureFile(name.toStdString());
    terminal_->SetCapture(TZlCaptureMode::cmOn);
    SetStatus(texts::kLoggingPrefix + QFileInfo(name).fileName(), {});
  } catch (const std::exception& error) {
    ui::ShowError(this, error.what());
    SetStatus(texts::kLogDisabled, {});
  }
}

void TForm_Terminal::CaptureFailed(const std::string& message) {
  SetLogBox(false);
  SetStatus(texts::kLogDisabled, {});
  statusPanels_[0]->setToolTip(QString::fromStdString(message));
}

void TForm_Terminal::SetLogBox(bool checked) {
  Updating updating(updating_);
  logBox_->setChecked(checked);
}

void TForm_Terminal::SetStatus(const QString& first, const QString& second) {
  statusPanels_[0]->setText(first);
  statusPanels_[0]->setToolTip({});
  statusPanels_[1]->setText(second);
}

// ---- Characters and closing

// A received BS deletes: the cursor goes one column left and the character there goes, the rest
// of the line moving left.
void TForm_Terminal::ProcessChar(TZlTerminalEmulator&, std::uint8_t character,
                                 std::string& replaceWith, TZlEmuCommandList& commands,
                                 TZlCharSource) {
  if (character != 8) return;
  replaceWith.clear();
  commands.AddCommand(TZlEmuCommand::ecBackspace);
  commands.AddCommand(TZlEmuCommand::ecDeleteChars);
}

void TForm_Terminal::done(int result) {
  // A connect still waiting must not open the port behind the hidden window.
  connectTimer_.stop();
  if (port_.Open()) connectBox_->setChecked(false);
  if (logBox_->isChecked()) logBox_->setChecked(false);
  try {
    port_.SetOpen(false);
  } catch (const std::exception&) {
    // The port is closed whatever its trace says.
  }
  SetConnectBox(false);
  if (releaseOnClose_) destroyTimer_.start();
  QDialog::done(result);
}

}  // namespace terminal
