#pragma once

// Page 2 of the presentation window, the project-report overview, standing in until that page is
// joined to the window: an empty framed panel in the right column that counts its refreshes.
// Main thread only.

#include <QLabel>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/IPresentationPage.h"

namespace quillon {

class TPresentationPrjReportOverviewStandIn final : public TNorvanePresentationStyledFrameRectangle,
                                                    public IPresentationPage {
  Q_OBJECT

 public:
  TPresentationPrjReportOverviewStandIn(IPresentationViewCtrlInterface& VC, TDescriptionOverlay_ShowNodeCallback ShowNode);

  void UpdateContents() { ++updates_; }
  void HandleKeyUp(int, QChar, Qt::KeyboardModifiers) override {}
  int UpdateCount() const { return updates_; }

 private:
  int updates_ = 0;
};

}  // namespace quillon
