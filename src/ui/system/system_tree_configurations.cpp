// What the system tree does to the units' configurations: copied, pasted and their serial number
// cleared from the context menu, and the system's own settings (address, security, advanced
// access) applied to every unit; the unit models read the system settings through SystemSource.
#include <QTreeWidget>

#include "model/unit/unit_tables.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_texts.h"
#include "ui/system/system_tree.h"
#include "ui/system/system_tree_items.h"
#include "ui/system/unit_exchange.h"

namespace ui {

// --- Configurations ---

void TFrame_Connections::CopyConfiguration(QTreeWidgetItem* node) {
  if (TFrame_Modem* page = UnitFrameOfNode(node)) ClipboardConfiguration = page->UnitText();
}

void TFrame_Connections::PasteConfiguration(QTreeWidgetItem* node) {
  TFrame_Modem* page = UnitFrameOfNode(node);
  if (page == nullptr || ClipboardConfiguration.empty()) return;
  if (!page->LoadUnitText(ClipboardConfiguration)) return;
  // The pasted text brings the source unit's system address and encryption; the system's own
  // apply to this unit as to every other.
  ApplySystemSettings(page->Unit(), page);
  page->SetModifiedUnsynchronised(true);
  SetModified();
}

void TFrame_Connections::ClearSerialNumber(QTreeWidgetItem* node) {
  TFrame_Modem* page = UnitFrameOfNode(node);
  if (page == nullptr) return;
  if (message(model::MessageKind::Warning, model::MessageButtons::YesNo,
              SystemTexts::ClearSerialNumberQuestion(page->Unit().Name)) !=
      model::MessageAnswer::Yes)
    return;
  page->Unit().Reset();
  unit_exchange::ShowNewIdentity(*page);
}

// --- Settings of the whole system ---

bool TFrame_Connections::SetAdvancedMode(bool on) {
  for (QTreeWidgetItem* node : GetUnitNodes())
    if (TFrame_Modem* page = AsUnit(node)->Page()) page->SetAdvancedAccess(on);
  SetAdvancedFlag(on);
  return AdvancedMode_;
}

void TFrame_Connections::SetAdvancedFlag(bool on) {
  AdvancedMode_ = on;
  if (owner_ != nullptr) owner_->SetAdvancedIndicator(on);
}

void TFrame_Connections::SetUseGlobalSecurity(bool on) {
  UseGlobalSecurity = on;
  for (QTreeWidgetItem* node : GetUnitNodes()) {
    UnitItem* item = AsUnit(node);
    if (item->Page() != nullptr)
      item->Page()->SetUseGlobalSecurity(on);
    else
      item->Unit().CheckSecurityOnRead = on;
  }
}

void TFrame_Connections::ApplySystemSettings(model::TK762Runit& unit, TFrame_Modem* page) const {
  unit.SetSystemAddress(model::kSystemAddressRegister, systemPage_.GetSystemAddress());
  if (UseGlobalSecurity)
    unit.Edited.Configuration.Encryption = static_cast<std::uint8_t>(systemPage_.GetEncryption());
  if (page != nullptr) page->RefreshControls();
}

void TFrame_Connections::ApplySystemSettingsToUnits() {
  for (QTreeWidgetItem* node : GetUnitNodes()) {
    UnitItem* item = AsUnit(node);
    ApplySystemSettings(item->Unit(), item->Page());
  }
}

void TFrame_Connections::BroadcastUnitEvent(model::TK762Runit& unit, int portPlusOne,
                                            model::TConnectionChannel channel) {
  for (QTreeWidgetItem* node : GetUnitNodes())
    if (TFrame_Modem* page = AsUnit(node)->Page())
      page->UnitEventChanged(unit, portPlusOne, channel);
}

// --- SystemSource ---

int TFrame_Connections::systemAddress() const { return systemPage_.GetSystemAddress(); }
void TFrame_Connections::setSystemAddress(int address) { systemPage_.SetSystemAddress(address); }
int TFrame_Connections::systemSecurityMode() const { return systemPage_.GetSecurityMode(); }
model::TAESKey TFrame_Connections::systemKey() const { return systemPage_.GetAESKey(); }

}  // namespace ui
