/*
 * Connects pointer, wheel and key input to the availability plot and paints it inside the styled
 * frame. Handlers change the plot's pan, its zoom or the highlighted project and then ask for a
 * repaint; paintEvent draws from that state and the animation's progress. A drag lives in
 * LumioDelta until EndDrag settles it with ApplyPanDelta, while a key step is settled at once. The
 * hover timer looks up the project under the last pointer position and passes it to
 * SetHighlightPrjId, which restarts the animation.
 */
#include "presentation/pages/availability/TPresentationModeShowAvailability.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneFutureData.h"
#include "presentation/pages/availability/TPresentationModeDrawAvailability.h"
#include "presentation/pages/common/PresentationTimelineSteps.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {

TPresentationModeShowAvailability::TPresentationModeShowAvailability(IPresentationViewCtrlInterface& ViewCtrl,
                                                                     TDescriptionOverlay_ShowNodeCallback)
    : TNorvanePresentationStyledFrameRectangle(ViewCtrl.GetFrameLayouts()->LayoutRight(),
                                               ViewCtrl.GetPresentationStyle()),
      VC(ViewCtrl) {
  setObjectName(QStringLiteral("ShowAvailabilityFrame"));
  // Without tracking, Qt sends move events only while a button is down, and hovering would not
  // start the timer.
  setMouseTracking(true);
  hide();
  MouseOverTimer_ = new QTimer(this);
  MouseOverTimer_->setInterval(kHoverMs);
  connect(MouseOverTimer_, &QTimer::timeout, this, [this] { HandleMouseOverTimer(); });
  Animation_ = new QVariantAnimation(this);
  Animation_->setStartValue(0.0);
  Animation_->setEndValue(1.0);
  Animation_->setDuration(kAnimationMs);
  connect(Animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    Progress_ = Value.toDouble();
    update();
  });
  // The scheduled work last stored for the main plan, read again on every data refresh.
  auto ReadFuture = [DR = VC.GetDR()] {
    TNorvaneTimeDataReferenceArray Future;
    // A missing model store or future data gives an empty array, so the plot then gets no
    // scheduled work.
    if (DR)
      if (const auto Store = DR->GetFutureData()) Store->GetReferenceArray(0, Future);
    return Future;
  };
  // The plot gets the address of StyleSettings, which is declared before DrawAvailability_ and so
  // outlives it.
  DrawAvailability_ = std::make_unique<TPresentationModeDrawAvailability>(VC.GetDR(), VC.GetSchedulerInstance(),
                                                                          ReadFuture, &StyleSettings);
  // The size must be set before the zoom, which fits the plot to it.
  DrawAvailability_->HostSize = size();
  DrawAvailability_->ZoomToShowAll();
  SetStyleClass(QStringLiteral("FramePanel"));
  VC.GetFrameLayouts()->PlaceInRight(this);
  ZephraSymbolHighlight().AddRedrawListener(this);
}

TPresentationModeShowAvailability::~TPresentationModeShowAvailability() {
  // The constructor registered this widget as a listener; left in place, the entry would point to
  // a destroyed widget.
  ZephraSymbolHighlight().RemoveRedrawListener(this);
}

void TPresentationModeShowAvailability::SetHighlightPrjId(int PrjId) {
  // The hover timer rests until the next pointer move starts it again.
  MouseOverTimer_->stop();
  FHighlightPrjId = PrjId;
  // Starting an animation that already runs has no effect in Qt, so it is stopped first to begin
  // again at 0.
  Animation_->stop();
  Progress_ = 0;
  Animation_->start();
  update();
}

void TPresentationModeShowAvailability::HandleMouseOverTimer() {
  if (IsPanningWithMouse_) return;
  const int Row = DrawAvailability_->GetRowAt(MousePos.x(), MousePos.y());
  const int Day = DrawAvailability_->GetDayIndexAt(MousePos.x());
  // Off the rows or days both branches stop the timer, the first one through SetHighlightPrjId.
  if (Row < 0 || Day < 0) {
    if (FHighlightPrjId != 0)
      SetHighlightPrjId(0);
    else
      MouseOverTimer_->stop();
    return;
  }
  const int Id = DrawAvailability_->GetProjectOn(Row, Day);
  // A day without a project keeps the current highlight. An unchanged id returns too, or the
  // animation would restart on each tick of the timer.
  if (Id <= 0 || Id == FHighlightPrjId) return;
  SetHighlightPrjId(Id);
}

void TPresentationModeShowAvailability::HandleMouseWheel(int Delta) {
  auto& Plot = *DrawAvailability_;
  // A pending offset is settled first, since the zoom rescales LumioPan alone.
  Plot.ApplyPanDelta();
  const double Old = Plot.GetPixelsPerDay();
  Plot.SetPixelsPerDay(PresentationZoomStep(Old, Delta));
  // Keeps the same day at the left edge: a pan of -200 at 20 pixels a day is 10 days, and at 25
  // pixels a day it becomes -250, still 10 days. The zoom is read back from the plot, so the ratio
  // uses the value it really took.
  Plot.LumioPan.setX(Plot.LumioPan.x() * Plot.GetPixelsPerDay() / Old);
  Plot.Update(true);
  update();
}

// Runs on each resize as well as on Home, so a zoom chosen by hand gives way to the fitted one
// when the frame changes size.
void TPresentationModeShowAvailability::RefitToHost() {
  DrawAvailability_->HostSize = size();
  DrawAvailability_->ZoomToShowAll();
  update();
}

void TPresentationModeShowAvailability::HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Home) {
    RefitToHost();
    return;
  }
  // Tested before the Shift check below, because many keyboards need Shift to type a plus.
  if (KeyChar == QLatin1Char('+')) return HandleMouseWheel(1);
  if (KeyChar == QLatin1Char('-')) return HandleMouseWheel(-1);
  // During a drag LumioDelta belongs to the mouse, and a key step would overwrite it.
  if (IsPanningWithMouse_ || Shift.testFlag(Qt::ShiftModifier)) return;
  auto& Plot = *DrawAvailability_;
  const bool Ctrl = Shift.testFlag(Qt::ControlModifier);
  const double X = PresentationPanStep(Plot.GetPixelsPerDay(), Ctrl);
  const double Y = Plot.GetLumoLineHeight() * (Ctrl ? 3 : 1);
  // A step has the sign of a drag: Left acts like dragging the plot X pixels to the left. A key
  // that matches nothing leaves it null and changes nothing.
  QPointF Step;
  if (Key == Qt::Key_Left || KeyChar == QLatin1Char('a'))
    Step = {-X, 0};
  else if (Key == Qt::Key_Right || KeyChar == QLatin1Char('d'))
    Step = {X, 0};
  else if (Key == Qt::Key_Up || KeyChar == QLatin1Char('w'))
    Step = {0, -Y};
  else if (Key == Qt::Key_Down || KeyChar == QLatin1Char('s'))
    Step = {0, Y};
  if (Step.isNull()) return;
  Plot.LumioDelta = Step;
  Plot.ApplyPanDelta();
  Plot.Update(true);
  update();
}

void TPresentationModeShowAvailability::setVisible(bool Visible) {
  TNorvanePresentationStyledFrameRectangle::setVisible(Visible);
  // The constructor's hide() already arrives here while the plot does not exist yet, hence the
  // pointer test.
  if (Visible && DrawAvailability_) {
    DrawAvailability_->Update(false);
    update();
  }
}

void TPresentationModeShowAvailability::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                               const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  // Without an entry in the style the border colours fall back to 0, fully transparent.
  BorderColorA = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0));
  BorderColorB = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor1"), TypeEntry, GlobalDefines, 0));
  // Passes the field's present colour as the fallback, so a style without the key leaves it as it
  // was.
  const auto Color = [&](const char* Key, QColor& Field) {
    Field = QColor::fromRgba(ReadStyleColor(QString::fromLatin1(Key), TypeEntry, GlobalDefines, Field.rgba()));
  };
  Color("ScheduleColor", StyleSettings.ScheduleColor);
  Color("ReservedColor", StyleSettings.ReservedColor);
  Color("LeaveColor", StyleSettings.LeaveColor);
  Color("UnavailibleColor", StyleSettings.UnavailibleColor);
  Color("AvailabilityColor", StyleSettings.AvailabilityColor);
  Color("HighlightScheduleColor", StyleSettings.HighlightScheduleColor);
  StyleSettings.TextColor = QColor::fromRgba(ReadStyleColor(QStringLiteral("FontColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  update();
}

void TPresentationModeShowAvailability::SetTextScale(float Scale) {
  TNorvanePresentationStyledFrameRectangle::SetTextScale(Scale);
  // Stored before the plot's Update, so that the plot is recomputed with the new scale.
  StyleSettings.TextScale = Scale;
  if (DrawAvailability_) {
    DrawAvailability_->Update(true);
    update();
  }
}

void TPresentationModeShowAvailability::paintEvent(QPaintEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::paintEvent(Event);
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  DrawAvailability_->DrawAvailability(Painter, FHighlightPrjId, size(), Progress_);
  // The gradient spans the whole frame from corner to corner, so both lines take their colour from
  // where they lie in it. They are drawn after the plot and stay on top.
  QLinearGradient Gradient(0, 0, width(), height());
  Gradient.setColorAt(0, BorderColorA);
  Gradient.setColorAt(1, BorderColorB);
  Painter.setPen(QPen(QBrush(Gradient), BorderThickness()));
  const double Column = DrawAvailability_->ColumnWidth();
  const double Header = 2 * TPresentationModeDrawAvailability::kBaseLineHeight * StyleSettings.TextScale;
  Painter.drawLine(QPointF(Column, 0), QPointF(Column, height()));
  Painter.drawLine(QPointF(0, Header), QPointF(Column, Header));
}

void TPresentationModeShowAvailability::resizeEvent(QResizeEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::resizeEvent(Event);
  RefitToHost();
}

void TPresentationModeShowAvailability::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  MousePanningStart = Event->position();
  IsPanningWithMouse_ = true;
}

void TPresentationModeShowAvailability::mouseMoveEvent(QMouseEvent* Event) {
  MousePos = Event->position();
  // A running timer is not restarted, so steady movement cannot put off the lookup.
  if (!MouseOverTimer_->isActive()) MouseOverTimer_->start();
  if (IsPanningWithMouse_) {
    // The whole distance since the press, replaced on each move: from (100, 50) to (130, 45) it is
    // (30, -5).
    DrawAvailability_->LumioDelta = MousePos - MousePanningStart;
    DrawAvailability_->Update(true);
    update();
    // Clears the highlight once per drag; without the test each move would restart the animation.
    if (FHighlightPrjId != 0) SetHighlightPrjId(0);
  }
}

// Called on release and when the pointer leaves; the flag keeps a second call from settling the
// pan again.
void TPresentationModeShowAvailability::EndDrag() {
  if (IsPanningWithMouse_) {
    DrawAvailability_->ApplyPanDelta();
    DrawAvailability_->Update(true);
  }
  IsPanningWithMouse_ = false;
  update();
}

void TPresentationModeShowAvailability::mouseReleaseEvent(QMouseEvent*) { EndDrag(); }

void TPresentationModeShowAvailability::wheelEvent(QWheelEvent* Event) {
  // Only the direction counts: deltas of 15 and 120 both zoom by one step.
  const int Delta = Event->angleDelta().y();
  HandleMouseWheel(Delta > 0 ? 1 : Delta < 0 ? -1 : 0);
}

void TPresentationModeShowAvailability::leaveEvent(QEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::leaveEvent(Event);
  MouseOverTimer_->stop();
  EndDrag();
  ZephraSymbolHighlight().Clear();
}

}  // namespace quillon
