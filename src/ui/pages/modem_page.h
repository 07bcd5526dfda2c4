#pragma once
// TFrame_Modem, the modem page: every setting of one radio modem on its tabs ("Radio Stats",
// "Radio", "Modem", "RS232", "RS485", "S Regs", "Config Settings", "DIO Redundancy"), the
// operating mode above them with the settings that mode uses, the log of the unit's links and a
// status bar that says how the page stands against its unit and its file.
//
// The page owns its unit model (made through ProgramServices::NewUnit) and the document of its
// unit file. The unit model is the truth: every control shows an item of the model's edited block
// and stores it back (page_bindings.h); nothing is kept only in a widget. In single mode the main
// window shows one page for the local unit and one for the unit reached over the radio; in
// system mode the system tree keeps one hidden page per unit.
//
// The class is spread over files by role: modem_page.cpp (building, filling, the bound controls,
// the state), modem_page_modes.cpp (operating mode), modem_page_radio.cpp (radio parameters and
// statistics, button states), modem_page_status.cpp (status bar), modem_page_stored_numbers.cpp
// (stored-number edits and the pending-edit check), modem_page_actions.cpp (reading, writing,
// defaults) and modem_page_files.cpp (unit files); modem_page_timing.cpp (PLC timings),
// modem_page_remote.cpp (the radio session), modem_page_monitors.cpp (statistics and standby) and
// modem_page_security.cpp (the security buttons).

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/link/line_monitor.h"
#include "model/unit/unit_model.h"
#include "ui/dialogs/dialog_busy.h"
#include "ui/pages/control_binder.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/page_state.h"
#include "ui/pages/page_status_texts.h"
#include "ui/pages/plc_timing.h"

class QCheckBox;
class QLineEdit;

namespace pugi {
class xml_node;
}

namespace files {
class TXMLConfigDocument;
}
namespace model {
class TVVComm2;
}

namespace ui {

class ProgramServices;
class TForm_BubbleHint;
class TForm_RadioCalibrate;
class TForm_RadioConfig;
struct RadioDialogOwner;
struct FileDialogSetup;

class TFrame_Modem : public QWidget, private model::LineMonitorObserver {
  Q_OBJECT

 public:
  explicit TFrame_Modem(const ProgramServices& services, QWidget* parent = nullptr);
  // A page around a unit model that exists already (a unit of a system file, read before its
  // page was needed); it keeps the unit's name and port.
  TFrame_Modem(const ProgramServices& services, std::unique_ptr<model::TK762Runit> unit,
               QWidget* parent = nullptr);
  ~TFrame_Modem() override;

  model::TK762Runit& Unit() { return *unit_; }
  const model::TK762Runit& Unit() const { return *unit_; }
  files::TXMLConfigDocument& Document() { return *document_; }

  // --- Showing the unit model ---

  // Fills every control from the unit model. A value outside what its control can show is
  // clamped into the edited block, so the page shows what a write will send and the page reads
  // "  Not Synchronized" until it is written.
  void UnitToControls();
  void RefreshControls() { UnitToControls(); }
  void ShowRadioParameters();
  void ShowRadioStatistics();
  // Enables the radio and security buttons by the channel and the serial number.
  void UpdateButtonStates();

  // --- Modes of the page ---

  // System mode hides the channel menu's items; single mode shows "Config Over Radio" and "BER".
  void SetSystemMode(bool on);
  bool SystemMode() const { return systemMode_; }
  // Advanced access shows the "S Regs", "Config Settings" and "Modem" tabs.
  void SetAdvancedAccess(bool on);
  bool HasAdvancedAccess() const { return advancedAccess_; }
  // Which items the channel menu offers: the port items ("Config Port", "RS232", "RS485"), the
  // radio items ("Config Over Radio", "BER") and "Disconnect". The remote page of single mode
  // offers only "Disconnect".
  void ShowChannelMenuItems(bool ports, bool radio, bool disconnect);
  void SetUseGlobalSysAddress(bool on);
  void SetUseGlobalSecurity(bool on);

  // --- Status bar ---

  void SetConfigChannel(model::TConnectionChannel channel);
  // The channel panel and the port panel from the unit model.
  void ShowConfigChannel();
  // The port of the unit's own link (chosen in the port menu or the settings dialog).
  void SetComPort(int port);
  void ShowComPort();
  page::LinkState GetLinkState() const { return page::LinkStateOf(*unit_); }
  void UpdateSyncPanel();
  // The serial number in the status bar, and the buttons that need one enabled by it: called
  // whenever the unit model's serial number may have changed.
  void ShowSerialNumber();
  void FlashUnitName();
  void ShowFileStatus(const QString& text, std::chrono::milliseconds time);
  // The document's file name with the serial number its unit holds ("u.762 [01234567890]").
  std::string GetFileTitle() const;
  bool IsOverRadioRemote() const;

  // --- State ---

  const page::PageState& State() const { return state_; }
  void SetModified();
  // Also marks the unit model out of step when asked.
  void SetModifiedUnsynchronised(bool unsynchronised);
  void ClearModified();
  void MarkUnsynchronised();
  // A write that the system tree ran reached the unit: no longer new, written, buttons updated.
  void MarkWritten() {
    state_.Written();
    UpdateButtonStates();
  }

  // Tells the owner (the system tree) that the unit changed (message 1028), before returning.
  void NotifyOwnerChanged();
  // Another unit model opened a port: this page's unit may be out of step now.
  void UnitEventChanged(const model::TK762Runit& sender, int portPlusOne,
                        model::TConnectionChannel channel);
  // Gets the unit model's link events (the system tree's broadcast to every page).
  std::function<void(model::TK762Runit&, int, model::TConnectionChannel)> UnitEventHandler;

  // --- Exchanges with the unit (modem_page_actions.cpp) ---
  //
  // Each tells its failure in a message box and leaves the page usable; the model's Changed flag
  // records a failed exchange, so the page reads "  Not Connected" and the next write is whole.

  // Reads the unit into the model and the page: the unit on the link as it is (fresh) or
  // identified first. Tells the owner that the unit changed, whatever the result.
  bool ReadUnit(bool fresh);
  // Writes the changes (or, with writeAll or after a failed exchange, everything) to the unit;
  // with verifySerial only to the page's own unit, with offerReplace offering to write to
  // another one. Stops without a word while a pending edit does not parse.
  bool WriteUnit(bool writeAll, bool verifySerial, bool offerReplace);
  // The system tree's check that the unit answers on its link.
  bool CheckUnitLink();
  // The reset of the connected unit ("ATZ"). A reset that failed says "Communication Error",
  // unless the user aborted it; the sync panel shows the unit's state afterwards.
  bool UnitQuery();
  void SetOverRadioChannel();
  // After the user's OK: the unit's factory defaults, then a read.
  bool SetFactoryDefaults();
  // The message of a failed exchange: the serial numbers when another unit answered.
  void ShowCommsError(const std::string& text = {});
  void ShowVersion();
  // The model's built-in defaults, after a question unless the page is new; the serial number
  // and the file name go too.
  void ResetToDefaults();
  // The defaults without a question (a new page, a remote unit just reached).
  void NewConfiguration();

  // --- The unit file (modem_page_files.cpp) ---

  // Asks before replacing unsaved changes, then the open dialog and LoadConfigFile.
  bool OpenConfigFile(bool checkSerial, bool readIdentity);
  // With checkSerial only a file of the page's unit is taken; with readIdentity the page takes
  // the file's serial number. A file that cannot be read changes nothing, the file name included.
  bool LoadConfigFile(bool checkSerial, bool readIdentity, const std::string& file);
  // Saves under the file name (Save As without one), after checking that the file on disk holds
  // the same unit.
  bool SaveConfigFile();
  // Saves under the file name without that check.
  bool WriteConfigFile();
  bool SaveConfigFileAs();
  bool SaveToFile(const std::string& file);
  bool SaveToFileChecked(const std::string& file);
  // The unit's configuration as the one line unit and system files keep, and taking one in (the
  // page then counts as edited and out of step with its unit); false, with nothing changed, for
  // a text that does not load.
  std::string UnitText() const;
  bool LoadUnitText(std::string_view text);

  // --- Stored numbers and the pending edit ---

  // Runs the check of the edit being typed in (a stored number, S14 or S26) as leaving it would:
  // true when a stored number does not parse, and the action that asked must stop. Tool buttons
  // take no focus, so Save, Write and Close ask first.
  bool AskMainCancel();
  // The dialog that builds a stored number's path (F10 and the "..." buttons): true when the
  // user accepted it, with the path changed in place. The page starts with the "Routing" dialog;
  // without one, F10 only cuts the text back to what parses, and the "..." buttons are disabled.
  using PathEditor = std::function<bool(QWidget* parent, model::TRoutingPath& path)>;
  void SetStoredNumberEditor(PathEditor editor);
  // "OPR Paths": the routing table in its dialog; the edited block takes it on OK.
  void EditRoutingPaths();

  // The unit files' extension (".762") and the open and save dialogs' filter of every page made
  // later; an extension not starting with "." and an empty filter are ignored.
  static void SetConfigFileExtension(const std::string& extension, const std::string& filter);
  static std::string ConfigFileExtension();
  static std::string ConfigFileFilter();

  // --- Serial timings in PLC mode (modem_page_timing.cpp) ---

  enum class PlcPort { RS232, RS485 };
  // The threshold and time-out the port's controls give (S14, S26 and the radio baud rate
  // included); 0 and 0 stand for a port out of PLC mode.
  page::PlcValues CalcPLCValues(PlcPort port) const;
  // The port's two registers worked out again (0 and 0 out of PLC mode); with ask only after the
  // user's Yes, and not at all when they hold those values already.
  void RecalculatePLC(PlcPort port, bool ask);
  // After a mode click, New and the defaults: RS232 in PLC mode except in the acknowledged mode,
  // RS485 always, and both ports' registers worked out without a question.
  void InitPLCRecalculation();
  // After a fill: a port is in PLC mode where its registers hold the values worked out.
  void CheckPLCModes();

  // --- Actions of the page's own controls that talk to the unit ---
  //
  // The radio session (modem_page_remote.cpp), the statistics and standby commands
  // (modem_page_monitors.cpp) and the security buttons (modem_page_security.cpp). While one runs,
  // the owner's window is locked and no other of them starts.

  // Locks the owner's main window for as long as the returned holder lives; raise brings the
  // window to front at the end. Without one, the page's own controls are disabled instead.
  using WindowLocker = std::function<std::shared_ptr<void>(bool raise)>;
  void SetWindowLocker(WindowLocker locker) { windowLocker_ = std::move(locker); }
  // "Config Over Radio": in single mode the unit along a path typed in "Routing", asking its
  // password when it has one; remoteConnected on success. In system mode the channel only.
  bool SelectRadioCommsClick();
  // "Disconnect": the radio session ends, after a question over unsaved changes in single mode;
  // remoteDisconnected on success.
  bool SelectDisconnectClick();
  // "BER": the bit error rate test along a path typed in "Routing" (single mode).
  bool SelectBERClick();
  // "Update", "Read Current State" and the statistics command: the status registers read; on a
  // failure the statistics show "---".
  bool LoadRadioStatistics();
  // "Force Standby": the primary or secondary unit of a dual-redundant pair to standby.
  bool ForceStandby(bool primary);
  // The message of a command the unit's firmware does not have or did not take; none when both
  // are true.
  void SendCommandFailed(bool supported, bool succeeded);
  // "AES Key": the key typed twice in the key dialog, written to the unit. The page starts with
  // the program's key dialog; without one the button stays disabled.
  using KeyEditor = std::function<bool(QWidget* parent, model::TAESKey& key)>;
  void SetAESKeyEditor(KeyEditor editor);
  bool EditAESKey();
  // "SystemString": the key derived from a system string typed twice, written to the unit.
  bool EditSystemString();
  // "Set Password": the unit's remote-access password.
  bool SetRemotePassword();
  // "Initialise Serial Number": the number typed with the protected-mode password goes to the
  // unit, and the page then holds it as its unit's, counting as edited.
  bool InitialiseSerialNumber();

  // --- The radio dialogs (modem_page_radio_dialogs.cpp) ---

  // "Calibrate Radio": the radio read, advanced access asked, then the radio calibration dialog
  // and the radio read again unless it was aborted.
  void CalibrateRadio();
  // "Configure Radio": the radio read, then the radio configuration dialog; after a save the radio
  // is read again, or over the radio radioConfiguredOverRadio tells the owner to hang up.
  void ConfigureRadio();
  // "Reload Radio Configuration".
  void ReloadRadioConfiguration();

 signals:
  // The radio configuration went to a unit over the radio, whose link now changes: the owner
  // ends the radio session (single mode: the channel menu's "Disconnect"; system mode: the
  // connection's hang-up without asking).
  void radioConfiguredOverRadio(ui::TFrame_Modem* page);

  // Message 1028: the unit of this page changed (after every read and a click on "Remote
  // Access"). Connect directly: the owner handles it before the page goes on.
  void unitChanged(ui::TFrame_Modem* page);
  void remoteConnected(ui::TFrame_Modem* page);
  void remoteDisconnected(ui::TFrame_Modem* page);
  void fileLoaded(ui::TFrame_Modem* page);
  void fileSaved(ui::TFrame_Modem* page);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Counts nested fills; every change handler does nothing while it is above 0.
  class UpdatingScope {
   public:
    explicit UpdatingScope(TFrame_Modem& page) : page_(page) { ++page_.updating_; }
    ~UpdatingScope() { --page_.updating_; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

   private:
    TFrame_Modem& page_;
  };

  void BuildPage();
  void ConnectControls();
  void AttachMonitors();
  void ApplyDevelopmentSwitch();
  void ClampIntoEditedBlock();
  void ShowBoundControls(const QObject* except, bool withTexts);
  // The status-register spins from the last status read, unless it is stale.
  void ShowStatusSpins();
  void monitorChanged() override;

  // Bound controls.
  void BoundControlChanged(const page::BoundControl& bound);
  void BoundControlLeft(const page::BoundControl& bound);
  void CommitExitSpin(const page::BoundControl& bound);

  // Operating mode (modem_page_modes.cpp).
  void ShowOperatingMode();
  void UpdateModeDetailVisibility();
  void ModeButtonToggled(int id, bool checked);
  void ProtocolChanged(int index);
  void ApplyModeClick();
  std::optional<int> CheckedModeButton() const;

  // Status bar (modem_page_status.cpp).
  void PopupComPortMenu();
  void FlashOverRadio();
  // Without a colour the panel is drawn in its window's own text colours.
  void SetPanelColour(QWidget* panel, std::optional<QColor> colour);
  std::optional<QColor> StatusColourOf(page::StatusColour colour) const;

  // Stored numbers (modem_page_stored_numbers.cpp).
  int StoredNumberIndex(const QObject* edit) const;
  bool CommitStoredNumber(QLineEdit* edit);
  void ShowStoredNumber(int index, const QString& text);
  void MarkRepeatedAddress(QLineEdit* edit, const model::TRoutingPath& path);
  void CancelStoredNumberEdit(QLineEdit* edit);
  void StoredNumberWizard(QLineEdit* edit);
  void EditStoredNumber(int index);
  static bool EditStoredNumberPath(QWidget* parent, model::TRoutingPath& path);
  void ShowStoredNumberError(QLineEdit* edit, const std::string& message, int caret);

  // Actions and files.
  std::string DifferentSerialText() const;
  bool ReplaceDifferentUnit();
  void StartAfresh();
  static std::string WithDefaultExtension(const std::string& file);
  FileDialogSetup FileDialog() const;
  bool FileBelongsToUnit(files::TXMLConfigDocument& file, pugi::xml_node unitNode);
  bool WriteUnitFile(const std::string& file);

  // Runs a handler of a control the way every entry point from Qt runs: whatever it throws is
  // shown, and the page stays usable.
  template <typename Handler>
  void Guarded(Handler&& handler);

  // Serial timings (modem_page_timing.cpp).
  class PlcScope;
  void ConnectPLCControls();
  QCheckBox* PLCModeBox(PlcPort port) const;
  page::PlcValues HeldPLCValues(PlcPort port) const;
  void StorePLCValues(PlcPort port, const page::PlcValues& values, bool edit);
  void PLCModeToggled(PlcPort port, bool checked);
  // A control the timings depend on changed (a combo, or S14 or S26 left).
  void PLCInputChanged(const QObject* control);

  // Every action of the page's own controls that talks to the unit runs in one: one at a time,
  // with the owner's window locked (its menus, tool bars and pages), or without an owner's window
  // the page's own controls disabled, so that nothing starts a second exchange inside the first.
  class ActionScope {
   public:
    ActionScope(TFrame_Modem& page, bool raise) : page_(page), started_(!page.actionRunning_) {
      if (!started_) return;
      page_.actionRunning_ = true;
      if (page_.windowLocker_)
        hold_ = page_.windowLocker_(raise);
      else
        busy_ = std::make_unique<DialogBusy>(&page_);
    }
    ~ActionScope() {
      hold_.reset();
      busy_.reset();
      if (started_) page_.actionRunning_ = false;
    }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
    bool Started() const { return started_; }

   private:
    TFrame_Modem& page_;
    bool started_;
    std::shared_ptr<void> hold_;
    std::unique_ptr<DialogBusy> busy_;
  };
  // Wires the channel menu's radio items, the statistics, standby and security buttons and the
  // PLC controls.
  void ConnectActionControls();
  void ConnectMonitorControls();
  void ConnectSecurityControls();
  bool AskDialPath();
  bool UserAborted() const;

  // The radio dialogs (modem_page_radio_dialogs.cpp).
  void ConnectRadioDialogs();
  bool ReadRadioConfiguration();
  void ShowRadioReadError();
  RadioDialogOwner RadioOwner();

  // Development only: a command line sent on the debug port.
  void SendDebugCommand(QLineEdit* edit);

  const ProgramServices& services_;
  page::PageControls c_;
  std::unique_ptr<model::TK762Runit> unit_;
  std::unique_ptr<files::TXMLConfigDocument> document_;
  std::unique_ptr<model::TVVComm2> LocalConfigPort;
  std::unique_ptr<page::ControlBinder> binder_;
  model::LineMonitor monitor_;
  QPointer<TForm_BubbleHint> bubbleHint_;
  PathEditor pathEditor_;
  std::string lastFile_;  // the name the open and save dialogs propose

  int updating_ = 0;
  bool advancedAccess_ = false;
  bool systemMode_ = true;
  bool useGlobalSysAddress_ = false;
  bool useGlobalSecurity_ = false;
  bool pendingEditCancel_ = false;
  page::PageState state_;
  bool flashRed_ = false;

  // Actions that talk to the unit, and the serial timings.
  WindowLocker windowLocker_;
  KeyEditor keyEditor_;
  bool actionRunning_ = false;
  int plcUpdating_ = 0;

  QPointer<TForm_RadioCalibrate> radioCalibrate_;
  QPointer<TForm_RadioConfig> radioConfig_;

  QTimer Timer_OverRadioFlash;
  QTimer Timer_FileStatus;
  QTimer Timer_NameFlash;
};

}  // namespace ui
