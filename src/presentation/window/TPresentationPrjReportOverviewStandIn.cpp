/*
 * Builds an empty framed panel that places itself in the frame's right part and shows itself.
 */
#include "presentation/window/TPresentationPrjReportOverviewStandIn.h"

#include "presentation/window/IPresentationFrameLayouts.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {

// The controller's frame layouts must exist before this runs: the parent widget and the placing
// both come from them.
TPresentationPrjReportOverviewStandIn::TPresentationPrjReportOverviewStandIn(IPresentationViewCtrlInterface& VC,
                                                                             TDescriptionOverlay_ShowNodeCallback)
    : TNorvanePresentationStyledFrameRectangle(VC.GetFrameLayouts()->LayoutRight(), VC.GetPresentationStyle()) {
  setObjectName(QStringLiteral("PrjReportOverview"));
  VC.GetFrameLayouts()->PlaceInRight(this);
  SetStyleClass(QStringLiteral("FramePanel"));
  show();
}

}  // namespace quillon
