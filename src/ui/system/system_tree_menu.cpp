// The system tree's context menu: its items, the rules that show and enable them for the node, the
// commands they run, and the right click, Space and menu key that pop it up; Delete and F2 on the
// tree.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

#include <exception>

#include "ui/system/system_connections.h"
#include "ui/system/system_texts.h"
#include "ui/system/system_tree.h"
#include "ui/system/system_tree_items.h"
#include "ui/widgets/message_box.h"

namespace ui {

using systemtree::ContextItem;

namespace {

// Space and this key open the menu from the keyboard, on key release (see eventFilter).
constexpr int kContextMenuKey = Qt::Key_Menu;

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Builds the menu once. Each offered item gets an action stored in contextActions_ at its
// ContextItem index, and triggering an action runs RunMenuCommand with that item.
void TFrame_Connections::BuildPopupMenu() {
  PopupMenu_Connection = new QMenu(this);
  PopupMenu_Connection->setObjectName(QStringLiteral("PopupMenu_Connection"));
  // Every slot starts as nullptr. Sort is not offered, so its slot stays null;
  // ContextAction(ContextItem::Sort) returns null, and UpdatePopupMenu skips it.
  contextActions_.assign(static_cast<std::size_t>(ContextItem::Count), nullptr);
  // The items whose commands the tree runs itself; the session's, the connections' and the
  // reports' come with them.
  static constexpr std::pair<ContextItem, const char*> kOffered[] = {
      {ContextItem::AddUnit, "Context_AddUnit"},
      {ContextItem::EditUnitName, "Context_EditUnitName"},
      {ContextItem::Report, "Context_Report"},
      {ContextItem::CopyConfiguration, "Context_CopyConfiguration"},
      {ContextItem::PasteConfiguration, "Context_PasteConfiguration"},
      {ContextItem::AddConnection, "Context_AddConnection"},
      {ContextItem::EditConnection, "Context_EditConnection"},
      {ContextItem::RSSI, "Context_RSSI"},
      {ContextItem::BER, "Context_BER"},
      {ContextItem::RemoteConfig, "Context_RemoteConfig"},
      {ContextItem::Disconnect, "Context_Disconnect"},
      {ContextItem::Remove, "Context_Remove"},
      {ContextItem::ClearSerialNumber, "Context_ClearSerialNumber"},
      {ContextItem::ExchangeSerialNumber, "Context_ExchangeSerialNumber"},
  };
  for (const auto& [item, name] : kOffered) {
    // The serial number commands come last in kOffered, so this separator sets them apart as a
    // group at the end of the menu.
    if (item == ContextItem::ClearSerialNumber) PopupMenu_Connection->addSeparator();
    QAction* action = PopupMenu_Connection->addAction(
        Text(SystemTexts::kContextCaptions[static_cast<std::size_t>(item)]));
    action->setObjectName(QString::fromLatin1(name));
    // The init-capture copies the enum value, so each action keeps its own item after the loop has
    // moved on.
    connect(action, &QAction::triggered, this, [this, item = item] { RunMenuCommand(item); });
    contextActions_[static_cast<std::size_t>(item)] = action;
  }
  // With WidgetShortcut the key only triggers Remove while the menu itself has focus. On the tree,
  // Delete comes from deleteKey_ below.
  contextActions_[static_cast<std::size_t>(ContextItem::Remove)]->setShortcut(
      QKeySequence::Delete);
  contextActions_[static_cast<std::size_t>(ContextItem::Remove)]->setShortcutContext(
      Qt::WidgetShortcut);
  // Delete and F2 work on the tree whatever the menu shows; an edit in progress keeps its keys.
  deleteKey_ = new QAction(this);
  deleteKey_->setShortcut(QKeySequence::Delete);
  deleteKey_->setShortcutContext(Qt::WidgetShortcut);
  // Delete with nothing selected does nothing. Otherwise Remove runs on the node MenuNode returns.
  connect(deleteKey_, &QAction::triggered, this, [this] {
    if (SelectedNode() != nullptr) RunMenuCommand(ContextItem::Remove);
  });
  renameKey_ = new QAction(this);
  renameKey_->setShortcut(Qt::Key_F2);
  renameKey_->setShortcutContext(Qt::WidgetShortcut);
  // F2 gives the selected node straight to EditUnitName, without going through MenuNode.
  connect(renameKey_, &QAction::triggered, this, [this] { EditUnitName(SelectedNode()); });
  TreeView_Connections->addAction(deleteKey_);
  TreeView_Connections->addAction(renameKey_);
}

QAction* TFrame_Connections::ContextAction(ContextItem item) const {
  return contextActions_[static_cast<std::size_t>(item)];
}

// Unit-specific and connection-specific fields stay false unless the node casts to that kind of
// item. For example, a unit whose stored serial number is 0 leaves unitHasSerial false, which
// hides Clear Serial Number.
void TFrame_Connections::UpdatePopupMenu(QTreeWidgetItem* node) {
  systemtree::ContextMenuState state;
  state.node = NodeKind(node);
  state.session = RemoteSession;
  state.unitCount = UnitCount();
  state.clipboardHoldsConfiguration = !ClipboardConfiguration.empty();
  if (const UnitItem* unit = AsUnit(node))
    state.unitHasSerial = unit->Unit().StoredIdentity.SerialNumber != 0;
  if (const ConnectionItem* connection = AsConnection(node))
    state.connectionAssociated = connection->Associated() != nullptr;
  for (std::size_t i = 0; i < contextActions_.size(); ++i) {
    QAction* action = contextActions_[i];
    if (action == nullptr) continue;
    const systemtree::ContextItemState item =
        systemtree::ContextItemFor(static_cast<ContextItem>(i), state);
    action->setVisible(item.visible);
    action->setEnabled(item.enabled);
  }
}

// The popup does not block, so the clicked node, or null on empty space, is kept in pendingNode_.
// The chosen command then runs on that node.
void TFrame_Connections::PopupAt(const QPoint& viewportPoint) {
  QTreeWidgetItem* node = TreeView_Connections->itemAt(viewportPoint);
  // A right click selects, as a left click does.
  if (node != nullptr) SelectNode(node);
  pendingNode_ = node;
  UpdatePopupMenu(node);
  PopupMenu_Connection->popup(TreeView_Connections->viewport()->mapToGlobal(viewportPoint));
}

// The pending node is used once and then cleared. Later commands fall back to the selected node.
QTreeWidgetItem* TFrame_Connections::MenuNode() {
  QTreeWidgetItem* node = pendingNode_ != nullptr ? pendingNode_ : SelectedNode();
  pendingNode_ = nullptr;
  return node;
}

// Any std::exception from a command is shown as an error. selectionChanged is emitted after every
// command, including one that failed or did nothing.
void TFrame_Connections::RunMenuCommand(ContextItem item) {
  try {
    QTreeWidgetItem* node = MenuNode();
    switch (item) {
      case ContextItem::AddUnit: AddUnitNode(); break;
      case ContextItem::EditUnitName: EditUnitName(node); break;
      case ContextItem::CopyConfiguration: CopyConfiguration(node); break;
      case ContextItem::PasteConfiguration: PasteConfiguration(node); break;
      case ContextItem::Remove: DeleteNode(node); break;
      case ContextItem::ClearSerialNumber: ClearSerialNumber(node); break;
      case ContextItem::Report: connections_->ReportNode(node); break;
      case ContextItem::AddConnection: connections_->AddConnection(node); break;
      case ContextItem::EditConnection: connections_->EditConnection(node); break;
      case ContextItem::ExchangeSerialNumber: connections_->ExchangeSerialNumber(node); break;
      // The session's items run as the main window's commands, with the window locked.
      case ContextItem::RemoteConfig:
        // The node is selected first so that the main window's command sees it as the current
        // node.
        SelectNode(node);
        emit connections_->remoteConfigRequested();
        break;
      // Disconnect acts on the session itself, so the node is not used.
      case ContextItem::Disconnect: emit connections_->disconnectRequested(); break;
      case ContextItem::BER:
        SelectNode(node);
        emit connections_->berRequested();
        break;
      case ContextItem::RSSI:
        // Run as the menu's RSSI runs, on the node the click selected, with the window locked.
        if (SelectNode(node) && RunRSSICommand) RunRSSICommand();
        break;
      default: break;
    }
  } catch (const std::exception& error) {
    ShowError(this, error.what());
  }
  emit selectionChanged();
}

// editing is true while a line edit inside the tree has focus, as during a rename. Right clicks
// and Space then go to the editor instead of opening the menu.
bool TFrame_Connections::eventFilter(QObject* watched, QEvent* event) {
  const bool editing = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr &&
                       TreeView_Connections->isAncestorOf(QApplication::focusWidget());
  if (watched == TreeView_Connections->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton && !editing) {
      PopupAt(mouse->position().toPoint());
      // The press is consumed so that the view does not handle the right click as well.
      return true;
    }
  }
  if (watched == TreeView_Connections && event->type() == QEvent::KeyRelease && !editing) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == kContextMenuKey) {
      QTreeWidgetItem* node = SelectedNode();
      const QRect row = node != nullptr ? TreeView_Connections->visualItemRect(node) : QRect();
      // The menu opens at half the widget's width from the row's left edge, on the row's centre
      // line; for example, with width 300 and a row starting at 20, x is 170. With no selection it
      // opens near the top, at (width/2, 10).
      const QPoint point = node != nullptr
                               ? QPoint(row.left() + width() / 2, row.center().y())
                               : QPoint(width() / 2, 10);
      // With the pending node cleared, the chosen command acts on the selected node.
      pendingNode_ = nullptr;
      UpdatePopupMenu(node);
      PopupMenu_Connection->popup(TreeView_Connections->viewport()->mapToGlobal(point));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ui
