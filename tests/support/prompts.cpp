/*
 * Builds the interactions for a unit's typed prompts. One kind takes a single line and serves the
 * protected mode password, the serial number and the hardware revision. Others take a remote
 * password typed twice, sixteen three-digit key bytes, a calibration value adjusted with keys, and
 * two yes-or-no questions. Each keeps its progress in members, and where it takes typed text it
 * echoes as the answering unit's typedEcho says. On its final byte each returns a step with a
 * result, and writes to the answering unit only when that result is OK.
 */
#include "prompts.h"

#include <algorithm>
#include <functional>

#include "unit_settings.h"

namespace testsupport {

namespace {

using Result = InteractionResult;

// The fixed password with which firmware below V3.0 opens protected mode for radio settings.
constexpr std::string_view kOldFirmwareRadioPassword = "QuorvaNet";
// Characters past 64 are dropped but still echoed, so a long entry shows in full on screen but
// only its first 64 are kept.
constexpr std::size_t kMaxTyped = 64;
constexpr int kKeyBytes = 16;

// A typed character as the answering unit shows it; CR and LF are never shown here.
InteractionStep typedEcho(char byte, RadioNetwork& network) {
  switch (network.answering().typedEcho) {
    case FakeUnit::TypedEcho::None:
      return {};
    case FakeUnit::TypedEcho::Plain:
      return say(std::string(1, byte));
    case FakeUnit::TypedEcho::Masked:
      return say("*");
  }
  return {};
}

// Collects typed characters (shown as the unit's typedEcho says) until CR, then hands the text
// to a step function.
class TypedLinePrompt : public Interaction {
 public:
  using Finish = std::function<InteractionStep(const std::string&, RadioNetwork&)>;
  TypedLinePrompt(std::string prompt, Finish finish)
      : prompt_(std::move(prompt)), finish_(std::move(finish)) {}

  InteractionStep start(RadioNetwork&) override { return say(prompt_); }

  InteractionStep receive(char byte, RadioNetwork& network) override {
    // LF is ignored, so a CR LF line end finishes the line once.
    if (byte == '\n') return {};
    if (byte != '\r') {
      if (typed_.size() < kMaxTyped) typed_ += byte;
      return typedEcho(byte, network);
    }
    // Moved out and then cleared, so typed_ starts empty whatever state the move left it in.
    std::string typed = std::move(typed_);
    typed_.clear();
    return finish_(typed, network);
  }

 private:
  std::string prompt_;
  Finish finish_;
  std::string typed_;
};

InteractionStep ended(Result result, std::vector<std::string> lines = {}) {
  // Ends a prompt: a line end after the typed text, then the lines, then the result.
  return {"\r\n", std::chrono::milliseconds(0), std::move(lines), result};
}

bool allDigits(const std::string& text) {
  // An empty string does not count as all digits, so an empty serial number gives ERROR.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Two typed entries of the same password.
class PasswordChange : public Interaction {
 public:
  InteractionStep start(RadioNetwork&) override { return say("Enter Password:"); }

  InteractionStep receive(char byte, RadioNetwork& network) override {
    if (byte == '\n') return {};
    if (byte != '\r') {
      if (typed_.size() < kMaxTyped) typed_ += byte;
      return typedEcho(byte, network);
    }
    // The first CR keeps the entry; the second compares, and a mismatch gives ERROR with the
    // password unchanged. Two empty entries set an empty password.
    if (!first_) {
      first_ = std::move(typed_);
      typed_.clear();
      return say("\r\nConfirm Password:");
    }
    if (typed_ != *first_) return ended(Result::Error);
    network.answering().remotePassword = typed_;
    return ended(Result::Ok, {"Password Changed"});
  }

 private:
  std::optional<std::string> first_;
  std::string typed_;
};

class KeyEntry : public Interaction {
 public:
  InteractionStep start(RadioNetwork&) override { return say("New AES Key:"); }

  InteractionStep receive(char byte, RadioNetwork& network) override {
    // Any byte that is not a digit, CR included, ends the entry with ERROR and keeps the old key.
    if (byte < '0' || byte > '9') return ended(Result::Error);
    group_ += byte;
    // Key digits are echoed whatever typedEcho says; the third digit of a group is held back and
    // sent with its ":" or with the final line end.
    if (group_.size() < 3) return say(std::string(1, byte));
    int value = std::stoi(group_);
    group_.clear();
    // A group over 255, such as "300", echoes its last digit and ends with ERROR; the bytes taken
    // before it are not stored.
    if (value > 255) return {std::string(1, byte) + "\r\n", {}, {}, Result::Error};
    key_[received_++] = static_cast<std::uint8_t>(value);
    if (received_ < kKeyBytes) return say(std::string(1, byte) + ":");
    FakeUnit& unit = network.answering();
    // The key reaches the unit only after all 16 bytes have been taken.
    unit.settings.aesKey = key_;
    return {std::string(1, byte) + ":\r\n", {}, {"AES Key Saved"}, Result::Ok,
            unit.keySavedResult == FakeUnit::KeySavedResult::SameLine};
  }

 private:
  std::string group_;
  std::array<std::uint8_t, kKeyBytes> key_{};
  int received_ = 0;
};

class Calibration : public Interaction {
 public:
  explicit Calibration(int step) : step_(step) {}

  InteractionStep start(RadioNetwork& network) override {
    // step_ indexes both this table and the unit's calibration, so it must be 0 to 6.
    static constexpr const char* kNames[] = {"PL0", "PL1", "PL2", "PL3", "PF", "PD", "PM"};
    value_ = network.answering().calibration[step_];
    return sayLines({"Calibrating " + std::string(kNames[step_]) + ":", ",:   -1", ".:   +1",
                     "<:   -16", ">:   +16", "<CR>:   save",
                     "<ESC>:   exit and restore  " + std::to_string(value_)});
  }

  InteractionStep receive(char byte, RadioNetwork& network) override {
    struct Key {
      char key;
      int change;
    };
    static constexpr Key kKeys[] = {{',', -1}, {'.', 1}, {'<', -16}, {'>', 16}};
    // CR stores the adjusted value; ESC also ends with OK but leaves the stored value as it was.
    if (byte == '\r') network.answering().calibration[step_] = value_;
    if (byte == '\r' || byte == kEscape) return ended(Result::Ok);
    for (const Key& key : kKeys) {
      if (key.key == byte) {
        // Clamped to 0..255: 250 followed by '>' gives 255, not 266.
        value_ = std::clamp(value_ + key.change, 0, 255);
        return sayLines({std::to_string(value_)});
      }
    }
    // Any other key is ignored and sends nothing.
    return {};
  }

 private:
  static constexpr char kEscape = 27;
  int step_;
  int value_ = 0;
};

class SignalStrengthDefault : public Interaction {
 public:
  InteractionStep start(RadioNetwork&) override {
    return say(
        "*** WARNING ***\r\nThis Procedure Will change Radio Signal Strength Calibration\r\n"
        "Proceed? (y/n)");
  }

  InteractionStep receive(char byte, RadioNetwork&) override {
    // Anything but y or Y, at either question, ends with ERROR.
    if (byte != 'y' && byte != 'Y') return ended(Result::Error);
    if (++answered_ == 1) return say("\r\nSet Default Calibration? (y/n)");
    return ended(Result::Ok);
  }

 private:
  int answered_ = 0;
};

}  // namespace

std::unique_ptr<Interaction> protectedModePrompt() {
  return std::make_unique<TypedLinePrompt>(
      "Password : ", [](const std::string& typed, RadioNetwork& network) {
        FakeUnit& unit = network.answering();
        // An empty password leaves protected mode and still answers OK.
        if (typed.empty()) {
          unit.protectedMode = false;
          return ended(Result::Ok);
        }
        // Firmware below V3 also accepts its fixed password; when the password is rejected,
        // protectedMode keeps its previous value.
        bool accepted = typed == unit.advancedPassword ||
                        (!unit.hasFirmware3() && typed == kOldFirmwareRadioPassword);
        if (accepted) unit.protectedMode = true;
        return ended(accepted ? Result::Ok : Result::Error);
      });
}

std::unique_ptr<Interaction> serialNumberPrompt() {
  return std::make_unique<TypedLinePrompt>("Serial Number:",
                                           [](const std::string& typed, RadioNetwork& network) {
                                             if (!allDigits(typed)) return ended(Result::Error);
                                             network.answering().identity.serialNumber = typed;
                                             return ended(Result::Ok);
                                           });
}

std::unique_ptr<Interaction> hardwareRevisionPrompt() {
  return std::make_unique<TypedLinePrompt>("Hardware Rev:",
                                           [](const std::string& typed, RadioNetwork& network) {
                                             if (typed.empty()) return ended(Result::Error);
                                             network.answering().identity.hardwareRev = typed;
                                             return ended(Result::Ok);
                                           });
}

std::unique_ptr<Interaction> remotePasswordPrompt() { return std::make_unique<PasswordChange>(); }

std::unique_ptr<Interaction> keyPrompt() { return std::make_unique<KeyEntry>(); }

std::unique_ptr<Interaction> calibrationPrompt(int step) {
  return std::make_unique<Calibration>(step);
}

std::unique_ptr<Interaction> signalStrengthDefaultPrompt() {
  return std::make_unique<SignalStrengthDefault>();
}

}  // namespace testsupport
