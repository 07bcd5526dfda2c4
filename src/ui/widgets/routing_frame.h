#pragma once
// The routing path editor: six repeater combos, the destination combo and the destination port,
// embedded in the routing dialog, the dial-path dialog and the connection dialog. The rules of
// the entries are RoutingEntries'; the frame shows them and hands it what the user types.

#include <QWidget>

#include <array>

#include "model/routing/routing_paths.h"
#include "ui/widgets/routing_entries.h"

class QComboBox;
class QGroupBox;
class QLabel;

namespace ui {

class TFrame_Routing : public QWidget {
  Q_OBJECT

 public:
  explicit TFrame_Routing(QWidget* parent = nullptr);

  // Shows or hides the port combo and its caption.
  void SetPortVisible(bool visible);
  // 0 RS232, 1 RS485; and whether the user may change it.
  void SetPortIndex(int index);
  void SetPortEnabled(bool enabled);
  // Shows "0" in the first repeater (until the next SetPath).
  void SetFirstRepeaterZero(bool flag);
  // Excludes 0 as destination: the destination list runs from 1.
  void SetExcludeAddressZero(bool flag);
  // The destination, with bit 7 for the RS485 port, that an empty path shows.
  void SetDefaultDestination(std::uint8_t destination);
  std::uint8_t DefaultDestination() const { return entries_.DefaultDestination(); }

  void SetPath(const model::TRoutingPath& path);
  // The repeaters in use, the destination (bit 7 for RS485), then -1.
  model::TRoutingPath GetPath() const;
  model::TRoutingPath ReadPath() const { return GetPath(); }
  // The destination address without port bit; -1 when there is none.
  int GetDestinationAddress() const { return entries_.GetDestinationAddress(); }
  // The addresses that repeat in the path; empty when none does.
  const model::RoutingPaths::TAddressSet& DuplicateSet() const { return entries_.DuplicateSet(); }
  // The same as text, "7, 12".
  QString Duplicates() const;
  // Sets the destination as if the user had chosen it: the path is checked and OnChange fires.
  void EnterDestination(int address);

 signals:
  // After every change the user makes to an address, once it is applied and checked.
  void OnChange();

 private:
  void BuildControls();
  QWidget* BuildEntry(int n, QLabel* label, QComboBox* combo);
  void FillDestinationItems();
  void ComboBox_UnitXChange(int n, const QString& text);
  void Render();

  RoutingEntries entries_;
  std::array<QComboBox*, RoutingEntries::kDestination + 1> Combos{};  // [0] unused
  std::array<QLabel*, RoutingEntries::kDestination + 1> Labels{};     // [0] unused
  QGroupBox* GroupBox_path;
  QGroupBox* GroupBox_DestinationUnit;
  QLabel* Label_Port;
  QComboBox* ComboBox_Port;
  bool updating_ = false;
};

}  // namespace ui
