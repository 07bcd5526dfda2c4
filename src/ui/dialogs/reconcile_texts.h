#pragma once
// The texts of the dialogs that reconcile the modem on the cable with the units of a system (a
// new unit, another unit of the system, a unit not in the system), defined once. Each is marked
// for translation in the context "Reconcile"; ReconcileText() gives the translated text.

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

namespace ui::reconcile_texts {

#define K762_RECONCILE_TEXT(name, text) \
  inline constexpr const char name[] = QT_TRANSLATE_NOOP("Reconcile", text)

// "Load New Unit": the modem is not in the system.
K762_RECONCILE_TEXT(kNewUnitCaption, "Load New Unit");
K762_RECONCILE_TEXT(kNewUnitLabel, "This is a new unit");
K762_RECONCILE_TEXT(kAddToProjectButton, "Add to project");
K762_RECONCILE_TEXT(kLoadIntoSelectedButton, "Load into selected configuration");

// "Different Unit Selected": the modem is another unit of the system.
K762_RECONCILE_TEXT(kDifferentUnitCaption, "Different Unit Selected");
K762_RECONCILE_TEXT(kDifferentUnitLabel,
                    "The unit your are trying to load is not the same as the selected unit.");
K762_RECONCILE_TEXT(kConnectedUnit, "Connected Unit:");
K762_RECONCILE_TEXT(kConfiguration, "Configuration: ");
K762_RECONCILE_TEXT(kSerialPrefix, "SN: ");
K762_RECONCILE_TEXT(kGoToConfigurationButton, "Go to configuration && Load");

// "Configuration not in this project": a write found a modem that is not in the system.
K762_RECONCILE_TEXT(kNoConfigCaption, "Configuration not in this project");
K762_RECONCILE_TEXT(kNoConfigLabel, "The connected unit is not in this project");
K762_RECONCILE_TEXT(kOptions, "Options");
K762_RECONCILE_TEXT(kWriteIntoNewUnitItem, "Write selected configuration into new unit.");
K762_RECONCILE_TEXT(kAddAsNewUnitItem, "Add as new unit.");

#undef K762_RECONCILE_TEXT

inline QString ReconcileText(const char* text) {
  return QCoreApplication::translate("Reconcile", text);
}

}  // namespace ui::reconcile_texts
