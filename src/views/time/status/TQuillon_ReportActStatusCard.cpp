/*
 * Fills one card from an activity's row and turns mouse buttons into three optional callbacks. The
 * constructor looks up the tree node once and then runs the refill, which computes the urgency
 * first because the needle and the band colours both derive from it. The selected look is only
 * taken off here; putting it on is left to the flow that owns the card.
 */
#include "views/time/status/TQuillon_ReportActStatusCard.h"

#include <QLabel>
#include <QMouseEvent>

#include "core/Clock.h"
#include "model/plan/INorvaneActItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/time/status/ActStatusCardLogic.h"
#include "widgets/DisplayDate.h"

namespace quillon {

TQuillon_ReportActStatusCard::TQuillon_ReportActStatusCard(QWidget* Parent, std::shared_ptr<INorvaneActItem> ActItem,
                                                           const std::shared_ptr<INorvanePTNode>& Root)
    : TQuillonReportActCardFrame(Parent), actItem_(std::move(ActItem))
{
    setObjectName(QStringLiteral("ActStatusCard%1").arg(actItem_->GetActId()));
    std::shared_ptr<INorvanePTNode> found;
    // The cast leaves actNode_ null when the node found is not an activity node, which then counts
    // the same as no node found.
    if (Root && Root->FindChild(actItem_->GetActId(), NPTNODE_ACT, found))
        actNode_ = std::dynamic_pointer_cast<INorvanePTActNode>(found);
    Update();
}

void TQuillon_ReportActStatusCard::Update()
{
    // Measured against the current time, so a later refill may give another urgency; the refill
    // itself does not move the card in the flow.
    urgency_ = CalcActUpdateNeed(*actItem_, Now());
    lName->setText(QString::fromStdString(actItem_->GetActName()));
    if (actNode_)
        lPath->setText(QString::fromStdString(actNode_->GetNamePath(false)));
    lValLeftMin->setText(ActStatusHoursText(ActStatusLeftMin(*actItem_)));
    lValP70->setText(ActStatusHoursText(ActStatusLeftP70(*actItem_)));
    lValPostReportWork->setText(ActStatusHoursText(actItem_->GetPostReportWork()));
    SetNeedleAngle(ActStatusNeedleAngle(urgency_));
    lStatusVal->setText(ActStatusText(*actItem_));
    lDate->setText(DisplayDate(actItem_->GetReportDate(), TNoDateText::Never));
    const TActStatusBand band = ActStatusBandFor(urgency_);
    SetBandColours(QColor::fromRgba(band.Outline), QColor::fromRgba(band.Fill));
    SetSelectedLook(false);
}

void TQuillon_ReportActStatusCard::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton && OnClick)
        OnClick(this);
}

// Qt sends the first press of a double click as an ordinary press, so OnClick has already run once
// when this arrives.
void TQuillon_ReportActStatusCard::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton && OnDoubleClick)
        OnDoubleClick(this);
}

void TQuillon_ReportActStatusCard::mouseReleaseEvent(QMouseEvent* Event)
{
    // The point is handed on in screen coordinates, so the receiver need not know where the card
    // sits in the scrolled flow.
    if (Event->button() == Qt::RightButton && actNode_ && OnRightClick)
        OnRightClick(this, Event->globalPosition().toPoint());
}

}  // namespace quillon
