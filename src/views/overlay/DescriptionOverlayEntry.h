#pragma once

// The one entry every page uses to open the main window's description overlay. The main window
// makes its overlay once (CreateDescriptionOverlay, over its overlay layer) and owns it for its whole
// life; pages then call the Show functions with the clicked node and the clicked point in global
// screen coordinates. Nothing happens while no overlay exists, for nodes of other kinds (dependency,
// person, ...), or for a milestone id or tree row without a node. UpdateOnChange (may be empty)
// runs once after the overlay saved a change on closing.
//
// Pages that are built on top of this library call these functions directly; pages below it
// (board, priority, resources, scenario) receive them as hooks from the shell.
// A presentation window makes an overlay of its own with TDescriptionOverlay and calls its ShowNode.
//
// Threads: main thread only.

#include <QPoint>
#include <QPointF>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>

class QTreeView;
class QWidget;

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class TDescriptionOverlay;

// Makes the main window's overlay on Host (replacing and freeing an earlier one) and answers it.
TDescriptionOverlay* CreateDescriptionOverlay(QWidget* Host, std::shared_ptr<INorvaneDataStore> DR,
                                              std::shared_ptr<INorvanePTNode> Root);
// The main window's overlay; null before CreateDescriptionOverlay and after its host went.
TDescriptionOverlay* MainDescriptionOverlay();
bool IsDescriptionOverlayVisible();
// The main window's shortcut texts while the overlay shows (see TDescriptionOverlay::HandleKey).
bool DescriptionOverlayHandleKey(const QString& KeyText);

// True when the overlay opened.
bool ShowDescriptionOverlay(const std::shared_ptr<INorvanePTNode>& Node, std::function<void()> UpdateOnChange,
                            QPoint GlobalPosition);
// The milestone of that id, found in the overlay's project tree.
bool ShowDescriptionOverlayForMilestone(int32_t MilestoneId, std::function<void()> UpdateOnChange, QPoint GlobalPosition);
// A mouse-up on a project tree view: for the right button selects the row under Position (in the
// view's viewport), runs the view's click handlers (clicked) and opens the row's node.
bool ShowDescriptionOverlayFromTreeView(QTreeView* Tree, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                        QPointF Position, std::function<void()> UpdateOnChange);

}  // namespace quillon
