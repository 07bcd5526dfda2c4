#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/unit/unit_host.h"

namespace modeltest {

// A host that records what the model asked of the user interface and answers as scripted: the
// retries dialog's counts, shows and closes, the abort button (pressed from a callback), the
// connection-change warning, message boxes, the system settings page (address, units,
// security mode and key), the wait cursor, the password, field-entry, address-filter and
// calibration dialogs and the stream monitor.
class RecordingHost : public model::UnitHost {
 public:
  struct Message {
    model::MessageKind kind;
    model::MessageButtons buttons;
    std::string text;
  };

  void pumpEvents() override {
    ++pumps;
    if (onPump) onPump();
  }

  // Each count the window showed, in order; the window shows at the first.
  void showRetries(int failedTries) override {
    if (!retriesShown) {
      retriesShown = true;
      ++retriesShows;
      events.push_back("show retries");
    }
    retryCounts.push_back(failedTries);
    if (onShowRetries) onShowRetries(failedTries);
  }
  void closeRetries() override {
    retriesShown = false;
    events.push_back("close retries");
  }
  bool retriesVisible() const override { return retriesShown; }
  bool retriesAborted() const override { return aborted; }
  void clearRetriesAborted() override { aborted = false; }
  // Presses the abort button when the window shows this count: the window closes, as the real
  // one does.
  void abortAtCount(int count) {
    onShowRetries = [this, count](int shown) {
      if (shown != count) return;
      aborted = true;
      retriesShown = false;
    };
  }

  bool confirmLinkChanges(int kind, const std::string& summary) override {
    warnings.push_back({kind, summary});
    return proceedWithLinkChanges;
  }

  model::MessageAnswer message(model::MessageKind kind, model::MessageButtons buttons,
                               const std::string& text) override {
    messages.push_back({kind, buttons, text});
    return messageAnswer;
  }

  int systemAddressChoice(int system, int unit) override {
    addressDialogs.push_back({system, unit});
    return addressChoice;
  }
  int systemAddress() const override { return pageSystemAddress; }
  void setSystemAddress(int address) override {
    pageSystemAddress = address;
    events.push_back("page address " + std::to_string(address));
  }
  int unitCount() const override { return units; }
  int systemSecurityMode() const override { return securityMode; }
  model::TAESKey systemKey() const override { return key; }

  void beginWaitCursor() override {
    ++cursorDepth;
    ++cursorShows;
  }
  void endWaitCursor() override { --cursorDepth; }

  // Dialogs answer from their queues; an empty queue cancels.
  model::PasswordAnswer askPassword(const model::PasswordRequest& request) override {
    passwordRequests.push_back(request);
    if (passwordAnswers.empty()) return {true, request.initialText};
    model::PasswordAnswer answer = passwordAnswers.front();
    passwordAnswers.pop_front();
    return answer;
  }
  model::FieldEntryAnswer enterField(const model::FieldEntryRequest& request) override {
    fieldRequests.push_back(request);
    if (fieldAnswers.empty()) return {};
    model::FieldEntryAnswer answer = fieldAnswers.front();
    fieldAnswers.pop_front();
    return answer;
  }
  std::optional<int> filterUnitAddress() override {
    ++filterShows;
    return filterAnswer;
  }
  // Moves the scroll bar to each of calibrationMoves in turn, noting what the unit reported.
  bool calibrate(const std::string& caption, model::CalibrationControl& control) override {
    calibrationCaptions.push_back(caption);
    calibrationValues.push_back(control.value());
    for (int position : calibrationMoves) calibrationValues.push_back(control.moveTo(position));
    return calibrationSave;
  }

  // The monitor runs until finishStream() tells it to stop; onStreamText may call that.
  void openStreamMonitor(const std::string& caption) override {
    streamCaptions.push_back(caption);
    streamText.clear();
    streamRunning = true;
  }
  void addStreamText(const std::string& text) override {
    streamText += text;
    if (onStreamText) onStreamText(streamText);
  }
  void showStreamMonitor() override { ++streamShows; }
  bool streamMonitorRunning() const override { return streamRunning; }
  // Presses "&Finish" once the monitor holds the text.
  void finishStreamAt(const std::string& text) {
    onStreamText = [this, text](const std::string& all) {
      if (all.find(text) != std::string::npos) streamRunning = false;
    };
  }

  // What happened, in order.
  int pumps = 0;
  std::function<void()> onPump;
  std::vector<std::string> events;
  bool retriesShown = false;
  int retriesShows = 0;
  std::vector<int> retryCounts;
  std::function<void(int)> onShowRetries;
  bool aborted = false;
  std::vector<std::pair<int, std::string>> warnings;
  bool proceedWithLinkChanges = true;
  std::vector<Message> messages;
  model::MessageAnswer messageAnswer = model::MessageAnswer::Ok;
  std::vector<std::pair<int, int>> addressDialogs;
  int addressChoice = -1;
  int pageSystemAddress = 0;
  int units = 1;
  int securityMode = 0;
  model::TAESKey key{};
  int cursorDepth = 0;
  int cursorShows = 0;
  std::vector<model::PasswordRequest> passwordRequests;
  std::deque<model::PasswordAnswer> passwordAnswers;
  std::vector<model::FieldEntryRequest> fieldRequests;
  std::deque<model::FieldEntryAnswer> fieldAnswers;
  int filterShows = 0;
  std::optional<int> filterAnswer;
  std::vector<std::string> calibrationCaptions;
  std::vector<int> calibrationValues;
  std::vector<int> calibrationMoves;
  bool calibrationSave = true;
  std::vector<std::string> streamCaptions;
  std::string streamText;
  bool streamRunning = false;
  int streamShows = 0;
  std::function<void(const std::string&)> onStreamText;
};

}  // namespace modeltest
