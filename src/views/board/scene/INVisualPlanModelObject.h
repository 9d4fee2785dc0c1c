#pragma once

// The interface of every object on the planning board: the four node symbols and the dependency
// bars. The scene model redraws, selects, moves and identifies them through it without knowing
// their class. Every implementation is a QGraphicsObject owned by the board's surface (the scene);
// GraphicsObject hands out that item.
//
// Units: MoveTo takes a surface-local point (origin at the paper's top-left corner); MoveAbs takes a
// shift and GetPos answers a position, both in centre-relative board units.
//
// Threads: main thread only.

#include <QPointF>

#include <memory>

class QGraphicsObject;

namespace quillon {

class INorvanePTNode;

class INVisualPlanModelObject {
 public:
  virtual ~INVisualPlanModelObject() = default;

  // Redraws from the row, the modes and the style.
  virtual void UpdateVisual() = 0;
  // Spreads (Factor > 1) or gathers the position about the board's centre; nothing for bars.
  virtual void AdjustSpacing(float Factor) = 0;
  // Becomes (or stops being) the primary selection.
  virtual void Select(bool Active) = 0;
  // Joins (or leaves) the secondary selection; nothing for bars.
  virtual void SetCoSelect(bool Active) = 0;
  // Selected, or co-selected when OrCoselected; always false for bars.
  virtual bool GetSelectedStatus(bool OrCoselected) const = 0;
  // Places the symbol where it was dropped (surface-local pointer position).
  virtual void MoveTo(float X, float Y, bool Snap) = 0;
  // Moves the position by (X, Y) board units, snapped to the 5-unit grid when Snap.
  virtual void MoveAbs(float X, float Y, bool Snap) = 0;
  // The position in centre-relative board units; (-1, -1) for bars.
  virtual QPointF GetPos() const = 0;
  virtual std::shared_ptr<INorvanePTNode> GetNode() const = 0;
  // Refreshes the selection glow after a zoom.
  virtual void UpdateSelectionEffect() = 0;
  virtual void SetVisibility(bool Value) = 0;

  virtual QGraphicsObject* GraphicsObject() = 0;
};

}  // namespace quillon
