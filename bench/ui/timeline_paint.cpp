// Times a full-window repaint of a resource timeline: a year of planned work of 50 people, one row
// each (32 pixels), painted with QPainter into a 1600 x 1000 image at three zoom levels (3, 8 and
// 20 pixels a day), scrolled to the middle of the year. A frame is the header, the background, and
// per row the base line, the schedule-rule bars, the work days and the workload bars, as the
// resource view paints them. The time per iteration is the time per frame (goal: well under 16 ms).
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
