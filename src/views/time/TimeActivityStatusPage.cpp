/*
 * Packs the activity-status page into three callbacks, so its host can create, fill and refresh it
 * while holding it as a plain QWidget.
 */
#include "views/time/TimeActivityStatusPage.h"

#include "model/tree/NorvaneProjectTree.h"
#include "views/time/status/TQuillonReportActStatusFrame.h"

namespace quillon {

TTimeStatusPageSlot TimeActivityStatusPageSlot(
    std::function<void(const std::shared_ptr<INorvanePTNode>& Node, QPoint At, std::function<void()> OnChange)>
        ShowDescription)
{
  TTimeStatusPageSlot slot;
  // The hook is copied into the services of the page being made, so Create can run more than once.
  slot.Create = [ShowDescription = std::move(ShowDescription)](QWidget* Parent) -> QWidget* {
    TActStatusPageServices services;
    services.ShowDescription = ShowDescription;
    return new TQuillonReportActStatusFrame(Parent, std::move(services));
  };
  slot.Populate = [](QWidget* Page, TPageScheduler* Scheduler, const TPageModelStore& DR, const TPageProjectTree& Tree,
                     int32_t PersonId) {
    // Null or a page of another class is passed over without effect.
    if (auto* status = qobject_cast<TQuillonReportActStatusFrame*>(Page))
      status->Populate(Scheduler, DR, Tree, PersonId);
  };
  slot.Update = [](QWidget* Page) {
    if (auto* status = qobject_cast<TQuillonReportActStatusFrame*>(Page))
      status->Update();
  };
  return slot;
}

}  // namespace quillon
