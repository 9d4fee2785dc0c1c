/*
 * Paints a date axis and lets each list row draw its milestone on it. The input handlers work on
 * the zoom (PixelsPerDay), the settled pan (LumioPan) and the pending pan (LumioDelta). After
 * changing them they call UpdateLayout, which hands the new x positions to the rows, and then
 * update for the repaint, where the axis gets the same zoom and pan. Vertical positions are read
 * from the linked scroll area when drawing. The rows are held as plain pointers and not owned, so
 * they must exist as long as the panel paints or handles input.
 */
#include "presentation/pages/priolist/TPresentationMode_PrioListTimeLine.h"

#include <QDate>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/registry/INorvaneModelStore.h"
#include "presentation/drawing/TPresentationDrawTimeline.h"
#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "presentation/pages/common/PresentationTimelineSteps.h"
#include "presentation/pages/priolist/TPresentationMode_PrioListElement.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {

TPresentationMode_PrioListTimeLine::TPresentationMode_PrioListTimeLine(
    QWidget* Owner, const std::vector<TPresentationMode_PrioListElement*>& Rows, IPresentationViewCtrlInterface& ViewCtrl,
    TDescriptionOverlay_ShowNodeCallback ShowNode)
    : TNorvanePresentationStyledFrameRectangle(Owner, ViewCtrl.GetPresentationStyle()),
      Elements(Rows),
      VC(ViewCtrl),
      ShowNodeDecriptionCallback(std::move(ShowNode)) {
  setObjectName(QStringLiteral("PrioListTimeLine"));
  setMouseTracking(true);
  StartDate = std::floor(Today());
  // At least one day, so that an empty schedule still gives an axis.
  EndDate = StartDate + std::max(1, NorvaneScheduler_GetScheduleLength());
  Axis = std::make_unique<TPresentationDrawTimeline>(StartDate, static_cast<int>(EndDate - StartDate));
  if (VC.GetDR()) Axis->PrepareBackground(VC.GetDR()->GetScheduleRulesList());
  SetStyleClass(QStringLiteral("FramePanel"));
  // The first pass finds MaxX, which the fit divides by; the second gives the rows their positions
  // at the fitted zoom. resizeEvent needs the same order.
  UpdateLayout();
  ZoomToShowAll();
  UpdateLayout();
}

// Defined here because unique_ptr needs the full TPresentationDrawTimeline to delete it, and the
// header only declares that type.
TPresentationMode_PrioListTimeLine::~TPresentationMode_PrioListTimeLine() = default;

void TPresentationMode_PrioListTimeLine::SetPixelsPerDay(double Value) {
  const double Before = PixelsPerDay;
  // The rows keep their old positions until UpdateLayout runs, so a caller has to follow with it.
  PixelsPerDay = std::clamp(Value, kPresentationMinPixelsPerDay, kPresentationMaxPixelsPerDay);
  if (PixelsPerDay != Before) update();
}

void TPresentationMode_PrioListTimeLine::UpdateLayout() {
  PixelsPerDay = PresentationTextScaleBump(PixelsPerDay, TextScale);
  // The sum is held at 0 or below even during a drag, so today cannot move right of the left edge.
  // paintEvent limits the axis by the same expression; if the two differed, symbols would slide
  // off their dates.
  const double OffsetX = std::min(0.0, LumioPan.x() + LumioDelta.x());
  double Latest = 0;
  for (auto* Row : Elements) {
    Row->UpdateLumio(OffsetX, PixelsPerDay, StartDate, kBaseLineHeight * TextScale);
    Latest = std::max(Latest, Row->MilestoneItem()->GetDateDone_P90());
  }
  // Without rows Latest is 0 and this turns negative, which ZoomToShowAll answers with the largest
  // zoom.
  MaxX = std::nearbyint(Latest - std::floor(Today()));
}

void TPresentationMode_PrioListTimeLine::ZoomToShowAll() {
  // Whole pixels per day, rounded down: 900 pixels for 70 days give 12. SetPixelsPerDay then
  // limits the value, so a very long span may still not fit.
  SetPixelsPerDay(MaxX > 0 ? std::floor(width() / MaxX) : kPresentationMaxPixelsPerDay);
  LumioPan.setX(0);
  LumioDelta.setX(0);
  FitOnResize_ = true;
}

void TPresentationMode_PrioListTimeLine::resizeEvent(QResizeEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::resizeEvent(Event);
  if (!FitOnResize_) return;
  UpdateLayout();
  ZoomToShowAll();
  UpdateLayout();
  update();
}

void TPresentationMode_PrioListTimeLine::ApplyPanDelta() {
  FitOnResize_ = false;
  LumioPan += LumioDelta;
  // Keeps the last day in view: 100 days at 10 pixels allow a pan down to -990. The std::min in
  // the next line stops the clamp's lower bound from passing its upper one.
  const double MinX = -((EndDate - StartDate) * PixelsPerDay - PixelsPerDay);
  LumioPan.setX(std::clamp(LumioPan.x(), std::min(MinX, 0.0), 0.0));
  const double Line = kBaseLineHeight * TextScale;
  if (LumioPan.y() > Line) LumioPan.setY(Line);
  const auto Rows = static_cast<double>(Elements.size());
  // Keeps the last row in reach: with 5 rows of 22 pixels, a pan of -110 is set back to -88.
  if (Rows <= -LumioPan.y() / Line) LumioPan.setY(-Line * std::max(0.0, Rows - 1));
  // The delta is part of the pan now; left in place, UpdateLayout would count it twice.
  LumioDelta = {};
}

void TPresentationMode_PrioListTimeLine::HandleMouseWheel(int Delta) {
  ApplyPanDelta();
  const double Old = PixelsPerDay;
  SetPixelsPerDay(PresentationZoomStep(Old, Delta));
  // Scaling the pan keeps the same date at the left edge: -200 at 10 pixels per day and -240 at 12
  // are both day 20. It uses the zoom after limiting, so at either end of the range the pan stays
  // put.
  LumioPan.setX(LumioPan.x() * PixelsPerDay / Old);
  UpdateLayout();
  update();
}

void TPresentationMode_PrioListTimeLine::HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Home) {
    ZoomToShowAll();
    UpdateLayout();
    update();
    return;
  }
  if (KeyChar == QLatin1Char('+')) return HandleMouseWheel(1);
  if (KeyChar == QLatin1Char('-')) return HandleMouseWheel(-1);
  // During a drag LumioDelta belongs to the mouse.
  if (IsPanningWithMouse) return;
  const double Step = PresentationPanStep(PixelsPerDay, Shift.testFlag(Qt::ControlModifier));
  LumioDelta = {};
  // Left shifts the drawing to the left and so brings later dates into view.
  if (Key == Qt::Key_Left || KeyChar == QLatin1Char('a')) LumioDelta = {-Step, 0};
  if (Key == Qt::Key_Right || KeyChar == QLatin1Char('d')) LumioDelta = {Step, 0};
  // Other keys end here, before ApplyPanDelta would stop the fit from following the size.
  if (LumioDelta.isNull()) return;
  ApplyPanDelta();
  UpdateLayout();
  update();
}

double TPresentationMode_PrioListTimeLine::ScrollOffset() const {
  if (!SyncScrollBox) return 0;
  // The list's rows begin below its headings, which are as high as this panel's header.
  return SyncScrollBox->verticalScrollBar()->value() - SyncScrollBox->y();
}

void TPresentationMode_PrioListTimeLine::UpdateRow(const TPresentationMode_PrioListElement& Row) {
  // DrawElement keeps to the row's height; its lines stick out by half their width (the row's scale).
  const int Margin = static_cast<int>(std::ceil(2 * Row.Scale())) + 2;
  const int Top = static_cast<int>(std::floor(Row.y() - ScrollOffset()));
  // At scale 1.25 the margin is 3 + 2 = 5 on each side. The one extra pixel makes up for rounding
  // Top down.
  PresentationUpdatePart(*this, QRect(0, Top - Margin, width(), Row.height() + 2 * Margin + 1));
}

std::shared_ptr<INorvanePTNode> TPresentationMode_PrioListTimeLine::GetMilestoneNodeAt(double Y) const {
  const double Content = Y + ScrollOffset();
  for (auto* Row : Elements)
    if (Row->y() <= Content && Content <= Row->y() + Row->height()) return Row->MilestoneNode();
  return nullptr;
}

void TPresentationMode_PrioListTimeLine::paintEvent(QPaintEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::paintEvent(Event);
  QPainter Painter(this);
  const double Header = 2 * kBaseLineHeight * TextScale;
  Axis->SetPixelsPerDay(static_cast<float>(PixelsPerDay));
  // The line height goes in unscaled, with TextScale beside it, while FontSize is already
  // multiplied.
  Axis->BaseLineHeight = static_cast<float>(kBaseLineHeight);
  Axis->TextScale = static_cast<float>(TextScale);
  Axis->FontSize = static_cast<float>(12 * TextScale);
  Axis->ColumnWidth = 0;
  Axis->ControlSize = QSizeF(size());
  Axis->Offset = QPointF(std::min(0.0, LumioPan.x() + LumioDelta.x()), 0);
  Painter.save();
  Axis->DrawTimelineBackground(Painter, QSizeF(size()));
  Axis->DrawTimelineHeaderText(Painter, QSizeF(size()));
  Painter.restore();
  // Rows scrolled up behind the two header lines must not paint over them.
  Painter.setClipRect(QRectF(0, Header, width(), height() - Header));
  for (auto* Row : Elements) Row->DrawElement(Painter, ScrollOffset());
}

void TPresentationMode_PrioListTimeLine::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  MousePanningStart = Event->position();
  IsPanningWithMouse = true;
  MousePanningStartScrollBoxY = Event->position().y();
}

void TPresentationMode_PrioListTimeLine::mouseMoveEvent(QMouseEvent* Event) {
  const QPointF Pos = Event->position();
  if (IsPanningWithMouse) {
    // The sideways move is measured from the press and replaces the last delta. The vertical one
    // goes to the scroll bar step by step, so its start moves along: dragging up by 5 pixels
    // raises the bar by 5.
    LumioDelta = Pos - MousePanningStart;
    LumioDelta.setY(0);
    UpdateLayout();
    update();
    if (SyncScrollBox) {
      QScrollBar* Bar = SyncScrollBox->verticalScrollBar();
      Bar->setValue(Bar->value() + static_cast<int>(MousePanningStartScrollBoxY - Pos.y()));
      MousePanningStartScrollBoxY = Pos.y();
    }
  }
  auto& Highlight = ZephraSymbolHighlight();
  if (auto Node = GetMilestoneNodeAt(Pos.y())) {
    // Set only when the item differs, as this runs on each mouse move.
    if (Highlight.SelectedItem() != Node->GetNodeItem()) Highlight.SetHighlightItem(Node->GetNodeItem());
  } else if (Highlight.SelectedItem()) {
    Highlight.Clear();
  }
}

void TPresentationMode_PrioListTimeLine::mouseReleaseEvent(QMouseEvent* Event) {
  if (IsPanningWithMouse) {
    // Releasing any button ends the drag. The layout is redone because settling the pan may have
    // limited it.
    ApplyPanDelta();
    UpdateLayout();
  }
  IsPanningWithMouse = false;
  if (Event->button() == Qt::RightButton && ShowNodeDecriptionCallback)
    if (auto Node = GetMilestoneNodeAt(Event->position().y())) {
      const QPoint At = mapTo(window(), Event->position().toPoint());
      ShowNodeDecriptionCallback(Node, static_cast<float>(At.x()), static_cast<float>(At.y()), {});
    }
  update();
}

void TPresentationMode_PrioListTimeLine::wheelEvent(QWheelEvent* Event) {
  const int Delta = Event->angleDelta().y();
  // Only the direction counts, not how far the wheel turned.
  HandleMouseWheel(Delta > 0 ? 1 : Delta < 0 ? -1 : 0);
}

void TPresentationMode_PrioListTimeLine::leaveEvent(QEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::leaveEvent(Event);
  // Leaving ends a drag as a release does and keeps the pan reached so far.
  if (IsPanningWithMouse) {
    ApplyPanDelta();
    UpdateLayout();
  }
  IsPanningWithMouse = false;
  ZephraSymbolHighlight().Clear();
  update();
}

}  // namespace quillon
