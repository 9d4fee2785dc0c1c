#pragma once

// Turns any widget into a splitter that resizes a neighbouring widget while it is dragged, but
// applies the new width at most once per timer tick (20 ms unless SetRateLimit says otherwise),
// because relayouting the sized panel (board, tree, chart) is expensive. The sized widget stays
// within MinWidth..MaxWidth and leaves MinRemaining for the rest of the host. When the splitter
// lies left of the sized widget, dragging left widens it. UI thread only.

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <climits>

class QTimer;
class QWidget;

namespace quillon {

class TRateLimitedSplitterLogic : public QObject {
  Q_OBJECT

 public:
  explicit TRateLimitedSplitterLogic(QObject* parent = nullptr);

  // Does nothing unless all three are given.
  void AssignEngine(QWidget* splitter, QWidget* sizedControl, QWidget* hostControl);
  void SetRateLimit(int milliseconds);
  // Re-applies the limits after the host changed size.
  void CheckAndAdjustContolWidthAfterHostResize();

 signals:
  // A drag has ended with the sized widget at Width (its fixed width); not for a clamp after a
  // resize of the host.
  void DragEnded(int Width);

 public:

  int MinWidth = 0;
  int MaxWidth = INT_MAX;
  int MinRemaining = 0;

 protected:
  virtual void MouseDownHandler(QPointF globalPos);
  virtual void MouseUpHandler(QPointF globalPos);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QTimer* RateTimer;
  bool IsDragging = false;
  double StartWidth = 0;
  QPointF StartMousePos;
  QPointF LastMousePos;
  QPointer<QWidget> FSplitter;
  QPointer<QWidget> FSizedControl;
  QPointer<QWidget> FHostControl;

 private:
  void OnTick();
  void Clamp(int width);
};

}  // namespace quillon
