#pragma once
// The nodes of the system tree that hold data: a unit node (its unit model, and its page once
// built) and a connection node (its path and the unit it reaches). Private to the tree.

#include <QPointer>
#include <QTreeWidgetItem>

#include <memory>

#include "model/link/serial_link.h"
#include "model/routing/routing_path_obj.h"
#include "model/unit/unit_model.h"
#include "ui/pages/modem_page.h"
#include "ui/system/caption_order.h"
#include "ui/system/system_tree.h"

namespace ui {

// Siblings sort by their captions: units among units, connections among a unit's connections.
inline bool CaptionBefore(const QTreeWidgetItem& a, const QTreeWidgetItem& b) {
  return systemtree::CompareCaptions(a.text(0).toStdString(), b.text(0).toStdString()) < 0;
}

// A unit node: the unit model, alone until its page is built, then inside its page.
class UnitItem : public QTreeWidgetItem {
 public:
  explicit UnitItem(std::unique_ptr<model::TK762Runit> unit) : unit_(std::move(unit)) {
    setFlags(flags() | Qt::ItemIsEditable);
  }
  ~UnitItem() override { delete page_; }
  bool operator<(const QTreeWidgetItem& other) const override {
    return CaptionBefore(*this, other);
  }

  model::TK762Runit& Unit() const { return page_ != nullptr ? page_->Unit() : *unit_; }
  TFrame_Modem* Page() const { return page_; }
  // Hands the unit model to its new page.
  std::unique_ptr<model::TK762Runit> TakeUnit() { return std::move(unit_); }
  void SetPage(TFrame_Modem* page) { page_ = page; }

  // The unit's port and over-radio retries as the system file last had them: the file keeps
  // both, so a change of either is unsaved work.
  void MarkLinkSaved() {
    savedPort_ = Unit().OwnLink->CommPort;
    savedRetries_ = Unit().RetryLimitOverRadio;
  }
  bool LinkChanged() const {
    return Unit().OwnLink->CommPort != savedPort_ || Unit().RetryLimitOverRadio != savedRetries_;
  }

 private:
  std::unique_ptr<model::TK762Runit> unit_;
  QPointer<TFrame_Modem> page_;
  int savedPort_ = 0;
  int savedRetries_ = 0;
};

// A connection node: the path and the unit it reaches.
class ConnectionItem : public QTreeWidgetItem {
 public:
  explicit ConnectionItem(const model::TRoutingPathTreeViewObj& path) : path_(path) {}
  bool operator<(const QTreeWidgetItem& other) const override {
    return CaptionBefore(*this, other);
  }
  model::TRoutingPathTreeViewObj& Path() { return path_; }
  const model::TRoutingPathTreeViewObj& Path() const { return path_; }
  QTreeWidgetItem* Associated() const {
    return static_cast<QTreeWidgetItem*>(path_.AssociatedNode);
  }

 private:
  model::TRoutingPathTreeViewObj path_;
};

}  // namespace ui
