/*
 * Keeps the inputs of the timeline picture and turns them into a frame when Qt asks for a paint.
 * The setters only store and leave drawing to paintEvent, so several changes in one go end in a
 * single repaint. A frame is built from back to front: day background, bands, dependency lines.
 */
#include "views/resources/TQuillon_LumioTimelineView.h"

#include <QPainter>

#include "model/work/INorvaneScheduleRuleItem.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"
#include "widgets/timeline/QuillonTimeLine.h"

namespace quillon {

TQuillon_LumioTimelineView::TQuillon_LumioTimelineView(QWidget* parent, TimeLinePaintCache::Mode mode)
    : QWidget(parent), cache_(mode) {
  setObjectName(QStringLiteral("LumioTimelineView"));
  // Qt then skips erasing the widget before a paint, so paintEvent has to cover the whole area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TQuillon_LumioTimelineView::SetPopulation(TQuillon_LumioElementPopulation* Population) {
  // Drops the old population's signals, so it can no longer scroll this view, and setting the same
  // one twice does not double the connections.
  if (population_) disconnect(population_, nullptr, this, nullptr);
  population_ = Population;
  if (!Population) return;
  connect(Population, &TQuillon_LumioElementPopulation::RedrawRequest, this, [this] { update(); });
  connect(Population, &TQuillon_LumioElementPopulation::ScrollRequest, this,
          [this](double contentY) { SetVerticalScroll(static_cast<float>(std::max(0.0, contentY))); });
  update();
}

void TQuillon_LumioTimelineView::SetTimeLine(const TQuillon_TimeLineBaseInfo& Info) {
  timeLine_ = Info;
  update();
}

void TQuillon_LumioTimelineView::SetRules(std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> Rules,
                                          uint64_t Generation) {
  rules_ = std::move(Rules);
  rulesGeneration_ = Generation;
  update();
}

void TQuillon_LumioTimelineView::SetVerticalScroll(float Y) {
  scrollY_ = Y;
  update();
}

void TQuillon_LumioTimelineView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF area(0, 0, width(), height());
  const QPointF scroll(timeLine_.PanOffset, scrollY_);
  const TimeLineRules rules = rules_;
  // The vertical scroll is not part of this key, so scrolling the rows leaves it equal.
  const TimeLineAxisKey axis{timeLine_.PanOffset, timeLine_.PixelsPerDay, timeLine_.StartDate, rulesGeneration_};
  const TDateTime shadeFrom = timeLine_.StartDate + timeLine_.NumberOfDays;
  cache_.BeginFrame(painter, area, palette().color(QPalette::Base), axis, [&](ITimeLineCanvas& canvas) {
    PaintTimeLineBackground(canvas, scroll, rules, 0, timeLine_.StartDate, timeLine_.PixelsPerDay, shadeFrom);
  });
  if (population_) population_->DrawBands(cache_, scroll, timeLine_.StartDate, timeLine_.PixelsPerDay, rules);
  cache_.EndFrame();
  // Drawn after EndFrame straight to the widget, so the lines lie above the bands and are painted
  // anew each time.
  if (population_) {
    QPainterTimeLineCanvas canvas(painter, area.size());
    population_->DrawDependencyLines(canvas, scroll, timeLine_.StartDate, timeLine_.PixelsPerDay);
  }
}

}  // namespace quillon
