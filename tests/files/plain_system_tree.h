#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/system_file_host.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_host.h"
#include "model/unit/unit_model.h"

namespace filestest {

// The system tree, its unit pages and the settings page as plain objects: units in order with
// their connections, the settings record and the advanced flag. Message boxes are recorded and
// answered (questions with questionAnswer); the password dialog answers from its queue, an empty
// queue or a nullopt in it cancelling.
class PlainSystemTree : public files::SystemFileHost {
 public:
  struct Node {
    std::unique_ptr<model::TK762Runit> unit;  // null for a node without a page
    std::vector<model::TRoutingPathTreeViewObj> connections;
  };
  struct Message {
    model::MessageKind kind;
    model::MessageButtons buttons;
    std::string text;
  };

  files::TSystemSettings systemSettings() override { return settings; }
  bool advancedMode() const override { return advanced; }
  std::vector<files::SystemFileUnit> units() const override {
    // Sized beforehand: the benchmark of a system file's save counts this host's work too.
    std::vector<files::SystemFileUnit> views;
    views.reserve(nodes.size());
    for (const Node& node : nodes) {
      files::SystemFileUnit view{node.unit.get(), {}};
      view.connections.reserve(node.connections.size());
      for (const auto& connection : node.connections) view.connections.push_back(&connection);
      views.push_back(std::move(view));
    }
    return views;
  }

  std::unique_ptr<model::TK762Runit> newUnit() override {
    return std::make_unique<model::TK762Runit>(host);
  }
  void replaceSystem(files::LoadedSystem system) override {
    ++replacements;
    settings = system.settings;
    advanced = system.advancedMode;
    nodes.clear();
    nodes.reserve(system.units.size());
    for (files::LoadedUnit& loaded : system.units)
      nodes.push_back({std::move(loaded.unit), std::move(loaded.connections)});
  }

  model::MessageAnswer message(model::MessageKind kind, model::MessageButtons buttons,
                               const std::string& text) override {
    messages.push_back({kind, buttons, text});
    return buttons == model::MessageButtons::Ok ? model::MessageAnswer::Ok : questionAnswer;
  }
  std::optional<std::string> askPassword() override {
    ++passwordQuestions;
    if (passwords.empty()) return std::nullopt;
    std::optional<std::string> answer = passwords.front();
    passwords.pop_front();
    return answer;
  }

  // A unit node with a fresh unit model of that name.
  model::TK762Runit& AddUnit(const std::string& name) {
    nodes.push_back({newUnit(), {}});
    nodes.back().unit->Name = name;
    return *nodes.back().unit;
  }
  void AddConnection(const std::string& path, const std::string& association) {
    model::TRoutingPathTreeViewObj connection;
    connection.SetText(path);
    connection.AssociatedName = association;
    nodes.back().connections.push_back(connection);
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const Message& m : messages) texts.push_back(m.text);
    return texts;
  }

  model::NullUnitHost host;
  files::TSystemSettings settings;
  bool advanced = false;
  std::vector<Node> nodes;
  int replacements = 0;
  std::vector<Message> messages;
  model::MessageAnswer questionAnswer = model::MessageAnswer::Ok;
  std::deque<std::optional<std::string>> passwords;
  int passwordQuestions = 0;
};

// The values a file keeps of a unit: its configuration (as its text), identity and flags, port,
// retries and connections.
inline std::string UnitRecord(const model::TK762Runit& unit,
                              const std::vector<model::TRoutingPathTreeViewObj>& connections) {
  const model::TUnitIdentification& id = unit.StoredIdentity;
  std::string record =
      unit.Name + "|" + std::to_string(id.SerialNumber) + "|" + std::to_string(id.RadioVariant) +
      "|" + std::to_string(id.RadioBoardType) + "|" + id.ModemFirmware + "|" + id.Date + "|" +
      id.RadioFirmware + "|" + std::to_string(unit.ConfigurationRead) +
      std::to_string(unit.Firmware3Features) + "|COM" + std::to_string(unit.OwnLink->CommPort) +
      "|" + std::to_string(unit.RetryLimitOverRadio) + "|" + unit.ConfigurationText();
  for (const auto& connection : connections)
    record += "|" + connection.AsText() + ">" + connection.AssociatedName;
  return record;
}

}  // namespace filestest
