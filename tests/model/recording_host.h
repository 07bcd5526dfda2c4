#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/unit_host.h"

namespace modeltest {

// A host that records what the model asked of the user interface and answers as scripted: the
// retries dialog's counts, shows and closes, the abort button (pressed from a callback), the
// connection-change warning, message boxes and the system settings page (address, units,
// security mode and key).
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

  void showRetries() override {
    retriesShown = true;
    ++retriesShows;
    events.push_back("show retries");
  }
  void closeRetries() override {
    retriesShown = false;
    events.push_back("close retries");
  }
  bool retriesVisible() const override { return retriesShown; }
  void displayRetries(int count) override {
    retryCounts.push_back(count);
    if (onDisplayRetries) onDisplayRetries(count);
  }
  bool retriesAborted() const override { return aborted; }
  void clearRetriesAborted() override { aborted = false; }
  // Presses the abort button when the dialog shows this count.
  void abortAtCount(int count) {
    onDisplayRetries = [this, count](int shown) {
      if (shown == count) aborted = true;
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

  // What happened, in order.
  int pumps = 0;
  std::function<void()> onPump;
  std::vector<std::string> events;
  bool retriesShown = false;
  int retriesShows = 0;
  std::vector<int> retryCounts;
  std::function<void(int)> onDisplayRetries;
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
};

}  // namespace modeltest
