/*
 * Connects the status and reports frame to a host that knows it only through two callbacks, one
 * creating the frame and one showing a tree node in it. The host's filter condition is translated
 * into a set of project states on the way.
 */
#include "views/data/DataFollowUpSubFrame.h"

#include "model/tree/NorvaneProjectTree.h"
#include "views/overlay/progress/TQuillonDataStatusAndReportsSubFrame.h"

namespace quillon {

TQuillon_ProjectStateFilter DataProjectStateFilter(const TQuillon_ProjectTreeViewFilterCondition& Filter)
{
  TQuillon_ProjectStateFilter states;
  // The filter is indexed by the status value. With only the bits of PRJSTATUS_PLANNED and
  // PRJSTATUS_DONE set, the result holds those two; with none set it is empty. A status absent
  // from this list is never passed on.
  for (const TNorvaneProjectStatus state : {PRJSTATUS_IDEA, PRJSTATUS_PLANNED, PRJSTATUS_ACTIVE, PRJSTATUS_PAUSED,
                                            PRJSTATUS_DONE, PRJSTATUS_ONGOING, PRJSTATUS_CLOSED}) {
    if (Filter.test(static_cast<size_t>(state))) states.Add(state);
  }
  return states;
}

TDataStatusAndReportsHooks DataStatusAndReportsSubFrameHooks()
{
  TDataStatusAndReportsHooks hooks;
  hooks.Create = [](QWidget* Parent, TPageScheduler*, const TPageModelStore& DR, const TPageProjectTree& APTree,
                    int32_t PersonId) -> QWidget* {
    auto* frame = new TQuillonDataStatusAndReportsSubFrame(Parent);
    frame->Populate(Parent, DR, APTree, PersonId);
    return frame;
  };
  hooks.Show = [](QWidget* SubFrame, const std::shared_ptr<INorvanePTNode>& Node, int32_t PersonId, TDateTime FromDate,
                  const TQuillon_ProjectTreeViewFilterCondition& Filter) {
    // Create returns a plain QWidget, so the type is recovered here; null or another kind of
    // widget is ignored.
    auto* frame = qobject_cast<TQuillonDataStatusAndReportsSubFrame*>(SubFrame);
    if (frame == nullptr) return;
    // No node is shown as a root without a node, still limited by person, states and date.
    if (!Node) {
      frame->ShowRoot(nullptr, PersonId, DataProjectStateFilter(Filter), FromDate);
      return;
    }
    // Only the root and categories take the state filter; from a project downwards just person and
    // date apply. Other node types leave the frame as it was.
    switch (Node->GetNodeType()) {
      case NPTNODE_ROOT: frame->ShowRoot(Node, PersonId, DataProjectStateFilter(Filter), FromDate); break;
      case NPTNODE_CATEGORY: frame->ShowCategory(Node, PersonId, DataProjectStateFilter(Filter), FromDate); break;
      case NPTNODE_PROJECT: frame->ShowProject(Node, PersonId, FromDate); break;
      case NPTNODE_ACTGROUP: frame->ShowGroup(Node, PersonId, FromDate); break;
      case NPTNODE_ACT: frame->ShowAct(Node, PersonId, FromDate); break;
      case NPTNODE_MILESTONE: frame->ShowMilestone(Node, PersonId, FromDate); break;
      case NPTNODE_EXTACT: frame->ShowExtAct(Node, PersonId, FromDate); break;
      case NPTNODE_DISCRISK: frame->ShowDiscRisk(Node, PersonId, FromDate); break;
      default: break;
    }
  };
  return hooks;
}

}  // namespace quillon
