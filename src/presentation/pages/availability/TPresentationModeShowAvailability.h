#pragma once

// The presentation window's team availability page: the availability plot filling the frame's
// right column. Hovering turns the person row and day under the pointer into a highlighted project
// (after a 50 ms pause of the pointer); each highlight change animates over 0.3 s. Dragging pans,
// the wheel and "+"/"-" zoom, the arrow keys and w, a, s, d pan (not with Shift; Ctrl triples),
// Home fits. Showing the page reads its data again. Main thread only.

#include <QPointF>
#include <QPointer>

#include <memory>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/IPresentationPage.h"
#include "presentation/pages/availability/TPresentationModeDrawAvailabilityElement.h"

class QTimer;
class QVariantAnimation;

namespace quillon {

class TPresentationModeDrawAvailability;

class TPresentationModeShowAvailability final : public TNorvanePresentationStyledFrameRectangle,
                                                public IPresentationPage {
  Q_OBJECT

 public:
  static constexpr int kHoverMs = 50;
  static constexpr int kAnimationMs = 300;

  TPresentationModeShowAvailability(IPresentationViewCtrlInterface& VC, TDescriptionOverlay_ShowNodeCallback ShowNode);
  ~TPresentationModeShowAvailability() override;

  // The project whose days and people the plot marks (0: none); restarts the animation.
  void SetHighlightPrjId(int PrjId);
  int HighlightPrjId() const { return FHighlightPrjId; }
  void HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) override;
  void HandleMouseWheel(int Delta);
  void RefitToHost();
  // What the hover timer does: the project under the last pointer position.
  void HandleMouseOverTimer();

  void setVisible(bool Visible) override;
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  void SetTextScale(float Scale) override;

  TPresentationModeDrawAvailability& DrawAvailability() const { return *DrawAvailability_; }
  QTimer* MouseOverTimer() const { return MouseOverTimer_; }
  bool IsPanningWithMouse() const { return IsPanningWithMouse_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  void EndDrag();

  IPresentationViewCtrlInterface& VC;
  TPresentationAvailabilityStyle StyleSettings;
  std::unique_ptr<TPresentationModeDrawAvailability> DrawAvailability_;
  QTimer* MouseOverTimer_ = nullptr;
  QVariantAnimation* Animation_ = nullptr;
  double Progress_ = 1;
  QPointF MousePanningStart;
  bool IsPanningWithMouse_ = false;
  QPointF MousePos;
  int FHighlightPrjId = 0;
  QColor BorderColorA = QColor::fromRgba(0);
  QColor BorderColorB = QColor::fromRgba(0);
};

}  // namespace quillon
