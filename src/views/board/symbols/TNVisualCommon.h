#pragma once

// The base of the four node symbols (activity, milestone, external activity, discrete risk): a
// QGraphicsObject placed at the symbol's top-left corner on the surface, drawing nothing itself;
// its parts are child items (layers, label, connection points) and one of them, the click object,
// takes the mouse. It carries the selection state and the mechanics every node symbol shares:
// spacing, moving with grid snapping, click, double click and the start of a live drag.
//
// Rows: a symbol writes only its row's position (PositionX, PositionY), and only when the board may
// edit (TNVisualPlanModel::MayEdit).
//
// Lifetime: owned by the surface; freed by the model when its row was deleted or the scene is
// rebuilt. Animations and callbacks of its parts are its QObject children or captured with it as
// context, so none outlives it. Threads: main thread only.

#include <QGraphicsObject>

#include <memory>

#include "views/board/scene/INVisualPlanModelObject.h"
#include "views/board/symbols/NVisualSymbolLook.h"

class QGraphicsSceneMouseEvent;

namespace quillon {

class INorvaneDataItem;
class TNVisualPlanModel;
class TNVisualClickObject;

class TNVisualCommon : public QGraphicsObject, public INVisualPlanModelObject {
  Q_OBJECT

 public:
  explicit TNVisualCommon(TNVisualPlanModel* AOwner);

  // INVisualPlanModelObject (UpdateVisual and GetNode come from the symbol).
  void AdjustSpacing(float Factor) override;
  void Select(bool Active) override;
  void SetCoSelect(bool Active) override;
  bool GetSelectedStatus(bool OrCoselected) const override { return Selected || (CoSelected && OrCoselected); }
  void MoveTo(float X, float Y, bool Snap) override;
  void MoveAbs(float X, float Y, bool Snap) override;
  QPointF GetPos() const override;
  void UpdateSelectionEffect() override { update(); }
  void SetVisibility(bool Value) override { setVisible(Value); }
  QGraphicsObject* GraphicsObject() override { return this; }

  QRectF boundingRect() const override { return {}; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

  // The click object's events.
  void HandleMousePress(QGraphicsSceneMouseEvent* Event);
  void HandleMouseMove(QGraphicsSceneMouseEvent* Event);
  void HandleMouseRelease(QGraphicsSceneMouseEvent* Event);
  void HandleDoubleClick(QGraphicsSceneMouseEvent* Event);
  void HandleHover();
  // The end of a right-button drag at SurfacePoint: over a dependency bar the symbol moves there,
  // unsnapped (with the selection it belongs to); elsewhere nothing happens.
  void DropOnDependencyBar(QPointF SurfacePoint);
  void OnVisualClick(Qt::KeyboardModifiers Shift);
  void OnVisualDblClick(Qt::KeyboardModifiers Shift);
  // The right click: asks the board for the description overlay of the node at that screen point.
  void ShowDescription(QPoint GlobalPosition);

  // The symbol's size from its last look (board units).
  QSizeF SymbolSize() const { return size_; }
  // Shifts the drawn symbol by Offset board units from its row position (a live drag), or back.
  void SetDragOffset(QPointF Offset);

  TNVisualPlanModel* VisualPlan;
  double CenterPosX = 0;
  double CenterPosY = 0;
  bool Selected = false;
  bool CoSelected = false;

 protected:
  // The row's position, its group and the edit dialog of the kind.
  virtual INorvaneDataItem* RowItem() const = 0;
  virtual QPointF RowPosition() const = 0;
  virtual void SetRowPosition(QPointF Position) = 0;
  virtual int32_t RowParentId() const = 0;
  virtual void OpenEditDialog() = 0;
  // RowPosition and SetRowPosition over any plan row with a board position.
  template <class Row>
  static QPointF PositionOf(const Row& row) {
    return {row.GetPositionX(), row.GetPositionY()};
  }
  template <class Row>
  static void PlaceRow(Row& row, QPointF Position) {
    row.SetPositionX(Position.x());
    row.SetPositionY(Position.y());
  }
  // Common steps of UpdateVisual: a deleted row deselects and hides the symbol (true: stop).
  bool HideIfDeleted();
  // Places the item at the look's top-left corner (plus a drag offset).
  void Place(const TNVisualRect& Placement, double Width, double Height);
  TNVisualSelection SelectionState() const { return {Selected, CoSelected}; }
  // The hint of the part that takes the mouse: the start of the row's description as plain text.
  static void SetHint(QGraphicsItem& Part, const std::string& Description);

 private:
  QSizeF size_;
  QPointF placement_;
  QPointF dragOffset_;
  QPointF pressScenePos_;
  bool leftPressed_ = false;
  bool dragStarted_ = false;
  // A drag with the right button held: released on a dependency bar, the symbol lands there.
  bool rightPressed_ = false;
  bool rightDragStarted_ = false;
};

}  // namespace quillon
