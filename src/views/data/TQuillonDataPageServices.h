#pragma once

// What the data page asks of the rest of the program, handed in by the shell. Every member may be
// empty; the page then leaves the part out cleanly (a hidden button, an empty-state panel).
//
// The slots for parts other pages build:
// - StatusAndReports: the follow-up page's "Reports and Updates" sub-frame. Empty: that tab shows
//   its empty state.
// - TimelineHint: a host's own way to show the follow-up timeline's hint text. Empty: the timeline
//   shows the shared date bubble.

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/DateTime.h"
#include "widgets/TQuillonPageTypes.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

class QKeyEvent;
class QWidget;

namespace quillon {

class INorvanePTNode;

// The follow-up page's reports-and-updates sub-frame.
struct TDataStatusAndReportsHooks {
  // Makes the sub-frame inside Parent and populates it for PersonId (0: everyone).
  std::function<QWidget*(QWidget* Parent, TPageScheduler* SchedulerInstance, const TPageModelStore& DR,
                         const TPageProjectTree& APTree, int32_t PersonId)>
      Create;
  // Shows a node's reports and updates since FromDate (Node null: the whole tree with the status
  // Filter).
  std::function<void(QWidget* SubFrame, const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId,
                     TDateTime FromDate, const TQuillon_ProjectTreeViewFilterCondition& Filter)>
      Show;
};

// The follow-up timeline's hint bubble: shows Text for a day at a global position; Hide hides it.
struct TDataTimelineHintHooks {
  std::function<void(QPoint GlobalPosition, const QString& Text, bool Locked)> Show;
  std::function<void()> Hide;
};

struct TQuillonDataPageServices {
  // The demo's guided tour: each tour event the page reports (its usage event code).
  std::function<void(int Code)> RegisterUIEvent;
  // Opens the presentation window on its project-reports page. Empty: the button is hidden.
  std::function<void()> OpenPresentation;
  TDataStatusAndReportsHooks StatusAndReports;
  TDataTimelineHintHooks TimelineHint;
};

}  // namespace quillon
