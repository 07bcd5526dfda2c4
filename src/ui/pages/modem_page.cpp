/*
 * Builds the modem page, makes or adopts its unit model, wires its controls and moves values
 * between the controls and the model's edited block. The constructor runs the steps in a fixed
 * order: the widgets, the monitors, the binder and connections, a fill, and then a reset of the
 * state. A control change reaches BoundControlChanged, or BoundControlLeft when the control is
 * left; either one stores into unit_->Edited, shows the other bound controls again and marks the
 * page modified. The updating_ counter, raised through UpdatingScope during fills, makes those
 * handlers return early. All three links write into one LineMonitor, whose text monitorChanged
 * copies into the log.
 */
#include "ui/pages/modem_page.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

#include "files/xml_config_document.h"
#include "ui/dialogs/aes_form.h"
#include "model/link/serial_link.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_scroll_area.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/program_services.h"
#include "ui/pages/status_panels.h"
#include "ui/widgets/bubble_hint.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/rescale.h"

namespace ui {

using page::BoundControl;
using page::PageScrollArea;
using page::StoreWhen;

// Only std::exception is caught and shown; anything else still propagates to the caller.
template <typename Handler>
void TFrame_Modem::Guarded(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowError(this, error.what());
  }
}

namespace {

// The monitor keeps the last 300 lines once it holds 350.
constexpr int kMonitorKeep = 300;
constexpr int kMonitorMax = 350;
// The debug port's monitor: 20 of 40 lines while idle, 50 of 100 while a command runs.
constexpr int kDebugKeep = 20;
constexpr int kDebugMax = 40;

// Function-local statics hold one value that every page shares, built on the first call;
// SetConfigFileExtension overwrites them.
std::string& FileExtension() {
  static std::string extension = ".762";
  return extension;
}
std::string& FileFilter() {
  static std::string filter = "Configuration Files  (*.762)|*.762";
  return filter;
}

}  // namespace

// Passing no unit makes the other constructor create a fresh one with the default port and name.
TFrame_Modem::TFrame_Modem(const ProgramServices& services, QWidget* parent)
    : TFrame_Modem(services, nullptr, parent) {}

TFrame_Modem::TFrame_Modem(const ProgramServices& services,
                           std::unique_ptr<model::TK762Runit> unit, QWidget* parent)
    : QWidget(parent), services_(services) {
  setObjectName("Frame_Modem");
  BuildPage();
  bubbleHint_ = new TForm_BubbleHint(this);
  // This is read before the move, since unit is empty afterwards.
  const bool freshUnit = !unit;
  if (unit) {
    unit_ = std::move(unit);
  } else {
    unit_ = services_.NewUnit();
    unit_->OwnLink->CommPort = 1;
    unit_->Name = "Unit";
  }
  // The callback captures this; the unit model is owned by the page and is destroyed with it.
  unit_->OnLinkOpened = [this](model::TK762Runit& sender, int portPlusOne,
                               model::TConnectionChannel channel) {
    if (UnitEventHandler) UnitEventHandler(sender, portPlusOne, channel);
  };
  // The debug port must exist before AttachMonitors, which attaches it too.
  LocalConfigPort = std::make_unique<model::TVVComm2>(services_.Host());
  AttachMonitors();
  // ConnectControls goes through binder_, so the binder has to be made first.
  binder_ = std::make_unique<page::ControlBinder>(this);
  ConnectControls();
  SetStoredNumberEditor(EditStoredNumberPath);
  keyEditor_ = EnterConfirmedKey;
  ApplyDevelopmentSwitch();
  document_ = std::make_unique<files::TXMLConfigDocument>();
  document_->ApplicationTitle = services_.Settings().Title;
  // System mode is off during the fill, so UnitToControls skips the name panel; turning it on
  // afterwards hides the channel menu's radio items again and shows the name panel.
  SetSystemMode(false);
  UnitToControls();
  // A unit made here starts with the timings of its mode; one given holds its own already.
  if (freshUnit) InitPLCRecalculation();
  SetSystemMode(true);
  // The state is reset after the fill and the recalculation, so the page starts unmodified
  // whatever they recorded.
  state_.Reset();
  UpdateButtonStates();
  SetAdvancedAccess(false);
  Rescale::RescaleFrame(this);
  c_.general.Label_SystemAddress->setToolTip(
      QString::number(c_.general.Label_SystemAddress->font().pointSize()));
  // The statistics labels stay blank until statistics are shown.
  for (QLabel* label : {c_.stats.Label_Alarms, c_.stats.Label_Temperature, c_.stats.Label_RSSI,
                        c_.stats.Label_SupplyVoltage, c_.stats.Label_BatteryVoltage,
                        c_.stats.Label_DutyCycle, c_.stats.Label_DIO})
    label->clear();
  c_.PageControl->setCurrentIndex(0);
  c_.PageControl_ModemDetails->setCurrentIndex(0);
  c_.sRegs.PageControl_SRegs->setCurrentIndex(0);
}

TFrame_Modem::~TFrame_Modem() {
  // The controls go first, while the page and its unit model are whole: a control that loses the
  // focus as it goes finds the page updating, and its handler does nothing.
  ++updating_;
  // A copy of the list is taken because deleting a child removes it from children() while the loop
  // runs.
  const QObjectList controls = children();
  for (QObject* control : controls) delete control;
  // The links stop writing into monitor_ before it and the page are destroyed, so no line arrives
  // for a log that is already gone.
  unit_->OwnLink->AttachMonitor(nullptr, 0, false, 0);
  unit_->RadioLink->AttachMonitor(nullptr, 0, false, 0);
  LocalConfigPort->AttachMonitor(nullptr, 0, false, 0);
  monitor_.setObserver(nullptr);
}

void TFrame_Modem::BuildPage() {
  using namespace page;
  // The status bar stays below what scrolls, in view however small the screen. The area takes its
  // contents while they are empty, so that they are measured once, when they are whole.
  auto* contents = new QWidget;
  contents->setObjectName("Panel_PageContents");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new PageScrollArea(contents, this), 1);
  layout->addWidget(BuildStatusBar(c_));

  // SetAdvancedAccess finds tabs by indexOf, so this order sets only what the user sees and not
  // any index in the code.
  auto* tabs = new QTabWidget(contents);
  tabs->setObjectName("PageControl");
  tabs->addTab(BuildRadioStatsTab(c_), PageText(kTabRadioStats));
  tabs->addTab(BuildRadioTab(c_), PageText(kTabRadio));
  tabs->addTab(BuildModemTab(c_), PageText(kTabModem));
  tabs->addTab(BuildRS232Tab(c_), PageText(kTabRS232));
  tabs->addTab(BuildRS485Tab(c_), PageText(kTabRS485));
  tabs->addTab(BuildSRegsTab(c_), PageText(kTabSRegs));
  tabs->addTab(BuildConfigSettingsTab(c_), PageText(kTabConfigSettings));
  tabs->addTab(BuildDioTab(c_), PageText(kTabDIORedundancy));
  // The constructor and SetAdvancedAccess use this field, so it must be set before BuildPage
  // returns.
  c_.PageControl = tabs;

  auto* left = new QVBoxLayout;
  left->addWidget(BuildOperatingModeGroup(c_, services_.Settings().OperatingModeNames));
  left->addWidget(BuildModeSettingsGroup(c_));
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  // The log takes the width left over beside the operating-mode column.
  top->addWidget(BuildLogGroup(c_), 1);
  auto* inside = new QVBoxLayout(contents);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->addLayout(top);
  // The tabs take all the height left over below the top row.
  inside->addWidget(tabs, 1);
}

// One monitor serves all three links, so the log interleaves their traffic; the two unit links
// keep 300 of 350 lines and the debug port keeps 20 of 40.
void TFrame_Modem::AttachMonitors() {
  monitor_.setObserver(this);
  unit_->OwnLink->AttachMonitor(&monitor_, kMonitorKeep, false, kMonitorMax);
  unit_->RadioLink->AttachMonitor(&monitor_, kMonitorKeep, false, kMonitorMax);
  LocalConfigPort->AttachMonitor(&monitor_, kDebugKeep, true, kDebugMax);
}

// The whole log is replaced on every change and then scrolled to the end, so the newest line stays
// in view; the line limits bound the cost.
void TFrame_Modem::monitorChanged() {
  QPlainTextEdit* memo = c_.log.Memo_SerialComms;
  memo->setPlainText(QString::fromStdString(monitor_.text()));
  memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

void TFrame_Modem::ConnectControls() {
  binder_->Connect(
      this, [this](const BoundControl& bound) { BoundControlChanged(bound); },
      [this](const BoundControl& bound) { BoundControlLeft(bound); });
  connect(c_.mode.buttonGroup, &QButtonGroup::idToggled, this, &TFrame_Modem::ModeButtonToggled);
  connect(c_.mode.ComboBox_ProtocolSelection, &QComboBox::currentIndexChanged, this,
          &TFrame_Modem::ProtocolChanged);
  // Index i ties the Mode Settings edit and the routing edit to the same stored number. The event
  // filter sends their key presses to eventFilter, and i is captured by value so each button edits
  // its own number.
  for (int i = 0; i < 4; ++i) {
    for (QLineEdit* edit : {c_.modeSettings.zEdits[i], c_.routing.storedNumberEdits[i]})
      edit->installEventFilter(this);
    for (QPushButton* button : {c_.modeSettings.zButtons[i], c_.routing.storedNumberButtons[i]})
      connect(button, &QPushButton::clicked, this,
              [this, i] { Guarded([this, i] { EditStoredNumber(i); }); });
    // The buttons start disabled; the constructor calls SetStoredNumberEditor only after this.
    c_.modeSettings.zButtons[i]->setEnabled(false);
    c_.routing.storedNumberButtons[i]->setEnabled(false);
  }
  const page::StatusBarControls& s = c_.status;
  const std::pair<QAction*, model::TConnectionChannel> portItems[] = {
      {s.MenuItem_ConfigPort, model::TConnectionChannel::ConfigPort},
      {s.MenuItem_RS232, model::TConnectionChannel::RS232},
      {s.MenuItem_RS485, model::TConnectionChannel::RS485}};
  for (const auto& [item, channel] : portItems) {
    connect(item, &QAction::triggered, this,
            [this, channel = channel] { SetConfigChannel(channel); });
  }
  ConnectActionControls();
  for (QPushButton* button : {c_.modeSettings.Button_Routingpaths2, c_.routing.Button_RoutingPaths})
    connect(button, &QPushButton::clicked, this, [this] { Guarded([this] { EditRoutingPaths(); }); });
  // Left clicks on these two panels are handled in eventFilter.
  c_.status.Panel_ComPort->installEventFilter(this);
  c_.status.Panel_ConfigChannel->installEventFilter(this);
  connect(c_.log.Edit_Command1, &QLineEdit::returnPressed, this,
          [this] { SendDebugCommand(c_.log.Edit_Command1); });
  connect(c_.log.Edit_Command2, &QLineEdit::returnPressed, this,
          [this] { SendDebugCommand(c_.log.Edit_Command2); });
  // The timer repeats once a second; this only sets its interval, and it is started elsewhere.
  Timer_OverRadioFlash.setInterval(std::chrono::milliseconds(1000));
  connect(&Timer_OverRadioFlash, &QTimer::timeout, this, &TFrame_Modem::FlashOverRadio);
  Timer_FileStatus.setSingleShot(true);
  connect(&Timer_FileStatus, &QTimer::timeout, c_.status.Panel_FileStatus, &QLabel::clear);
  Timer_NameFlash.setSingleShot(true);
  Timer_NameFlash.setInterval(std::chrono::milliseconds(600));
  // After 600 ms the name panel goes back to its window's own colours.
  connect(&Timer_NameFlash, &QTimer::timeout, this,
          [this] { SetPanelColour(c_.status.Panel_UnitName, std::nullopt); });
  ConnectRadioDialogs();
}

// The development switch shows the debug command edits and the controls still being tried out.
void TFrame_Modem::ApplyDevelopmentSwitch() {
  const bool development = services_.Settings().Development;
  // The casts give the initializer list a single element type.
  for (QWidget* widget :
       {static_cast<QWidget*>(c_.log.Edit_Command1), static_cast<QWidget*>(c_.log.Edit_Command2),
        static_cast<QWidget*>(c_.routing.Button_RoutingPaths),
        static_cast<QWidget*>(c_.general.ComboBox_BreakSignalHandling),
        static_cast<QWidget*>(c_.general.Label_BreakSignalHandling)})
    widget->setVisible(development);
}

// --- Filling ---

void TFrame_Modem::UnitToControls() {
  // The scope covers the whole fill, so handlers fired by the setters below return early. Clamping
  // comes first, so the controls show exactly what the edited block holds.
  UpdatingScope updating(*this);
  ClampIntoEditedBlock();
  ShowRadioParameters();
  ShowBoundControls(nullptr, true);
  ShowRadioStatistics();
  ShowSerialNumber();
  ShowConfigChannel();
  // The name panel is filled only in system mode.
  if (systemMode_)
    c_.status.Panel_UnitName->SetName(QString::fromStdString(unit_->Name));
  ShowOperatingMode();
  CheckPLCModes();
  UpdateSyncPanel();
}

// Each value that its control cannot show is stored back as the value the control would show, so a
// write sends what the page displays.
void TFrame_Modem::ClampIntoEditedBlock() {
  for (const BoundControl& bound : binder_->Controls()) {
    const page::ControlBinding& row = *bound.row;
    if (page::NeedsClamp(row, unit_->Edited))
      row.store(unit_->Edited, row.argument, *page::ShownValue(row, unit_->Edited));
  }
}

// The control the change came from is skipped so its text is not overwritten. With withTexts false
// the text controls are skipped too, and a nested UpdatingScope only raises the counter further.
void TFrame_Modem::ShowBoundControls(const QObject* except, bool withTexts) {
  UpdatingScope updating(*this);
  for (const BoundControl& bound : binder_->Controls()) {
    if (bound.control == except) continue;
    if (!withTexts && bound.row->kind == page::ControlKind::Text) continue;
    page::ControlBinder::Show(bound, unit_->Edited);
  }
  ShowStatusSpins();
}

// --- Bound controls ---

// A change goes into the edited block, and every other control bound to the same item shows it.
// Stored-number edits are left alone: one of them may hold text the user has not finished.
void TFrame_Modem::BoundControlChanged(const BoundControl& bound) {
  // Signals fired while the page is being filled must not write back into the model.
  if (updating_ > 0) return;
  bound.row->store(unit_->Edited, bound.row->argument, page::ControlBinder::Value(bound));
  ShowBoundControls(bound.control, false);
  SetModified();
  // Only rows marked notifiesOwner emit unitChanged.
  if (bound.row->notifiesOwner) NotifyOwnerChanged();
  PLCInputChanged(bound.control);
}

// A Validated row is a stored-number line edit and any other row reaching here is a spin; the
// casts depend on that.
void TFrame_Modem::BoundControlLeft(const BoundControl& bound) {
  if (updating_ > 0) return;
  if (bound.row->when == StoreWhen::Validated)
    CommitStoredNumber(static_cast<QLineEdit*>(bound.control));
  else
    CommitExitSpin(bound);
}

// S14 and S26 are taken when the spin is left, and only when they changed.
void TFrame_Modem::CommitExitSpin(const BoundControl& bound) {
  auto* spin = static_cast<QSpinBox*>(bound.control);
  // Text typed but not yet applied is parsed first, so that value() reflects it.
  spin->interpretText();
  const int value = spin->value();
  // ShownValue is optional; an empty result never equals value, so the value is stored.
  if (page::ShownValue(*bound.row, unit_->Edited) == value) return;
  bound.row->store(unit_->Edited, bound.row->argument, value);
  ShowBoundControls(bound.control, false);
  SetModified();
  PLCInputChanged(bound.control);
}

// --- Modes of the page ---

void TFrame_Modem::SetSystemMode(bool on) {
  systemMode_ = on;
  ShowChannelMenuItems(false, !on, false);
  c_.status.Panel_UnitName->setVisible(on);
}

void TFrame_Modem::ShowChannelMenuItems(bool ports, bool radio, bool disconnect) {
  const page::StatusBarControls& s = c_.status;
  for (QAction* item : {s.MenuItem_ConfigPort, s.MenuItem_RS232, s.MenuItem_RS485})
    item->setVisible(ports);
  s.MenuItem_ConfigOverRadio->setVisible(radio);
  s.MenuItem_BER->setVisible(radio);
  s.MenuItem_Disconnect->setVisible(disconnect);
}

void TFrame_Modem::SetAdvancedAccess(bool on) {
  advancedAccess_ = on;
  // The tabs are hidden, not removed, so indexOf still finds them when access is turned back on.
  for (QWidget* tab : {c_.TabSheet_SRegs, c_.TabSheet_ConfigSettings, c_.TabSheet_Modem})
    c_.PageControl->setTabVisible(c_.PageControl->indexOf(tab), on);
  UpdateModeDetailVisibility();
}

void TFrame_Modem::SetUseGlobalSysAddress(bool on) {
  useGlobalSysAddress_ = on;
  for (QWidget* spin : {static_cast<QWidget*>(c_.general.SpinEdit_SystemAddress),
                        static_cast<QWidget*>(c_.sRegs.spins[24]),
                        static_cast<QWidget*>(c_.sRegs.spins[25])})
    spin->setEnabled(!on);
  unit_->CheckSystemAddressOnRead = on;
}

void TFrame_Modem::SetUseGlobalSecurity(bool on) {
  useGlobalSecurity_ = on;
  // Global security also forces the global system address, but turning it off leaves the address
  // setting as it is.
  if (on) SetUseGlobalSysAddress(true);
  unit_->CheckSecurityOnRead = on;
  for (QWidget* control :
       {c_.general.Panel_Encryption, static_cast<QWidget*>(c_.general.ComboBox_Encryption)})
    control->setEnabled(!on);
  // The button states are refreshed because the security buttons depend on this setting.
  UpdateButtonStates();
}

// --- State ---

void TFrame_Modem::SetModified() {
  state_.Edited();
  UpdateSyncPanel();
}

void TFrame_Modem::SetModifiedUnsynchronised(bool unsynchronised) {
  // False leaves the Changed flag as it is; nothing here clears it.
  if (unsynchronised) unit_->SetChanged(true);
  SetModified();
}

// Only the page state is reset; the unit's Changed flag and the sync panel are left untouched.
void TFrame_Modem::ClearModified() { state_.Saved(); }

void TFrame_Modem::MarkUnsynchronised() {
  unit_->SetChanged(true);
  UpdateSyncPanel();
}

void TFrame_Modem::NotifyOwnerChanged() { emit unitChanged(this); }

void TFrame_Modem::UnitEventChanged(const model::TK762Runit& sender, int portPlusOne,
                                    model::TConnectionChannel channel) {
  // The sync panel is redrawn only when the unit reports that the event concerns it.
  if (unit_->OnEvent(sender, portPlusOne, channel)) UpdateSyncPanel();
}

// --- Unit files' names ---

void TFrame_Modem::SetConfigFileExtension(const std::string& extension,
                                          const std::string& filter) {
  // ".cfg" is taken, while "cfg" and an empty string fail the leading-dot test and are ignored; an
  // empty filter is ignored as well.
  if (extension.starts_with('.')) FileExtension() = extension;
  if (!filter.empty()) FileFilter() = filter;
}

std::string TFrame_Modem::ConfigFileExtension() { return FileExtension(); }
std::string TFrame_Modem::ConfigFileFilter() { return FileFilter(); }

// --- Keys and mouse presses the page watches ---

bool TFrame_Modem::eventFilter(QObject* watched, QEvent* event) {
  // The index test confirms that watched is a stored-number edit before the cast.
  if (event->type() == QEvent::KeyPress && StoredNumberIndex(watched) >= 0) {
    auto* edit = static_cast<QLineEdit*>(watched);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      CancelStoredNumberEdit(edit);
      // The key is consumed so the edit never sees Escape itself.
      return true;
    }
    if (key == Qt::Key_F10) {
      Guarded([this, edit] { StoredNumberWizard(edit); });
      return true;
    }
  }
  // Only left presses on the two status panels are consumed; every other press goes on to the base
  // class.
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == c_.status.Panel_ComPort) {
      Guarded([this] { PopupComPortMenu(); });
      return true;
    }
    if (watched == c_.status.Panel_ConfigChannel) {
      // popup does not block, and the menu opens at the cursor.
      c_.status.PopupMenu_ConfigChannel->popup(QCursor::pos());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- Development only ---

void TFrame_Modem::SendDebugCommand(QLineEdit* edit) {
  // The debug port uses the unit link's port number at 9600 baud with 8 data bits. The port is
  // re-attached with 50 of 100 lines, and those limits stay in place after the command.
  model::TVVComm2& port = *LocalConfigPort;
  port.AttachMonitor(&monitor_, 50, true, 100);
  port.CommPort = unit_->OwnLink->CommPort;
  port.BaudRate = model::TBaudRate::___9600;
  port.DataBits = model::TDataBits::_8;
  try {
    // Nothing is written when Open fails; the line is sent with a carriage return.
    if (port.Open()) port.Write(edit->text().toStdString() + "\r");
  } catch (const std::exception& error) {
    ShowError(this, error.what());
  }
  // Close runs after both success and a caught exception, so the port is not left open.
  port.Close();
}

}  // namespace ui
