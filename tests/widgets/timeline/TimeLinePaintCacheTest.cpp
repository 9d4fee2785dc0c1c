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

constexpr int kPeople = 12;
constexpr int kDays = 70;
constexpr float kRowHeight = 32;
constexpr float kHeaderHeight = 46;
// Rows that reach into the 254 pixels below the header of a 300 pixel frame.
constexpr int kVisibleRows = 8;
const TDateTime kStart = EncodeDate(2025, 3, 3);

// What the page would show: the axis, the vertical scroll and the rows' data.
struct View {
  float PixelsPerDay = 8;
  double ScrollX = 40;
  float ScrollY = 0;
  std::vector<TNorvaneTimeEntryReference> Entries;
  std::vector<uint64_t> Generations = std::vector<uint64_t>(kPeople + 1, 1);
};

class TimeLinePaintCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalStyleConfig().CheckInit();
    plan_.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 5});
    plan_.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 6});
    plan_.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_HOLIDAY), .ConditionDateA = kStart + 14});
    for (int person = 1; person <= kPeople; ++person)
      plan_.AddScheduleRule({.Person = person, .RuleType = static_cast<int32_t>(TNWS_LEAVE_VACATION),
                             .ConditionDateA = kStart + 20 + person, .ConditionDateB = kStart + 26 + person});
    rules_ = plan_.GetScheduleRulesList();
    for (int day = 0; day < kDays; ++day) {
      if (day % 7 >= 5) continue;
      for (int person = 1; person <= kPeople; ++person)
        view_.Entries.push_back({.Date = kStart + day, .PersonId = person, .PrjId = 1 + (day + person) % 3,
                                 .ActId = 10 + person, .WorkTypeId = 1,
                                 .Work = static_cast<float>(1 + (day * 7 + person) % 9)});
    }
  }

  // One frame through the cache, as a timeline control's paint handler would compose it.
  void PaintFrame(QImage& image, TimeLinePaintCache& cache) const {
    QPainter painter(&image);
    const double logicalWidth = image.width() / image.devicePixelRatio();
    const double logicalHeight = image.height() / image.devicePixelRatio();
    const QRectF area(0, kHeaderHeight, logicalWidth, logicalHeight - kHeaderHeight);
    const TimeLineAxisKey axis{view_.ScrollX, view_.PixelsPerDay, kStart, 1};
    const QPointF scroll(view_.ScrollX, view_.ScrollY);
    const TimeLineRules rules = rules_;
    cache.BeginFrame(painter, area, Qt::white, axis, [&](ITimeLineCanvas& canvas) {
      PaintTimeLineBackground(canvas, scroll, rules, 1, kStart, view_.PixelsPerDay, kStart + 50);
    });
    cache.DrawHeader(QRectF(0, 0, logicalWidth, kHeaderHeight), axis, [&](ITimeLineCanvas& canvas) {
      PaintTimeLineHeader(canvas, scroll, rules, kStart, view_.PixelsPerDay, DefaultFormatSettings());
    });
    for (int person = 1; person <= kPeople; ++person) {
      const float top = (person - 1) * kRowHeight;
      const float mid = top + kRowHeight / 2;
      cache.DrawBand(person, view_.Generations[static_cast<size_t>(person)], top - view_.ScrollY, kRowHeight,
                     [&, person, top, mid](ITimeLineCanvas& canvas) {
                       PaintRowBaseLine(canvas, scroll, top, 6);
                       PaintPersonScheduleRuleBars(person, canvas, scroll, rules, mid, kStart, view_.PixelsPerDay);
                       PaintDeveloperWorkDays(person, 0, 0xFFB88AC6, canvas, scroll, view_.Entries, mid, kStart,
                                              view_.PixelsPerDay);
                       PaintProjectWorkLoad(1 + person % 3, 0x80F7CA88, canvas, scroll, view_.Entries, person, mid,
                                            kStart, view_.PixelsPerDay, kRowHeight);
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
  View view_;
};

// One step of a sequence of frames: a change of the view before the frame is painted.
struct Step {
  const char* Name;
  void (*Change)(View&);
  int MaxLayersPainted;  // by the cached frame
};

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps{
      {"First", [](View&) {}, 2 + kPeople},
      {"Unchanged", [](View&) {}, 0},
      {"ScrollDownOneRow", [](View& v) { v.ScrollY = 32; }, 4},  // the bands at the edges
      {"ScrollDownOddPixels", [](View& v) { v.ScrollY = 45; }, kPeople},
      {"ScrollBackUp", [](View& v) { v.ScrollY = 0; }, kPeople},
      {"Pan", [](View& v) { v.ScrollX = 113; }, 2 + kPeople},
      {"ZoomIn", [](View& v) { v.PixelsPerDay = 21; }, 2 + kPeople},
      {"ZoomOut", [](View& v) { v.PixelsPerDay = 3; }, 2 + kPeople},
      {"OneRowsData",
       [](View& v) {
         for (TNorvaneTimeEntryReference& e : v.Entries)
           if (e.PersonId == 4) e.Work += 5;
         ++v.Generations[4];
       },
       1},
      {"TwoRowsData",
       [](View& v) {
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
  for (const Step& step : Steps()) {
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
  EXPECT_EQ(cache.LayersPaintedInLastFrame(), 2 + kVisibleRows);
  EXPECT_TRUE(first == again);
}

TEST_F(TimeLinePaintCacheTest, ANewPixelRatioPaintsEveryLayerAgain) {
  TimeLinePaintCache cache;
  Frame(cache, 1);
  const QImage sharp = Frame(cache, 2);
  EXPECT_EQ(cache.LayersPaintedInLastFrame(), 2 + kVisibleRows);
  TimeLinePaintCache direct(TimeLinePaintCache::Mode::Direct);
  EXPECT_TRUE(sharp == Frame(direct, 2));
}

}  // namespace
}  // namespace quillon
