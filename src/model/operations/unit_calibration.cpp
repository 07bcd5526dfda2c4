// Calibrating a unit's radio: the steps "AT#C0".."AT#C6" through the calibration dialog, the
// signal strength default "AT#C8", and the probe that tells whether the unit grants calibration.
#include <string>

#include "model/link/serial_link.h"
#include "model/operations/unit_link_session.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

using std::chrono::milliseconds;

constexpr int kLastCalibrationStep = 6;
constexpr int kLastPowerStep = 3;
constexpr char kEscape = 27;
constexpr std::string_view kValueMarker = "<ESC>:   exit and restore";
// While the dialog runs the unit's answers are read with this constant time-out.
constexpr milliseconds kDialogRead{500};
constexpr std::string_view kNumberSkipSet = "\r\n\t ";
// The calibration menu a step or the probe brings, and the answer after the final key: at most
// this many lines within AnswerTimeout of the lines; the menu at most this many lines' bytes,
// the answer this much.
constexpr int kCalibrationAnswerLines = 16;
constexpr int kMaxMenu = kCalibrationAnswerLines * kMaxLineLength;
constexpr int kMaxAnswer = 10000;
// The value a key brings back, the line ends around it included.
constexpr int kMaxValueAnswer = 16;
constexpr milliseconds kFinalAnswerGap{5};
constexpr milliseconds kFinalAnswerFirst{2000};
// The probe's answer: the calibration menu comes at once, or not at all.
constexpr milliseconds kProbeGap{100};
constexpr milliseconds kProbeFirst{200};
constexpr int kMaxSignalStrengthLine = 100;
constexpr int kMaxWarning = 200;

struct StepTexts {
  std::string_view caption;  // empty: the power level caption
  std::string_view prompt;
};
constexpr StepTexts kStepTexts[kLastCalibrationStep + 1] = {
    {"", "Calibrating PL0:"},
    {"", "Calibrating PL1:"},
    {"", "Calibrating PL2:"},
    {"", "Calibrating PL3:"},
    {"Calibrate Frequency Offset", "Calibrating PF:"},
    {"Calibrate Deviation", "Calibrating PD:"},
    {"Calibrate Modualtion Balance", "Calibrating PM:"},
};

bool Expect(TVVComm2& link, std::string_view text, int max, milliseconds deadline) {
  std::string got;
  return link.ReadUntilString(got, std::string(text), max, Ms(deadline));
}

// The unit's side of the calibration dialog: each key moves the unit's value, whose answer is
// read back as the new value.
class CalibrationKeys : public CalibrationControl {
 public:
  CalibrationKeys(TVVComm2& link, int value, milliseconds answerWait)
      : link_(link), value_(value), answerWait_(answerWait) {}

  int value() const override { return value_; }

  int moveTo(int position) override {
    if (position == value_) return value_;
    char key = 0;
    if (position < value_)
      key = position == value_ - 1 ? ',' : '<';
    else
      key = position == value_ + 1 ? '.' : '>';
    std::string digits;
    std::int32_t reported = 0;
    if (link_.Write(std::string(1, key)) &&
        link_.ReadNumber(digits, kNumberSkipSet, kMaxValueAnswer, Ms(answerWait_)) &&
        TextFields::ParseDecimal(digits, reported))
      value_ = reported;
    return value_;
  }

 private:
  TVVComm2& link_;
  int value_;
  milliseconds answerWait_;
};

}  // namespace

int TK762Runit::CalibrationPromptIndex(std::string_view text) {
  const std::size_t at = text.find(kValueMarker);
  if (at == std::string_view::npos) return -1;
  std::int32_t value = -1;
  if (!TextFields::ParseDecimal(TextFields::TrimControls(text.substr(at + kValueMarker.size())),
                                value))
    return -1;
  return value;
}

std::string TK762Runit::CalibrationCaption(int step) const {
  return "Calibrate Power Level " + std::to_string(step) + " (" +
         std::string(TextFields::TrimControls(PowerLevelTextOf(step))) + ")";
}

bool TK762Runit::CalibrateRadio(int step) {
  if (step < 0 || step > kLastCalibrationStep || Link == nullptr) return false;
  LinkSession session(*this);
  // The checks come first: a step is never run on another unit.
  const bool ok = session.open(false) && CheckDestination() && IdentifyAndCompare() &&
                  !DifferentUnit && CalibrationStep(step);
  if (!ok) MarkOutOfStep(false);
  return ok;
}

bool TK762Runit::CalibrationStep(int step) {
  if (!WriteCommandLine("AT#C" + std::to_string(step) + "\r")) return false;
  const StepTexts& texts = kStepTexts[step];
  const std::string caption =
      step <= kLastPowerStep ? CalibrationCaption(step) : std::string(texts.caption);

  Link->SetTimeouts(0, 0, static_cast<std::uint32_t>(kDialogRead.count()), 0, 0);
  std::string answer;
  // A unit that talks on without end shows no dialog; it is still told to restore its value.
  const bool menu = Link->ReadAll(answer, kMaxMenu, Ms(AnswerTimeout(kCalibrationAnswerLines)));
  const int value =
      menu && answer.find(texts.prompt) != std::string::npos ? CalibrationPromptIndex(answer) : -1;
  // A step whose dialog could not be shown counts as cancelled: the unit restores its value.
  bool saved = false;
  if (value >= 0) {
    CalibrationKeys keys(*Link, value, FurtherLineTimeout());
    saved = Host.calibrate(caption, keys);
  }

  // The number reads leave the end of the last value line behind; it must not cut the answer.
  Link->PurgeInput();
  Link->SetNonBlocking();
  const bool ok = Link->Write(saved ? "\r" : std::string(1, kEscape)) && FinalAnswerIsOK() && menu;
  RestorePortTimeouts();
  return ok;
}

bool TK762Runit::FinalAnswerIsOK() {
  std::string reply;
  bool cut = false;
  return Link->ReadWithTimeouts(reply, kMaxAnswer, Ms(kFinalAnswerGap), Ms(kFinalAnswerFirst),
                                Ms(AnswerTimeout(kCalibrationAnswerLines)), &cut) > 0 &&
         !cut && WaitForOK(TextFields::TrimControls(reply));
}

bool TK762Runit::CalibrateSignalStrength() {
  const bool ok =
      WriteCommandLine("AT#C8\r") &&
      Expect(*Link, "*** WARNING ***", kMaxWarning, FirstLineTimeout()) &&
      Expect(*Link, "This Procedure Will change Radio Signal Strength Calibration",
             kMaxSignalStrengthLine, FurtherLineTimeout()) &&
      Expect(*Link, "Proceed? (y/n)", kMaxSignalStrengthLine, FurtherLineTimeout()) &&
      Link->Write("y") &&
      Expect(*Link, "Set Default Calibration? (y/n)", kMaxSignalStrengthLine,
             FurtherLineTimeout()) &&
      Link->Write("y") && ExpectOK();
  RestorePortTimeouts();
  return ok;
}

bool TK762Runit::CalibrateSignalStrengthVerified() {
  return RunOnSameUnit(true, std::bind_front(&TK762Runit::CalibrateSignalStrength, this));
}

bool TK762Runit::ProbeCalibration() {
  CalibrationAccess = false;
  if (!WriteCommandLine("AT#C0\r")) return false;
  Link->SetNonBlocking();
  std::string answer;
  bool cut = false;
  Link->ReadWithTimeouts(answer, kMaxAnswer, Ms(kProbeGap), Ms(kProbeFirst),
                         Ms(AnswerTimeout(kCalibrationAnswerLines)), &cut);
  // A unit in its calibration menu is told to leave it even when its answer never ended: left
  // there, it would take the next command's CR as the key that saves a value.
  bool ok = !cut;
  if (answer.find("Calibra") != std::string::npos) {
    CalibrationAccess = ok;
    ok = Link->Write(std::string(1, kEscape)) && FinalAnswerIsOK() && ok;
  }
  RestorePortTimeouts();
  return ok;
}

}  // namespace model
