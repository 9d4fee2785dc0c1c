#pragma once

// One activity-status card: fills its look (TQuillonReportActCardFrame) from the activity's row and
// its node in the project tree, and holds the urgency that orders the cards. A card whose activity
// has no node is still shown (its path keeps its text; a right click does nothing).
//
// Main thread only. Owned by the card flow; the item and node are shared with the registry and the
// tree.

#include <functional>
#include <memory>

#include "views/time/status/TQuillonReportActCardFrame.h"

namespace quillon {

class INorvaneActItem;
class INorvanePTActNode;
class INorvanePTNode;

class TQuillon_ReportActStatusCard final : public TQuillonReportActCardFrame {
    Q_OBJECT

public:
    // Root: the tree in which the activity's node is looked up. Update runs at once and throws what
    // the item's probability level throws (the flow then drops the card).
    TQuillon_ReportActStatusCard(QWidget* Parent, std::shared_ptr<INorvaneActItem> ActItem,
                                 const std::shared_ptr<INorvanePTNode>& Root);

    // Refills the card from its item and puts back the normal look.
    void Update();

    const std::shared_ptr<INorvaneActItem>& ActItem() const { return actItem_; }
    const std::shared_ptr<INorvanePTActNode>& ActNode() const { return actNode_; }
    float UrgencyValue() const { return urgency_; }

    std::function<void(TQuillon_ReportActStatusCard*)> OnClick;
    std::function<void(TQuillon_ReportActStatusCard*)> OnDoubleClick;
    std::function<void(TQuillon_ReportActStatusCard*, QPoint GlobalPosition)> OnRightClick;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    std::shared_ptr<INorvaneActItem> actItem_;
    std::shared_ptr<INorvanePTActNode> actNode_;
    float urgency_ = 0;
};

}  // namespace quillon
