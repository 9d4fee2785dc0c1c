// The external activity and the discrete risk of the project drawing as geometry: their timeline
// rows per state (the figures drawn, where they lie and in which colour), the "not expected" rule
// of work that waits on a risk's failure, the colours each colour mode chooses, the two ends of the
// morph between board and timeline (every symbol kind blends through the symbol helpers'
// interpolatable pairs and ends exactly on both shapes), and the offset shading of dependency lines.

#include <gtest/gtest.h>

#include <QGradient>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <optional>
#include <vector>

#include "core/Clock.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/drawing/TPresentationDrawProject.h"
#include "presentation/drawing/TPresentationDrawProjectElementDependency.h"
#include "presentation/drawing/TPresentationDrawProjectElementDiscRisk.h"
#include "presentation/drawing/TPresentationDrawProjectElementExtAct.h"
#include "presentation/drawing/TPresentationDrawProjectElementMilestone.h"
#include "widgets/SvgPathData.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

// Monday 2 March 2026.
const TDateTime kShapesToday = EncodeDate(2026, 3, 2);

using FigureKind = TPresentationRowFigure::TKind;

// Shared ground of the state tests: a plan with one project in one category, a fixed clock and the
// default "Wide" visual style. A test first adds its items to Plan and sets Style, then calls
// Make, which builds tree and drawing from what the plan holds at that moment. Items added after
// that call are not in the drawing that was returned.
class PresentationDrawRiskAndExtActTest : public ::testing::Test {
 protected:
  // The category has to be added before the project, because the project takes its id. PrjId is
  // kept for all items the tests add, and Make uses it to find the project's node again.
  void SetUp() override {
    // Dates count in days, so + 0.5 sets the clock to noon of the day that Make also passes to the
    // drawing. The two must name the same day, since the tests express their dates as whole days
    // from kShapesToday.
    SetClock(std::make_shared<FixedClock>(kShapesToday + 0.5));
    Visual.ReadDefaults();
    Visual.ReadStyle("Wide");
    const auto Category = Plan.AddCategory({.Name = "Products"});
    Project = Plan.AddProject({.Name = "Board", .Category = Category->GetCategoryId()});
    PrjId = Project->GetPrjID();
  }
  // Takes out the clock that SetUp installed, so that the fixed date does not stay set for tests
  // that run afterwards.
  void TearDown() override { SetClock(nullptr); }

  // Builds a fresh tree from the plan's store, finds the project's node in it and lays the drawing
  // out on a 1600 by 1000 area with an empty list of time references. The returned drawing belongs
  // to the caller, while the tree stays in the fixture; a second call replaces that tree, so a
  // test should be done with the earlier drawing by then.
  std::unique_ptr<TPresentationDrawProject> Make(
      TPresentationDrawProject_ColorMode ColorMode = TPresentationDrawProject_ColorMode::pdpColorNORMAL) {
    Tree = TNorvaneProjectTree::Create(Plan.Store());
    Tree->BuildFullTree();
    std::shared_ptr<INorvanePTNode> Node;
    // EXPECT and not ASSERT, because the fatal assertions of GoogleTest return without a value and
    // so cannot stand in a function that returns something.
    EXPECT_TRUE(NorvaneProjectTree_Find(PrjId, NPTNODE_PROJECT, Tree.get(), Node));
    auto Drawing = std::make_unique<TPresentationDrawProject>(
        std::dynamic_pointer_cast<INorvanePTProjectNode>(Node), *Plan.Store(), Style, QSizeF(1600, 1000), Visual,
        [] { return TNorvaneTimeDataReferenceArray{}; }, kShapesToday);
    Drawing->ColorMode = ColorMode;
    Drawing->ZoomToShowAll(true);
    return Drawing;
  }

  // Looks through the drawing's elements for the one whose node has both this type and this id;
  // the type is needed because items of different kinds may carry the same number. The reference
  // points into the drawing and holds only as long as the drawing lives. If the element is of
  // another class than T, the cast throws std::bad_cast.
  template <typename T>
  static const T& Find(const TPresentationDrawProject& Drawing, TNorvanePTNodeType Type, std::int32_t Id) {
    for (const auto& Element : Drawing.Elements()) {
      if (Element->GetNode()->GetNodeType() == Type && Element->GetNode()->GetNodeId() == Id) {
        return dynamic_cast<const T&>(*Element);
      }
    }
    // The failure is recorded with the id that was looked for, then the throw ends the test, since
    // there is no element to return a reference to.
    ADD_FAILURE() << "no element for node " << Id;
    throw std::runtime_error("missing element");
  }

  // Reduces a row to the kinds of its figures in their stored order, so that one comparison checks
  // both how many there are and their sequence. The tests rely on that order when they address
  // figures by index afterwards.
  static std::vector<FigureKind> Kinds(const std::vector<TPresentationRowFigure>& Figures) {
    std::vector<FigureKind> Result;
    for (const auto& Figure : Figures) Result.push_back(Figure.Kind);
    return Result;
  }

  // Members are destroyed in reverse order, so the tree goes before the plan whose store it was
  // created from. A drawing is a local of its test and is gone before either of them.
  TPlanFixture Plan;
  TNVisualPlanModelStyle Visual;
  // Tests that need special colours change this before they call Make, which hands it to the
  // drawing.
  TPresentationDrawProject_StyleSettings Style;
  std::shared_ptr<TNorvaneProjectsItem> Project;
  std::int32_t PrjId = 0;
  std::shared_ptr<TNorvaneProjectTree> Tree;
};

// Whether two paths have the same elements at the same points (within Tolerance).
::testing::AssertionResult SameElements(const QPainterPath& A, const QPainterPath& B, double Tolerance = 1e-6) {
  // The counts must agree before the loop, which uses one index for both paths.
  if (A.elementCount() != B.elementCount()) {
    return ::testing::AssertionFailure() << A.elementCount() << " elements against " << B.elementCount();
  }
  for (int I = 0; I < A.elementCount(); ++I) {
    const auto E = A.elementAt(I);
    const auto F = B.elementAt(I);
    if (E.type != F.type) return ::testing::AssertionFailure() << "element " << I << " differs in kind";
    if (std::abs(E.x - F.x) > Tolerance || std::abs(E.y - F.y) > Tolerance) {
      return ::testing::AssertionFailure() << "element " << I << " at (" << E.x << ", " << E.y << ") against ("
                                           << F.x << ", " << F.y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PresentationDrawExtAct, NotExpectedWhenTheRiskItWaitsToFailIsUnlikelyOrAvoided) {
  TPlanFixture Plan;
  struct Case {
    const char* Name;
    double Probability;
    bool Resolved;
    bool Occurred;
    bool NotExpected;
  };
  const Case Cases[] = {
      {"unresolved, unlikely", 30, false, false, true},
      {"unresolved, just below even", 49.9, false, false, true},
      {"unresolved, even", 50, false, false, false},
      {"unresolved, likely", 80, false, false, false},
      {"resolved, did not occur", 80, true, false, true},
      {"resolved, occurred", 10, true, true, false},
  };
  for (const Case& Row : Cases) {
    SCOPED_TRACE(Row.Name);
    const auto Risk = Plan.AddDiscRisk(
        {.Name = Row.Name, .Probability = Row.Probability, .Resolved = Row.Resolved, .Failed = Row.Occurred});
    EXPECT_EQ(TPresentationDrawProjectElementExtAct::IsNotExpected(Risk.get()), Row.NotExpected);
  }
  // Without a risk there is no failure to wait for, so the work counts as expected.
  EXPECT_FALSE(TPresentationDrawProjectElementExtAct::IsNotExpected(nullptr));
}

// All cases go into one plan and one drawing, so they share a single time axis. Ids is filled in
// the order of Cases, and the second loop uses the same index for both; a case must therefore add
// exactly one entry to Ids.
TEST_F(PresentationDrawRiskAndExtActTest, ExternalActivityRowsPerState) {
  // Bar means the morph ends in a thin bar on the axis, Column that it ends in the small symbol in
  // the name column, which is used where the item has no expected place in time.
  enum class Morph { Bar, Column };
  struct Case {
    const char* Name;
    bool Ready = false;
    double Expected = 0;                   // days from today; 0: no expected date
    std::optional<double> Predecessor{};  // its ready date, days from today
    std::optional<double> FailureRisk{};  // waits on the failure of a risk of this probability
    std::optional<std::vector<FigureKind>> Figures{};  // unset: not looked at
    std::optional<double> StartDay{};  // the row points' x in days from the axis start (+ 0.5)
    std::optional<double> DoneDay{};
    bool AtColumnEdge = false;  // both points at x 0
    Morph Ends = Morph::Bar;
  };
  // A start follows the day after the predecessor is ready: ready on day 3 gives a start on day 4.
  // An expected date before the start is moved up to it, so predecessor day 5 with expected day 2
  // gives 6 for both points. Points lie in the middle of their day, hence day 4 is drawn at 4.5
  // days from the axis start.
  const std::vector<Case> Cases = {
      {.Name = "after its predecessor", .Expected = 8, .Predecessor = 3,
       .Figures = std::vector{FigureKind::Line, FigureKind::Line, FigureKind::Line, FigureKind::Circle}, .StartDay = 4, .DoneDay = 8},
      {.Name = "expected before its start", .Expected = 2, .Predecessor = 5,
       .Figures = std::vector{FigureKind::Line, FigureKind::Line, FigureKind::Line, FigureKind::Circle}, .StartDay = 6, .DoneDay = 6},
      {.Name = "ready", .Ready = true, .Expected = 4, .Predecessor = 1, .Figures = std::vector{FigureKind::Line, FigureKind::Circle},
       .DoneDay = 4},
      {.Name = "far in the past", .Expected = -30, .Figures = std::vector{FigureKind::Line, FigureKind::Circle},
       .AtColumnEdge = true},
      {.Name = "waits on an unlikely failure", .Expected = 9, .FailureRisk = 30, .Ends = Morph::Column},
      {.Name = "waits on a likely failure", .Expected = 9, .FailureRisk = 70},
      {.Name = "no expected date", .Expected = 0, .Figures = std::vector{FigureKind::Line, FigureKind::Circle},
       .AtColumnEdge = true, .Ends = Morph::Column},
  };
  std::vector<std::int32_t> Ids;
  double X = 0;
  for (const Case& Row : Cases) {
    auto Ext = Plan.AddExtAct({.Project = PrjId, .Name = Row.Name, .Ready = Row.Ready, .X = X += 200});
    // A case with 0 leaves the date unset, which is the state that "no expected date" wants to
    // see; writing today's date would be a different case.
    if (Row.Expected != 0) Ext->SetDateDone_Exp(kShapesToday + Row.Expected);
    if (Row.Predecessor) {
      auto Before = Plan.AddAct({.Project = PrjId, .Name = "Before", .X = X, .Y = 300});
      Before->SetDateDone_Exp(kShapesToday + *Row.Predecessor);
      Plan.AddDependency(Before, Ext);
    }
    if (Row.FailureRisk) {
      auto Risk = Plan.AddDiscRisk({.Project = PrjId, .Name = "Risk", .Probability = *Row.FailureRisk, .X = X, .Y = 600});
      // The source type ties the activity to the risk's failure and not merely to the risk, and
      // that is what lets the probability decide whether the work is expected.
      Plan.AddDependency(Risk, Ext, {.SourceType = DEPENDENCY_RISKFAILED});
    }
    Ids.push_back(Ext->GetExtActId());
  }
  auto Drawing = Make();
  // Days become x positions by this scale, counted from the right edge of the name column. With a
  // column of 200 and 10 per day, day 8 would lie at 200 + 8.5 * 10 = 285.
  const double PerDay = Drawing->LumioScale();
  const double Column = Drawing->Timeline().ColumnWidth;
  const double LineHeight = Drawing->GetLumoLineHeight();
  for (std::size_t I = 0; I < Cases.size(); ++I) {
    const Case& Row = Cases[I];
    SCOPED_TRACE(Row.Name);
    const auto& Ext = Find<TPresentationDrawProjectElementExtAct>(*Drawing, NPTNODE_EXTACT, Ids[I]);
    if (Row.Figures) { EXPECT_EQ(Kinds(Ext.LumioFigures()), *Row.Figures); }
    if (Row.StartDay) { EXPECT_NEAR(Ext.LumioStart().x(), Column + (*Row.StartDay + 0.5) * PerDay, 1e-6); }
    if (Row.DoneDay) { EXPECT_NEAR(Ext.LumioDone().x(), Column + (*Row.DoneDay + 0.5) * PerDay, 1e-6); }
    // With a date far in the past, or none, both points lie at x 0, which is the left edge of the
    // window and not the start of the axis behind the name column.
    if (Row.AtColumnEdge) {
      EXPECT_EQ(Ext.LumioStart().x(), 0);
      EXPECT_EQ(Ext.LumioDone().x(), 0);
    }
    // The row's line ends in the dot at the ready date.
    if (!Ext.LumioFigures().empty()) {
      EXPECT_EQ(Ext.LumioFigures().back().Centre, Ext.LumioDone());
      EXPECT_NEAR(Ext.LumioFigures().back().Radius, 0.2 * LineHeight, 1e-9);
    }
    // Only the case that waits on a 30 percent failure is not expected. The one with 70 percent is
    // expected, and cases without a risk give false through the first operand.
    EXPECT_EQ(Ext.NotExpected(), Row.FailureRisk && *Row.FailureRisk < 50);
    ASSERT_TRUE(Ext.CanMorph());
    const QRectF Lumio = Ext.LumioBaseShape().Path.boundingRect();
    // A case with a bar whose points lie at x 0 enters neither branch; for it only the figures,
    // the points and the board end are compared.
    if (Row.Ends == Morph::Bar && !Row.AtColumnEdge) {
      // A thin bar from the start (not left of the window) to the ready date; where the two meet,
      // just its rounded ends (radius 1) around that day.
      const double Left = std::max(Ext.LumioStart().x(), 0.0);
      // The ends are rounded with radius 1, so a bar shorter than 2 reaches past its dates by up
      // to 1. That happens in "expected before its start", where start and ready date are both day
      // 6 and the length is 0.
      const double Tolerance = Ext.LumioDone().x() - Left < 2 ? 1 + 1e-6 : 1e-6;
      EXPECT_NEAR(Lumio.left(), Left, Tolerance);
      EXPECT_NEAR(Lumio.right(), Ext.LumioDone().x(), Tolerance);
      EXPECT_NEAR(Lumio.top(), Ext.LumioStart().y() - 0.045 * LineHeight, 1e-6);
      EXPECT_NEAR(Lumio.height(), 0.09 * LineHeight, 1e-6);
    } else if (Row.Ends == Morph::Column) {
      // Its symbol's middle in the name column.
      EXPECT_TRUE(SameElements(Ext.LumioBaseShape().Path, Ext.SymbolToColumnMatrix().map(Ext.ZephraTransferBaseShape().Path)));
      EXPECT_LT(Lumio.right(), Column);
    }
    // The board end: the middle two thirds of the outline ring.
    ASSERT_TRUE(Ext.ZephraOutlineShape());
    const QRectF Ring = Ext.ZephraOutlineShape()->Path.boundingRect();
    const QRectF Transfer = Ext.ZephraTransferBaseShape().Path.boundingRect();
    // A sixth of the ring is left free on either side. For a ring 60 wide the shape starts about
    // 10 from its left and is about 40 wide.
    EXPECT_NEAR(Transfer.left(), Ring.left() + 0.1666 * Ring.width(), 1e-6);
    EXPECT_NEAR(Transfer.width(), 0.666 * Ring.width(), 1e-6);
    EXPECT_NEAR(Transfer.height(), 0.666 * Ring.height(), 1e-6);
  }
}

// All cases carry the same five percentile dates, so a difference in the result can come only from
// the ready flag, the start date or the validity of the statistics.
TEST_F(PresentationDrawRiskAndExtActTest, ExternalActivityWhiskersOnlyBeforeItStarts) {
  struct Case {
    const char* Name;
    bool Ready;
    double StartDate;  // days from today; 0: none
    bool StatisticsValid;
    bool Shown;
  };
  const Case Cases[] = {
      {"waiting, with statistics", false, 0, true, true},
      {"without statistics", false, 0, false, false},
      {"started", false, -2, true, false},
      {"ready", true, 0, true, false},
  };
  std::vector<std::int32_t> Ids;
  double X = 0;
  for (const Case& Row : Cases) {
    auto Ext = Plan.AddExtAct({.Project = PrjId, .Name = Row.Name, .Ready = Row.Ready,
                               .StartDate = Row.StartDate != 0 ? kShapesToday + Row.StartDate : 0, .X = X += 200});
    Ext->SetDateDone_Exp(kShapesToday + 6);
    Ext->SetDateDone_P10(kShapesToday + 2);
    Ext->SetDateDone_P25(kShapesToday + 3);
    Ext->SetDateDone_P50(kShapesToday + 5);
    Ext->SetDateDone_P75(kShapesToday + 7);
    Ext->SetDateDone_P90(kShapesToday + 9);
    Ext->SetStatisticsValid(Row.StatisticsValid);
    Ids.push_back(Ext->GetExtActId());
  }
  auto Drawing = Make();
  for (std::size_t I = 0; I < std::size(Cases); ++I) {
    SCOPED_TRACE(Cases[I].Name);
    const auto& Ext = Find<TPresentationDrawProjectElementExtAct>(*Drawing, NPTNODE_EXTACT, Ids[I]);
    // The five points are days from the axis start, from P10 to P90. The size is asserted first
    // because front and back need a filled list.
    ASSERT_EQ(Ext.LumioWhiskersPoints().size(), 5u);
    EXPECT_EQ(Ext.LumioWhiskersPoints().front(), 2);
    // The last point tells whether whiskers are shown: day 9 from P90 if they are, -1 if not. The
    // first point stays at 2 in both situations, so it cannot be used to tell them apart.
    EXPECT_EQ(Ext.LumioWhiskersPoints().back(), Cases[I].Shown ? 9 : -1);
  }
}

// The two simulated dates and the simulated outcome decide what a risk's row holds. Rows without
// dates, or with dates long before the axis, have no figures and end in the name column, while the
// others are checked figure by figure.
TEST_F(PresentationDrawRiskAndExtActTest, RiskRowsPerState) {
  // Bar runs from the known outcome to the resolution, Mark is a circle at the resolved date for a
  // risk that occurs, and Column is the symbol in the name column.
  enum class Morph { Bar, Mark, Column };
  struct Case {
    const char* Name;
    double Result;    // SimResultDate, days from today; 0: none
    double Resolved;  // SimResolvedDate, days from today; 0: none
    bool Occurs;      // SimRiskResult
    std::vector<FigureKind> Figures;
    Morph Ends;
  };
  // The first three figures are the same for both rows that have any: help line, circle at the
  // resolution and the check mark in it. A risk that does not occur adds a help line, the line
  // between the two circles, the circle at the outcome and its mark; an occurring one adds a
  // single line from the column's edge.
  const std::vector<Case> Cases = {
      {"known, then resolved", 2, 6, false,
       {FigureKind::Line, FigureKind::Circle, FigureKind::Path, FigureKind::Line, FigureKind::Line, FigureKind::Circle, FigureKind::Path}, Morph::Bar},
      {"occurs in the simulation", 2, 6, true, {FigureKind::Line, FigureKind::Circle, FigureKind::Path, FigureKind::Line}, Morph::Mark},
      {"resolved long before the axis", -300, -290, false, {}, Morph::Column},
      {"never simulated", 0, 0, false, {}, Morph::Column},
  };
  std::vector<std::int32_t> Ids;
  double X = 0;
  for (const Case& Row : Cases) {
    auto Risk = Plan.AddDiscRisk({.Project = PrjId, .Name = Row.Name, .Probability = 40, .X = X += 300});
    if (Row.Result != 0) Risk->SetSimResultDate(kShapesToday + Row.Result);
    if (Row.Resolved != 0) Risk->SetSimResolvedDate(kShapesToday + Row.Resolved);
    Risk->SetSimRiskResult(Row.Occurs);
    Ids.push_back(Risk->GetDiscRiskId());
  }
  auto Drawing = Make();
  const double PerDay = Drawing->LumioScale();
  const double Column = Drawing->Timeline().ColumnWidth;
  const double LineHeight = Drawing->GetLumoLineHeight();
  // Radius of the circles in the row. Lines stop this far from a centre so that they meet the
  // circle's edge and do not run through it.
  const double R = 0.35 * LineHeight;
  for (std::size_t I = 0; I < Cases.size(); ++I) {
    const Case& Row = Cases[I];
    SCOPED_TRACE(Row.Name);
    const auto& Risk = Find<TPresentationDrawProjectElementDiscRisk>(*Drawing, NPTNODE_DISCRISK, Ids[I]);
    // Fatal on a difference, because the checks below address the figures by fixed index, up to 5
    // in the Bar case.
    ASSERT_EQ(Kinds(Risk.LumioFigures()), Row.Figures);
    if (Row.Ends != Morph::Column) {
      EXPECT_NEAR(Risk.LumioStart().x(), Column + (Row.Result + 0.5) * PerDay, 1e-6);
      EXPECT_NEAR(Risk.LumioDone().x(), Column + (Row.Resolved + 0.5) * PerDay, 1e-6);
      const auto& Figures = Risk.LumioFigures();
      // The help line stops at the resolution's circle, which holds the check mark.
      EXPECT_NEAR(Figures[0].Line.p2().x(), Risk.LumioDone().x() - R, 1e-6);
      EXPECT_EQ(Figures[1].Centre, Risk.LumioDone());
      EXPECT_NEAR(Figures[1].Radius, R, 1e-9);
      EXPECT_TRUE(Figures[1].Path.Path.boundingRect().contains(Figures[2].Path.Path.boundingRect()));
      EXPECT_EQ(Figures[1].Paint.Color, Visual.DiscRiskOKColor1);
      EXPECT_EQ(Figures[1].Paint.Style, TPresentationPaintStyle::Stroke);
      EXPECT_EQ(Figures[2].Paint.Style, TPresentationPaintStyle::Fill);
      // The text colour keeps its red, green and blue, and only the alpha is replaced by 0x10:
      // 0xFF204060 would become 0x10204060. The help lines are therefore very faint.
      EXPECT_EQ(Figures[0].Paint.Color, (Style.TextColor & 0x00FFFFFFu) | 0x10000000u);
      // The outcome's line and circle, or the line of an occurring risk, in the deadline colour.
      for (std::size_t I = 3; I < Figures.size(); ++I) {
        const bool Help = !Figures[I].Highlight;
        EXPECT_EQ(Figures[I].Paint.Color, Help ? (Style.TextColor & 0x00FFFFFFu) | 0x10000000u
                                               : (Visual.DeadlineColor & 0x00FFFFFFu) | 0x80000000u);
      }
    }
    ASSERT_TRUE(Risk.CanMorph());
    const QRectF Lumio = Risk.LumioBaseShape().Path.boundingRect();
    switch (Row.Ends) {
      case Morph::Bar:
        // Outcome known to resolved: the line between the two circles, and the morph's thin bar.
        EXPECT_NEAR(Risk.LumioFigures()[4].Line.p1().x(), Risk.LumioStart().x() + R, 1e-6);
        EXPECT_NEAR(Risk.LumioFigures()[4].Line.p2().x(), Risk.LumioDone().x() - R, 1e-6);
        EXPECT_EQ(Risk.LumioFigures()[5].Centre, Risk.LumioStart());
        EXPECT_NEAR(Lumio.left(), Risk.LumioStart().x(), 1e-6);
        EXPECT_NEAR(Lumio.right(), Risk.LumioDone().x(), 1e-6);
        EXPECT_NEAR(Lumio.height(), 0.09 * LineHeight, 1e-6);
        break;
      case Morph::Mark:
        // A circle (turned by 45°) at the resolved date.
        EXPECT_NEAR(Lumio.center().x(), Risk.LumioDone().x(), 1e-3);
        EXPECT_NEAR(Lumio.center().y(), Risk.LumioDone().y(), 1e-3);
        // The diameter is twice 0.35 of the line height. The wider tolerance allows for the
        // outline being made of curves, whose bounds after the turn need not match the diameter
        // exactly.
        EXPECT_NEAR(Lumio.width(), 0.7 * LineHeight, 0.02 * LineHeight);
        EXPECT_NEAR(Risk.LumioFigures()[3].Line.p1().x(), Column, 1e-6);
        break;
      case Morph::Column:
        EXPECT_TRUE(SameElements(Risk.LumioBaseShape().Path,
                             Risk.SymbolToColumnMatrix().map(Risk.ZephraTransferBaseShape().Path)));
        EXPECT_LT(Lumio.right(), Column);
        break;
    }
    // The board end: a diamond as wide as the risk symbol at its stem's top.
    const QRectF Transfer = Risk.ZephraTransferBaseShape().Path.boundingRect();
    // The symbol's target point is given relative to the risk's position in plan units, so it is
    // added first and the sum is then mapped to the window by the board's matrix.
    const QPointF Top = Drawing->ZephraMatrix().map(Risk.GetPosition() + QPointF(0, Visual.DiscRiskTargetPoint.Y));
    // (Its rounded corners are single curves, not quite symmetric once the square is turned.)
    EXPECT_NEAR(Transfer.center().x(), Top.x(), 0.02 * Transfer.width());
    EXPECT_LE(Transfer.width(), Visual.DiscRiskWidth * Drawing->ZephraZoom + 1e-6);
    // The symbol in the name column at a fifth of its board size at most, smaller where that keeps
    // it (with its outline and layers) inside its row.
    const QRectF Board = Risk.ZephraBaseShape().Path.boundingRect();
    const QRectF InColumn = Risk.SymbolToColumnMatrix().map(Risk.ZephraBaseShape().Path).boundingRect();
    // The board rectangle already contains the zoom, so it is divided out before the fifth is
    // taken. A symbol 120 wide at zoom 2 is 60 in plan units and may be at most 12 wide in the
    // column.
    EXPECT_LE(InColumn.width(), Board.width() / Drawing->ZephraZoom * 0.2 + 1e-3);
    const double Line = Drawing->Timeline().LineHeight();
    // Row 0 begins two line heights below the timeline's offset. With a line height of 20 and no
    // offset, row 3 reaches from 100 to 120.
    const double RowTop = Line * (Risk.GetLumioLineNumber() + 2) + Drawing->Timeline().Offset.y();
    QRectF WithLayers = InColumn;
    if (Risk.ZephraOutlineShape())
      WithLayers |= Risk.SymbolToColumnMatrix().map(Risk.ZephraOutlineShape()->Path).boundingRect();
    EXPECT_GE(WithLayers.top(), RowTop);
    EXPECT_LE(WithLayers.bottom(), RowTop + Line);
    // A lower bound, since the upper limits above would also be met by a symbol shrunk to almost
    // nothing.
    EXPECT_GT(InColumn.width(), 0.5 * Line);
  }
}

// Each case adds its item to the same plan and draws everything anew, so the drawing grows from
// case to case and the element is looked up by its own id. Normal mode takes the group's colour,
// else the activity colour for external activities and grey for risks. User mode ignores the group
// and takes the person's colour, or grey for an imaginary person or none.
TEST_F(PresentationDrawRiskAndExtActTest, ColoursFollowTheColourMode) {
  using CM = TPresentationDrawProject_ColorMode;
  enum class Manager { None, Real, Imaginary };
  enum class Expect { Group, ActColor, Grey, Person };
  struct Case {
    const char* Name;
    TNorvanePTNodeType Type;
    CM Mode;
    bool InGroup;
    Manager Who;
    Expect Colour;
  };
  const Case Cases[] = {
      {"external activity in a group", NPTNODE_EXTACT, CM::pdpColorNORMAL, true, Manager::Real, Expect::Group},
      {"external activity outside groups", NPTNODE_EXTACT, CM::pdpColorNORMAL, false, Manager::Real, Expect::ActColor},
      {"external activity by person", NPTNODE_EXTACT, CM::pdpColorUSER, true, Manager::Real, Expect::Person},
      {"external activity, imaginary person", NPTNODE_EXTACT, CM::pdpColorUSER, false, Manager::Imaginary, Expect::Grey},
      {"external activity, nobody", NPTNODE_EXTACT, CM::pdpColorUSER, false, Manager::None, Expect::Grey},
      {"risk in a group", NPTNODE_DISCRISK, CM::pdpColorNORMAL, true, Manager::Real, Expect::Group},
      {"risk outside groups", NPTNODE_DISCRISK, CM::pdpColorNORMAL, false, Manager::Real, Expect::Grey},
      {"risk by person", NPTNODE_DISCRISK, CM::pdpColorUSER, true, Manager::Real, Expect::Person},
      {"risk, imaginary person", NPTNODE_DISCRISK, CM::pdpColorUSER, true, Manager::Imaginary, Expect::Grey},
  };
  Style.ActColor = 0xFF102030;
  auto Group = Plan.AddGroup({.Project = PrjId, .Name = "Group"});
  Group->SetColour(0xFF405060);
  auto Real = Plan.AddPerson({.Initials = "RP"});
  // An index into the colour table and not a colour value; the expected colour is computed from
  // the same index 5 below.
  Real->SetColor(5);
  auto Imaginary = Plan.AddPerson({.Initials = "IP"});
  Imaginary->SetImaginary(true);
  for (const Case& Row : Cases) {
    SCOPED_TRACE(Row.Name);
    const std::int32_t GroupId = Row.InGroup ? Group->GetActGrpId() : 0;
    // Id 0 stands for no manager, as it does for no group above.
    const std::int32_t PersonId = Row.Who == Manager::Real        ? Real->GetPersonID()
                                  : Row.Who == Manager::Imaginary ? Imaginary->GetPersonID()
                                                                  : 0;
    std::int32_t Id = 0;
    if (Row.Type == NPTNODE_EXTACT) {
      auto Ext = Plan.AddExtAct({.Project = PrjId, .Group = GroupId, .Name = Row.Name, .Manager = PersonId});
      Ext->SetDateDone_Exp(kShapesToday + 5);
      Id = Ext->GetExtActId();
    } else {
      Id = Plan.AddDiscRisk({.Project = PrjId, .Group = GroupId, .Name = Row.Name, .Manager = PersonId})->GetDiscRiskId();
    }
    auto Drawing = Make(Row.Mode);
    const auto& Element = Find<TPresentationDrawProjectSymbolElement>(*Drawing, Row.Type, Id);
    const std::uint32_t Expected = Row.Colour == Expect::Group      ? 0xFF405060u
                                   : Row.Colour == Expect::ActColor ? Style.ActColor
                                   : Row.Colour == Expect::Grey     ? Visual.GreyColor
                                                                    : ColorFromIndex(5, 0, 0.3, 0.5);
    EXPECT_EQ(Element.BaseColor(), Expected);
    EXPECT_EQ(Element.ZephraBasePaint().Color, Expected);
    // The name column's symbol takes the group's colour whatever the mode.
    const std::uint32_t Fallback = Row.Type == NPTNODE_EXTACT ? Style.ActColor : Visual.GreyColor;
    EXPECT_EQ(Element.LumioSymbolBasePaint().Color, Row.InGroup ? 0xFF405060u : Fallback);
    if (Row.Type == NPTNODE_EXTACT) {
      // The row's line and dot in the item's colour.
      for (const auto& Figure : Element.LumioFigures()) {
        // Only highlighted figures carry the item's colour; help lines are passed over, because
        // they have a colour of their own.
        if (Figure.Highlight) { EXPECT_EQ(Figure.Paint.Color, Expected); }
      }
      EXPECT_EQ(Element.LumioFigures().back().Kind, FigureKind::Circle);
    }
  }
}

// The state changes the paint of the symbol's base shape but not the element's base colour, so
// both are read where they differ.
TEST_F(PresentationDrawRiskAndExtActTest, StateColoursOfTheSymbols) {
  Style.ActColor = 0xFF102030;
  auto Ready = Plan.AddExtAct({.Project = PrjId, .Name = "Ready", .Ready = true, .X = 0});
  auto Late = Plan.AddExtAct({.Project = PrjId, .Name = "Late", .StartDate = kShapesToday - 5, .X = 200});
  Late->SetDateDone_Exp(kShapesToday - 1);
  auto Avoided = Plan.AddDiscRisk({.Project = PrjId, .Name = "Avoided", .Resolved = true, .Failed = false, .X = 400});
  auto Occurred = Plan.AddDiscRisk({.Project = PrjId, .Name = "Occurred", .Resolved = true, .Failed = true, .X = 700});
  auto Drawing = Make();
  const auto& ReadyElement = Find<TPresentationDrawProjectElementExtAct>(*Drawing, NPTNODE_EXTACT, Ready->GetExtActId());
  EXPECT_EQ(ReadyElement.ZephraBasePaint().Color, Visual.ExtActShapeDoneColor);
  // The ring keeps the item's colour, at a quarter alpha, also when ready.
  EXPECT_EQ(ReadyElement.BaseColor(), Style.ActColor);
  // Started five days ago and expected yesterday, yet the base shape keeps the normal activity
  // colour: being late does not recolour it.
  const auto& LateElement = Find<TPresentationDrawProjectElementExtAct>(*Drawing, NPTNODE_EXTACT, Late->GetExtActId());
  EXPECT_EQ(LateElement.ZephraBasePaint().Color, Style.ActColor);
  // A risk that did not occur shows no diamond; one that occurred keeps it.
  const auto& AvoidedElement = Find<TPresentationDrawProjectElementDiscRisk>(*Drawing, NPTNODE_DISCRISK,
                                                                             Avoided->GetDiscRiskId());
  // The value 0 has alpha 0, so the diamond is invisible although it still exists as a shape. The
  // base colour remains grey.
  EXPECT_EQ(AvoidedElement.ZephraBasePaint().Color, 0u);
  EXPECT_EQ(AvoidedElement.BaseColor(), Visual.GreyColor);
  const auto& OccurredElement = Find<TPresentationDrawProjectElementDiscRisk>(*Drawing, NPTNODE_DISCRISK,
                                                                              Occurred->GetDiscRiskId());
  EXPECT_EQ(OccurredElement.ZephraBasePaint().Color, Visual.GreyColor);
}

// Every symbol kind's board shape becomes its timeline shape through one pair of paths of the same
// elements: at weight 1 the board end, at 0 the timeline end, and every point in between.
TEST_F(PresentationDrawRiskAndExtActTest, BoardShapesMorphIntoTheirTimelineShapesThroughInterpolatablePairs) {
  Plan.AddMilestone({.Project = PrjId, .Name = "Gate", .X = 0});
  Plan.AddMilestone({.Project = PrjId, .Name = "Due", .Deadline = true, .DeadlineDate = kShapesToday + 10, .X = 200});
  Plan.AddMilestone({.Project = PrjId, .Name = "Start", .Startpoint = true, .DeadlineDate = kShapesToday - 200, .X = 400});
  auto Ext = Plan.AddExtAct({.Project = PrjId, .Name = "Supplier", .X = 600});
  Ext->SetDateDone_Exp(kShapesToday + 7);
  Plan.AddExtAct({.Project = PrjId, .Name = "Undated", .X = 800});
  auto Risk = Plan.AddDiscRisk({.Project = PrjId, .Name = "Risk", .Probability = 35, .X = 1000});
  Risk->SetSimResultDate(kShapesToday + 1);
  Risk->SetSimResolvedDate(kShapesToday + 4);
  auto Occurs = Plan.AddDiscRisk({.Project = PrjId, .Name = "Occurs", .X = 1300});
  Occurs->SetSimResolvedDate(kShapesToday + 4);
  Occurs->SetSimRiskResult(true);
  Plan.AddDiscRisk({.Project = PrjId, .Name = "Unsimulated", .X = 1600});
  auto Drawing = Make();
  // Three milestones, two external activities and three risks. The count ensures that the loop
  // sees all of them and that nothing else, such as the project itself, has become an element.
  ASSERT_EQ(Drawing->Elements().size(), 8u);
  for (const auto& Element : Drawing->Elements()) {
    const auto& Symbol = dynamic_cast<const TPresentationDrawProjectSymbolElement&>(*Element);
    SCOPED_TRACE(Element->GetNode()->GetNodeId());
    ASSERT_TRUE(Symbol.CanMorph());
    const QPainterPath& Board = Symbol.ZephraTransferBaseShape().Path;
    const QPainterPath& Lumio = Symbol.LumioBaseShape().Path;
    // Blending goes element by element, so both paths need the same number and kinds of elements.
    // A change to one end's shape needs a matching change to the other.
    EXPECT_TRUE(ArePathsInterpolatable(Board, Lumio));
    const auto AtBoard = Symbol.MorphShape(1);
    const auto AtTimeline = Symbol.MorphShape(0);
    const auto Halfway = Symbol.MorphShape(0.5);
    // MorphShape can come back without a shape, so all three are tested before they are
    // dereferenced.
    ASSERT_TRUE(AtBoard && AtTimeline && Halfway);
    EXPECT_TRUE(SameElements(AtBoard->Path, Board));
    EXPECT_TRUE(SameElements(AtTimeline->Path, Lumio));
    ASSERT_EQ(Halfway->Path.elementCount(), Board.elementCount());
    for (int I = 0; I < Board.elementCount(); ++I) {
      EXPECT_EQ(Halfway->Path.elementAt(I).type, Board.elementAt(I).type);
      // At weight 0.5 each point is the mean of its two ends: 100 on the board and 40 on the
      // timeline give 70.
      EXPECT_NEAR(Halfway->Path.elementAt(I).x, (Board.elementAt(I).x + Lumio.elementAt(I).x) / 2, 1e-6);
    }
    if (Element->GetNode()->GetNodeType() == NPTNODE_MILESTONE) {
      // A milestone blends its own symbol with the symbol's copy at its date.
      EXPECT_TRUE(SameElements(Board, Symbol.ZephraBaseShape().Path));
      EXPECT_TRUE(SameElements(Lumio, Symbol.SymbolToCalenderMatrix().map(Symbol.ZephraBaseShape().Path)));
    }
  }
  // Both transitions draw every frame of the morph.
  QImage Image(400, 300, QImage::Format_ARGB32_Premultiplied);
  // Declared after the image so that it is destroyed first; Qt requires the paint device to
  // outlive an active painter.
  QPainter Painter(&Image);
  for (auto Mode : {TPresentationDrawProject_Mode::pdpToLumio, TPresentationDrawProject_Mode::pdpToZephra}) {
    // No pixels are compared. The loop runs the start, middle and end of both directions and
    // passes if drawing gets through them.
    for (double Progress : {0.0, 0.5, 1.0}) Drawing->DrawProject(Mode, Painter, Progress, QSizeF(400, 300));
  }
}

// Each case draws one dependency between its own two activities on a line of their own. An offset
// colours only its own end of the line, and a line without offsets gets a plain colour and no
// gradient.
TEST_F(PresentationDrawRiskAndExtActTest, DependencyOffsetsShadeTheLineEnds) {
  struct Case {
    const char* Name;
    double SourceOffset;
    double TargetOffset;
    bool Shaded;
    bool StartShaded;
    bool EndShaded;
  };
  const Case Cases[] = {
      {"no offset", 0, 0, false, false, false},
      {"offset at the source", 2, 0, true, true, false},
      {"offset at the target", 0, 3, true, false, true},
      {"offsets at both ends", 1, 1, true, true, true},
  };
  // The plan style's line colour (a style setting with alpha 0 is not used).
  Style.DependencyColor = 0;
  std::vector<std::int32_t> Ids;
  double Y = 0;
  for (const Case& Row : Cases) {
    auto A = Plan.AddAct({.Project = PrjId, .Name = "A", .X = 0, .Y = Y += 200});
    auto B = Plan.AddAct({.Project = PrjId, .Name = "B", .X = 400, .Y = Y});
    Ids.push_back(Plan.AddDependency(A, B, {.SourceOffset = Row.SourceOffset, .TargetOffset = Row.TargetOffset})
                      ->GetDependencyId());
  }
  auto Drawing = Make();
  ASSERT_EQ(Drawing->DependencyElements().size(), std::size(Cases));
  for (const auto& Element : Drawing->DependencyElements()) {
    const auto Node = std::dynamic_pointer_cast<INorvanePTDependencyNode>(Element->GetNode());
    ASSERT_TRUE(Node);
    // The drawing need not list the dependencies in the order they were added, so the id leads
    // back to the case.
    const auto Index = std::find(Ids.begin(), Ids.end(), Node->GetDependecyItem()->GetDependencyId()) - Ids.begin();
    const Case& Row = Cases[Index];
    SCOPED_TRACE(Row.Name);
    const auto& Line = static_cast<const TPresentationDrawProjectElementDependency&>(*Element);
    ASSERT_TRUE(Line.Paint());
    const std::uint32_t K = Visual.LineNormalColor;
    EXPECT_EQ(Line.Paint()->Color, K);
    const QGradient* Gradient = Line.Paint()->Shader.gradient();
    ASSERT_EQ(Gradient != nullptr, Row.Shaded);
    // Reached only in the case without offsets, as the assertion before it stops the test on a
    // mismatch; there are no stops left to examine.
    if (!Gradient) continue;
    ASSERT_EQ(Gradient->type(), QGradient::LinearGradient);
    // Valid because the type was asserted just before; QGradient has no virtual functions, so a
    // dynamic_cast is not possible here.
    const auto* Linear = static_cast<const QLinearGradient*>(Gradient);
    // From the line's start to its end, clamped beyond.
    EXPECT_EQ(Linear->start(), Line.Line().p1());
    EXPECT_EQ(Linear->finalStop(), Line.Line().p2());
    EXPECT_EQ(Linear->spread(), QGradient::PadSpread);
    const QGradientStops Stops = Linear->stops();
    ASSERT_EQ(Stops.size(), 3);
    // The middle stop has the plain line colour, so the shading of one end has faded out by half
    // the length and cannot reach the other. With an offset only at the source the stops are
    // offset colour, line colour, line colour.
    EXPECT_DOUBLE_EQ(Stops[1].first, 0.5);
    EXPECT_EQ(Stops[0].second.rgba(), Row.StartShaded ? Visual.LineStartOffsetColor : K);
    EXPECT_EQ(Stops[1].second.rgba(), K);
    EXPECT_EQ(Stops[2].second.rgba(), Row.EndShaded ? Visual.LineEndOffsetColor : K);
  }
}

}  // namespace
}  // namespace quillon
