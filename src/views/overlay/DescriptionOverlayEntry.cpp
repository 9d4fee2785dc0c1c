/*
 * Keeps the one shared description overlay and opens it for a node, a milestone id or a tree row.
 * The three Show functions narrow down to ShowDescriptionOverlay, which converts the screen point
 * into host coordinates and calls ShowNode. CreateDescriptionOverlay has to run first; until then
 * each function answers null or false.
 */
#include "views/overlay/DescriptionOverlayEntry.h"

#include <QPointer>
#include <QTreeView>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"

namespace quillon {
namespace {

// The QPointer turns null by itself when the overlay is destroyed, for instance together with its
// host, so callers test it rather than keep a raw pointer.
QPointer<TDescriptionOverlay>& TheOverlay()
{
  static QPointer<TDescriptionOverlay> overlay;
  return overlay;
}

}  // namespace

TDescriptionOverlay* CreateDescriptionOverlay(QWidget* Host, std::shared_ptr<INorvaneDataStore> DR,
                                              std::shared_ptr<INorvanePTNode> Root)
{
  // The earlier overlay is deleted at once, without going through CloseOverlay, so a change still
  // pending in it is not saved here.
  if (TheOverlay())
    delete TheOverlay().data();
  TheOverlay() = new TDescriptionOverlay(Host, std::move(DR), std::move(Root));
  return TheOverlay();
}

TDescriptionOverlay* MainDescriptionOverlay()
{
  return TheOverlay();
}

bool IsDescriptionOverlayVisible()
{
  return TheOverlay() && TheOverlay()->isVisible();
}

bool DescriptionOverlayHandleKey(const QString& KeyText)
{
  return TheOverlay() && TheOverlay()->HandleKey(KeyText);
}

bool ShowDescriptionOverlay(const std::shared_ptr<INorvanePTNode>& Node, std::function<void()> UpdateOnChange,
                            QPoint GlobalPosition)
{
  TDescriptionOverlay* overlay = TheOverlay();
  if (overlay == nullptr || !Node)
    return false;
  QWidget* host = overlay->parentWidget();
  const QPointF at = host != nullptr ? QPointF(host->mapFromGlobal(GlobalPosition)) : QPointF(GlobalPosition);
  return overlay->ShowNode(Node, std::move(UpdateOnChange), at);
}

bool ShowDescriptionOverlayForMilestone(int32_t MilestoneId, std::function<void()> UpdateOnChange, QPoint GlobalPosition)
{
  TDescriptionOverlay* overlay = TheOverlay();
  if (overlay == nullptr || !overlay->RootNode())
    return false;
  // The search starts at the root the overlay was created with, so a milestone outside that tree
  // is not found and the answer is false.
  std::shared_ptr<INorvanePTNode> found;
  if (!overlay->RootNode()->FindChild(MilestoneId, NPTNODE_MILESTONE, found) || !found)
    return false;
  return ShowDescriptionOverlay(found, std::move(UpdateOnChange), GlobalPosition);
}

bool ShowDescriptionOverlayFromTreeView(QTreeView* Tree, Qt::MouseButton Button, Qt::KeyboardModifiers,
                                        QPointF Position, std::function<void()> UpdateOnChange)
{
  if (Tree == nullptr || Button != Qt::RightButton)
    return false;
  const QModelIndex index = Tree->indexAt(Position.toPoint());
  if (!index.isValid())
    return false;
  Tree->setCurrentIndex(index);
  // Qt emits clicked for the left button only, so it is raised by hand for the right one.
  // Selection and click handlers run before the node is checked, so they have taken effect even
  // when the answer is false.
  emit Tree->clicked(index);
  const auto* model = qobject_cast<const TQuillon_ProjectTreeModel*>(Tree->model());
  const TQuillon_ProjectTreeViewItem* row = model != nullptr ? model->RowOf(index) : nullptr;
  if (row == nullptr || !row->Node() || !TheOverlay())
    return false;
  return ShowDescriptionOverlay(row->Node(), std::move(UpdateOnChange),
                                Tree->viewport()->mapToGlobal(Position.toPoint()));
}

}  // namespace quillon
