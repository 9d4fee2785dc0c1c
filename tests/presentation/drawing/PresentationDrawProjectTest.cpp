// The project drawing as geometry: the shared shapes and easing, the timeline axis (day types,
// scale, rows), and a project's drawing over an in-memory plan: fit-all zoom, hit tests, shape sizes
// per board mode, scroll limits, timeline order, the rebuild's animation starts, and its SVG, which
// rsvg-convert must render where it is installed.

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <optional>

#include "core/Clock.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/drawing/PresentationDrawRoutines.h"
#include "presentation/drawing/TPresentationDrawProject.h"
#include "presentation/drawing/TPresentationDrawProjectElementAct.h"
#include "presentation/drawing/TPresentationDrawProjectElementDependency.h"
#include "presentation/drawing/TPresentationDrawProjectElementExtAct.h"
#include "presentation/drawing/TPresentationDrawProjectElementMilestone.h"
#include "presentation/drawing/TPresentationDrawTimeline.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

// Monday 2 March 2026.
const TDateTime kToday = EncodeDate(2026, 3, 2);

TEST(PresentationDrawRoutines, EasingAndShapes) {
  struct Case {
    double T;
    double Expected;
  };
  for (const Case Row : {Case{0, 0}, Case{0.25, 0.0625}, Case{0.5, 0.5}, Case{1, 1}}) {
    EXPECT_DOUBLE_EQ(EaseInOutCubic(Row.T), Row.Expected) << Row.T;
  }
  const TPresentationPath Circle = MakeCirclePathAt(10, 20, 50, 0);
  EXPECT_NEAR(Circle.Path.boundingRect().width(), 50, 1e-3);
  EXPECT_NEAR(Circle.Path.boundingRect().center().y(), 20, 1e-3);
  // Every circle has the same elements, so any two blend.
  EXPECT_TRUE(ArePathsInterpolatable(Circle.Path, MakeCirclePathAt(0, 0, 1, 0.3).Path));
  EXPECT_TRUE(ArePathsInterpolatable(MakeRoundRectPathAt(0, 0, 10, 4, 0).Path, MakeRoundRectPathAt(5, 5, 100, 40, 3).Path));
  EXPECT_EQ(MakeRoundRectPathAt(0, 0, 10, 4, 0).Path.boundingRect(), QRectF(0, 0, 10, 4));
  // A board circle morphs into a timeline bar and back: same elements, whatever the sizes.
  for (const double W : {0.1, 3.3, 17.7, 123.456}) {
    EXPECT_TRUE(ArePathsInterpolatable(MakeCirclePathAt(1.1, 2.2, 33.3, 0).Path,
                                       MakeRoundRectPathAt(254.7, 66.1, W, 17.6, W * 0.3).Path))
        << W;
  }

  EXPECT_FALSE(MakeDiamondPath(QTransform(), 0, 0, 0, 10, 1));
  EXPECT_FALSE(MakeDiamondPath(QTransform(), 0, 0, 10, 0, 1));
  const auto Wide = MakeDiamondPath(QTransform(), 0, 0, 40, 20, 0);
  ASSERT_TRUE(Wide);
  // Standing on its corner: tips at the middle of each side of the box.
  EXPECT_NEAR(Wide->Path.boundingRect().left(), 0, 1e-3);
  EXPECT_NEAR(Wide->Path.boundingRect().right(), 40, 1e-3);
  EXPECT_NEAR(Wide->Path.boundingRect().top(), 0, 1e-3);
  EXPECT_NEAR(Wide->Path.boundingRect().bottom(), 20, 1e-3);
}

TEST(PresentationDrawRoutines, LabelsAreCutToTheirLines) {
  TPresentationTextStyle Style;
  Style.PixelSize = 12;
  Style.MaxLines = 1;
  double Short = 0;
  const QPainterPath One = LayoutTextPath("Design", Style, 200, &Short);
  EXPECT_GT(Short, 0);
  EXPECT_FALSE(One.isEmpty());
  double Height = 0;
  const QPainterPath Cut = LayoutTextPath(QString(200, QLatin1Char('W')), Style, 100, &Height);
  EXPECT_DOUBLE_EQ(Height, Short);
  EXPECT_LE(Cut.boundingRect().right(), 101);
  Style.MaxLines = 3;
  double Three = 0;
  LayoutTextPath(QString(50, QLatin1Char('a')).append(" b c d e f g h i j k l m n o p q r s t u v w"), Style, 60,
                 &Three);
  EXPECT_LE(Three, 3 * Short + 0.5);
}

// Labels of a style that names no font family are set in the application's font, as the rest of
// the window is (an empty name is not handed to the system's font matching).
TEST(PresentationDrawRoutines, LabelsWithoutAFamilyUseTheApplicationsFont) {
  TPresentationTextStyle Unnamed;
  Unnamed.PixelSize = 14;
  TPresentationTextStyle Named = Unnamed;
  Named.Family = QFont().family();
  double UnnamedHeight = 0;
  double NamedHeight = 0;
  const QString Text = QStringLiteral("Calibration algorithm");
  EXPECT_EQ(LayoutTextPath(Text, Unnamed, 400, &UnnamedHeight).boundingRect(),
            LayoutTextPath(Text, Named, 400, &NamedHeight).boundingRect());
  EXPECT_EQ(UnnamedHeight, NamedHeight);
}

// A month begun left of the view keeps its name readable at the view's edge until the next month's
// name comes near enough to push it out; at the right edge a name without room for all its letters
// is left out. A name is never drawn cut.
TEST(PresentationDrawTimeline, MonthNamesStayWholeAtBothEdges) {
  struct Case {
    const char* Name;
    double MonthX, NextMonthX, TextWidth, Left, Right;
    std::optional<double> Expected;
  } const Cases[] = {
      {"month inside the view", 300, 900, 80, 0, 1600, 306},
      {"month on the edge", 0, 600, 80, 0, 1600, 6},
      {"month begun left of the view", -200, 400, 80, 0, 1600, 6},
      {"pushed out by the next month", -500, 60, 80, 0, 1600, std::nullopt},
      {"edge after a name column", 100, 700, 80, 250, 1600, 256},
      {"month past the name column", 400, 900, 80, 250, 1600, 406},
      {"last month with room for its name", 1500, 2100, 80, 250, 1600, 1506},
      {"name ending on the right edge", 1514, 2100, 80, 250, 1600, 1520},
      {"name that would be cut at the right edge", 1515, 2100, 80, 250, 1600, std::nullopt},
      {"month begun on the right edge", 1600, 2100, 80, 250, 1600, std::nullopt},
      {"view narrower than the name", -100, 900, 80, 0, 50, std::nullopt},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(TPresentationDrawTimeline::MonthLabelX(C.MonthX, C.NextMonthX, C.TextWidth, C.Left, C.Right), C.Expected);
  }
}

// The header drawn into a view narrower than its picture leaves every pixel right of the view
// untouched: month names, week numbers and day numbers near the right edge are whole or absent.
TEST(PresentationDrawTimeline, TheHeaderDrawsNothingPastTheRightEdge) {
  struct Case {
    const char* Name;
    float PixelsPerDay;
    double Pan, ViewWidth;
  } const Cases[] = {
      {"years and months", 2, 0, 611},  {"short month names", 4, -37, 517},  {"long month names", 6, -90, 703},
      {"weeks", 8, -260, 655},          {"days", 20, -410, 737},             {"days, other width", 20, -433, 598},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPresentationDrawTimeline Axis(kToday);
    Axis.ColumnWidth = 200;
    Axis.SetPixelsPerDay(C.PixelsPerDay);
    Axis.Offset = QPointF(C.Pan, 0);
    Axis.TextColor = Qt::white;
    QImage Picture(static_cast<int>(C.ViewWidth) + 300, 60, QImage::Format_ARGB32_Premultiplied);
    Picture.fill(Qt::transparent);
    {
      QPainter Painter(&Picture);
      Axis.DrawTimelineHeaderText(Painter, QSizeF(C.ViewWidth, 60));
    }
    int Drawn = 0;
    for (int Y = 0; Y < Picture.height(); ++Y)
      for (int X = static_cast<int>(C.ViewWidth) + 1; X < Picture.width(); ++X)
        if (qAlpha(Picture.pixel(X, Y)) != 0) ++Drawn;
    EXPECT_EQ(Drawn, 0);
  }
}

// At a large text size months can be narrower than their names: a name that would run into the one
// before it is left out, so the header's names never lie over each other.
TEST(PresentationDrawTimeline, MonthNamesNeverLieOverEachOther) {
  struct Case {
    const char* Name;
    float PixelsPerDay, TextScale;
    double Pan;
  } const Cases[] = {
      {"one pixel a day, text doubled", 1, 2, 0},      {"one pixel a day, text doubled, panned", 1, 2, -333},
      {"one and a half, text doubled", 1.5f, 2, -45}, {"two pixels, text at 1.5", 2, 1.5f, -17},
      {"usual scale", 4, 1, -120},                     {"long names, text doubled", 11, 2, -260},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPresentationDrawTimeline Axis(kToday);
    Axis.ColumnWidth = 150 * C.TextScale;
    Axis.TextScale = C.TextScale;
    Axis.SetPixelsPerDay(C.PixelsPerDay);
    Axis.Offset = QPointF(C.Pan, 0);
    QFont Font;
    Font.setPixelSize(static_cast<int>(std::lround(12 * C.TextScale)));
    const QSizeF View(900, 400);
    const auto Labels = Axis.MonthLabels(Font, View);
    ASSERT_FALSE(Labels.empty());
    for (std::size_t I = 0; I < Labels.size(); ++I) {
      SCOPED_TRACE(Labels[I].Text.toStdString());
      EXPECT_GE(Labels[I].X, Axis.ColumnWidth);
      EXPECT_LE(Labels[I].X + Labels[I].Width, View.width());
      if (I > 0) { EXPECT_GT(Labels[I].X, Labels[I - 1].X + Labels[I - 1].Width); }
    }
  }
}

TEST(PresentationDrawTimeline, DayTypesScaleAndRows) {
  TPlanFixture Plan;
  // Weekday holiday on Tuesdays (ConditionDoW 1 from Monday), a date holiday and a free day on one
  // Tuesday (the smaller type, the holiday, wins), and rules outside the axis.
  Plan.AddScheduleRule({.RuleType = 2, .ConditionDoW = 1});
  Plan.AddScheduleRule({.RuleType = 6, .ConditionDateA = kToday + 8});
  Plan.AddScheduleRule({.RuleType = 5, .ConditionDateA = kToday + 8});
  Plan.AddScheduleRule({.RuleType = 7, .ConditionDateA = kToday - 3});
  Plan.AddScheduleRule({.RuleType = 7, .ConditionDateA = kToday + 5000});
  Plan.AddScheduleRule({.RuleType = 9, .ConditionDateA = kToday + 2});
  TPresentationDrawTimeline Axis(kToday);
  Axis.PrepareBackground(Plan.Store()->GetScheduleRulesList());
  ASSERT_EQ(Axis.DaysBGColorType.size(), 1024u);
  EXPECT_EQ(Axis.DaysBGColorType[0], 0);
  EXPECT_EQ(Axis.DaysBGColorType[1], 2);
  EXPECT_EQ(Axis.DaysBGColorType[8], 5);
  EXPECT_EQ(Axis.DaysBGColorType[15], 2);
  EXPECT_EQ(Axis.DaysBGColorType[2], 0);

  Axis.ColumnWidth = 0;
  Axis.SetPixelsPerDayToFitDate(kToday - 1, QSizeF(1000, 500));
  EXPECT_FLOAT_EQ(Axis.PixelsPerDay(), 20);
  Axis.SetPixelsPerDayToFitDate(kToday + 1000, QSizeF(1000, 500));
  EXPECT_FLOAT_EQ(Axis.PixelsPerDay(), 1);
  Axis.SetPixelsPerDayToFitDate(kToday + 45, QSizeF(1000, 500));
  EXPECT_FLOAT_EQ(Axis.PixelsPerDay(), 20);
  Axis.SetPixelsPerDayToFitDate(kToday + 95, QSizeF(1000, 500));
  EXPECT_FLOAT_EQ(Axis.PixelsPerDay(), 10);

  EXPECT_EQ(Axis.WhatLineIsYPixel(2.5 * 22), 0);
  EXPECT_EQ(Axis.WhatLineIsYPixel(0.5 * 22), -2);
  EXPECT_EQ(Axis.WhatLineIsYPixel(3.5 * 22), 1);

  EXPECT_EQ(Axis.FindFirstIndex(1, 1), -1);
  Axis.FilterTimeEntryArray({{kToday + 3, 1, 7, 9}, {kToday + 1, 1, 7, 9}, {kToday + 3, 2, 7, 9}, {kToday, 1, 8, 9}},
                            [](const TNorvaneTimeEntryReference& E) { return E.PrjId == 7; });
  EXPECT_EQ(Axis.FutureVersion, 1);
  EXPECT_EQ(Axis.BuildSheduledDaysArray(7, 9), (std::vector<int>{1, 3}));
  EXPECT_EQ(Axis.FindFirstIndex(7, 9), 0);
  EXPECT_EQ(Axis.FindLastIndex(7, 9), 2);
}

TEST(PresentationDrawActivity, DiameterPerBoardModeAndStatus) {
  using M = TPresentationDrawProject_ZephraMode;
  struct Case {
    const char* Name;
    M Mode;
    TNorvaneActStatus Status;
    double WorkDone, TimeLeft, P90;
    double Expected;
  };
  // Base diameter 50 at 25 reference hours: k = 10.
  const Case Rows[] = {
      {"normal", M::pdpNORMAL, ACTSTATUS_NORMAL, 9, 16, 36, 50},
      {"size open", M::pdpSIZE, ACTSTATUS_NORMAL, 9, 16, 36, 50},
      {"size completed", M::pdpSIZE, ACTSTATUS_COMPLETED, 9, 16, 36, 30},
      {"size completed, nothing done", M::pdpSIZE, ACTSTATUS_COMPLETED, 0, 16, 36, 0},
      {"uncertainty", M::pdpUNCERTAINTY, ACTSTATUS_NORMAL, 0, 16, 36, 1.14 * 60},
      {"uncertainty completed", M::pdpUNCERTAINTY, ACTSTATUS_COMPLETED, 9, 16, 36, 30},
      {"work left", M::pdpWORKLEFT, ACTSTATUS_NORMAL, 9, 16, 36, 40},
      {"work left completed", M::pdpWORKLEFT, ACTSTATUS_COMPLETED, 9, 0, 0, 0},
      {"pie open", M::pdpPIE, ACTSTATUS_ONGOING, 9, 16, 36, 50},
      {"pie at risk", M::pdpPIE, ACTSTATUS_COMPLEBUTRISK, 9, 16, 36, 30},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    EXPECT_NEAR(TPresentationDrawProjectElementAct::Diameter(Row.Mode, Row.Status, Row.WorkDone, Row.TimeLeft, Row.P90,
                                                             50, 25),
                Row.Expected, 1e-9);
  }
  EXPECT_DOUBLE_EQ(TPresentationDrawProjectElementAct::PieSweep(0, 0), 0);
  EXPECT_DOUBLE_EQ(TPresentationDrawProjectElementAct::PieSweep(0, 5), 360);
  EXPECT_DOUBLE_EQ(TPresentationDrawProjectElementAct::PieSweep(3, 1), 90);
}

class PresentationDrawProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(std::make_shared<FixedClock>(kToday + 0.5));
    Visual.ReadDefaults();
    Visual.ReadStyle("Wide");
    const auto Category = Plan.AddCategory({.Name = "Products"});
    Project = Plan.AddProject({.Name = "Board", .Category = Category->GetCategoryId()});
    PrjId = Project->GetPrjID();
  }
  void TearDown() override { SetClock(nullptr); }

  std::unique_ptr<TPresentationDrawProject> Make() {
    Tree = TNorvaneProjectTree::Create(Plan.Store());
    Tree->BuildFullTree();
    std::shared_ptr<INorvanePTNode> Node;
    EXPECT_TRUE(NorvaneProjectTree_Find(PrjId, NPTNODE_PROJECT, Tree.get(), Node));
    auto Drawing = std::make_unique<TPresentationDrawProject>(
        std::dynamic_pointer_cast<INorvanePTProjectNode>(Node), *Plan.Store(), Style, QSizeF(1600, 1000), Visual,
        [this] { return Future; }, kToday);
    Drawing->ZoomToShowAll(true);
    return Drawing;
  }

  TPlanFixture Plan;
  TNVisualPlanModelStyle Visual;
  TPresentationDrawProject_StyleSettings Style;
  std::shared_ptr<TNorvaneProjectsItem> Project;
  std::int32_t PrjId = 0;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  TNorvaneTimeDataReferenceArray Future;
};

TEST_F(PresentationDrawProjectTest, FitAllZoomAndEmptyProjects) {
  auto Empty = Make();
  EXPECT_TRUE(Empty->Elements().empty());
  EXPECT_FLOAT_EQ(Empty->ZephraZoom, 1);
  EXPECT_FLOAT_EQ(Empty->ZephraPanX, 0);

  // A tiny project is not enlarged beyond the text scale.
  Plan.AddAct({.Project = PrjId, .Name = "A", .X = 10, .Y = 10});
  auto Tiny = Make();
  EXPECT_FLOAT_EQ(Tiny->ZephraZoom, 1);
  EXPECT_FLOAT_EQ(Tiny->ZephraPanX, -5);

  Plan.AddAct({.Project = PrjId, .Name = "B", .X = 3000, .Y = 900});
  auto Large = Make();
  // A margin of half the widest label or risk symbol (150 board units) and 10 more on each side.
  EXPECT_NEAR(Large->ZephraZoom, std::min(1600.0 / 3170, 1000.0 / 1070), 1e-6);
  // The rectangle's centre lands on the host's centre.
  EXPECT_NEAR(Large->ZephraMatrix().map(QPointF(1500, 450)).x(), 800, 1e-3);
  EXPECT_NEAR(Large->ZephraMatrix().map(QPointF(1500, 450)).y(), 500, 1e-3);
}

TEST_F(PresentationDrawProjectTest, HitTestsPerView) {
  auto A = Plan.AddAct({.Project = PrjId, .Name = "A", .X = 0, .Y = 0});
  Plan.AddAct({.Project = PrjId, .Name = "B", .X = 400, .Y = 0});
  auto Drawing = Make();
  const QPointF AOnScreen = Drawing->ZephraMatrix().map(QPointF(0, 0));
  auto Hit = Drawing->GetZephraNodeAt(AOnScreen.x(), AOnScreen.y());
  ASSERT_TRUE(Hit);
  EXPECT_EQ(Hit->GetNodeId(), A->GetActId());
  EXPECT_FALSE(Drawing->GetZephraNodeAt(AOnScreen.x(), AOnScreen.y() + 300));
  for (auto Mode : {TPresentationDrawProject_Mode::pdpToLumio, TPresentationDrawProject_Mode::pdpToZephra}) {
    Drawing->ViewMode = Mode;
    EXPECT_FALSE(Drawing->GetZephraNodeAt(AOnScreen.x(), AOnScreen.y()));
  }
  Drawing->ViewMode = TPresentationDrawProject_Mode::pdpLumio;
  const double Line = Drawing->GetLumoLineHeight();
  EXPECT_TRUE(Drawing->GetZephraNodeAt(10, 2.5 * Line));
  EXPECT_TRUE(Drawing->GetZephraNodeAt(10, 3.5 * Line));
  EXPECT_FALSE(Drawing->GetZephraNodeAt(10, 1.5 * Line));
  EXPECT_FALSE(Drawing->GetZephraNodeAt(10, 4.5 * Line));
}

TEST_F(PresentationDrawProjectTest, ShapeBoundsFollowTheBoardMode) {
  Plan.AddAct({.Project = PrjId, .Name = "A", .X = 0, .Y = 0});
  Plan.AddAct({.Project = PrjId, .Name = "B", .X = 2000, .Y = 0});
  auto Drawing = Make();
  const double Zoom = Drawing->ZephraZoom;
  const auto& Element = *Drawing->Elements().front();
  EXPECT_NEAR(Element.ZephraBaseShape().Path.boundingRect().width(), 50 * Zoom, 1e-3);
  Drawing->SetZephraViewMode(TPresentationDrawProject_ZephraMode::pdpWORKLEFT);
  // The old circle is the animation's start; the new one follows the hours left.
  EXPECT_NEAR(Element.ZephraLastBaseShape().Path.boundingRect().width(), 50 * Zoom, 1e-3);
  auto& Act = static_cast<const TPresentationDrawProjectElementAct&>(Element);
  EXPECT_NE(Act.ZephraBaseShape().Path.boundingRect().width(), Element.ZephraLastBaseShape().Path.boundingRect().width());
  Drawing->SetZephraViewMode(TPresentationDrawProject_ZephraMode::pdpPIE);
  EXPECT_EQ(Act.ZephraBasePaint().Style, TPresentationPaintStyle::Stroke);
}

TEST_F(PresentationDrawProjectTest, TimelineScrollLimits) {
  Plan.AddAct({.Project = PrjId, .Name = "A"});
  Plan.AddAct({.Project = PrjId, .Name = "B", .X = 100});
  Plan.AddAct({.Project = PrjId, .Name = "C", .X = 200});
  auto Drawing = Make();
  Drawing->ViewMode = TPresentationDrawProject_Mode::pdpLumio;
  const double Line = Drawing->GetLumoLineHeight();
  struct Case {
    const char* Name;
    QPointF Delta;
    QPointF Expected;
  };
  const double Far = -((Drawing->Timeline().EndDate - Drawing->Timeline().StartDate) * Drawing->LumioScale() -
                       Drawing->LumioScale());
  const Case Rows[] = {
      {"never right of the column", {50, 0}, {0, 0}},
      {"at most one line down", {0, 500}, {0, Line}},
      {"last row stays at the top", {0, -10000}, {0, -2 * Line}},
      {"last day stays reachable", {-1e7, 0}, {Far, 0}},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    Drawing->LumioPan = QPointF();
    Drawing->LumioDelta = Row.Delta;
    Drawing->ApplyPanDelta();
    EXPECT_NEAR(Drawing->LumioPan.x(), Row.Expected.x(), 1e-3);
    EXPECT_NEAR(Drawing->LumioPan.y(), Row.Expected.y(), 1e-3);
    EXPECT_EQ(Drawing->LumioDelta, QPointF());
  }
}

TEST_F(PresentationDrawProjectTest, EmptyTimelineScrollsOneLineAtMost) {
  auto Drawing = Make();
  Drawing->ViewMode = TPresentationDrawProject_Mode::pdpLumio;
  Drawing->LumioDelta = QPointF(0, -100);
  Drawing->ApplyPanDelta();
  EXPECT_NEAR(Drawing->LumioPan.y(), Drawing->GetLumoLineHeight(), 1e-3);
}

TEST_F(PresentationDrawProjectTest, TimelineOrderTiesByNodeId) {
  auto Late = Plan.AddMilestone({.Project = PrjId, .Name = "Late", .X = 0, .Y = 0});
  auto Second = Plan.AddMilestone({.Project = PrjId, .Name = "Second", .X = 5, .Y = 5});
  auto First = Plan.AddMilestone({.Project = PrjId, .Name = "First", .X = 5, .Y = 5});
  Late->SetDateDone_Exp(kToday + 30);
  Second->SetDateDone_Exp(kToday + 10);
  First->SetDateDone_Exp(kToday + 10);
  auto Drawing = Make();
  ASSERT_EQ(Drawing->Elements().size(), 3u);
  EXPECT_EQ(Drawing->Elements()[0]->GetNode()->GetNodeId(), std::min(Second->GetMilestoneId(), First->GetMilestoneId()));
  EXPECT_EQ(Drawing->Elements()[2]->GetNode()->GetNodeId(), Late->GetMilestoneId());
  for (int I = 0; I < 3; ++I) EXPECT_EQ(Drawing->Elements()[I]->GetLumioLineNumber(), I);
  EXPECT_DOUBLE_EQ(Drawing->MaxReadyDate(), kToday + 30);
}

TEST_F(PresentationDrawProjectTest, RebuildAnimatesFromTheOldElements) {
  auto Kept = Plan.AddAct({.Project = PrjId, .Name = "Kept", .X = 0, .Y = 0});
  auto Added = Plan.AddAct({.Project = PrjId, .Name = "Added", .X = 300, .Y = 0});
  Added->SetIsDeleted(true);
  auto Drawing = Make();
  ASSERT_EQ(Drawing->Elements().size(), 1u);
  Drawing->SetZephraViewMode(Drawing->ZephraMode);
  const QPointF OldPosition = Drawing->Elements().front()->CurrentPosition();

  Kept->SetPositionX(100);
  Added->SetIsDeleted(false);
  Tree->UpdateFrom(*Plan.Store(), {});
  Drawing->RecreateElements();
  ASSERT_EQ(Drawing->Elements().size(), 2u);
  for (const auto& Element : Drawing->Elements()) {
    if (Element->GetNode()->GetNodeId() == Kept->GetActId()) {
      EXPECT_EQ(Element->UpdateDeltaPos(), OldPosition - Element->CurrentPosition());
      EXPECT_NE(Element->UpdateDeltaPos(), QPointF());
    } else {
      // New: grows from a point at its own centre.
      EXPECT_NEAR(Element->ZephraLastBaseShape().Path.boundingRect().width(), 0, 1e-9);
      EXPECT_EQ(Element->UpdateDeltaPos(), QPointF());
    }
  }
}

TEST_F(PresentationDrawProjectTest, TimelineRowsFollowThePlannedDays) {
  auto A = Plan.AddAct({.Project = PrjId, .Name = "Planned"});
  auto U = Plan.AddAct({.Project = PrjId, .Name = "Unplanned", .X = 10});
  U->SetScheduled(true);
  int Offset = 1;
  for (auto Set : {&INorvaneActItem::SetDateDone_P10, &INorvaneActItem::SetDateDone_P25, &INorvaneActItem::SetDateDone_P50,
                   &INorvaneActItem::SetDateDone_P75, &INorvaneActItem::SetDateDone_P90}) {
    ((*U).*Set)(kToday + Offset++ + 0.4);
  }
  A->SetDateDone_Exp(kToday + 4);
  A->SetDateDone_P90(kToday + 9);
  A->SetStatisticsValid(false);
  Future = {{kToday + 2, 1, PrjId, A->GetActId()}, {kToday + 4, 1, PrjId, A->GetActId()},
            {kToday + 3, 1, PrjId + 1, A->GetActId()}};
  auto Drawing = Make();
  const auto& Planned = static_cast<const TPresentationDrawProjectElementAct&>(*Drawing->Elements()[1]);
  EXPECT_EQ(Planned.ScheduledDays(), (std::vector<int>{2, 4}));
  const QRectF Bar = Planned.LumioBaseShape().Path.boundingRect();
  const double PerDay = Drawing->LumioScale();
  EXPECT_NEAR(Bar.left(), Drawing->Timeline().ColumnWidth + 2 * PerDay, 1e-3);
  EXPECT_NEAR(Bar.width(), 3 * PerDay, 1e-3);
  // Finish-date spread in days from the axis start; no statistics, no box plot.
  EXPECT_EQ(Planned.LumioWhiskersPoints().size(), 5u);
  EXPECT_EQ(Planned.LumioWhiskersPoints().back(), -1);
  const auto& Unplanned = static_cast<const TPresentationDrawProjectElementAct&>(*Drawing->Elements()[0]);
  EXPECT_EQ(Unplanned.LumioWhiskersPoints(), (std::vector<int>{1, 2, 3, 4, 5}));
  // No planned day: a circle in the name column.
  EXPECT_LT(Unplanned.LumioBaseShape().Path.boundingRect().right(), Drawing->Timeline().ColumnWidth);
}

// The axis spans the scheduler's horizon: with the long plan, work planned past day 1024 has its
// bar, can be scrolled to and lies on its calendar background; without it the axis ends at 1024.
TEST_F(PresentationDrawProjectTest, TheAxisSpansTheLongPlanHorizon) {
  struct Case {
    const char* Name;
    bool UseLongPlan;
    std::size_t Days;
  } const Cases[] = {{"plan of 1024 days", false, 1024}, {"long plan of 2048 days", true, 2048}};
  auto A = Plan.AddAct({.Project = PrjId, .Name = "Late work"});
  A->SetDateDone_Exp(kToday + 1502);
  // A date holiday on day 1500 (a Wednesday) and the planned work on days 1500 and 1502.
  Plan.AddScheduleRule({.RuleType = 5, .ConditionDateA = kToday + 1500});
  Future = {{kToday + 1500, 1, PrjId, A->GetActId()}, {kToday + 1502, 1, PrjId, A->GetActId()}};
  // The day colours come from the style; a test run on its own has not read it yet.
  GlobalStyleConfig().CheckInit();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean = C.UseLongPlan;
    auto Drawing = Make();
    SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean = false;
    TPresentationDrawTimeline& Axis = Drawing->Timeline();
    EXPECT_EQ(Axis.DaysBGColorType.size(), C.Days);
    EXPECT_DOUBLE_EQ(Axis.EndDate - Axis.StartDate, static_cast<double>(C.Days));
    // Scrolled as far as it goes, the last day of the axis stands at the name column.
    Drawing->ViewMode = TPresentationDrawProject_Mode::pdpLumio;
    Drawing->LumioDelta = QPointF(-1e7, 0);
    Drawing->ApplyPanDelta();
    EXPECT_NEAR(-Drawing->LumioPan.x() / Drawing->LumioScale(), C.Days - 1.0, 1e-3);
    if (!C.UseLongPlan) continue;
    EXPECT_EQ(Axis.DaysBGColorType[1500], 5);
    // Scrolled to day 1490 at 20 pixels a day, the late work's bar and its holiday are on screen.
    Drawing->SetLumioScale(20);
    Drawing->LumioPan = QPointF(-1490 * 20.0, 0);
    Drawing->LumioDelta = QPointF();
    Drawing->Update(false);
    const auto& Act = static_cast<const TPresentationDrawProjectElementAct&>(*Drawing->Elements().front());
    EXPECT_EQ(Act.ScheduledDays(), (std::vector<int>{1500, 1502}));
    const QRectF Bar = Act.LumioBaseShape().Path.boundingRect();
    EXPECT_NEAR(Bar.left(), Axis.ColumnWidth + 10 * 20, 1e-3);
    QImage Picture(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    Picture.fill(Qt::black);
    {
      QPainter Painter(&Picture);
      Drawing->DrawProject(TPresentationDrawProject_Mode::pdpLumio, Painter, 1, QSizeF(1600, 1000));
    }
    // Far below the rows: only the day backgrounds are drawn there.
    const int Y = 900;
    const int Holiday = static_cast<int>(Axis.ColumnWidth + 10.5 * 20);
    EXPECT_NE(Picture.pixel(Holiday, Y), Picture.pixel(Holiday - 20, Y));
    EXPECT_EQ(Picture.pixel(Holiday - 20, Y), QColor(Qt::black).rgba());
    // The bar's planned day is filled in the activity's colour.
    EXPECT_NE(Picture.pixel(Holiday, static_cast<int>(Bar.center().y())), Picture.pixel(Holiday, Y));
  }
}

// In the size mode an activity of the database-wide reference hours has the base diameter, as on
// the planning board: 24 hours of work are drawn larger against 12 reference hours than against 40.
TEST_F(PresentationDrawProjectTest, ActivitiesAreSizedAgainstTheReferenceHours) {
  struct Case {
    const char* Name;
    std::int32_t Setting;
    double ReferenceHours;
  } const Cases[] = {{"40 h", 40, 40}, {"24 h", 24, 24}, {"12 h", 12, 12}, {"0 counts as 40", 0, 40}};
  auto A = Plan.AddAct({.Project = PrjId, .Name = "Sized", .X = 0, .Y = 0});
  Plan.AddAct({.Project = PrjId, .Name = "Far", .X = 2000, .Y = 0});
  A->SetTimeLeft_Exp(16);
  A->SetWorkDone(8);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt = C.Setting;
    auto Drawing = Make();
    Drawing->SetZephraViewMode(TPresentationDrawProject_ZephraMode::pdpSIZE);
    SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt = 40;
    const auto& Element = *Drawing->Elements().front();
    ASSERT_EQ(Element.GetNode()->GetNodeId(), A->GetActId());
    EXPECT_NEAR(Element.ZephraBaseShape().Path.boundingRect().width(),
                50 * std::sqrt(24.0) / std::sqrt(C.ReferenceHours) * Drawing->ZephraZoom, 1e-3);
  }
}

// The circle of an activity in the name column carries the board's status mark, in the group's
// colour, centred on the circle and as wide as it: a cross for an activity not to be scheduled, the
// ongoing mark, a triangle for one completed at risk; none for the others.
TEST_F(PresentationDrawProjectTest, TheNameColumnCircleCarriesTheStatusMark) {
  struct Case {
    const char* Name;
    TNorvaneActStatus Status;
    bool Connected;
    float TextScale;
    bool HasMark;
    double StrokeWidth;  // per unit of text scale
  } const Cases[] = {
      {"not to be scheduled", ACTSTATUS_NORMAL, false, 1, true, 2},
      {"not to be scheduled, text doubled", ACTSTATUS_NORMAL, false, 2, true, 2},
      {"scheduled", ACTSTATUS_NORMAL, true, 1, false, 0},
      {"ongoing", ACTSTATUS_ONGOING, true, 1, true, 1.5},
      {"ongoing, text doubled", ACTSTATUS_ONGOING, true, 2, true, 1.5},
      {"completed at risk", ACTSTATUS_COMPLEBUTRISK, true, 1, true, 2},
      {"completed", ACTSTATUS_COMPLETED, true, 1, false, 0},
  };
  auto A = Plan.AddAct({.Project = PrjId, .Name = "Marked"});
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    A->SetStatus(C.Status);
    A->SetIsConnectedToBeScheduled(C.Connected);
    Style.TextScale = C.TextScale;
    auto Drawing = Make();
    const auto& Act = static_cast<const TPresentationDrawProjectElementAct&>(*Drawing->Elements().front());
    EXPECT_EQ(Act.LumioSymbolShape().has_value(), C.HasMark);
    EXPECT_EQ(Act.ZephraSymbolShape().has_value(), C.HasMark);
    if (!C.HasMark) continue;
    const double Line = 22 * C.TextScale;
    const QPointF Centre(0.5 * Line + 6, 2.5 * Line);
    const QRectF Mark = Act.LumioSymbolShape()->Path.boundingRect();
    EXPECT_NEAR(Mark.center().x(), Centre.x(), 0.15 * Line);
    EXPECT_NEAR(Mark.center().y(), Centre.y(), 0.15 * Line);
    EXPECT_LE(std::max(Mark.width(), Mark.height()), 0.9 * Line + 1e-3);
    EXPECT_GE(std::max(Mark.width(), Mark.height()), 0.5 * Line);
    EXPECT_FLOAT_EQ(Act.LumioSymbolPaint().StrokeWidth, static_cast<float>(C.StrokeWidth * C.TextScale));
    if (C.Status != ACTSTATUS_COMPLEBUTRISK) EXPECT_EQ(Act.LumioSymbolPaint().Color, Style.ActColor);
  }
  Style.TextScale = 1;
}

// A milestone's marks: the priority point's mark on every milestone marked so but a start point,
// in its own colour; the status mark in the text colour, or in the tollgate's colour while a
// passed tollgate is not reached or a reached one not passed.
TEST_F(PresentationDrawProjectTest, MilestoneMarksAndTheirColours) {
  struct Case {
    const char* Name;
    bool Priopoint, Startpoint, Tollgate, TollgatePassed, Reached;
    bool HasPrioMark, HasMark;
    bool MarkInTollgateColour;
  } const Cases[] = {
      {"plain", false, false, false, false, false, false, false, false},
      {"priority point", true, false, false, false, false, true, false, false},
      {"start point marked as priority point", true, true, true, true, true, false, false, false},
      {"tollgate passed, not reached", false, false, true, true, false, false, true, true},
      {"tollgate passed and reached", true, false, true, true, true, true, true, false},
      {"tollgate reached, not passed", false, false, true, false, true, false, true, true},
      {"reached", false, false, false, false, true, false, true, false},
  };
  auto M = Plan.AddMilestone({.Project = PrjId, .Name = "Gate"});
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    M->SetPriopoint(C.Priopoint);
    M->SetStartpoint(C.Startpoint);
    M->SetTollgate(C.Tollgate);
    M->SetTollgatePassed(C.TollgatePassed);
    M->SetMilestoneReached(C.Reached);
    auto Drawing = Make();
    const auto& E = static_cast<const TPresentationDrawProjectElementMilestone&>(*Drawing->Elements().front());
    ASSERT_EQ(E.ZephraPrioPointShape().has_value(), C.HasPrioMark);
    if (C.HasPrioMark) {
      EXPECT_EQ(E.ZephraPrioPointPaint().Color, Visual.MilestonePrioPointColor);
      // Inside the symbol's box.
      EXPECT_TRUE(E.ZephraBaseShape().Path.boundingRect().adjusted(-1, -1, 1, 1).contains(
          E.ZephraPrioPointShape()->Path.boundingRect()));
    }
    ASSERT_EQ(E.ZephraSymbolShape().has_value(), C.HasMark);
    if (C.HasMark) {
      EXPECT_EQ(E.ZephraSymbolPaint().Color, C.MarkInTollgateColour ? Visual.TollgateColor : Style.TextColor);
    }
    // The SVG: header, symbol, the priority point's mark in its colour, status mark, name, end.
    QStringList Svg;
    Drawing->MakeSVG(TPresentationDrawProject_Mode::pdpZephra, Svg, QSizeF(1600, 1000));
    ASSERT_EQ(Svg.size(), 4 + (C.HasPrioMark ? 1 : 0) + (C.HasMark ? 1 : 0));
    const QString Fill = QStringLiteral("fill:#%1").arg(Visual.MilestonePrioPointColor & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    if (C.HasPrioMark) EXPECT_TRUE(Svg[2].contains(Fill, Qt::CaseInsensitive)) << Svg[2].toStdString();
  }
}

// The priority point's mark is drawn on the board, at the milestone's date in its timeline row and
// on its symbol in the name column: each picture differs from the one without it where the mark is.
TEST_F(PresentationDrawProjectTest, ThePriorityPointMarkIsDrawnInEveryView) {
  auto M = Plan.AddMilestone({.Project = PrjId, .Name = "Gate"});
  M->SetDateDone_Exp(kToday + 5);
  auto Draw = [&](bool Priopoint, TPresentationDrawProject_Mode Mode) {
    M->SetPriopoint(Priopoint);
    auto Drawing = Make();
    QImage Picture(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    Picture.fill(Qt::black);
    QPainter Painter(&Picture);
    Drawing->DrawProject(Mode, Painter, 1, QSizeF(1600, 1000));
    return Picture;
  };
  // The region each view draws the symbol in: the board's middle, the row past the name column,
  // the name column's row.
  struct Case {
    const char* Name;
    TPresentationDrawProject_Mode Mode;
    QRect Region;
  } const Cases[] = {
      {"board", TPresentationDrawProject_Mode::pdpZephra, QRect(700, 400, 200, 200)},
      {"timeline row", TPresentationDrawProject_Mode::pdpLumio, QRect(254, 44, 1346, 22)},
      {"name column", TPresentationDrawProject_Mode::pdpLumio, QRect(0, 44, 40, 22)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QImage With = Draw(true, C.Mode).copy(C.Region);
    const QImage Without = Draw(false, C.Mode).copy(C.Region);
    EXPECT_NE(With, Without);
  }
}

// A milestone's name sits at the style's text offset below it when a line leaves from it or it is a
// tollgate, and one and a half times the lines' starting point below it otherwise; it is hit
// within a circle of 0.7 of the style's milestone height, whatever its symbol's size.
TEST_F(PresentationDrawProjectTest, MilestoneLabelOffsetAndHitCircle) {
  auto Lonely = Plan.AddMilestone({.Project = PrjId, .Name = "Gate", .X = 0, .Y = 0});
  auto Source = Plan.AddMilestone({.Project = PrjId, .Name = "Gate", .X = 400, .Y = 0});
  auto Tollgate = Plan.AddMilestone({.Project = PrjId, .Name = "Gate", .Tollgate = true, .X = 800, .Y = 0});
  auto After = Plan.AddAct({.Project = PrjId, .Name = "After", .X = 400, .Y = 600});
  Plan.AddDependency(Source, After);
  auto Drawing = Make();
  const double Zoom = Drawing->ZephraZoom;
  auto Element = [&](std::int32_t Id) -> const TPresentationDrawProjectElementMilestone& {
    for (const auto& E : Drawing->Elements()) {
      if (E->GetNode()->GetNodeType() == NPTNODE_MILESTONE && E->GetNode()->GetNodeId() == Id) {
        return static_cast<const TPresentationDrawProjectElementMilestone&>(*E);
      }
    }
    throw std::logic_error("no such milestone");
  };
  // The same name laid out at each: their distances below their symbols differ by the offsets.
  auto Below = [&](const TPresentationDrawProjectElementMilestone& E) {
    return E.ZephraName().Path.boundingRect().center().y() - E.CurrentPosition().y();
  };
  const double Offset = Visual.MilestoneTextOffsetY;
  const double Lower = 1.5 * Visual.MilestoneSourcePoint.Y;
  ASSERT_NE(Offset, Lower);
  EXPECT_NEAR(Below(Element(Lonely->GetMilestoneId())) - Below(Element(Source->GetMilestoneId())),
              (Lower - Offset) * Zoom, 1e-3);
  EXPECT_NEAR(Below(Element(Tollgate->GetMilestoneId())), Below(Element(Source->GetMilestoneId())), 1e-3);
  // The hit circle.
  const auto& E = Element(Lonely->GetMilestoneId());
  const double Radius = Visual.MilestoneHeigth * 0.7 * Zoom / 2;
  EXPECT_NEAR(E.HitDiameter(), 2 * Radius, 1e-6);
  const QPointF Centre = E.CurrentPosition();
  EXPECT_TRUE(E.HitCheckZephra(Centre.x() + Radius - 0.5, Centre.y()));
  EXPECT_FALSE(E.HitCheckZephra(Centre.x() + Radius + 0.5, Centre.y()));
}

TEST_F(PresentationDrawProjectTest, SymbolsOfTheOtherKindsCarryTheirOutlines) {
  Plan.AddDiscRisk({.Project = PrjId, .Name = "Risk", .Probability = 30, .X = 0, .Y = 0});
  Plan.AddExtAct({.Project = PrjId, .Name = "Supplier", .X = 300, .Y = 0});
  Plan.AddMilestone({.Project = PrjId, .Name = "Gate", .X = 600, .Y = 0});
  auto Drawing = Make();
  QStringList Svg;
  Drawing->MakeSVG(TPresentationDrawProject_Mode::pdpZephra, Svg, QSizeF(1600, 1000));
  // Header and closing tag; risk: shape, outline, three layers, its probability, name; external
  // activity: shape, outline, mark, name; milestone: shape, name.
  EXPECT_EQ(Svg.size(), 2 + 7 + 4 + 2) << Svg.join('\n').left(2000).toStdString();
  for (const auto& Element : Drawing->Elements()) {
    if (Element->GetNode()->GetNodeType() != NPTNODE_DISCRISK) continue;
    const auto& Risk = static_cast<const TPresentationDrawProjectSymbolElement&>(*Element);
    ASSERT_TRUE(Risk.TextLayer());
    // "30 %" laid out around the risk's text point, and no stem without dependents.
    EXPECT_FALSE(Risk.TextLayer()->IsEmpty());
    EXPECT_TRUE(Risk.Stem().isNull());
  }
  // Every symbol is hit within its circle and named by its node.
  for (const auto& Element : Drawing->Elements()) {
    const QPointF Centre = Drawing->ZephraMatrix().map(Element->GetPosition());
    EXPECT_EQ(Drawing->GetZephraNodeAt(Centre.x(), Centre.y()), Element->GetNode());
  }
}

TEST_F(PresentationDrawProjectTest, DependencyLinesColourAndGrow) {
  auto A = Plan.AddAct({.Project = PrjId, .Name = "A", .X = 0, .Y = 0});
  auto B = Plan.AddAct({.Project = PrjId, .Name = "B", .X = 400, .Y = 0});
  auto C = Plan.AddAct({.Project = PrjId, .Name = "C", .Status = ACTSTATUS_COMPLETED, .X = 0, .Y = 300});
  Plan.AddDependency(A, B);
  Plan.AddDependency(C, B);
  Style.DependencyColor = 0x00FF0000;          // alpha 0: the plan style's colour
  Style.DependencyResolvedColor = 0xFF00FF00;  // used for a done source
  auto Drawing = Make();
  ASSERT_EQ(Drawing->DependencyElements().size(), 2u);
  for (const auto& Element : Drawing->DependencyElements()) {
    const auto& Line = static_cast<const TPresentationDrawProjectElementDependency&>(*Element);
    ASSERT_TRUE(Line.Paint());
    const bool FromC = std::abs(Line.Line().p1().y() - Drawing->ZephraMatrix().map(QPointF(0, 300)).y()) < 100;
    EXPECT_EQ(Line.Paint()->Color, FromC ? 0xFF00FF00u : Visual.LineNormalColor);
  }
  // After a rebuild a new line grows out of its middle; a kept one moves from where it was.
  Drawing->SetZephraViewMode(Drawing->ZephraMode);
  Drawing->RecreateElements();
  for (const auto& Element : Drawing->DependencyElements()) {
    const auto& Line = static_cast<const TPresentationDrawProjectElementDependency&>(*Element);
    EXPECT_EQ(Line.LastLine(), Line.Line());
  }
}

TEST_F(PresentationDrawProjectTest, TimelineRowsOfMilestonesAndExternalActivities) {
  auto Gate = Plan.AddMilestone({.Project = PrjId, .Name = "Gate", .Deadline = true, .DeadlineDate = kToday + 10});
  Gate->SetDateDone_Exp(kToday + 6);
  Gate->SetDateDone_P10(kToday + 4);
  Gate->SetDateDone_P90(kToday + 8);
  auto Old = Plan.AddExtAct({.Project = PrjId, .Name = "Old", .X = 100});
  Old->SetDateDone_Exp(kToday - 30);
  auto Early = Plan.AddExtAct({.Project = PrjId, .Name = "Early", .X = 200});
  Early->SetDateDone_Exp(kToday - 5);
  auto Before = Plan.AddAct({.Project = PrjId, .Name = "Before", .X = 300});
  Before->SetDateDone_Exp(kToday + 3);
  Plan.AddDependency(Before, Early);
  auto Drawing = Make();
  const double PerDay = Drawing->LumioScale();
  const double Column = Drawing->Timeline().ColumnWidth;
  for (const auto& Element : Drawing->Elements()) {
    const auto Kind = Element->GetNode()->GetNodeType();
    if (Kind == NPTNODE_ACT) continue;
    if (Kind == NPTNODE_MILESTONE) {
      const auto& Points = static_cast<const TPresentationDrawProjectElementMilestone&>(*Element).LumioPoints();
      EXPECT_NEAR(Points[0].x(), Column + 10.5 * PerDay, 1e-6);  // deadline
      EXPECT_NEAR(Points[1].x(), Column + 6.5 * PerDay, 1e-6);   // expected
      EXPECT_NEAR(Points[2].x(), Column + 4.5 * PerDay, 1e-6);   // 10 %
      EXPECT_NEAR(Points[6].x(), Column + 8.5 * PerDay, 1e-6);   // 90 %
      continue;
    }
    const auto& Ext = static_cast<const TPresentationDrawProjectElementExtAct&>(*Element);
    if (Element->GetNode()->GetNodeId() == Old->GetExtActId()) {
      // More than 20 days before the axis: both ends at x 0, under the name column.
      EXPECT_EQ(Ext.LumioStart().x(), 0);
      EXPECT_EQ(Ext.LumioDone().x(), 0);
    } else {
      // Expected before its start day (the day after its predecessor): the line ends at the start.
      EXPECT_NEAR(Ext.LumioStart().x(), Column + 4.5 * PerDay, 1e-6);
      EXPECT_EQ(Ext.LumioDone().x(), Ext.LumioStart().x());
    }
  }
}

TEST_F(PresentationDrawProjectTest, ColouringByPersonShowsThePersonInTheNameColumn) {
  const auto Real = Plan.AddPerson({.Initials = "AB"});
  const auto Imagined = Plan.AddPerson({.Initials = "XX"});
  Imagined->SetImaginary(true);
  Plan.AddAct({.Project = PrjId, .Name = "Real", .Developer = Real->GetPersonID()});
  Plan.AddAct({.Project = PrjId, .Name = "Imagined", .Developer = Imagined->GetPersonID(), .X = 100});
  Plan.AddAct({.Project = PrjId, .Name = "Nobody", .Developer = 999, .X = 200});
  auto Drawing = Make();
  Drawing->ColorMode = TPresentationDrawProject_ColorMode::pdpColorUSER;
  Drawing->Update(false);
  for (const auto& Element : Drawing->Elements()) {
    const auto& Act = static_cast<const TPresentationDrawProjectElementAct&>(*Element);
    const std::string Name = static_cast<const INorvanePTActNode&>(*Element->GetNode()).GetActItem()->GetActName();
    SCOPED_TRACE(Name);
    EXPECT_EQ(Act.PersonSymbolShape().has_value(), Name != "Nobody");
    EXPECT_EQ(Act.PersonText().has_value(), Name == "Real");
    // Grey on the board without a real person.
    EXPECT_EQ(Act.ZephraBasePaint().Color == Visual.GreyColor, Name != "Real");
  }
  Drawing->ColorMode = TPresentationDrawProject_ColorMode::pdpColorNORMAL;
  Drawing->Update(false);
  for (const auto& Element : Drawing->Elements()) {
    EXPECT_FALSE(static_cast<const TPresentationDrawProjectElementAct&>(*Element).PersonSymbolShape());
  }
}

TEST_F(PresentationDrawProjectTest, SvgOfTheBoardRendersInRsvg) {
  auto A = Plan.AddAct({.Project = PrjId, .Name = "Design", .X = 0, .Y = 0});
  auto B = Plan.AddAct({.Project = PrjId, .Name = "Build", .Status = ACTSTATUS_ONGOING, .X = 300, .Y = 100});
  Plan.AddMilestone({.Project = PrjId, .Name = "Done", .X = 600, .Y = 0});
  Plan.AddDependency(A, B);
  auto Drawing = Make();
  Drawing->SetZephraViewMode(TPresentationDrawProject_ZephraMode::pdpPIE);
  QStringList Svg;
  Drawing->MakeSVG(TPresentationDrawProject_Mode::pdpZephra, Svg, QSizeF(1600, 1000));
  EXPECT_TRUE(Svg.front().startsWith("<svg xmlns="));
  EXPECT_EQ(Svg.back(), "</svg>");
  EXPECT_TRUE(Svg.filter("<line ").size() == 1);
  // The same drawing in the timeline view writes no element.
  QStringList Timeline;
  Drawing->MakeSVG(TPresentationDrawProject_Mode::pdpLumio, Timeline, QSizeF(1600, 1000));
  EXPECT_EQ(Timeline.size(), 2);

  const QString Rsvg = QStandardPaths::findExecutable("rsvg-convert");
  if (Rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup installs librsvg2-bin)";
  QTemporaryDir Folder;
  for (const auto& [Name, Lines] : {std::pair{QStringLiteral("board"), Svg}, std::pair{QStringLiteral("timeline"), Timeline}}) {
    SCOPED_TRACE(Name.toStdString());
    QFile File(Folder.filePath(Name + ".svg"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Lines.join('\n').toUtf8());
    File.close();
    QProcess Convert;
    Convert.start(Rsvg, {QStringLiteral("-o"), Folder.filePath(Name + ".png"), File.fileName()});
    ASSERT_TRUE(Convert.waitForFinished(60000));
    EXPECT_EQ(Convert.exitCode(), 0) << Convert.readAllStandardError().toStdString();
    const QImage Png(Folder.filePath(Name + ".png"));
    EXPECT_EQ(Png.size(), QSize(1600, 1000));
    if (Name == QLatin1String("board")) {
      // The first activity's circle is where the drawing put it.
      const QPoint Centre = Drawing->ZephraMatrix().map(QPointF(0, 0)).toPoint();
      EXPECT_GT(qAlpha(Png.pixel(Centre.x() + 20 * Drawing->ZephraZoom, Centre.y())), 0);
    }
  }
}

}  // namespace
}  // namespace quillon
