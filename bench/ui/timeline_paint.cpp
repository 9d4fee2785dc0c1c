// Times a full-window repaint of a resource timeline: a year of planned work of 50 people, one row
// each (32 pixels), painted with QPainter into a 1600 x 1000 image at three zoom levels (3, 8 and
// 20 pixels a day), scrolled to the middle of the year. A frame is the header, the background, and
// per row the base line, the schedule-rule bars, the work days and the workload bars, as the
// resource view paints them. The time per iteration is the time per frame (goal: well under 16 ms).
//
// BM_TimelineFullWindowRepaint paints every frame from scratch, as the pages did before they kept a
// frame cache. The BM_TimelineCached... cases paint the same frame through TimeLinePaintCache:
//   Repaint          nothing changed (an expose, a hover repaint of another part of the page)
//   VerticalScroll   the rows scrolled by one row and back, alternately
//   OneRowChanged    one row's data changed (a new run of one person's work)
//   Pan              the axis panned by a day every frame: every layer is painted again
// Compare with the uncached frame on the same machine, pinned to one core (taskset -c N) and not.
//
//   timeline_paint [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/TimeLinePaintCache.h"

namespace {

using namespace quillon;

constexpr int kPeople = 50;
constexpr int kDays = 365;
constexpr float kRowHeight = 32;
constexpr float kHeaderHeight = 46;
const TDateTime kStart = EncodeDate(2025, 1, 6);  // a Monday

struct Portfolio {
  TPlanFixture Plan;
  std::vector<TNorvaneTimeEntryReference> Entries;  // sorted by date

  Portfolio() {
    std::mt19937 random(20251216);
    Plan.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 5});
    Plan.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 6});
    for (int holiday : {0, 100, 140, 170, 350, 351})
      Plan.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_HOLIDAY), .ConditionDateA = kStart + holiday});
    for (int person = 1; person <= kPeople; ++person) {
      const int leave = 150 + person % 60;
      Plan.AddScheduleRule({.Person = person, .RuleType = static_cast<int32_t>(TNWS_LEAVE_VACATION),
                            .ConditionDateA = kStart + leave, .ConditionDateB = kStart + leave + 20});
    }
    // Two activities a working day per person, of one of eight projects.
    for (int day = 0; day < kDays; ++day) {
      if (day % 7 >= 5) continue;
      for (int person = 1; person <= kPeople; ++person) {
        for (int piece = 0; piece < 2; ++piece) {
          const int project = 1 + static_cast<int>(random() % 8);
          Entries.push_back({.Date = kStart + day, .PersonId = person, .PrjId = project,
                             .ActId = project * 100 + static_cast<int>(random() % 20), .WorkTypeId = 1,
                             .Work = 1.0f + static_cast<float>(random() % 6)});
        }
      }
    }
  }
};

void PaintFrame(QImage& image, const Portfolio& portfolio, TimeLineRules rules, float pixelsPerDay) {
  QPainter painter(&image);
  const QPointF scroll(pixelsPerDay * kDays / 2 - image.width() / 2.0, 0);
  {
    QPainterTimeLineCanvas header(painter, QSizeF(image.width(), kHeaderHeight));
    PaintTimeLineHeader(header, scroll, rules, kStart, pixelsPerDay, DefaultFormatSettings());
  }
  painter.translate(0, kHeaderHeight);
  QPainterTimeLineCanvas canvas(painter, QSizeF(image.width(), image.height() - kHeaderHeight));
  PaintTimeLineBackground(canvas, scroll, rules, 1, kStart, pixelsPerDay, kStart + kDays);
  for (int person = 1; person <= kPeople; ++person) {
    const float top = (person - 1) * kRowHeight;
    const float mid = top + kRowHeight / 2;
    PaintRowBaseLine(canvas, scroll, top, 6);
    PaintPersonScheduleRuleBars(person, canvas, scroll, rules, mid, kStart, pixelsPerDay);
    PaintDeveloperWorkDays(person, 0, 0xFFB88AC6, canvas, scroll, portfolio.Entries, mid, kStart, pixelsPerDay);
    PaintProjectWorkLoad(1 + person % 8, 0x80F7CA88, canvas, scroll, portfolio.Entries, person, mid, kStart,
                         pixelsPerDay, kRowHeight);
  }
}

void BM_TimelineFullWindowRepaint(benchmark::State& state) {
  static const Portfolio portfolio;
  const auto rules = portfolio.Plan.GetScheduleRulesList();
  const auto pixelsPerDay = static_cast<float>(state.range(0));
  QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    PaintFrame(image, portfolio, rules, pixelsPerDay);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["entries"] = static_cast<double>(portfolio.Entries.size());
}
BENCHMARK(BM_TimelineFullWindowRepaint)->Arg(3)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);

// One frame through the cache. RowGenerations: the data count of each row; ScrollY: the rows' scroll.
void PaintCachedFrame(TimeLinePaintCache& cache, QImage& image, const Portfolio& portfolio, TimeLineRules rules,
                      float pixelsPerDay, double scrollX, float scrollY, const std::vector<uint64_t>& generations) {
  QPainter painter(&image);
  const QPointF scroll(scrollX, scrollY);
  const QRectF area(0, kHeaderHeight, image.width(), image.height() - kHeaderHeight);
  const TimeLineAxisKey axis{scrollX, pixelsPerDay, kStart, 1};
  cache.BeginFrame(painter, area, Qt::white, axis, [&](ITimeLineCanvas& canvas) {
    PaintTimeLineBackground(canvas, scroll, rules, 1, kStart, pixelsPerDay, kStart + kDays);
  });
  cache.DrawHeader(QRectF(0, 0, image.width(), kHeaderHeight), axis, [&](ITimeLineCanvas& canvas) {
    PaintTimeLineHeader(canvas, scroll, rules, kStart, pixelsPerDay, DefaultFormatSettings());
  });
  for (int person = 1; person <= kPeople; ++person) {
    const float top = (person - 1) * kRowHeight;
    const float mid = top + kRowHeight / 2;
    cache.DrawBand(person, generations[static_cast<size_t>(person)], top - scrollY, kRowHeight,
                   [&, person, top, mid](ITimeLineCanvas& canvas) {
                     PaintRowBaseLine(canvas, scroll, top, 6);
                     PaintPersonScheduleRuleBars(person, canvas, scroll, rules, mid, kStart, pixelsPerDay);
                     PaintDeveloperWorkDays(person, 0, 0xFFB88AC6, canvas, scroll, portfolio.Entries, mid, kStart,
                                            pixelsPerDay);
                     PaintProjectWorkLoad(1 + person % 8, 0x80F7CA88, canvas, scroll, portfolio.Entries, person, mid,
                                          kStart, pixelsPerDay, kRowHeight);
                   });
  }
  cache.EndFrame();
}

enum class Motion { Repaint, VerticalScroll, OneRowChanged, Pan };

void RunCached(benchmark::State& state, Motion motion) {
  static const Portfolio portfolio;
  const auto rules = portfolio.Plan.GetScheduleRulesList();
  const auto pixelsPerDay = static_cast<float>(state.range(0));
  QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  TimeLinePaintCache cache;
  std::vector<uint64_t> generations(kPeople + 1, 1);
  const double middle = pixelsPerDay * kDays / 2 - image.width() / 2.0;
  PaintCachedFrame(cache, image, portfolio, rules, pixelsPerDay, middle, 0, generations);
  int64_t frame = 0;
  int64_t layers = 0;
  for (auto _ : state) {
    ++frame;
    double scrollX = middle;
    float scrollY = 0;
    switch (motion) {
      case Motion::Repaint:
        break;
      case Motion::VerticalScroll:
        scrollY = frame % 2 == 0 ? 0 : kRowHeight;
        break;
      case Motion::OneRowChanged:
        ++generations[static_cast<size_t>(1 + frame % kPeople)];
        break;
      case Motion::Pan:
        scrollX = middle + static_cast<double>(frame % 30) * pixelsPerDay;
        break;
    }
    PaintCachedFrame(cache, image, portfolio, rules, pixelsPerDay, scrollX, scrollY, generations);
    layers += cache.LayersPaintedInLastFrame();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["layers/frame"] = frame > 0 ? static_cast<double>(layers) / static_cast<double>(frame) : 0;
}

void BM_TimelineCachedRepaint(benchmark::State& state) { RunCached(state, Motion::Repaint); }
void BM_TimelineCachedVerticalScroll(benchmark::State& state) { RunCached(state, Motion::VerticalScroll); }
void BM_TimelineCachedOneRowChanged(benchmark::State& state) { RunCached(state, Motion::OneRowChanged); }
void BM_TimelineCachedPan(benchmark::State& state) { RunCached(state, Motion::Pan); }
BENCHMARK(BM_TimelineCachedRepaint)->Arg(3)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineCachedVerticalScroll)->Arg(3)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineCachedOneRowChanged)->Arg(3)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineCachedPan)->Arg(3)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  GlobalStyleConfig().CheckInit();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
