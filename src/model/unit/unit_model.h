#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/engine/answer_reader.h"
#include "model/engine/answer_shape.h"
#include "model/engine/protocol_timings.h"
#include "model/routing/routing_path_obj.h"
#include "model/unit/unit_host.h"
#include "model/unit/unit_records.h"

namespace model {

class TVVComm2;
class TextBuilder;
struct ResultWords;
class TSimpleReport;
class TCompoundReport;

// How a unit model reaches its unit.
enum class TConnectionChannel : std::uint8_t { ConfigPort = 0, OverRadio = 1, RS232 = 2, RS485 = 3 };

// "Config Port", "Over Radio", "RS232", "RS485"; empty for another value.
std::string_view ConnectionChannelText(TConnectionChannel channel);

// The model of one radio modem: its identity, how the program reaches it, and its whole
// configuration held twice, as the user edits it (Edited) and as it was last read from or
// written to the unit (Read). One per modem page and per unit of a system.
//
// The class is spread over files by role; each group of members below names its file. The AT
// engine, reading, writing, unit operations and radio connections add their groups in files of
// their own (unit_engine.cpp, unit_reading.cpp, ...), working on the fields declared here.
class TK762Runit {
 public:
  // Creates the unit's two links; the host is how the unit and its links reach the user
  // interface while they wait for a modem.
  explicit TK762Runit(UnitHost& host);
  TK762Runit(const TK762Runit&) = delete;
  TK762Runit& operator=(const TK762Runit&) = delete;
  ~TK762Runit();

  // --- Record operations (unit_model.cpp) ---

  // Every default into the edited block and the radio record; both routing tables and the
  // edited stored numbers cleared; the unit marked changed.
  void SetDefaults();
  // Read block to edited block, and back; neither copies Description, AESKey or Reserved.
  void AssignReadToEdit();
  void MarkWritten();
  // False while Changed is set; otherwise whether the edited block holds what the unit holds.
  bool IsUnchanged() const;
  void SetChanged(bool changed);
  void ClearReadFlags();
  void ClearIdentification();
  void ResetReadState();
  void SetAESKey(const TAESKey& key);
  // The system address in an S-register pair of the edited block (22 for S22/S23, 24 for
  // S24/S25); any other register reads as 0 and writes nothing.
  int GetSystemAddress(int pair) const;
  void SetSystemAddress(int pair, int value);
  // In the read block: S7 0 becomes 5, S11 below 5 becomes 5; true when anything changed.
  bool ApplyRegisterMinimums();
  // The digital-input or dual-redundancy state read from the unit (S33), and its text.
  int StateValue() const;
  std::string StateText() const;

  // --- Texts and tables (unit_texts.cpp) ---

  static int GetRadioBaudRate(bool narrow, int index);
  static std::string BandwidthText(int bandwidth);
  static std::string BandwidthKHzText(int bandwidth);
  static void FillRadioBaudRates(bool narrow, std::vector<std::string>& list);
  static void FillSerialBaudRates(std::vector<std::string>& list);
  static void FillSerialBaudRatesNoAuto(std::vector<std::string>& list);
  static std::string BoolToDigit(bool flag);
  // 0 and 65535 mean that no system address was set.
  static bool IsSystemAddressUnset(int value);
  // Eleven digits with leading zeros; 0 and negative numbers give empty text.
  static std::string FormatSerialNumber(std::int64_t number);
  // The serial numbers a unit can hold, both ends included.
  static constexpr std::int64_t kFirstSerialNumber = 1000000000;
  static constexpr std::int64_t kLastSerialNumber = 12999999999;
  static bool IsValidSerialValue(std::int64_t number);
  // Whether the text is a whole number that is a valid serial value.
  static bool IsValidSerialNumber(std::string_view text);
  static std::string DualRedundancyStateText(int value);
  // Bits of a radio character for a radio baud index: 9 below index 3, else 10.
  static int BitsPerCharacter(int radioBaudIndex);

  // --- Paths between units (unit_paths.cpp) ---

  enum class PathEnd { A, B };
  // The path along which A reaches B over the radio, from the stored numbers or routing tables
  // of B (taken in reverse) and then of A; the empty path when none leads there.
  static void FindPathBetween(const TK762Runit& a, const TK762Runit& b, TRoutingPath& path);
  // Whether a path of one end's configuration leads to the other end; path is then the path
  // from A to B. A path holding address 0 never matches.
  static bool MatchPathTo(const TRoutingPath& candidate, PathEnd owner, const TK762Runit& a,
                          const TK762Runit& b, TRoutingPath& path);
  static bool MatchRoutingTableTo(const TRoutingPathsObj& table, PathEnd owner,
                                  const TK762Runit& a, const TK762Runit& b, TRoutingPath& path);

  // --- Channel grid of read frequencies (unit_radio_grid.cpp) ---

  // Takes back the 50 Hz that the radio command adds to each odd channel of the 6.25 kHz grid.
  void AdjustFrequencyToGrid(double& frequency, int step, double min, double max) const;
  // The frequencies of the read block's radio record, or of another radio record.
  void AdjustRadioFrequencies();
  void AdjustRadioFrequencies(TRadioSettings& radio) const;

  // --- AT command engine: the link of each channel and the answers (unit_engine.cpp) ---
  //
  // Every operation returns a success flag and leaves the message to its caller; none throws.
  // The link must have been opened by the caller (after OpenPort). Waits pump the host's events.

  // Prepares Link for the channel: line settings, stored port time-outs, RetryLimit, EchoTimeout
  // and ReplyGapTimeout; nothing is known yet of the unit's echo and results on the link. False
  // only over the radio without a via-unit on the configuration port.
  bool OpenPort(TConnectionChannel channel);
  // Sets ReplyPrefix for the channel ("<" + destination + ">" over the radio); over the radio
  // without a via-unit it shows an error message and fails.
  bool CheckDestination();
  // Whether the text holds ReplyPrefix + "OK" (+ "ERROR"), or ends in the number of that result
  // as its last line ("0", "4": a unit whose verbose results are off; a number on another line is
  // a value); a plain one where a prefix is expected sets PlainAnswerSeen and gives false.
  bool WaitForOK(std::string_view line);
  bool WaitForError(std::string_view line);
  // The next non-empty reply line, trimmed; false when a read fails.
  bool NextLine(std::string& line);
  // The next non-empty line must hold the answer "OK".
  bool ExpectOK();

  // --- AT command engine: sending (unit_engine_send.cpp; answers: answer_reader.h) ---
  //
  // Every command is tried with the retries window: it shows from the first failure of a command
  // that may be retried and, on every channel, once a command has run for
  // ProtocolTimings::retriesWindowAfter; its abort ends the command within a fraction of a second,
  // between tries and while the engine waits for the unit. Before a command goes out, the answers
  // still owed to earlier tries that met silence are awaited (each until its result, or a line's
  // wait of quiet); before each try the input is purged, and after a try cut short what the unit
  // still sends for it is drained until the line falls quiet, so an answer is taken for its own
  // command only: a late answer of an earlier try of the same command answers it. Every exchange
  // reads the first line of its answer whole and tells the echo from the answer. A unit that
  // echoes a command and sends no result, or on the cable sends nothing at all to the first
  // command of a link, is sent "ATQ0" once on the link, not stored, and the try is made again;
  // only when that try answered is the unit taken for one with Quiet Response on, as the log then
  // says (answer_reader.h).

  // Writes the command and reads its echo line, with RetryLimit (SendLine) or the given limit of
  // retries; a first line that is not the echo (a unit with its echo off) leaves echo empty and
  // is held for the next line read.
  bool SendLine(const std::string& command, std::string& echo);
  bool SendWithRetries(const std::string& command, std::string& echo, int limit);
  // Writes the command and reads its echo and reply by silence (EchoTimeout for the first
  // character, ReplyGapTimeout between characters); echo is the text before the first CR,
  // reply what follows it. A unit with echo off answers at once: echo is then empty and reply
  // holds the whole answer. An answer still coming at its cap or its time-out, and another
  // command's echo, fail the try.
  bool SendAndRead(const std::string& command, std::string& echo, std::string& reply);
  bool SendAndReadReply(const std::string& command, std::string& echo, int limit,
                        std::string& reply);
  // Writes the command and reads the first line of its answer after the echo, trimmed, with the
  // given limit of retries: for the commands a unit answers with one line ("\r", "ATH").
  bool SendAndReadLine(const std::string& command, std::string& line, int limit);
  // Sends a query and collects its reply lines, joined by LF, up to and including its result
  // line; true only when the reply ended on "OK" and its lines are the answer of the shape, in
  // any layout (answer_shape.h). A first line that is not the echo of the command is the reply's
  // first line (echo off). Lines of another command's answer, another command's echo, a line past
  // its length, an answer past the bytes or (on the cable) the time its command can take, and
  // silence fail the try; "ERROR" and a plain result over the radio fail the query.
  bool QueryLines(const std::string& command, std::string& reply, AnswerShape shape);
  // One line of a write: sent, then its result "OK" alone required, as QueryLines requires it. A
  // line holding "&P=" (clearing the routing table) is given the longer wait of
  // ProtocolTimings::routingClearWait.
  bool SendAndExpectOK(const std::string& command);
  // The last group of a write, which may cut the link: with wait as SendAndExpectOK with the
  // given limit; without, the text is written, its echo compared and "\r" sent, and no answer
  // is awaited.
  bool SendRemoteSettings(const std::string& command, int limit, bool wait);
  // Writes the text, reads exactly as many bytes and, when they equal it, writes the suffix. To a
  // unit whose echo is off both go out unchecked.
  bool SendCommandEchoed(const std::string& text, const std::string& suffix);
  // A line to a unit that sends no results (Quiet Response on): written, and what the unit echoes
  // read until the unit has taken the line (a line that clears the routing table: its longer wait
  // too); true when it went out.
  bool SendUnanswered(const std::string& command);
  // SendAndReadReply with the limit; true when the reply holds the answer "OK".
  bool SendAndCheckReply(const std::string& command, int limit);
  // Each blank-separated item of the text as its own command "AT" + item, each requiring "OK";
  // stops at the first failure.
  bool SendCommandList(const std::string& text);
  // "AT#O" + n, tried once; ok tells whether the answer was "OK". True when an answer ("OK" or
  // "ERROR") came.
  bool SendDIOCommand(int n, bool& ok);
  // Whether the unit answers the command with a result, as far as the link has shown: not once
  // the command, or the stored settings a reset brings back, turn Quiet Response on.
  bool ExpectsResult(const std::string& command) const { return Reader.ExpectsResult(command); }
  // Whether the unit stores Quiet Response on, as last read or written, and the page keeps it on:
  // a changes-only write then puts it back before it stores, since the unit may send results
  // only because the program switched them on for the session.
  bool QuietResponseToRestore() const {
    return Read.ResultCodes.Quiet == 0 && Edited.ResultCodes.Quiet == 0;
  }

  // --- Write items and change summaries (unit_write_items.cpp) ---

  // S9, S12 and S31..S36: never written.
  static bool IsStatusRegister(int i);
  // Registers a write sends last because the link depends on them: S3 and S4 on the RS232 and
  // RS485 channels, S24 and S25 over the radio.
  bool IsLinkRegister(int i) const;
  // Item texts of the edited block, each starting with a blank: " S7=5", " &Z0=3,12",
  // " &P0=5:3,12". Empty for registers that are not sent (SRegisterItemAll sends link registers)
  // and for unused routing entries. The Changed variants are empty unless the edited value
  // differs from the read one.
  std::string SRegisterItem(int i) const;
  std::string SRegisterItemAll(int i) const;
  std::string StoredNumberItem(int i) const;
  std::string RoutingItem(int i) const;
  std::string ChangedSRegisterItem(int i) const;
  std::string ChangedStoredNumberItem(int i) const;
  std::string ChangedRoutingItem(int i) const;
  // The same items appended to a text, as the configuration text gathers a hundred of them; the
  // registers from..to in one call.
  void AppendSRegisterItemsAll(TextBuilder& text, int from, int to) const;
  void AppendStoredNumberItem(TextBuilder& text, int i) const;
  // The items of the four stored numbers.
  void AppendStoredNumberItems(TextBuilder& text) const;
  void AppendRoutingItem(TextBuilder& text, int i) const;
  // The items of every routing entry in use, in the order of the entries.
  void AppendRoutingItems(TextBuilder& text) const;
  using ItemText = std::string (TK762Runit::*)(int) const;
  // The items from..to joined.
  std::string JoinItems(int from, int to, ItemText item) const;
  // The changes of a write that affect the link itself, one line each ending in CR LF.
  std::string ChangeSummary() const;
  std::string ChangeSummaryDetailed() const;
  // Asks first when the write turns Quiet Response on (ConfirmQuietResponse), then shows the
  // connection-change warning with the summary when it is not empty; true when the write may go
  // on. LinkChangesAccepted is set when the user accepted shown changes.
  bool ConfirmLinkChanges();
  bool ConfirmLinkChangesDetailed();

  // --- Writing a configuration (unit_write_commands.cpp, unit_writing.cpp) ---
  //
  // Writes work on a link that the caller has opened, as the unit operations' wrappers open it.
  // A failure is a false result; only the firmware check raises (EUnsupportedByFirmware,
  // write_errors.h), and it does so before anything is sent.

  // Every setting of the edited block (WriteConfiguration), or only those whose edited value
  // differs from the read one (WriteChanges). The settings that can cut the link go out last,
  // with "&W". On success the read block takes the edited one and, except over the radio, the
  // unit is reset ("ATZ"). A write that fails marks nothing written, also when its last group
  // over the radio never went out whole.
  bool WriteConfiguration();
  bool WriteChanges();
  // The lines of a whole write or of a changes-only write into WriteLines, and the last group
  // into LastWriteGroup.
  void BuildWriteCommands();
  void BuildChangeCommands();
  // Raises EUnsupportedByFirmware when the edited digital I/O (dual redundancy) or operating
  // mode (host protocols) needs firmware 768 and the unit on the link has older firmware.
  void CheckWriteFirmware() const;
  // When the unit takes the system's security, the system's key into the edited block and to
  // the unit ("AT#S"); when it takes the system's address, that address into S24/S25. False when
  // the key write failed; WritePreparationPending then stays set.
  bool PrepareWrite();
  // "AT#S" with the edited block's key, byte by byte; on success the read block holds it too.
  // Throws EWriteRefused, before anything is sent, for a key of sixteen zero bytes.
  bool WriteAESKey();
  // Whether a whole write (or a changes-only write) sends Quiet Response on ("Q1"), after which
  // the unit sends no results until it is turned off again.
  bool WriteTurnsQuietOn(bool changesOnly) const;
  // When the write turns Quiet Response on, the warning that the program will receive no
  // results from the unit until it is turned off again, with OK and Cancel; true when the write
  // may go on.
  bool ConfirmQuietResponse(bool changesOnly);
  // "ATZ", tried once; true when the reply holds "OK".
  bool ResetUnit();

  // --- Stored configuration text (unit_configuration_text.cpp) ---
  //
  // One line of items in the unit's own grammar: the "AT" attribute of unit and system files.

  // The edited block and the radio record as items separated by blanks (no "AT", "&W" or "&P="),
  // every item whatever the firmware and the channel; frequencies with "." as the separator.
  std::string ConfigurationText() const;
  // Parses such a text into the read block and its radio record, whose routing table is cleared
  // first; the caller copies the read block to the edited one. False, with the unit left as it
  // was, for an item not understood (LastUnknownToken names it), a value out of bounds, no number
  // or beyond what its field holds (LastBadValueToken names it) or a text that is "ERROR" or
  // "4". Never throws.
  bool LoadConfigurationText(std::string_view text);

  // --- Identification (unit_identify.cpp) ---

  // "ATI4" into the record (StoredIdentity, LinkIdentity); the record changes only when the
  // whole answer, its "OK" included, came. A whole answer whose result lacks the radio prefix
  // leaves its serial number in PlainAnswerSerial.
  bool Identify(TUnitIdentification& record);
  bool IdentifyIntoStored();
  bool IdentifyConnected();
  // Major x 256 + minor of the first "V<major>.<minor>" with both below 255; -1 when none.
  static int ParseFirmwareVersion(std::string_view text);
  // One "key: value" line of the identification; false for a line without ":" and for a serial
  // number that is not a number.
  static bool ParseIdentificationLine(std::string_view line, TUnitIdentification& record);
  // Whether a line is one of the identification's key lines ("Serial Number: ...", "Radio
  // Firmware: ...", "Hardware Rev: ..."), in any letter case.
  static bool IsIdentificationKeyLine(std::string_view line);
  // RadioBoardType and RadioVariant from RadioFirmware.
  static void ClassifyRadioBoard(TUnitIdentification& record);
  // The "ATI" model check; over the radio it succeeds without an exchange.
  bool CheckIdentity();

  // --- Radio connections: dialling (unit_dialling.cpp) ---
  //
  // The unit model at the local end of a chain dials its own DialPath; a unit reached over the
  // radio connects its ViaUnit. None of these throws; a failure is a false result.

  // Connects the unit: through its ViaUnit, or, without one, Dial in RunOnConnectedUnit. A dial
  // path holding an address out of range or repeated is refused with the path's message before
  // anything is sent.
  bool Connect();
  // "ATD" + the dial path on an open link, and the answer: "CONNECT" (or an answer that is neither
  // a password prompt nor a refusal) followed by the remote unit's greeting "<d>OK" ("<d>0" from
  // a unit whose verbose results are off) succeeds; a password prompt is answered through the
  // "Remote Access" password dialog. A cancelled dialog sets PasswordCancelled, so that the caller
  // can tell a cancel from a failure; an answer to the password that holds "ERROR" or "NO
  // CARRIER" in place of the greeting sets PasswordRefused, so that it can tell a refused password
  // from a lost link. The waits for the radio's answer are lengthened by ExtraRadioDelay.
  bool Dial();

  // --- Radio connections: state and hanging up (unit_connection.cpp) ---

  // Asks the local unit ("\r") whether a radio connection is open: ConnectedAddress becomes its
  // address, or 0 for none. False when the answer is neither "OK"/"0" nor "<n>".
  bool QueryConnectionState();
  // Hangs up ("ATH") a radio connection left open; over the radio it succeeds at once.
  bool HangUpIfConnected();
  // "ATH" on an open link; true when the line after its echo holds "OK".
  bool HangUp();
  // Opens the link of the channel, hangs up and closes it again; false when the link does not
  // open (its message shown) or the hang-up failed. Disconnect then puts the unit model back on
  // its own link.
  bool Disconnect();
  bool DisconnectOnce();
  // A unit model reached over the radio takes the settings in force on the radio link from its
  // ViaUnit: the dialled address, and the system address (S24, S25), encryption and radio baud
  // that the ViaUnit's modem holds (SettingsOnUnit), or, when it was neither read nor written in
  // this run, its edited ones. Nothing for another unit model.
  void CopyRemoteLinkSettings();
  // SettingsOnUnit takes the link settings of the read block, which holds what the unit holds
  // after a read or a write.
  void NoteSettingsOnUnit();

  // --- Radio configuration (unit_radio_config.cpp) ---

  // Sends the channel step code (0 6.25 kHz, 1 5 kHz), power level and frequencies in MHz to
  // this unit (it must be the stored one): one line from firmware 768 on, the protected-mode
  // sequence with a reset before that; over the radio one line without waiting for an answer
  // (below firmware 768 without the step and power items). On the 6.25 kHz grid an odd channel
  // goes out 50 Hz high. On success the radio record (Read.Radio) takes the new step, power and
  // frequencies (TakeRadioSettings). False when the unit could not be checked or did not take the
  // settings (the unit is then marked out of step, the record unchanged); after a failed item of
  // the protected-mode sequence the mode is still closed.
  bool ConfigureRadio(int step, int power, double txMHz, double rxMHz);
  // Puts a step, power and frequencies the unit took into the radio record, the frequencies
  // adjusted to the channel grid as a read adjusts them; the band width and ranges stay.
  void TakeRadioSettings(int step, int power, double txMHz, double rxMHz);

  // --- Unit operations: the wrappers and the identity check (unit_wrappers.cpp) ---
  //
  // Every exchange the user interface starts runs inside a wrapper, which opens the link of the
  // channel, checks the unit, runs the operation and closes the link again. Any failure inside a
  // wrapper (the link not opening, a check, the operation) marks the unit changed and its status
  // stale, so that the pages show it out of step with the unit; a verified wrapper's failure also
  // ends the calibration access. A link that cannot be opened is shown as the link's own error
  // message and gives false. Exceptions of an operation (the firmware check of a write) pass
  // through with the link closed, the cursor restored and nothing marked.

  using Operation = std::function<bool()>;
  using OperationWithArg = std::function<bool(int)>;
  // On whatever unit of the right model answers ("ATI"): the operation's result; false when the
  // link does not open or a check fails.
  bool RunOnConnectedUnit(bool hourglass, const Operation& operation);
  // On this unit only: a radio connection left open is hung up, "ATI4" must give the stored
  // serial number; false with DifferentUnit set when another unit answers.
  bool RunOnSameUnit(bool hourglass, const Operation& operation);
  bool RunOnSameUnitWithArg(int argument, bool hourglass, const OperationWithArg& operation);
  // The checks of RunOnSameUnit (the identity only with resetDifferent), then StoredIdentity
  // taken from the link; true leaves the link open (and the cursor shown) for CloseAfterOpts.
  bool RunOnSameUnitOpts(bool resetDifferent, bool markOnFailure, bool hourglass);
  // Closes the link that RunOnSameUnitOpts left open; false when there is no link.
  bool CloseAfterOpts(bool hourglass);
  // RunOnSameUnitOpts, then the operation only when the firmware on the link is at least the
  // minimum (supported); result is the operation's result (false when not supported), and its
  // failure is marked as the flag says. False only when RunOnSameUnitOpts failed, leaving result
  // and supported as they were.
  bool RunIfFirmware(bool resetDifferent, bool markOnFailure, bool hourglass, int minimumVersion,
                     const Operation& operation, bool& result, bool& supported);
  bool RunIfFirmwareWithArg(bool resetDifferent, bool markOnFailure, bool hourglass,
                            int minimumVersion, const OperationWithArg& operation, int argument,
                            bool& result, bool& supported);
  // "ATI4" into LinkIdentity; a serial number of 0 or another than the stored one sets
  // DifferentUnit (and marks the unit) but is still a success. False when identifying failed.
  bool IdentifyAndCompare();
  // Tells OnLinkOpened, when set, that this unit opened its port.
  void NotifyLinkOpened();
  // A failure inside a wrapper: the unit marked changed and its status stale, and with
  // clearAccess (a verified wrapper) the calibration access ended. Operations run between
  // RunOnSameUnitOpts and CloseAfterOpts call it themselves when they fail.
  void MarkOutOfStep(bool clearAccess);

  // --- Unit operations: reset, factory defaults, test mode, power, standby (unit_operations.cpp)

  // "AT&F &W", then (not over the radio) "ATZ"; the unit is marked changed whatever the result.
  bool SetFactoryDefaults();
  // "AT&T" + n.
  bool SetTestMode(int n);
  // "AT\P" + n + "&W"; on success n is the power level of the read block's radio.
  bool SetPowerLevel(int n);
  // "AT#O5" / "AT#O6" from firmware 768 (V3.0); supported tells whether the firmware has it,
  // result whether the unit answered "OK". False when the unit could not be checked.
  bool ForceStandbyPrimary(bool& result, bool& supported);
  bool ForceStandbySecondary(bool& result, bool& supported);

  // The wrapped operations the pages call.
  bool VerifyConnectedUnit();
  bool ReadConnected();
  bool ReadConnectedFull();
  bool ReadConnectedFresh();
  bool ReadStatusConnected();
  bool ResetConnected();
  bool ResetVerified();
  bool FactoryDefaultsConnected();
  bool FactoryDefaultsVerified();
  // Test mode n 0..5 and power level n 0..3; another n sends nothing and succeeds.
  bool SetTestModeVerified(int n);
  bool SetPowerVerified(int n);

  // --- Unit operations: writes in the wrappers (unit_write_wrappers.cpp) ---

  bool WriteConnected();
  bool WriteVerified();
  bool WriteChangesConnected();
  bool WriteChangesVerified();
  bool WriteAESKeyVerified();

  // --- Unit operations: calibration (unit_calibration.cpp) ---

  // One calibration step 0..6 ("AT#C" + step) through the calibration dialog: the link is
  // opened and the unit checked here (no hang-up, no cursor); the dialog shows only when the unit
  // answered the step's prompt with a value. Saving sends CR, cancelling (or a dialog that could
  // not show) ESC; true when the unit then answered "OK".
  bool CalibrateRadio(int step);
  // "AT#C8": the signal strength calibration back to its default, both questions answered "y".
  bool CalibrateSignalStrength();
  bool CalibrateSignalStrengthVerified();
  // The number after "<ESC>:   exit and restore" in the unit's text; -1 when there is none.
  static int CalibrationPromptIndex(std::string_view text);
  // "Calibrate Power Level " + step + " (" + the power text of that level + ")".
  std::string CalibrationCaption(int step) const;
  // "AT#C0" and, when the unit answers with a calibration prompt, ESC: CalibrationAccess tells
  // whether it did. True unless the write failed, the answer never ended (its cap or
  // AnswerTimeout came first) or the ESC got no "OK".
  bool ProbeCalibration();

  // --- Unit operations: protected mode and passwords (unit_passwords.cpp) ---

  // "AT#R" and the password at its prompt; "OK" required. The answer "ERROR" sets PasswordRefused
  // (cleared first), so a refused password is told from a link that failed. The empty password
  // closes the mode.
  bool SendProtectedModePassword(const std::string& password);
  // Protected mode with AdvancedPassword, then the calibration probe. A refused password is an
  // answer, not a failure: true, with PasswordRefused set and CalibrationAccess clear.
  bool OpenProtectedModeAndProbe();
  // The unit checked, then the "Advanced Access" password dialog and, unless cancelled, protected
  // mode opened and calibration probed. True when cancelled (AdvancedAccessCancelled set) and
  // when the unit refused the password (PasswordRefused set, CalibrationAccess clear).
  bool AdvancedAccess();
  // The "Remote Access" new-password dialog, then "AT#P" on this unit; cancelled: true.
  bool RemoteAccess();
  // "AT#P" with RemotePassword typed twice at its prompts; "OK" required.
  bool SendPassword();
  // The short radio read ("AT&V" without the routing table) on this unit, left in step.
  bool ConnectRemoteAccess();

  // --- Unit operations: serial number and hardware revision (unit_field_entry.cpp) ---

  // The field-entry dialog for the value and the protected-mode password; then protected mode
  // and the calibration probe, and only with calibration access the value at "AT#N" ("AT#V").
  // Not OK: EntryCancelled set, false. A refused password: PasswordRefused set, nothing sent,
  // false, and the unit is not marked out of step.
  bool SetSerialNumber();
  bool SetHardwareRevision();
  // The text with "0" in front up to 11 characters at "AT#N", which the unit model then holds as
  // the serial number of both its unit and the unit on the link; the revision as typed at "AT#V".
  bool WriteSerialNumber(const std::string& text);
  bool WriteHardwareRevision(const std::string& text);
  // The command, then at its ":" prompt the value, whose reply must hold "OK". A reply without
  // ":" (an "ERROR") fails and sends no value.
  bool PromptCommand(const std::string& command, const std::string& value);

  // --- Unit operations: streams into the monitor (unit_streams.cpp) ---

  // Writes the command, reads its echo and header lines into the stream monitor, shows it and
  // passes on what arrives until the user finishes it or the device goes; then CR ends the
  // unit's output: true when that went out. A stream that fails to start is ended with a CR too.
  bool StreamToDisplay(const std::string& command, const std::string& caption, int headerLines);
  bool ReadStatistics();
  bool ReadStatisticsFor(int address);
  bool BERTest();
  bool RSSI();
  // No cursor while a stream runs. The address filter shows first; not OK sends nothing, true.
  bool StatisticsConnected();
  bool StatisticsVerified();
  bool StatisticsForConnected();
  bool StatisticsForVerified();
  bool BERTestConnected();
  bool BERTestVerified();
  bool RSSIConnected();

  // --- Page services (unit_page_services.cpp) ---

  // The power texts of the stored identity's board, levels 0..3 (the list is replaced).
  void PowerLevelList(std::vector<std::string>& list) const;
  std::string PowerLevelTextOf(int level) const;
  std::string PowerLevelText() const;  // of the radio's power level
  // The texts of the read radio's band width.
  std::string BandwidthTextOf() const;
  std::string BandwidthKHzTextOf() const;
  // Bits per second of a radio baud index, from the table of the read radio's band width.
  int RadioBaudBits(int index) const;
  int GetProductIndex() const;
  void LoadProductIndex(const TUnitIdentification& identification);
  // The stored identity's board, and its frequency range as the radio's limits.
  void LoadProductRange();
  // The stored identity's board; each of the radio's transmit and receive ranges that does not
  // lie inside the board's range (one not known is NaN) becomes the board's, so that a unit keeps
  // its own narrower range.
  void FitRadioRangesToProduct();
  // Exchanges the stored identities of the two unit models, and when the radios are alike also
  // their radio records and read flags (otherwise both lose their read flags); both are marked
  // changed, this one stale.
  void AssignFrom(TK762Runit& other);
  // Forgets the unit: stored identity reset, read flags cleared.
  void Reset();
  void CopyIdentification(const TUnitIdentification& identification);
  // Another unit model opened the port this one uses on its cable: this one is marked changed
  // and stale; true then.
  bool OnEvent(const TK762Runit& sender, int portPlusOne, TConnectionChannel channel);
  // The differences of the two radios, one line each (band width, frequency ranges, power
  // levels), joined by CR LF; true when there are none.
  bool CompareRadios(const TK762Runit& other, std::string& text) const;

  // --- Reading (unit_reading.cpp) ---
  //
  // A read changes the read block only when all of it succeeded: a reply cut short, an answer
  // "ERROR" or a failed query leaves it as it was.

  // "AT&V" and "AT&P?" into the read block, copied to the edited block.
  bool ReadConfiguration();
  bool ReadConfigurationFull();
  bool ReadConfigurationFresh();
  // "AT&V" for the radio record, the radio baud, the status registers and the version-3 items.
  bool ReadRadioAndStatus();
  // The status registers S31, S9, S32, S34, S35, S33 (and S36 from firmware 768) in one query.
  bool ReadStatusRegisters();
  // "ATS<n>?..." for the registers in order into the read block; nothing is stored unless every
  // value line is a register value, 0..255.
  bool QuerySRegisters(const std::vector<int>& registers);
  // After a read: the system address against the system settings page's, and the encryption
  // setting, with their dialogs and messages.
  void CheckSystemAddress();
  void CheckEncryptionSetting();
  // What the replies of the last read held that was not taken as it stood (a frequency range
  // that did not read, tokens not understood, values out of bounds), a paragraph each: the
  // message a read tells the user once, after it; empty when every item was taken.
  std::string ItemsNotTakenText() const;

  // --- Reply grammar (reply_parser.cpp; the items read in place: reply_plain_items.cpp) ---

  enum class ReplyItemResult {
    Parsed,      // stored
    Clamped,     // stored at the nearer bound or the fall-back; listed in ClampedTokenText
    Unknown,     // an unknown key or a range that does not read; listed in UnknownTokenText
    OutOfRange,  // a number beyond what its field holds (a register 0..255, a byte field 0..255,
                 // other fields and addresses 32 bits, frequencies a double): nothing stored,
                 // listed in UnknownTokenText
    Skipped,     // ignored: too short, or a value that is no number and has no fall-back
  };
  // The shortest token the grammar reads as a frequency range, "(1-234)"; a shorter one after
  // "FT=" or "FR=" is an ordinary token.
  static constexpr std::size_t kShortestRangeToken = 7;
  // The "AT&V" / "AT&P?" grammar over a whole reply into the block. False when the reply is, or
  // ends in, "ERROR" or "4"; unknown, clamped and refused tokens never fail it, and nothing of it
  // asks the user anything.
  bool ParseReplyText(std::string_view text, TReadBlock& block);
  // One token of that grammar (a range token when RangeExpected says so).
  ReplyItemResult ParseReplyItem(std::string_view token, TReadBlock& block);
  // What a token of an answer is to that grammar: a setting (a key it knows with a number for
  // its value; a register by its number, whatever its spelling), a routing entry ("&P<n>=..."),
  // or neither (a word it does not know, a header, a value line). The check of an answer's shape
  // judges by it.
  enum class ReplyTokenKind { Other, Setting, RoutingEntry };
  static ReplyTokenKind ReplyTokenKindOf(std::string_view token);
  // The plainest tokens of a configuration text read in place, as ParseReplyItem would read
  // them, for texts of a hundred items each: from begin, in a text that ends in a printable
  // character (a trimmed text or its tail), each number item whose value is a few digits within
  // its bounds, each flag item, each S-register whose index and value are a few digits, each
  // stored number and routing entry whose index is a few digits and each frequency and range of
  // short decimals, with the blanks and control characters after them. Returns
  // where the first other token starts, or end; that token and those after it are left to
  // ParseReplyItem, with RangeExpected as the tokens before left it.
  const char* ParsePlainItems(const char* begin, const char* end, TReadBlock& block);

  // --- Reports (configuration_summary.cpp, unit_report_sections.cpp; reports.h) ---

  // A new summary of the unit's configuration, owned by the caller: the edited block, and the
  // radio of the read block when the configuration was read. The broadcast settings show only
  // with withBroadcast and operating mode 0. operatingModeNames are the names of the host-protocol
  // modes 2, 3, ... of the application settings (INIunit.Settings.OperatingModeNames).
  std::unique_ptr<TCompoundReport> BuildConfigurationSummary(
      int tag, bool withBroadcast, const std::vector<std::string>& operatingModeNames) const;
  // The sections "RS485" and "RS232" of a summary.
  static std::unique_ptr<TSimpleReport> RS485ReportSection(const TRS485Settings& settings,
                                                           int tag = 0);
  static std::unique_ptr<TSimpleReport> RS232ReportSection(const TRS232Settings& settings,
                                                           int tag = 0);

  // --- Fields ---

  UnitHost& Host;
  std::vector<std::string> WriteLines;  // the lines of the write being built
  std::chrono::milliseconds EchoTimeout{4000};    // for the first character of an echo
  std::chrono::milliseconds ReplyGapTimeout{200}; // silence that ends a reply
  std::vector<std::string> WorkLines;   // a second list, free for the engine's use
  std::string LastWriteGroup;
  std::string ReplyPrefix;  // empty, or "<" + destination + ">" over the radio
  bool CheckSystemAddressOnRead = false;
  bool CheckSecurityOnRead = false;
  bool Changed = false;
  int ProductIndex = 0;  // the radio board (frequency_model.h), set at each read
  std::string Name = "Unit";
  bool CalibrationActive = false;
  int RetryLimitOverRadio = 5;
  int RetryLimit = 0;
  int RetryCount = 0;
  std::chrono::milliseconds ExtraRadioDelay{0};  // added to reply time-outs over the radio
  bool PlainAnswerSeen = false;
  // The serial number of the latest identification when its answer came whole but its result
  // without the radio prefix: over the radio, the modem on the cable answering for itself once the
  // link went. None when the latest identification's result was the remote unit's, or it failed
  // before its result.
  std::optional<std::int64_t> PlainAnswerSerial;
  TRoutingPathObj DialPath;

  TVVComm2* Link = nullptr;            // the link in use: one of the next two
  std::unique_ptr<TVVComm2> OwnLink;   // this unit's port
  std::unique_ptr<TVVComm2> RadioLink; // the via-unit's port, when reached over the radio

  std::string ReplyText;         // the reply lines of the last "AT&V" (and "AT&P?")
  std::string UnknownTokenText;  // reply tokens the parser did not know, each after a blank
  std::string ClampedTokenText;  // reply tokens out of bounds or not numbers, each after a blank
  std::uint8_t RangeExpected = 0;  // 1 after "FT=", 2 after "FR="
  // The frequency ranges of the last reply that did not read: 1 (after "FT=") or'ed with 2
  // (after "FR=").
  std::uint8_t UnreadRanges = 0;
  std::string LastUnknownToken;    // of the last ParseReplyText
  std::string LastBadValueToken;   // clamped, a fall-back, or beyond what its field holds
  TK762Runit* ViaUnit = nullptr;   // the unit through which this one is reached; not owned
  TConnectionChannel ConnectionChannel = TConnectionChannel::ConfigPort;
  // The settings a radio link depends on besides the unit's address.
  struct TLinkSettings {
    std::uint8_t SystemAddressHigh = 0;  // S24
    std::uint8_t SystemAddressLow = 0;   // S25
    std::uint8_t Encryption = 0;
    std::int32_t RadioBaud = 0;
  };
  // Those in force on the radio link to this unit: the address dialled, and the via-unit's.
  std::int32_t LinkUnitAddress = 0;
  TLinkSettings LinkSettings;
  // Those of the configuration last read from the unit or written to it in this run; none before
  // (a configuration loaded from a file says nothing of what the modem holds).
  std::optional<TLinkSettings> SettingsOnUnit;
  bool ConfigurationRead = false;
  bool Firmware3Features = false;  // firmware 768 or later, and its items read or written
  TUnitIdentification LinkIdentity;    // whatever answered on the link last
  TUnitIdentification StoredIdentity;  // the unit the configuration belongs to
  bool DifferentUnit = false;
  TEditedBlock Edited;
  TReadBlock Read;
  bool WritePreparationPending = true;
  bool LinkChangesAccepted = false;
  bool StatusStale = true;

  // The engine's waits; tests scale them down.
  ProtocolTimings Timings = ProtocolTimings::Production();
  // Added to the line deadlines and the port read constant while a longer wait is in force.
  std::chrono::milliseconds LongerWait{0};

  // Kept by the unit operations and radio connections.
  std::function<void(TK762Runit& unit, int portPlusOne, TConnectionChannel channel)> OnLinkOpened;
  std::string AdvancedPassword;
  std::string RemotePassword;
  bool CalibrationAccess = false;
  bool AdvancedAccessCancelled = false;
  bool EntryCancelled = false;
  std::int32_t ConnectedAddress = 0;
  bool PasswordCancelled = false;
  // The unit refused the last password given to it (protected mode or a dial's remote access),
  // as opposed to not answering; cleared at each attempt.
  bool PasswordRefused = false;

 private:
  // Engine internals (unit_engine.cpp).
  // WaitForOK and WaitForError for the result.
  bool HoldsAnswer(std::string_view text, const ResultWords& result);
  std::chrono::milliseconds FirstLineTimeout() const;
  std::chrono::milliseconds FurtherLineTimeout() const;
  // The overall time-out of an answer of up to `lines` lines: each line's wait, and the first
  // line's wait once more as a margin. An answer still coming then talks without end.
  std::chrono::milliseconds AnswerTimeout(int lines) const;
  // The port read time-out of the channel, or of the longer wait while it is in force.
  std::chrono::milliseconds PortReadConstant() const;
  // Reads one line up to its LF (not kept) within the deadline, the line held where an echo was
  // awaited first; false when a read fails, the line reaches max characters or the deadline
  // passes.
  bool ReadLine(std::string& line, int max, std::chrono::milliseconds deadline);
  // Puts back the port time-outs of the channel, or of the longer wait while it is in force.
  void RestorePortTimeouts();
  void BeginLongerWait(std::string_view command);
  void EndLongerWait();
  class LongerWaitScope;

  // Engine tries (unit_engine_send.cpp).
  class RetriesDialog;
  // Runs tries of the command until one does not ask to be tried again, at most limit + 1, with
  // the retries window: what earlier commands may still bring is awaited first, and before each
  // try the input is purged; read reads one try's answer after the command went out. A try that
  // found the unit quiet is made again once results are switched on. True when a try answered.
  bool RunTries(const std::string& command, int limit, const std::function<TryEnd()>& read);
  // Writes the command and reads the try's answer.
  TryEnd SendTry(const std::string& command, const std::function<TryEnd()>& read);
  // Why a unit was taken for one with Quiet Response on, for the link's log.
  enum class QuietCause { EchoWithoutResult, NothingAtAll };
  // How far a command went in finding its unit quiet.
  struct QuietCheck {
    bool triedAsItIs = false;  // over the radio, tried again as it is first
    std::optional<QuietCause> found;
  };
  // After a try met the silence of a quiet unit: a late answer listened for, then (over the radio
  // after one more try as it is) results switched on and the command tried again; found is set
  // when that answered.
  TryEnd TryWithResultsOn(const std::string& command, const std::function<TryEnd()>& read,
                          TryEnd silence, QuietCheck& check);
  // "ATQ0" in one try: the unit sends results again, for the session.
  bool SwitchResultsOn();
  // The note in the link's log that results were switched on for the session.
  void NoteQuietResponse(QuietCause cause);
  // While the engine waits for the unit: shows the retries window when the command has run long;
  // true when the user aborted.
  bool WaitAborted();
  RetriesDialog* Retries = nullptr;  // the window of the command under way
  // The command tried up to limit + 1 times until its answer came and fits the shape.
  bool Exchange(const std::string& command, AnswerShape shape, int limit, CommandAnswer& answer);
  // SendAndReadReply for an answer of `lines` lines before its result.
  bool SendAndReadLines(const std::string& command, std::size_t lines, int limit, std::string& echo,
                        std::string& reply);
  // Writes a command line that opens a prompt or a stream, which the engine's tries do not send:
  // what earlier commands may still bring is awaited, and the input purged, first.
  bool WriteCommandLine(const std::string& command);
  // The waits of the channel in force, for the answer reader.
  AnswerWaits ChannelWaits() const;
  // The reader, reading through Link with the channel's waits and the reply prefix in force.
  AnswerReader& Answers();
  AnswerReader Reader{[this] { return WaitAborted(); }};

  // Radio connection internals (unit_dialling.cpp, unit_radio_config.cpp).
  bool CheckDialPath();
  bool DialAndAnswer();
  bool AwaitGreeting(std::string answer, std::int32_t destination);
  // The note in the link's log of a call greeted by no result; true.
  bool NoteGreetingWithoutResult();
  bool DialPasswordExchange(std::int32_t destination);
  bool SendRadioItemsProtected(const std::string& text);

  // Unit operation internals (unit_wrappers.cpp, unit_calibration.cpp, unit_streams.cpp).
  class LinkSession;
  // Opens the link of the channel; false when it does not open (an open failure is shown).
  bool OpenLink();
  bool CalibrationStep(int step);
  // The unit's answer after the key that ends a calibration menu ends in silence and holds "OK".
  bool FinalAnswerIsOK();
  bool StreamLoop();
  bool OptsCursorShown = false;
};

}  // namespace model
