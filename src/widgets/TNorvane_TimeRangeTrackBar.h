#pragma once

// The estimate range of an activity (minimum and P70, in hours) as two round markers on a
// horizontal track with a non-linear scale (widgets/logic/TimeRangeTrackScale.h), so that small
// estimates get more room than large ones. The activity status report form and the time-estimate
// elements of the activity dialogs each place one in their layout, listen to `changed` and write
// the values back into their edits; they do not push values into the bar while IsMoving().
//
// Dragging a marker with the left button moves its value; with Ctrl held the other value follows
// in proportion. A locked marker is grey and ignores the mouse. UI thread only.

#include <QWidget>

#include "widgets/logic/TimeRangeTrackScale.h"

namespace quillon {

class TimeRangeTrackMarker;

class TNorvane_TimeRangeTrackBar final : public QWidget {
  Q_OBJECT

 public:
  explicit TNorvane_TimeRangeTrackBar(QWidget* parent = nullptr);

  float MaxValue() const { return FMaxValue; }
  float LowValue() const { return FLowValue; }
  float HighValue() const { return FHighValue; }
  bool LowLocked() const { return FLowLocked; }
  bool HighLocked() const { return FHighLocked; }
  // True from the first drag step until the mouse leaves the marker.
  bool IsMoving() const { return FIsMoving; }

  // At least 1; lowers HighValue when it is above.
  void SetMaxValue(float value);
  // At least 0.
  void SetLowValue(float value);
  // Keeps LowValue at least one hour below.
  void SetHighValue(float value);
  // A locked marker ignores the mouse and is drawn grey.
  void SetLowLocked(bool locked);
  void SetHighLocked(bool locked);
  // Both markers ignore (or react to) the mouse again; their colours stay.
  void LockInteraction(bool lock);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // After every drag step of either marker.
  void changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TimeRangeTrackMarker;
  TimeRangeTrackScale Scale() const;
  void UpdatePositions();
  void MarkerDragged(TimeRangeTrackMarker* marker, float newLeft, Qt::KeyboardModifiers modifiers);
  void MarkerLeft();

  float FMaxValue = 400;
  float FLowValue = 40;
  float FHighValue = 80;
  bool FLowLocked = false;
  bool FHighLocked = false;
  bool FIsMoving = false;
  TimeRangeTrackLayout Layout;
  TimeRangeTrackMarker* LowMarker;
  TimeRangeTrackMarker* HighMarker;
};

}  // namespace quillon
