/*
 * Stacks a title, a plot header, a timeline plot and a history list in one card and feeds the plot
 * and the list from the same node. UpdateInfo passes the node down to both; the list's mouse-over
 * comes back up through OnMouseOverReportIndicateDate, which sets or clears the plot's
 * IndicateDate. The ids remembered on entering an entry decide whether a later leave may clear the
 * mark.
 */
#include "views/overlay/progress/TQuillon_DescriptionContent_Progress.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/overlay/DescriptionOverlayFormat.h"
#include "views/overlay/progress/TQuillonDataStatusAndReportsSubFrame.h"
#include "views/overlay/progress/TQuillon_ProgressTimeLinePlot.h"
#include "views/overlay/progress/TQuillon_ProgressTimeLinePlotHeader.h"

namespace quillon {

TQuillon_DescriptionContent_Progress::TQuillon_DescriptionContent_Progress(QWidget* parent,
                                                                           std::shared_ptr<INorvanePTNode> Node,
                                                                           std::shared_ptr<INorvaneDataStore> DR,
                                                                           std::function<void()> ExitHandler)
    : QWidget(parent), node_(std::move(Node)), dr_(std::move(DR)), exitHandler_(std::move(ExitHandler)) {
  setObjectName(QStringLiteral("TQuillon_DescriptionContent_Progress"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 20, 4, 4);
  layout->setSpacing(0);

  txtTitle_ = new QLabel(QStringLiteral("Progress Overview"), this);
  txtTitle_->setObjectName(QStringLiteral("txtTitle"));
  SetDescriptionOverlayFormatStyle(*txtTitle_, DOFS_Title);
  layout->addWidget(txtTitle_);

  // The plot is made before its header because the header takes a pointer to it; the layout still
  // places the header on top.
  plotScrollBox_ = new TQuillon_ProgressTimeLinePlot(this, dr_);
  plotHeader_ = new TQuillon_ProgressTimeLinePlotHeader(this, plotScrollBox_);
  layout->addWidget(plotHeader_);
  plotScrollBox_->setFixedHeight(226);
  layout->addWidget(plotScrollBox_);
  layout->addSpacing(2);

  dataStatusAndReports_ = new TQuillonDataStatusAndReportsSubFrame(this);
  dataStatusAndReports_->MouseOverCallback = [this](TQuillon_ReportActStatusEventItem&, bool Entered, int32_t Work,
                                                    int32_t Act, int32_t Risk, TDateTime Date) {
    OnMouseOverReportIndicateDate(Entered, Work, Act, Risk, Date);
  };
  dataStatusAndReports_->Populate(nullptr, dr_, nullptr, 0);
  dataStatusAndReports_->ShowListOnly();
  dataStatusAndReports_->setMinimumHeight(120);
  layout->addWidget(dataStatusAndReports_, 1);
}

TQuillon_DescriptionContent_Progress::~TQuillon_DescriptionContent_Progress() = default;

void TQuillon_DescriptionContent_Progress::UpdateInfo() {
  if (!node_ || !dr_) return;
  // A node type without a case leaves the list as it was, but the plot below is updated all the
  // same.
  switch (node_->GetNodeType()) {
    case NPTNODE_ACT:
      dataStatusAndReports_->ShowAct(node_, 0, 0);
      break;
    case NPTNODE_ACTGROUP:
      dataStatusAndReports_->ShowGroup(node_, 0, 0);
      break;
    case NPTNODE_PROJECT:
      dataStatusAndReports_->ShowProject(node_, 0, 0);
      break;
    default:
      break;
  }
  plotScrollBox_->UpdateData(node_);
}

void TQuillon_DescriptionContent_Progress::OnMouseOverReportIndicateDate(bool Show, int32_t WorkReportId,
                                                                         int32_t ReportId, int32_t RiskReportId,
                                                                         TDateTime Date) {
  if (Show) {
    indicatedWorkReportId_ = WorkReportId;
    indicatedReportId_ = ReportId;
    indicatedRiskReportId_ = RiskReportId;
    // Moving between entries with the same date leaves the mark in place and costs no repaint.
    if (plotScrollBox_->IndicateDate != Date) {
      plotScrollBox_->IndicateDate = Date;
      plotScrollBox_->update();
    }
    return;
  }
  // An id of 0 means the entry has none, so it must not count as a match. With 0/12/0 remembered
  // and 0/9/0 left, the equal zeros are ignored, 12 differs from 9, and the mark of the entry
  // entered meanwhile stays.
  const bool same = (indicatedWorkReportId_ > 0 && indicatedWorkReportId_ == WorkReportId) ||
                    (indicatedReportId_ > 0 && indicatedReportId_ == ReportId) ||
                    (indicatedRiskReportId_ > 0 && indicatedRiskReportId_ == RiskReportId);
  if (!same) return;
  // The date is cleared at once but repainted 20 ms later. If the mouse enters another entry in
  // between, IndicateDate is already set again when the timer fires, so the mark moves without
  // flickering.
  plotScrollBox_->IndicateDate = 0;
  TQuillon_ProgressTimeLinePlot* plot = plotScrollBox_;
  QTimer::singleShot(20, plot, [plot] { plot->update(); });
}

TDescriptionOverlayProgressCard MakeDescriptionOverlayProgressCard(QWidget* Parent,
                                                                   const std::shared_ptr<INorvanePTNode>& Node,
                                                                   const std::shared_ptr<INorvaneDataStore>& DR,
                                                                   std::function<void()> Exit)
{
  auto* card = new TQuillon_DescriptionContent_Progress(Parent, Node, DR, std::move(Exit));
  // UpdateInfo is returned rather than called here because the plot derives its zoom from its
  // width, which is only settled once the panel is laid out. The QPointer turns the call into a
  // no-op if the card has been deleted by then.
  return {card, [card = QPointer<TQuillon_DescriptionContent_Progress>(card)] {
            if (card)
              card->UpdateInfo();
          }};
}

}  // namespace quillon
