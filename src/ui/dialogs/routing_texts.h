/*
 * Holds the user-visible strings of the routing dialog, the dial-path dialog, the priority list
 * and the association dialogs as constexpr C strings. QT_TR_NOOP only marks each literal for
 * translation extraction and leaves the pointer as the plain English text, so the constant can be
 * used at compile time and translated later where it is shown. Each dialog shares one spelling
 * with every other place that shows the same text.
 */
#pragma once
// The texts of the routing dialogs, defined once and spelt exactly as users see them; each is
// passed through tr() where it is shown, and tests compare with the literal text.

#include <QtGlobal>

namespace ui::RoutingTexts {

// The routing dialog and the dial-path dialog.
inline constexpr const char* kRoutingCaption = QT_TR_NOOP("Routing");
inline constexpr const char* kProtocolRange = QT_TR_NOOP("Protocol Address Range");
inline constexpr const char* kFirstAddress = QT_TR_NOOP("First Address");
inline constexpr const char* kLastAddress = QT_TR_NOOP("Last Address");
// Ends in ": " so a unit number or range can follow directly.
inline constexpr const char* kDestinationUnits = QT_TR_NOOP("Destination units: ");
// The spaces on both sides let it sit straight between two address texts, as in "100 to 120".
inline constexpr const char* kRangeTo = QT_TR_NOOP(" to ");
// Begins with " - " because it is appended after other text rather than shown alone.
inline constexpr const char* kAddressesAbove127 = QT_TR_NOOP(" - addresses above 127 are invalid");
// The "&" marks the letter that becomes the button's Alt shortcut, as in the other "&" texts.
inline constexpr const char* kOK = QT_TR_NOOP("&OK");
inline constexpr const char* kCancel = QT_TR_NOOP("&Cancel");

// The priority list.
inline constexpr const char* kPathsCaption = QT_TR_NOOP("Optimal Path Routing");
inline constexpr const char* kAdd = QT_TR_NOOP("&Add");
// The same word as kAdd but without the shortcut marker.
inline constexpr const char* kAddItem = QT_TR_NOOP("Add");
inline constexpr const char* kEdit = QT_TR_NOOP("&Edit");
inline constexpr const char* kDelete = QT_TR_NOOP("&Delete");
inline constexpr const char* kDeleteHint = QT_TR_NOOP("Remove the currently selected path");
inline constexpr const char* kDeleteAll = QT_TR_NOOP("Delete &All");
inline constexpr const char* kDeleteAllHint = QT_TR_NOOP("Remove all paths from this table");
inline constexpr const char* kPriority = QT_TR_NOOP("Priority");
inline constexpr const char* kInsertHigher = QT_TR_NOOP("Insert Higher");
inline constexpr const char* kInsertLower = QT_TR_NOOP("Insert Lower");
inline constexpr const char* kIncrease = QT_TR_NOOP("Increase");
inline constexpr const char* kDecrease = QT_TR_NOOP("Decrease");
inline constexpr const char* kForceSort = QT_TR_NOOP("Force Priority Sort");
inline constexpr const char* kOKHint = QT_TR_NOOP("Save table and close");
inline constexpr const char* kCancelHint = QT_TR_NOOP("Quit without saving changes");
// Ten headings in column order, matching the column enum of the priority list: 0 Priority, 1
// Protocol, six Repeater headings for columns 2 to 7 (one per repeater slot), 8 Dest Unit(s) and 9
// Port.
inline constexpr const char* kColumns[] = {
    QT_TR_NOOP("Priority"), QT_TR_NOOP("Protocol Address(es)"), QT_TR_NOOP("Repeater"),
    QT_TR_NOOP("Repeater"), QT_TR_NOOP("Repeater"),             QT_TR_NOOP("Repeater"),
    QT_TR_NOOP("Repeater"), QT_TR_NOOP("Repeater"),             QT_TR_NOOP("Dest Unit(s)"),
    QT_TR_NOOP("Port")};
inline constexpr const char* kNoMorePaths = QT_TR_NOOP("No more paths available");
// Ends in "than " so the priority number can be appended.
inline constexpr const char* kCannotInsertLower =
    QT_TR_NOOP("Can not make insert path at lower priority than ");
inline constexpr const char* kRemoveAll = QT_TR_NOOP("Remove all paths from list?");
// The doubled CR LF leaves a blank line between the warning and the question in the message box.
inline constexpr const char* kChangesLost =
    QT_TR_NOOP("Changes have been made and will be lost!\r\n\r\nContinue to close?");

// The association dialogs.
inline constexpr const char* kAssociationCaption = QT_TR_NOOP("Association Connection");
inline constexpr const char* kUnitName = QT_TR_NOOP("Unit Name");
inline constexpr const char* kAddr = QT_TR_NOOP("Addr");
inline constexpr const char* kRemoteAccessDisabled =
    QT_TR_NOOP("Warning: Remote Access is disabled!");
inline constexpr const char* kNoUnit = QT_TR_NOOP("-- No Unit --");
inline constexpr const char* kNoAssociatedUnit = QT_TR_NOOP("No associated unit");
inline constexpr const char* kIdenticalPath = QT_TR_NOOP("An identical path allready exists");
// The name a screen reader reads for the list of units, which has no label beside it.
inline constexpr const char* kUnits = QT_TR_NOOP("Units");

}  // namespace ui::RoutingTexts
