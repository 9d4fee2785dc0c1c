#pragma once

// The viewport of the planning board: a QGraphicsView without scroll bars that shows the board's
// surface at the model's zoom and pan. It hands its resize, wheel and key events to the model; the
// model sets the view's transform and scroll position (ApplyView).
//
// The view's scene rectangle reaches far beyond the paper on every side, so that any pan the model
// asks for is a plain scroll position: the viewport's top-left corner in scaled surface pixels is
// (PanX, PanY).
//
// Threads: main thread only.

#include <QGraphicsView>
#include <QPointer>

#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {

class TNVisualPlanHost final : public QGraphicsView {
  Q_OBJECT

 public:
  explicit TNVisualPlanHost(QWidget* Parent = nullptr);

  void SetModel(TNVisualPlanModel* Model) { model_ = Model; }
  // Shows the surface at Scale with the viewport's top-left corner at Pan (scaled surface pixels).
  void ApplyView(double Scale, QPointF Pan);

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  QPointer<TNVisualPlanModel> model_;
};

}  // namespace quillon
