#pragma once

// The timeline part of the resource view: one control that paints the bands of a population's rows
// beside the row list, with the day background under them and the dependency lines of the selected
// rows on top. The resource page composes it with its row list, header and scroll bars; tests use it
// as the rows' host.
//
// What it reads: the population (held by QPointer: a population that is gone paints nothing), the
// axis (TQuillon_TimeLineBaseInfo, set by the page) and the schedule rules (handed in once per change,
// with a count of changes, so the cached background knows when to paint again).
//
// Painting goes through a TimeLinePaintCache: a repaint with nothing changed copies the last frame's
// layers, a vertical scroll moves the row bands without painting them, a change of one row's
// selection paints that band. Repaints the population asks for are coalesced by Qt's update().
//
// Threads: the main thread.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "views/resources/TQuillon_LumioElementPopulation.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"
#include "widgets/timeline/TimeLinePaintCache.h"

namespace quillon {

class INorvaneScheduleRuleItem;

class TQuillon_LumioTimelineView final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillon_LumioTimelineView(QWidget* parent = nullptr,
                                      TimeLinePaintCache::Mode mode = TimeLinePaintCache::Mode::Cached);

  void SetPopulation(TQuillon_LumioElementPopulation* Population);
  void SetTimeLine(const TQuillon_TimeLineBaseInfo& Info);
  const TQuillon_TimeLineBaseInfo& TimeLine() const { return timeLine_; }
  // The rules the background and the person rows paint; Generation counts their changes.
  void SetRules(std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> Rules, uint64_t Generation);
  // The rows' vertical scroll in logical pixels (the row list's scroll position).
  void SetVerticalScroll(float Y);
  float VerticalScroll() const { return scrollY_; }

  // Layers painted anew by the last paint (see TimeLinePaintCache).
  int LayersPaintedInLastFrame() const { return cache_.LayersPaintedInLastFrame(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<TQuillon_LumioElementPopulation> population_;
  TQuillon_TimeLineBaseInfo timeLine_;
  std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> rules_;
  uint64_t rulesGeneration_ = 0;
  float scrollY_ = 0;
  TimeLinePaintCache cache_;
};

}  // namespace quillon
