/*
 * Decides which plan rows and persons are related to the current selection and makes their colours
 * opaque. Setters store the selected row, plus the ids of a whole group tree when a group node is
 * chosen, and then restart a short timer. When the timer fires, the registered widgets are
 * repainted and the signal goes out. Drawing code then asks about each row, and the answer is
 * worked out afresh from the stored row and ids.
 */
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

#include <QCoreApplication>

#include <vector>

#include "core/data/INorvaneDataItem.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {
namespace {

// The ParentId of the four board rows, when S is one of them.
std::optional<int32_t> HighlightParentId(const INorvaneDataItem* item) {
  // Each row type is tried in turn because the common base is not used for the parent id; a group
  // or person falls through to none.
  if (const auto* act = dynamic_cast<const INorvaneActItem*>(item)) return act->GetParentId();
  if (const auto* ext = dynamic_cast<const INorvaneExtActivityItem*>(item)) return ext->GetParentId();
  if (const auto* risk = dynamic_cast<const INorvaneDiscRiskItem*>(item)) return risk->GetParentId();
  if (const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(item)) return milestone->GetParentId();
  return std::nullopt;
}

}  // namespace

TNorvaneZephraSymbolHelper_Highlight::TNorvaneZephraSymbolHelper_Highlight(QObject* parent)
    : QObject(parent), RedrawTimer(new QTimer(this)) {
  RedrawTimer->setSingleShot(true);
  RedrawTimer->setInterval(20);
  connect(RedrawTimer, &QTimer::timeout, this, &TNorvaneZephraSymbolHelper_Highlight::RepaintListeners);
}

void TNorvaneZephraSymbolHelper_Highlight::SetHighlightItem(std::shared_ptr<INorvaneDataItem> Item) {
  // Ids left from an earlier group would keep its members highlighted beside the new item.
  FActGroupIDs.clear();
  FSelectedItem = std::move(Item);
  RestartTimer();
}

void TNorvaneZephraSymbolHelper_Highlight::SetHighlightActGroupNode(INorvanePTActGroupNode& Node) {
  FActGroupIDs.clear();
  // The row must be set as well as the ids: without a selected row IsHighlighted answers false
  // whatever the set holds.
  FSelectedItem = Node.GetActGroupItem();
  // Depth first through group children only.
  std::vector<INorvanePTNode*> stack{&Node};
  while (!stack.empty()) {
    INorvanePTNode* node = stack.back();
    stack.pop_back();
    // These ids are later compared with the parent and group ids of rows.
    FActGroupIDs.insert(node->GetNodeId());
    TNorvanePTNodeList* children = nullptr;
    if (!node->GetChildren(children) || children == nullptr) continue;
    // Pushed in reverse so that groups are popped in their list order.
    for (auto it = children->rbegin(); it != children->rend(); ++it) {
      if (*it && (*it)->GetNodeType() == NPTNODE_ACTGROUP && dynamic_cast<INorvanePTActGroupNode*>(it->get())) {
        stack.push_back(it->get());
      }
    }
  }
  RestartTimer();
}

void TNorvaneZephraSymbolHelper_Highlight::Clear() {
  // The group ids may stay, since IsHighlighted checks the row first and both setters empty the
  // set.
  FSelectedItem = nullptr;
  RestartTimer();
}

// The selection is cast to every known type once, and the branch for Item's type then compares
// ids. Ids are only compared within a matching type, because an activity and a person could carry
// the same number.
bool TNorvaneZephraSymbolHelper_Highlight::IsHighlighted(const INorvaneDataItem* Item) const {
  const INorvaneDataItem* s = FSelectedItem.get();
  if (s == nullptr || Item == nullptr) return false;
  const auto* sAct = dynamic_cast<const INorvaneActItem*>(s);
  const auto* sGroup = dynamic_cast<const INorvaneActGroupsItem*>(s);
  const auto* sPerson = dynamic_cast<const INorvanePersonsItem*>(s);
  const auto* sExt = dynamic_cast<const INorvaneExtActivityItem*>(s);
  const auto* sRisk = dynamic_cast<const INorvaneDiscRiskItem*>(s);
  const auto* sMilestone = dynamic_cast<const INorvaneMilestonesItem*>(s);
  // Matches only the selected group itself; deeper levels are found through SetHit, after
  // SetHighlightActGroupNode has filled the set.
  const auto groupIs = [&](int32_t id) { return sGroup != nullptr && sGroup->GetActGrpId() == id; };
  const auto personIs = [&](int32_t id) { return sPerson != nullptr && sPerson->GetPersonID() == id; };

  if (const auto* x = dynamic_cast<const INorvaneActItem*>(Item)) {
    return SetHit(x->GetParentId()) || (sAct && sAct->GetActId() == x->GetActId()) || groupIs(x->GetParentId()) ||
           personIs(x->GetDeveloperId());
  }
  if (const auto* x = dynamic_cast<const INorvaneActGroupsItem*>(Item)) {
    if (SetHit(x->GetParentId()) || SetHit(x->GetActGrpId())) return true;
    // A selected board row lights its direct parent group, not the groups above it. A selected
    // group yields no parent here.
    const auto parent = HighlightParentId(s);
    return (parent && *parent == x->GetActGrpId()) || groupIs(x->GetActGrpId());
  }
  if (const auto* x = dynamic_cast<const INorvanePersonsItem*>(Item)) {
    const int32_t id = x->GetPersonID();
    // Works in the other direction: a person lights up when responsible for the selected row. A
    // milestone's authority counts only if it is a tollgate, as in the milestone branch below.
    return (sAct && sAct->GetDeveloperId() == id) || personIs(id) || (sExt && sExt->GetActManager() == id) ||
           (sRisk && sRisk->GetRiskManager() == id) ||
           (sMilestone && sMilestone->GetTollgate() && sMilestone->GetTollAuthority() == id);
  }
  if (const auto* x = dynamic_cast<const INorvaneExtActivityItem*>(Item)) {
    return SetHit(x->GetParentId()) || (sExt && sExt->GetExtActId() == x->GetExtActId()) ||
           groupIs(x->GetParentId()) || personIs(x->GetActManager());
  }
  if (const auto* x = dynamic_cast<const INorvaneDiscRiskItem*>(Item)) {
    return SetHit(x->GetParentId()) || (sRisk && sRisk->GetDiscRiskId() == x->GetDiscRiskId()) ||
           groupIs(x->GetParentId()) || personIs(x->GetRiskManager());
  }
  if (const auto* x = dynamic_cast<const INorvaneMilestonesItem*>(Item)) {
    return SetHit(x->GetParentId()) || (sMilestone && sMilestone->GetMilestoneId() == x->GetMilestoneId()) ||
           groupIs(x->GetParentId()) || (sPerson && x->GetTollgate() && x->GetTollAuthority() == sPerson->GetPersonID());
  }
  return false;
}

uint32_t TNorvaneZephraSymbolHelper_Highlight::CheckForHighlight(const INorvaneDataItem* Item, uint32_t Colour) const {
  // Only the alpha bits are raised: 0x80336699 becomes 0xFF336699.
  return IsHighlighted(Item) ? (Colour | 0xFF000000U) : Colour;
}

QColor TNorvaneZephraSymbolHelper_Highlight::CheckForHighlight(const INorvaneDataItem* Item,
                                                               const QColor& Colour) const {
  if (!IsHighlighted(Item)) return Colour;
  QColor opaque = Colour;
  opaque.setAlpha(255);
  return opaque;
}

// There is no check for duplicates: a widget added twice is updated twice per repaint, and one
// removal drops both entries.
void TNorvaneZephraSymbolHelper_Highlight::AddRedrawListener(QWidget* Widget) { RedrawListeners.append(Widget); }

void TNorvaneZephraSymbolHelper_Highlight::RemoveRedrawListener(QWidget* Widget) {
  // Entries of widgets already destroyed are cleared out on the same pass.
  RedrawListeners.removeIf([Widget](const QPointer<QWidget>& p) { return p.isNull() || p.data() == Widget; });
}

void TNorvaneZephraSymbolHelper_Highlight::RestartTimer() {
  // Every change starts the 20 ms wait again, so changes that follow each other faster than that
  // keep putting the repaint off.
  RedrawTimer->stop();
  RedrawTimer->start();
}

void TNorvaneZephraSymbolHelper_Highlight::RepaintListeners() {
  for (const QPointer<QWidget>& widget : RedrawListeners) {
    // update() only schedules painting, so the signal below goes out before the widgets have
    // redrawn.
    if (widget) widget->update();
  }
  emit HighlightRepaint();
}

TNorvaneZephraSymbolHelper_Highlight& ZephraSymbolHighlight() {
  // The application object deletes its child, and the QPointer then turns null instead of
  // dangling.
  static QPointer<TNorvaneZephraSymbolHelper_Highlight> instance;
  if (!instance) instance = new TNorvaneZephraSymbolHelper_Highlight(QCoreApplication::instance());
  return *instance;
}

}  // namespace quillon
