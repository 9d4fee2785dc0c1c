/*
 * Shows a low and a high value as two round markers on a horizontal track and lets the user drag
 * them. A marker turns mouse movement into a new left edge and hands it to MarkerDragged, which
 * converts it to a value through Scale and calls the value setters. Those end in UpdatePositions,
 * which recomputes Layout, moves the markers and asks for a repaint; paintEvent only reads Layout.
 * The changed signal comes from drags, not from the setters themselves.
 */
#include "widgets/TNorvane_TimeRangeTrackBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/ReadOnlyLook.h"

namespace quillon {
namespace {

constexpr int kMarkerSize = 18;
constexpr int kMarkerTop = 3;
// Equals kMarkerTop + kMarkerSize / 2 = 3 + 9, so it has to follow a change of either.
constexpr float kTrackY = 12;  // centre line of the track, level with the markers' centres
constexpr float kTrackThickness = 4;
const QColor kLeftTrack = QColor::fromRgba(0xFF323232);
const QColor kMarkerStroke = QColor::fromRgba(0xFFB88AC6);
const QColor kRightTrackStart = QColor::fromRgba(0xFFB8A8C6);
const QColor kRightTrackEnd = QColor::fromRgba(0xFF202020);

}  // namespace

// One round marker. Reports drags in the bar's coordinates; the bar turns them into values.
class TimeRangeTrackMarker final : public QWidget {
 public:
  TimeRangeTrackMarker(TNorvane_TimeRangeTrackBar* bar, const char* name) : QWidget(bar), Bar(bar) {
    setObjectName(QString::fromLatin1(name));
    setFixedSize(kMarkerSize, kMarkerSize);
    setCursor(Qt::SizeHorCursor);
  }

  void SetFill(QColor fill) {
    Fill = fill;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kMarkerStroke, 1.5));
    painter.setBrush(Fill);
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    StartLeft = x();
    // Taken in global coordinates because the marker itself moves during the drag, which would
    // shift positions local to it.
    StartMouseX = event->globalPosition().x();
    Pressed = true;
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!Pressed || !(event->buttons() & Qt::LeftButton)) return;
    // Measured from the press each time, so rounding of the marker's position does not add up. A
    // marker pressed at left 50 and pulled 30 to the right reports 80; limits are left to the bar.
    const float newLeft = static_cast<float>(StartLeft + (event->globalPosition().x() - StartMouseX));
    Bar->MarkerDragged(this, newLeft, event->modifiers());
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) Pressed = false;
  }

  void leaveEvent(QEvent*) override { Bar->MarkerLeft(); }

 private:
  TNorvane_TimeRangeTrackBar* Bar;
  QColor Fill = Qt::white;
  double StartLeft = 0;
  double StartMouseX = 0;
  bool Pressed = false;
};

TNorvane_TimeRangeTrackBar::TNorvane_TimeRangeTrackBar(QWidget* parent)
    : QWidget(parent),
      LowMarker(new TimeRangeTrackMarker(this, "LowMarker")),
      HighMarker(new TimeRangeTrackMarker(this, "HighMarker")) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Dragging its markers changes the estimates.
  setProperty(kReadOnlyLookEditor, true);
  LowMarker->setAccessibleName(tr("Minimum estimate"));
  HighMarker->setAccessibleName(tr("P70 estimate"));
  resize(sizeHint());
  // A widget not yet shown gets its resize event later, so the markers are placed here explicitly.
  UpdatePositions();
}

QSize TNorvane_TimeRangeTrackBar::sizeHint() const { return {320, 24}; }

QSize TNorvane_TimeRangeTrackBar::minimumSizeHint() const { return {80, 24}; }

TimeRangeTrackScale TNorvane_TimeRangeTrackBar::Scale() const {
  TimeRangeTrackScale scale;
  // Built from the current width on each call; a bar narrower than its margins gets a track of
  // width 0, not a negative one.
  scale.TrackWidth = std::max(0.0f, static_cast<float>(width()) - TimeRangeTrackScale::kLeftMargin -
                                        TimeRangeTrackScale::kRightMargin);
  scale.MaxValue = FMaxValue;
  return scale;
}

void TNorvane_TimeRangeTrackBar::SetMaxValue(float value) {
  // The maximum is at least 1, and a high value above it is pulled down: high 50 with a new
  // maximum of 40 becomes 40.
  FMaxValue = std::max(value, 1.0f);
  if (FHighValue > FMaxValue) FHighValue = FMaxValue;
  UpdatePositions();
}

void TNorvane_TimeRangeTrackBar::SetLowValue(float value) {
  FLowValue = std::max(value, 0.0f);
  UpdatePositions();
}

void TNorvane_TimeRangeTrackBar::SetHighValue(float value) {
  FHighValue = value;
  // The high value wins and pushes the low one to stay 1 below it, but not under 0: with low 10, a
  // high of 10.5 gives low 9.5, and a high of 0.4 gives low 0.
  if (FHighValue - FLowValue < 1) FLowValue = std::max(FHighValue - 1, 0.0f);
  UpdatePositions();
}

void TNorvane_TimeRangeTrackBar::SetLowLocked(bool locked) {
  FLowLocked = locked;
  GlobalStyleConfig().CheckInit();
  // The marker no longer receives the mouse, so it cannot be dragged; the setters can still move
  // it.
  LowMarker->setAttribute(Qt::WA_TransparentForMouseEvents, locked);
  LowMarker->SetFill(locked ? QColor::fromRgba(GlobalStyleConfig().ColorQZK_Grey) : QColor(Qt::white));
}

void TNorvane_TimeRangeTrackBar::SetHighLocked(bool locked) {
  FHighLocked = locked;
  GlobalStyleConfig().CheckInit();
  HighMarker->setAttribute(Qt::WA_TransparentForMouseEvents, locked);
  HighMarker->SetFill(locked ? QColor::fromRgba(GlobalStyleConfig().ColorQZK_Grey) : QColor(Qt::white));
}

// Leaves each marker's own lock flag and fill untouched, so lifting the general lock frees only
// markers that are not locked themselves.
void TNorvane_TimeRangeTrackBar::LockInteraction(bool lock) {
  LowMarker->setAttribute(Qt::WA_TransparentForMouseEvents, lock || FLowLocked);
  HighMarker->setAttribute(Qt::WA_TransparentForMouseEvents, lock || FHighLocked);
}

void TNorvane_TimeRangeTrackBar::UpdatePositions() {
  // Has to run after any change of the values, the maximum or the width. Layout keeps fractions
  // for painting; only the marker widgets are rounded to whole pixels.
  Layout = LayOutTimeRangeTrack(Scale(), FLowValue, FHighValue, kMarkerSize);
  LowMarker->move(static_cast<int>(std::lround(Layout.LowMarkerLeft)), kMarkerTop);
  HighMarker->move(static_cast<int>(std::lround(Layout.HighMarkerLeft)), kMarkerTop);
  update();
}

void TNorvane_TimeRangeTrackBar::MarkerDragged(TimeRangeTrackMarker* marker, float newLeft,
                                               Qt::KeyboardModifiers modifiers) {
  const TimeRangeTrackScale scale = Scale();
  const bool proportional = modifiers.testFlag(Qt::ControlModifier);
  if (marker == LowMarker) {
    const float oldLow = FLowValue;
    SetLowValue(scale.ValueAt(newLeft));
    // With Ctrl the high value moves along, by a factor taken with the new low value: low going
    // from 10 to 20 with high at 40 gives 40 + 40 / 20 * 10 = 60. The check for 0 prevents a
    // division by zero.
    if (proportional && FLowValue > 0) SetHighValue(FHighValue + FHighValue / FLowValue * (FLowValue - oldLow));
  } else {
    const float oldHigh = FHighValue;
    // The high marker's position is taken half a marker, 9 pixels, to the left and capped at the
    // track's width: a left edge of 109 is looked up at 100.
    SetHighValue(scale.ValueAt(std::min(newLeft - kMarkerSize / 2.0f, scale.TrackWidth)));
    // The mirror case: high going from 40 to 50 with low at 20 gives 20 + 20 / 50 * 10 = 24.
    // FLowValue is read after SetHighValue, which may already have lowered it.
    if (proportional && FHighValue > 0) SetLowValue(FLowValue + FLowValue / FHighValue * (FHighValue - oldHigh));
  }
  // Set before the signal, so a connected slot already finds the bar moving.
  FIsMoving = true;
  emit changed();
}

// The moving state ends when the mouse leaves a marker, not when the button is released.
void TNorvane_TimeRangeTrackBar::MarkerLeft() { FIsMoving = false; }

void TNorvane_TimeRangeTrackBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdatePositions();
}

void TNorvane_TimeRangeTrackBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const float top = kTrackY - kTrackThickness / 2;
  const float left = TimeRangeTrackScale::kLeftMargin;
  painter.fillRect(QRectF(left, top, Layout.LeftWidth, kTrackThickness), kLeftTrack);
  painter.fillRect(QRectF(Layout.MidLeft, top, Layout.MidWidth, kTrackThickness), kMarkerStroke);
  if (Layout.RightWidth > 0) {
    // The fade covers only the GradientStop share of the right piece, and its end colour fills the
    // rest. With width 100 and a GradientStop of 0.5 the line is 50 long, and the colour changes
    // between about 2.2 and 24.7.
    QLinearGradient fade(Layout.RightLeft, 0, Layout.RightLeft + Layout.GradientStop * Layout.RightWidth, 0);
    fade.setColorAt(0.0435, kRightTrackStart);
    fade.setColorAt(0.4938, kRightTrackEnd);
    painter.fillRect(QRectF(Layout.RightLeft, top, Layout.RightWidth, kTrackThickness), fade);
  }
}

}  // namespace quillon
