// The timeline's frame cache paints what painting straight onto the target paints, pixel for pixel,
// through a sequence of frames that scroll, pan, zoom and change rows' data; and it paints only the
// layers whose keys changed. Plan: 12 people over ten weeks from 2025-03-03 (a Monday), weekends
// free, a holiday on the 17th of March, each person on leave for a week.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/TimeLinePaintCache.h"

namespace quillon {
namespace {

constexpr int kCachePeople = 12;
constexpr int kCacheDays = 70;
constexpr float kCacheRowHeight = 32;
constexpr float kCacheHeaderHeight = 46;
// Rows that reach into the 254 pixels below the header of a 300 pixel frame.
constexpr int kCacheVisibleRows = 8;
const TDateTime kCacheStart = EncodeDate(2025, 3, 3);

// What the page would show: the axis, the vertical scroll and the rows' data.
struct CacheView {
  float PixelsPerDay = 8;
  double ScrollX = 40;
  float ScrollY = 0;
  std::vector<TNorvaneTimeEntryReference> Entries;
  std::vector<uint64_t> Generations = std::vector<uint64_t>(kCachePeople + 1, 1);
};

class TimeLinePaintCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalStyleConfig().CheckInit();
    plan_.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 5});
    plan_.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 6});
    plan_.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_HOLIDAY), .ConditionDateA = kCacheStart + 14});
    for (int person = 1; person <= kCachePeople; ++person)
      plan_.AddScheduleRule({.Person = person,
                             .RuleType = static_cast<int32_t>(TNWS_LEAVE_VACATION),
                             .ConditionDateA = kCacheStart + 20 + person,
                             .ConditionDateB = kCacheStart + 26 + person});
    rules_ = plan_.GetScheduleRulesList();
    for (int day = 0; day < kCacheDays; ++day) {
      if (day % 7 >= 5) continue;
      for (int person = 1; person <= kCachePeople; ++person)
        view_.Entries.push_back({.Date = kCacheStart + day,
                                 .PersonId = person,
                                 .PrjId = 1 + (day + person) % 3,
                                 .ActId = 10 + person,
                                 .WorkTypeId = 1,
                                 .Work = static_cast<float>(1 + (day * 7 + person) % 9)});
    }
  }

  // One frame through the cache, as a timeline control's paint handler would compose it.
  void PaintFrame(QImage& image, TimeLinePaintCache& cache) const {
    QPainter painter(&image);
    const double logicalWidth = image.width() / image.devicePixelRatio();
    const double logicalHeight = image.height() / image.devicePixelRatio();
    const QRectF area(0, kCacheHeaderHeight, logicalWidth, logicalHeight - kCacheHeaderHeight);
    const TimeLineAxisKey axis{view_.ScrollX, view_.PixelsPerDay, kCacheStart, 1};
    const QPointF scroll(view_.ScrollX, view_.ScrollY);
    const TimeLineRules rules = rules_;
    cache.BeginFrame(painter, area, Qt::white, axis, [&](ITimeLineCanvas& canvas) {
      PaintTimeLineBackground(canvas, scroll, rules, 1, kCacheStart, view_.PixelsPerDay, kCacheStart + 50);
    });
    cache.DrawHeader(QRectF(0, 0, logicalWidth, kCacheHeaderHeight), axis, [&](ITimeLineCanvas& canvas) {
      PaintTimeLineHeader(canvas, scroll, rules, kCacheStart, view_.PixelsPerDay, DefaultFormatSettings());
    });
    for (int person = 1; person <= kCachePeople; ++person) {
      const float top = (person - 1) * kCacheRowHeight;
      const float mid = top + kCacheRowHeight / 2;
      cache.DrawBand(person, view_.Generations[static_cast<size_t>(person)], top - view_.ScrollY, kCacheRowHeight,
                     [&, person, top, mid](ITimeLineCanvas& canvas) {
                       PaintRowBaseLine(canvas, scroll, top, 6);
                       PaintPersonScheduleRuleBars(person, canvas, scroll, rules, mid, kCacheStart, view_.PixelsPerDay);
                       PaintDeveloperWorkDays(person, 0, 0xFFB88AC6, canvas, scroll, view_.Entries, mid, kCacheStart,
                                              view_.PixelsPerDay);
                       PaintProjectWorkLoad(1 + person % 3, 0x80F7CA88, canvas, scroll, view_.Entries, person, mid,
                                            kCacheStart, view_.PixelsPerDay, kCacheRowHeight);
                     });
    }
    cache.EndFrame();
  }

  QImage Frame(TimeLinePaintCache& cache, qreal dpr) const {
    QImage image(static_cast<int>(420 * dpr), static_cast<int>(300 * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // Whatever the last frame left: the cache must cover every pixel of the timeline.
    image.fill(Qt::magenta);
    PaintFrame(image, cache);
    return image;
  }

  TPlanFixture plan_;
  std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> rules_;
  CacheView view_;
};

// One step of a sequence of frames: a change of the view before the frame is painted.
struct CacheStep {
  const char* Name;
  void (*Change)(CacheView&);
  int MaxLayersPainted;  // by the cached frame
};

const std::vector<CacheStep>& CacheSteps() {
  static const std::vector<CacheStep> steps{
      {"First", [](CacheView&) {}, 2 + kCachePeople},
      {"Unchanged", [](CacheView&) {}, 0},
      {"ScrollDownOneRow", [](CacheView& v) { v.ScrollY = 32; }, 4},  // the bands at the edges
      {"ScrollDownOddPixels", [](CacheView& v) { v.ScrollY = 45; }, kCachePeople},
      {"ScrollBackUp", [](CacheView& v) { v.ScrollY = 0; }, kCachePeople},
      {"Pan", [](CacheView& v) { v.ScrollX = 113; }, 2 + kCachePeople},
      {"ZoomIn", [](CacheView& v) { v.PixelsPerDay = 21; }, 2 + kCachePeople},
      {"ZoomOut", [](CacheView& v) { v.PixelsPerDay = 3; }, 2 + kCachePeople},
      {"OneRowsData",
       [](CacheView& v) {
         for (TNorvaneTimeEntryReference& e : v.Entries)
           if (e.PersonId == 4) e.Work += 5;
         ++v.Generations[4];
       },
       1},
      {"TwoRowsData",
       [](CacheView& v) {
         for (TNorvaneTimeEntryReference& e : v.Entries)
           if (e.PersonId == 2 || e.PersonId == 7) e.PrjId = 3;
         ++v.Generations[2];
         ++v.Generations[7];
       },
       2},
  };
  return steps;
}

class TimeLinePaintCacheSequenceTest : public TimeLinePaintCacheTest, public ::testing::WithParamInterface<qreal> {};

TEST_P(TimeLinePaintCacheSequenceTest, CachedFramesEqualDirectFramesAndPaintOnlyWhatChanged) {
  const qreal dpr = GetParam();
  TimeLinePaintCache cached;
  TimeLinePaintCache direct(TimeLinePaintCache::Mode::Direct);
  for (const CacheStep& step : CacheSteps()) {
    SCOPED_TRACE(step.Name);
    step.Change(view_);
    const QImage expected = Frame(direct, dpr);
    const QImage actual = Frame(cached, dpr);
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected) << "the cached frame differs from the direct one";
    EXPECT_LE(cached.LayersPaintedInLastFrame(), step.MaxLayersPainted);
    // The frame shows something: the work of the first row is not background.
    EXPECT_NE(expected.pixelColor(expected.width() / 2, expected.height() / 2), QColor(Qt::magenta));
  }
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, TimeLinePaintCacheSequenceTest, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<qreal>& info) {
                           return info.param == 1.0 ? std::string("Standard") : std::string("HighDensity");
                         });

TEST_F(TimeLinePaintCacheTest, ClearPaintsEveryLayerAgain) {
  TimeLinePaintCache cache;
  const QImage first = Frame(cache, 1);
  cache.Clear();
  const QImage again = Frame(cache, 1);
  EXPECT_EQ(cache.LayersPaintedInLastFrame(), 2 + kCacheVisibleRows);
  EXPECT_TRUE(first == again);
}

TEST_F(TimeLinePaintCacheTest, ANewPixelRatioPaintsEveryLayerAgain) {
  TimeLinePaintCache cache;
  Frame(cache, 1);
  const QImage sharp = Frame(cache, 2);
  EXPECT_EQ(cache.LayersPaintedInLastFrame(), 2 + kCacheVisibleRows);
  TimeLinePaintCache direct(TimeLinePaintCache::Mode::Direct);
  EXPECT_TRUE(sharp == Frame(direct, 2));
}

}  // namespace
}  // namespace quillon
