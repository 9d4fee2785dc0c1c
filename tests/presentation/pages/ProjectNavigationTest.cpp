// How the viewer moves around the project page's drawing: the plan's wheel zoom about the pointer
// and its bounds, the timeline's scale steps, the key pan steps and the size-mode cycle.

#include <gtest/gtest.h>

#include "presentation/pages/project/PresentationProjectNavigation.h"

namespace quillon::test {
namespace {

// Checks the pure navigation functions with plain numbers, without building a window or a drawing.
// Wheel zoom and panning run as parameter tables, where each row holds the inputs and the expected
// result and its Name becomes the test's suffix; the other tests call the functions directly. No
// state passes from one case to the next, so rows can be added or reordered freely as long as
// names stay unique and use only letters, digits and underscores.
struct PlanZoomCase {
  const char* Name;
  double From;
  int Delta;
  double To;
  bool Changed;
};

class ProjectPlanZoom : public ::testing::TestWithParam<PlanZoomCase> {};

TEST_P(ProjectPlanZoom, ChecksTheBoundBeforeTheStep) {
  // The pointer sits at the centre of the 800 by 600 view and the pan is zero, so a row exercises
  // only the zoom and its bounds.
  const auto Zoom = PresentationPlanWheelZoom(GetParam().From, {}, {400, 300}, {800, 600}, GetParam().Delta);
  EXPECT_NEAR(Zoom.Zoom, GetParam().To, 1e-9);
  EXPECT_EQ(Zoom.Changed, GetParam().Changed);
}

// The bound is tested against the zoom before the step, so one step may overshoot it: 0.1001 still
// goes out to about 0.0972, while 0.097 stays. Changed is false both at a bound and for a delta of
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectPlanZoom,
                         ::testing::Values(PlanZoomCase{"InJustBelowTenReachesTenPointThree", 10 / 1.03 + 0.0001, 1,
                                                        (10 / 1.03 + 0.0001) * 1.03, true},
                                           PlanZoomCase{"InAtTheBoundStays", 10.2, 1, 10.2, false},
                                           PlanZoomCase{"OutJustAboveTheLowerBound", 0.1001, -1, 0.1001 / 1.03, true},
                                           PlanZoomCase{"OutAtTheLowerBoundStays", 0.097, -1, 0.097, false},
                                           PlanZoomCase{"NoNotch", 2, 0, 2, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ProjectPlanZoomPoint, KeepsThePlanPointUnderThePointer) {
  const QPointF Pan(30, -20);
  const QPointF Mouse(500, 120);
  const QSizeF View(800, 600);
  const auto Zoom = PresentationPlanWheelZoom(2, Pan, Mouse, View, 1);
  const QPointF Centre(400, 300);
  // A plan point is the pointer's offset from the view's centre, less the pan, divided by the
  // zoom: (100 - 30, -180 + 20) / 2 = (35, -80). At zoom 2.06 the pan has to move by (-2.1, 4.8)
  // to keep that point in place.
  const QPointF Before = (Mouse - Centre - Pan) / 2;
  const QPointF After = (Mouse - Centre - (Pan + Zoom.PanDelta)) / Zoom.Zoom;
  EXPECT_NEAR(Before.x(), After.x(), 1e-9);
  EXPECT_NEAR(Before.y(), After.y(), 1e-9);
  EXPECT_NEAR(PresentationPlanWheelZoom(9.9, {}, {400, 300}, View, 1).Zoom, 10.197, 1e-9);
  EXPECT_NEAR(PresentationPlanWheelZoom(0.1001, {}, {400, 300}, View, -1).Zoom, 0.0971845, 1e-6);
}

// The step's size depends on the direction as well as the scale: from 3 it is a half down but a
// whole one up, and 2.5 goes up to 3, not 3.5. At 1 and 20 a further step returns the same scale.
TEST(ProjectTimelineScale, GoesDownByHalfFromThreeAndUpByOne) {
  EXPECT_DOUBLE_EQ(PresentationTimelineScaleStep(3, -1), 2.5);
  EXPECT_DOUBLE_EQ(PresentationTimelineScaleStep(3, 1), 4);
  EXPECT_DOUBLE_EQ(PresentationTimelineScaleStep(2.5, 1), 3);
  EXPECT_DOUBLE_EQ(PresentationTimelineScaleStep(1, -1), 1);
  EXPECT_DOUBLE_EQ(PresentationTimelineScaleStep(20, 1), 20);
}

struct PanCase {
  const char* Name;
  TPresentationProjectView View;
  double Scale;
  int Key;
  // 0 stands for a key without a character and is passed on as a null QChar.
  char Char;
  // Holds whichever modifiers are pressed, Control included, not only Shift.
  Qt::KeyboardModifiers Shift;
  QPointF Step;
};

class ProjectPan : public ::testing::TestWithParam<PanCase> {};

TEST_P(ProjectPan, StepsByTheViewAndTheModifiers) {
  const PanCase& Case = GetParam();
  EXPECT_EQ(PresentationProjectPanStep(Case.View, 1000, Case.Scale, 22, Case.Key,
                                       Case.Char ? QChar(Case.Char) : QChar(), Case.Shift),
            Case.Step);
}

// Sideways timeline steps are a number of days times the scale: 30 * 3 = 90 below 4, 7 * 10 = 70
// below 20 and 1 * 20 = 20 from there on. A vertical step is the row height of 22 that the test
// passes in.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectPan,
    ::testing::Values(PanCase{"PlanLeft", TPresentationProjectView::Plan, 1, Qt::Key_Left, 0, Qt::NoModifier, {-30, 0}},
                      PanCase{"PlanDownByS", TPresentationProjectView::Plan, 1, Qt::Key_S, 's', Qt::NoModifier, {0, 30}},
                      PanCase{"PlanCtrlTriples", TPresentationProjectView::Plan, 1, Qt::Key_Up, 0, Qt::ControlModifier, {0, -90}},
                      PanCase{"ShiftIsIdle", TPresentationProjectView::Plan, 1, Qt::Key_Left, 0, Qt::ShiftModifier, {0, 0}},
                      PanCase{"TimelineAMonthBelowFour", TPresentationProjectView::Timeline, 3, Qt::Key_Right, 0, Qt::NoModifier, {90, 0}},
                      PanCase{"TimelineAWeekBelowTwenty", TPresentationProjectView::Timeline, 10, Qt::Key_D, 'd', Qt::NoModifier, {70, 0}},
                      PanCase{"TimelineADayAtTwenty", TPresentationProjectView::Timeline, 20, Qt::Key_A, 'a', Qt::NoModifier, {-20, 0}},
                      PanCase{"TimelineARowDown", TPresentationProjectView::Timeline, 10, Qt::Key_Down, 0, Qt::NoModifier, {0, 22}},
                      PanCase{"OtherKeysDoNothing", TPresentationProjectView::Plan, 1, Qt::Key_X, 'x', Qt::NoModifier, {0, 0}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The five modes 0 to 4 form a ring. Going back from 0 must give 4, which a plain C++ remainder
// would not: (0 - 1) % 5 is -1.
TEST(ProjectSizeModes, CycleWithEAndQ) {
  EXPECT_EQ(PresentationNextZephraMode(4, 1), 0);
  EXPECT_EQ(PresentationNextZephraMode(0, -1), 4);
  EXPECT_EQ(PresentationNextZephraMode(2, 1), 3);
  EXPECT_EQ(PresentationNextZephraMode(2, -1), 1);
}

}  // namespace
}  // namespace quillon::test
