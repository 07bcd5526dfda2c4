#pragma once
// An over-radio session of system mode: the unit on the cable (the local unit, the parent of a
// connection of the system tree) dials along the connection's path, and the unit the connection
// reaches (the remote unit) is configured through the local unit's link, its page current, until
// the session ends.
//
// The session holds the connection node and the two pages while it runs; the tree must not free
// them meanwhile (Delete is refused, New and Open end the session first: HoldsNode, HoldsPage).
// It talks to the tree and the main window through RadioSessionTree.

#include <QPointer>

#include "model/routing/routing_paths.h"

class QTreeWidgetItem;
class QWidget;

namespace ui {

class TFrame_Modem;

// What a session needs from the tree and the main window.
class RadioSessionTree {
 public:
  virtual ~RadioSessionTree() = default;
  // The parent of the session's message boxes.
  virtual QWidget* DialogParent() = 0;
  // Selects the node as the session's own move, without a question; with `show` the main window
  // shows the node's page (the settings page for the root, a unit's page for a unit).
  virtual void SelectNode(QTreeWidgetItem* node, bool show) = 0;
  // The main window shows the unit's page.
  virtual void ShowPage(TFrame_Modem& page) = 0;
  virtual void Repaint() = 0;
  // The session started or ended: the main window's caption and menus follow.
  virtual void RemoteConnected() = 0;
  virtual void RemoteDisconnected() = 0;
};

// A connection of the tree as a session starts on it.
struct SessionConnection {
  QTreeWidgetItem* connection = nullptr;  // the connection node
  QTreeWidgetItem* localNode = nullptr;   // its unit node
  TFrame_Modem* local = nullptr;          // that unit's page
  QTreeWidgetItem* remoteNode = nullptr;  // the node of the unit it reaches
  TFrame_Modem* remote = nullptr;         // that unit's page; none: no session
  model::TRoutingPath path;
};

class RadioSession {
 public:
  explicit RadioSession(RadioSessionTree& tree) : tree_(tree) {}

  bool Active() const { return active_; }
  QTreeWidgetItem* ConnectionNode() const { return active_ ? connection_ : nullptr; }
  TFrame_Modem* LocalPage() const;
  TFrame_Modem* RemotePage() const;
  // Whether the running session uses the node (its connection, or the unit node of either end)
  // or the page.
  bool HoldsNode(const QTreeWidgetItem* node) const;
  bool HoldsPage(const TFrame_Modem* page) const;

  // Starts a session on the connection: checks the modem on the cable, dials, and shows the
  // remote page. Both ends wait longer for answers by 1.5 s per repeater of the path. True when the session runs; otherwise the user was told why (or cancelled the
  // remote unit's password) and both pages are back on their cables.
  bool Connect(const SessionConnection& connection);
  // Hangs the remote unit up and ends the session, selecting `select` (by default the local
  // unit's node) afterwards. When the hang-up fails and `ask` is set, the user may keep the
  // session (its connection is selected again): false then. True when no session runs afterwards.
  bool Disconnect(bool ask, QTreeWidgetItem* select = nullptr);
  // Ends the session without talking to the modems; `select` (by default the local unit's node)
  // is selected and shown afterwards.
  void End(QTreeWidgetItem* select = nullptr);

  // The user chose another node of the tree while the session runs: the session's own connection
  // stays as it is (false); any other asks whether to disconnect. No selects the connection again
  // (false); Yes disconnects, and true when the session ended: the caller then shows the node the
  // user chose, which stays selected.
  bool LeaveForNode(QTreeWidgetItem* node);

  // A read, write or other exchange of the remote page failed on a plain answer, where the remote
  // unit's prefixed one belonged. With `compare`, when the remote unit's identification was
  // answered whole by the modem on the cable and that modem is the local unit, the radio link was
  // lost: the session ends without a word. Otherwise the message names the modem on the cable (as
  // far as it named itself) and the local unit, and the session stays.
  void ReportLocalModemMismatch(bool compare);

 private:
  void BackOnCable(TFrame_Modem* page);

  RadioSessionTree& tree_;
  bool active_ = false;
  QTreeWidgetItem* connection_ = nullptr;
  QTreeWidgetItem* localNode_ = nullptr;
  QTreeWidgetItem* remoteNode_ = nullptr;
  QPointer<TFrame_Modem> local_;
  QPointer<TFrame_Modem> remote_;
};

}  // namespace ui
