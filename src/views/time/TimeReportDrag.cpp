/*
 * Pairs a payload holding a node id with a weak reference to the node, so a drop gets the live
 * node back if both still agree.
 */
#include "views/time/TimeReportDrag.h"

#include <QMimeData>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {
namespace {
std::weak_ptr<INorvanePTNode>& DraggedNode()
{
  // Held weakly: a node freed during the drag yields null at the drop.
  static std::weak_ptr<INorvanePTNode> node;
  return node;
}
}  // namespace

QMimeData* TimeReportActivityMime(const std::shared_ptr<INorvanePTNode>& Node)
{
  auto* mime = new QMimeData;
  DraggedNode() = Node;
  mime->setData(QLatin1String(kTimeReportActivityMime), QByteArray::number(Node ? Node->GetNodeId() : 0));
  return mime;
}

std::shared_ptr<INorvanePTNode> TimeReportDraggedActivity(const QMimeData* Mime)
{
  if (Mime == nullptr || !Mime->hasFormat(QLatin1String(kTimeReportActivityMime))) return nullptr;
  auto node = DraggedNode().lock();
  if (!node || node->GetNodeType() != NPTNODE_ACT) return nullptr;
  // Rejects a payload whose id differs from the last dragged node's.
  if (Mime->data(QLatin1String(kTimeReportActivityMime)).toInt() != node->GetNodeId()) return nullptr;
  return node;
}

}  // namespace quillon
