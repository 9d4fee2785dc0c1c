#pragma once

// The timeline beside the presentation priority list: a date axis from today and, at each list
// row's height, that row's completion-date box plot and milestone symbol (drawn by the row). It
// zooms by pixels per day (1 … 20), pans horizontally by keys and drags (today stays the left
// limit, one day before the axis end the right one), scrolls the list while dragging and opens a
// milestone's description card on a right click. The list recreates it on every rebuild.
// Main thread only.

#include <QPointF>
#include <QPointer>

#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"

class QScrollArea;

namespace quillon {

class TPresentationDrawTimeline;
class TPresentationMode_PrioListElement;

class TPresentationMode_PrioListTimeLine final : public TNorvanePresentationStyledFrameRectangle {
  Q_OBJECT

 public:
  static constexpr double kBaseLineHeight = 22;

  TPresentationMode_PrioListTimeLine(QWidget* Owner, const std::vector<TPresentationMode_PrioListElement*>& Elements,
                                     IPresentationViewCtrlInterface& VC, TDescriptionOverlay_ShowNodeCallback ShowNode);

  // Keys the list passes on: Home fits, "+" and "-" zoom, Left/Right and a/d pan (Ctrl: three times).
  void HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift);
  void HandleMouseWheel(int Delta);
  // Fits the latest 90 % date into the panel's width; the fit then follows the panel's size until
  // the next zoom or pan (the panel is made before it has a size of its own).
  void ZoomToShowAll();
  // Takes the pending pan within the axis and the rows; a user's zoom or pan, which ends the fit's
  // following the size.
  void ApplyPanDelta();
  void UpdateLayout();
  double GetPixelsPerDay() const { return PixelsPerDay; }
  void SetPixelsPerDay(double Value);
  // Repaints the band where the timeline draws the row (its box plot and symbol).
  void UpdateRow(const TPresentationMode_PrioListElement& Row);
  // The milestone node of the row at a panel y, or null.
  std::shared_ptr<INorvanePTNode> GetMilestoneNodeAt(double Y) const;

  QPointer<QScrollArea> SyncScrollBox;
  QPointF LumioPan;
  QPointF LumioDelta;
  double TextScale = 1;
  TDateTime StartDate = 0;
  TDateTime EndDate = 0;
  // Whole days from today to the latest 90 % date of the rows.
  double MaxX = 0;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 public:
  ~TPresentationMode_PrioListTimeLine() override;
  // The date axis as last drawn.
  const TPresentationDrawTimeline& DateAxis() const { return *Axis; }

 private:
  double ScrollOffset() const;

  std::vector<TPresentationMode_PrioListElement*> Elements;
  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback;
  double PixelsPerDay = 20;
  QPointF MousePanningStart;
  double MousePanningStartScrollBoxY = 0;
  bool IsPanningWithMouse = false;
  bool FitOnResize_ = true;
  // The date axis: day backgrounds of the working calendar, month lines and headers.
  std::unique_ptr<TPresentationDrawTimeline> Axis;
};

}  // namespace quillon
