#pragma once

// Dragging an activity from the report-time page's project tree onto a time row or list. The
// drag carries a private MIME type with the node's id; the node itself is kept here for the
// drag's duration (main thread only), so the drop targets need no tree to resolve it.

#include <QByteArray>

#include <memory>

class QMimeData;

namespace quillon {

class INorvanePTNode;

inline constexpr char kTimeReportActivityMime[] = "application/x-quillon-report-activity";

// A MIME payload for Node; remembers the node until the next drag.
QMimeData* TimeReportActivityMime(const std::shared_ptr<INorvanePTNode>& Node);
// The activity node of a payload made by TimeReportActivityMime, or null.
std::shared_ptr<INorvanePTNode> TimeReportDraggedActivity(const QMimeData* Mime);

}  // namespace quillon
