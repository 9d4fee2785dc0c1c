// The home calendars' rows (person calendar and day calendar), the calendar overlay's geometry and
// card, and the limited work-schedule dialog.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/home/rules/HomeCalendarRules.h"
#include "views/home/THomeCalendarOverlay.h"
#include "views/home/TQuillonHomeServices.h"
#include "views/home/TQuillon_HomePersonCalendarPopulation.h"
#include "views/home/TWorkScheduleLimitedDialog.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

// Wednesday 2026-03-04.
const TDateTime kCalToday = EncodeDate(2026, 3, 4);

// Plan with one regular person and one project for both calendars. Future holds the planned hours
// handed to the row builders. Tree is a member so that it outlives Days, whose rows' nodes the
// tests read afterwards; another call to Days replaces it.
struct TCalendarPlan {
  TPlanFixture Plan;
  int32_t Me = 0;
  int32_t Prj = 0;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  TNorvaneTimeDataReferenceArray Future;
  TCalendarPlan()
  {
    Me = Plan.AddPerson({.Initials = "ME", .FirstName = "Mia", .LastName = "Eng", .Regular = true})->GetPersonID();
    const int32_t category = Plan.AddCategory({.Name = "C"})->GetCategoryId();
    Prj = Plan.AddProject({.Name = "P", .Category = category, .Administrator = Me})->GetPrjID();
  }
  // A negative Person stands for Me. Zero is passed on unchanged and makes a general rule, such as
  // a holiday, that belongs to nobody in particular.
  void Rule(int32_t Type, TDateTime A, TDateTime B, const std::string& Name = "r", int32_t Person = -1)
  {
    Plan.AddScheduleRule({.Person = Person < 0 ? Me : Person, .RuleType = Type, .ConditionDateA = A,
                          .ConditionDateB = B, .Name = Name});
  }
  // Appends planned hours without sorting them. Days sorts by date, but a test that hands Future
  // over directly must add its entries in date order.
  void Work(int32_t ActId, TDateTime Date, float Hours, int32_t Person = -1)
  {
    TNorvaneTimeEntryReference entry;
    entry.Date = Date;
    entry.PersonId = Person < 0 ? Me : Person;
    entry.PrjId = Prj;
    entry.ActId = ActId;
    entry.Work = Hours;
    Future.push_back(entry);
  }
  // Builds the tree anew so that activities and milestones added since the last call are seen,
  // then asks for Me's rows as of kCalToday.
  std::vector<THomePersonCalendarDay> Days(int32_t FirstDayOfWeek = 0)
  {
    Tree = TNorvaneProjectTree::Create(Plan.Store());
    Tree->BuildFullTree();
    // The sort compares dates alone and is not stable, so no order is promised among entries of
    // one day.
    std::sort(Future.begin(), Future.end(), [](const auto& a, const auto& b) { return a.Date < b.Date; });
    return HomePersonCalendar_BuildDays(*Plan.Store(), Tree.get(), Future, Me, kCalToday, FirstDayOfWeek);
  }
};

TEST(HomePersonCalendar, WithoutPlannedWorkShowsTodayAnd91DaysMore)
{
  TCalendarPlan plan;
  const auto days = plan.Days();
  // Row 0 is today and row 91 the last, so a row's index equals its distance from today. The tests
  // below use indexes that way.
  ASSERT_EQ(days.size(), 92U);
  EXPECT_EQ(days.front().RowDate, kCalToday);
  EXPECT_TRUE(days.front().IsToday);
  EXPECT_EQ(days.back().RowDate, kCalToday + 91);
}

TEST(HomePersonCalendar, EndsTheDayAfterTheLastPlannedDay)
{
  TCalendarPlan plan;
  const int32_t act = plan.Plan.AddAct({.Project = plan.Prj, .Name = "A", .Developer = plan.Me})->GetActId();
  // 120 days lies beyond the usual 91, so the planned work has to stretch the calendar. The last
  // row is then day 121.
  plan.Work(act, kCalToday + 120, 4);
  const auto days = plan.Days();
  EXPECT_EQ(days.back().RowDate, kCalToday + 121);
  EXPECT_EQ(days[120].Node[0]->GetNodeId(), act);
}

TEST(HomePersonCalendar, SundayFirstWeeksLabelSundaysAndCloseOnSaturdays)
{
  TCalendarPlan plan;
  // 7 starts the week on Sunday, while the 0 used further down starts it on Monday.
  const auto days = plan.Days(7);
  // 2026-03-08 is a Sunday (index 4), 2026-03-07 a Saturday (index 3).
  EXPECT_TRUE(days[4].IsFirstDayOfWeek);
  EXPECT_TRUE(days[3].IsLastDayOfWeek);
  // Index 5 is Monday 9 March, an ordinary day in a week that starts on Sunday.
  EXPECT_FALSE(days[5].IsFirstDayOfWeek);
  // The same days with Monday first: index 5 now opens a week and index 4, the Sunday, closes one.
  const auto mondayFirst = plan.Days(0);
  EXPECT_TRUE(mondayFirst[5].IsFirstDayOfWeek);
  EXPECT_TRUE(mondayFirst[4].IsLastDayOfWeek);
}

struct TPrecedenceCase {
  const char* Name;
  std::vector<std::pair<int32_t, const char*>> Rules;  // type, name, in registry order; all cover today
  const char* Governing;
};

class HomeCalendarPrecedence : public ::testing::TestWithParam<TPrecedenceCase> {};

TEST_P(HomeCalendarPrecedence, TheGoverningEntryOfADay)
{
  TCalendarPlan plan;
  // The rules are added in the listed order because some outcomes depend on which comes later.
  // Each one runs from yesterday to tomorrow, so they compete for today.
  for (const auto& [type, name] : GetParam().Rules) plan.Rule(type, kCalToday - 1, kCalToday + 1, name);
  const auto days = plan.Days();
  // Stops here on a missing rule, since the next line dereferences it.
  ASSERT_NE(days[0].PersonalRule, nullptr);
  EXPECT_EQ(days[0].PersonalRule->GetName(), GetParam().Governing);
}

// Types 12 and 16, and 10 and 14, are tried in both orders, and the winner stays the same. The
// highest number does not simply win: 12 beats 16, though 14 beats 10. For 16 and 17 the table
// covers just the order with 17 later.
const TPrecedenceCase kPrecedenceCases[] = {
    {"VacationBeatsEarlierPartDay", {{16, "part"}, {12, "vacation"}}, "vacation"},
    {"PartDayNeverReplacesVacation", {{12, "vacation"}, {16, "part"}}, "vacation"},
    {"HigherLeaveKindWins", {{10, "prel"}, {14, "other"}}, "other"},
    {"LowerLeaveKindDoesNotReplace", {{14, "other"}, {10, "prel"}}, "other"},
    {"LaterOvertimeReplacesPartDay", {{16, "part"}, {17, "over"}}, "over"},
};

INSTANTIATE_TEST_SUITE_P(Rules, HomeCalendarPrecedence, ::testing::ValuesIn(kPrecedenceCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HomePersonCalendar, FirstWorkingDayDimsTheDaysBeforeIt)
{
  TCalendarPlan plan;
  // With the first working day at index 14, rows 0 to 13 take the dimmed colour and row 14 is
  // white again. The checks sit on both sides of that change.
  plan.Rule(18, kCalToday + 14, kCalToday + 14, "start");
  const auto days = plan.Days();
  // The style is initialised before its colours are read for the comparison.
  GlobalStyleConfig().CheckInit();
  EXPECT_EQ(days[0].Fill, GlobalStyleConfig().ColorQZK_BG);
  EXPECT_EQ(days[13].Fill, GlobalStyleConfig().ColorQZK_BG);
  EXPECT_EQ(days[14].Fill, 0xFFFFFFFFU);
  ASSERT_NE(days[14].PersonalRule, nullptr);
  EXPECT_EQ(days[14].PersonalRule->GetRuleType(), 18);
}

TEST(HomePersonCalendar, TodaysRowListsEveryActivityAndGrows)
{
  TCalendarPlan plan;
  // Each activity gets 2 hours today. Tomorrow B gets 5 and the others 1, so B, in the middle
  // slot, is the biggest without being first or last.
  for (const char* name : {"A", "B", "C"}) {
    const int32_t act = plan.Plan.AddAct({.Project = plan.Prj, .Name = name, .Developer = plan.Me})->GetActId();
    plan.Work(act, kCalToday, 2);
    plan.Work(act, kCalToday + 1, name[0] == 'B' ? 5.0F : 1.0F);
  }
  const auto days = plan.Days();
  // Today's row adds 64 to the base height of 60 for its three activities. Tomorrow has three as
  // well but keeps the base height.
  EXPECT_EQ(days[0].Height, 60 + 64);
  EXPECT_EQ(days[1].Height, 60);
  ASSERT_NE(days[1].Node[1], nullptr);
  EXPECT_EQ(days[1].NodeWork[1], 5.0F);  // the main line of a later day is its biggest slot
}

TEST(HomePersonCalendar, WithoutAPersonOnlyGeneralRulesAndDeadlinesShow)
{
  TCalendarPlan plan;
  // Person 0 makes this a general rule, which a calendar without a person still shows.
  plan.Rule(5, kCalToday + 2, kCalToday + 2, "Holiday", 0);
  // This vacation belongs to Me and covers today, so row 0 would carry it if personal rules leaked
  // into a calendar without a person.
  plan.Rule(12, kCalToday, kCalToday + 3, "vacation");
  plan.Plan.AddMilestone({.Project = plan.Prj, .Name = "D", .Deadline = true, .DeadlineDate = kCalToday + 5});
  plan.Plan.AddMilestone({.Project = plan.Prj, .Name = "Today", .Deadline = true, .DeadlineDate = kCalToday});
  // The tree is built by hand because Days always asks for Me, and this test needs person 0.
  plan.Tree = TNorvaneProjectTree::Create(plan.Plan.Store());
  plan.Tree->BuildFullTree();
  const auto days = HomePersonCalendar_BuildDays(*plan.Plan.Store(), plan.Tree.get(), {}, 0, kCalToday, 0);
  EXPECT_EQ(days[0].PersonalRule, nullptr);
  ASSERT_NE(days[2].CalendarRule, nullptr);
  EXPECT_EQ(days[2].CalendarRule->GetName(), "Holiday");
  ASSERT_NE(days[5].Deadline[0], nullptr);
  EXPECT_EQ(days[0].Deadline[0], nullptr);  // a deadline dated today is not shown
}

TEST(HomeDayCalendar, RowsSortRegularFirstThenNamesIgnoringCase)
{
  TPlanFixture plan;
  // "Berg" and "berg" tie once case is ignored, so the first names decide: "anna" before "Bo".
  // With case, "Bo" would come before "anna".
  plan.AddPerson({.Initials = "Z", .FirstName = "anna", .LastName = "Berg", .Regular = true});
  plan.AddPerson({.Initials = "Y", .FirstName = "Bo", .LastName = "berg", .Regular = true});
  // "Aaby" is first in the alphabet but last in the rows, because this person is not regular.
  plan.AddPerson({.Initials = "X", .FirstName = "Al", .LastName = "Aaby", .Regular = false});
  // Not a developer, so no row is expected.
  plan.AddPerson({.Initials = "N", .FirstName = "No", .LastName = "Dev", .Developer = false});
  const auto rows = HomeDayCalendar_BuildRows(*plan.Store(), nullptr, {}, kCalToday);
  std::vector<std::string> order;
  for (const auto& row : rows) order.push_back(row.Person->GetInitials());
  EXPECT_EQ(order, (std::vector<std::string>{"Z", "Y", "X"}));
}

TEST(HomeDayCalendar, EntriesWorkFromHomeAndTheDaysActivitiesMostHoursFirst)
{
  TCalendarPlan plan;
  const int32_t other = plan.Plan.AddPerson({.Initials = "OT"})->GetPersonID();
  // Type 12 covers today together with the type 20 entry below. The vacation stays the day's
  // governing rule, and type 20 shows up as the WorkFromHome flag instead of replacing it.
  plan.Rule(12, kCalToday - 2, kCalToday + 2, "vacation");
  plan.Rule(20, kCalToday, kCalToday, "home");
  // The other person's first working day is tomorrow, so today's row still carries the type 18
  // rule.
  plan.Rule(18, kCalToday + 1, kCalToday + 1, "start", other);
  const int32_t a = plan.Plan.AddAct({.Project = plan.Prj, .Name = "A", .Developer = plan.Me})->GetActId();
  const int32_t b = plan.Plan.AddAct({.Project = plan.Prj, .Name = "B", .Developer = plan.Me})->GetActId();
  // Yesterday's hours must not count. With them A would have 9 hours against B's 6 and move to the
  // front, while today alone gives 1 against 6.
  plan.Work(a, kCalToday - 1, 8);
  plan.Work(a, kCalToday, 1);
  plan.Work(b, kCalToday, 6);
  plan.Work(b, kCalToday + 1, 6);
  plan.Tree = TNorvaneProjectTree::Create(plan.Plan.Store());
  plan.Tree->BuildFullTree();
  // Future goes in as it was filled, without the sort in Days; the calls above already run in date
  // order.
  const auto rows = HomeDayCalendar_BuildRows(*plan.Plan.Store(), plan.Tree.get(), plan.Future, kCalToday);
  ASSERT_EQ(rows.size(), 2U);
  // The two rows are told apart by person, so the test does not depend on which comes first.
  const auto& mine = rows[0].Person->GetPersonID() == plan.Me ? rows[0] : rows[1];
  const auto& theirs = rows[0].Person->GetPersonID() == plan.Me ? rows[1] : rows[0];
  ASSERT_NE(mine.PersonalRule, nullptr);
  EXPECT_EQ(mine.PersonalRule->GetName(), "vacation");
  EXPECT_TRUE(mine.WorkFromHome);
  ASSERT_NE(mine.Node[1], nullptr);
  EXPECT_EQ(mine.Node[0]->GetNodeId(), b);
  EXPECT_EQ(mine.Node[1]->GetNodeId(), a);
  ASSERT_NE(theirs.PersonalRule, nullptr);
  EXPECT_EQ(theirs.PersonalRule->GetRuleType(), 18);  // "Not started"
}

// A holiday's name stays inside its day: it ends in an ellipsis at the column and never draws over
// the separator under the day (a thin line, or the thick one that closes the week).
struct TDayNameCase {
  const char* Name;
  int Offset;  // days after Wednesday kCalToday: 2 a Friday, 4 the Sunday that closes the week
  const char* Holiday;
  bool LastDayOfWeek;
};

class HomePersonCalendarDayName : public ::testing::TestWithParam<TDayNameCase> {};

TEST_P(HomePersonCalendarDayName, StaysInsideItsDay)
{
  const TDayNameCase& c = GetParam();
  TCalendarPlan plan;
  // Person 0 makes the holiday general, and it lasts a single day. Its row is the one at index
  // Offset.
  plan.Rule(5, kCalToday + c.Offset, kCalToday + c.Offset, c.Holiday, 0);
  const auto days = plan.Days();
  const THomePersonCalendarDay& day = days[size_t(c.Offset)];
  ASSERT_NE(day.CalendarRule, nullptr);
  // Confirms that the case's weekday matches the calendar, since the expected separator thickness
  // depends on it.
  ASSERT_EQ(day.IsLastDayOfWeek, c.LastDayOfWeek);
  const TQuillonHomeServices services;
  TQuillon_HomePersonCalendarRow row(services, day, plan.Me, nullptr);
  // The row takes its own computed height, so the separator lands on the last pixel rows of the
  // picture.
  row.resize(300, day.Height);
  // grab paints the widget without showing it on screen. RGB32 gives opaque pixels that compare
  // directly with a QRgb value.
  const QImage image = row.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Also guards the coordinates below: on a display with a scale factor the picture would be
  // larger and the fixed positions would miss.
  ASSERT_EQ(image.height(), day.Height);
  // The line that closes a week is two pixels thick, any other one.
  const int separator = c.LastDayOfWeek ? 2 : 1;
  const QRgb line = QColor::fromRgba(0xFF7C7C84).rgb();
  // The separator must keep its exact colour across the full width. A descender reaching into it
  // would change at least one pixel.
  for (int y = image.height() - separator; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(image.pixel(x, y), line) << "text on the separator at " << x << ", " << y;
  }
  // The name is there, left of the deadline column.
  bool written = false;
  // One dark pixel, with a grey value below 100, is enough to prove that text was drawn. Without
  // this check an empty row would pass the other two.
  for (int y = 46; y < image.height() - separator && !written; ++y) {
    for (int x = 5; x < 250 && !written; ++x) written = qGray(image.pixel(x, y)) < 100;
  }
  EXPECT_TRUE(written);
  // The plan has no deadlines, so from x 250 on the area should hold light background. A grey
  // value of 200 or less there means the name ran over.
  for (int y = 44; y < image.height() - separator; ++y) {
    for (int x = 250; x < image.width(); ++x)
      ASSERT_GT(qGray(image.pixel(x, y)), 200) << "the name runs past its column at " << x << ", " << y;
  }
}

// The names stress different edges: letters reaching below the baseline, a text too wide for the
// column, and the thicker line under the Sunday at offset 4.
const TDayNameCase kDayNameCases[] = {
    {"Short", 2, "Holiday", false},
    {"Descenders", 2, "Ascension Day (public holiday)", false},
    {"LongerThanTheColumn", 2, "Day of the Very Long Holiday Name That Never Fits Anywhere at All", false},
    {"WeekClosingDay", 4, "Whit Sunday (quietly enjoyed by everybody)", true},
};

INSTANTIATE_TEST_SUITE_P(Names, HomePersonCalendarDayName, ::testing::ValuesIn(kDayNameCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- The calendar overlay ---

struct TClampCase {
  const char* Name;
  QPointF Point;
  QSizeF Size;
  QPointF Expected;
  bool Moved;
};

class HomeCalendarOverlayClamp : public ::testing::TestWithParam<TClampCase> {};

TEST_P(HomeCalendarOverlayClamp, TheFlowerMovesClearOfTheEdges)
{
  // Clamp reports through this reference whether it changed the point, so both outcomes are
  // checked against the table.
  bool moved = false;
  EXPECT_EQ(HomeCalendarOverlay_Clamp(GetParam().Point, GetParam().Size, moved), GetParam().Expected);
  EXPECT_EQ(moved, GetParam().Moved);
}

// The limits are 650 from the left and 150 from the other edges: in 1600 by 1000, x 1590 becomes
// 1450 and y 990 becomes 850. In a window too small for both limits the right and bottom ones win:
// at 700 by 250 the result is 700 - 150 = 550 and 250 - 150 = 100, although 550 is less than 650.
const TClampCase kClampCases[] = {
    {"TopLeft", {20, 30}, {1600, 1000}, {650, 150}, true},
    {"Middle", {900, 500}, {1600, 1000}, {900, 500}, false},
    {"BottomRight", {1590, 990}, {1600, 1000}, {1450, 850}, true},
    {"SmallWindow", {10, 10}, {700, 250}, {550, 100}, true},
};

INSTANTIATE_TEST_SUITE_P(Points, HomeCalendarOverlayClamp, ::testing::ValuesIn(kClampCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HomeCalendarOverlayCard, GrowsWithEntriesAndTheWorkFromHomeNote)
{
  EXPECT_EQ(HomeCalendarOverlay_CardHeight(0, false), 360);
  // Two entries still fit the basic card. The third entry and the note together add 72.
  EXPECT_EQ(HomeCalendarOverlay_CardHeight(2, false), 360);
  EXPECT_EQ(HomeCalendarOverlay_CardHeight(3, true), 360 + 72);
  // The pool holds ten rows: the card stops growing there.
  EXPECT_EQ(HomeCalendarOverlay_CardHeight(40, false), HomeCalendarOverlay_CardHeight(10, false));
}

class HomeCalendarOverlayShown : public ::testing::Test {
 protected:
  // The overlay compares the shown person with the current user, so the plan's own person is
  // logged in before each test.
  void SetUp() override
  {
    me_ = plan_.Plan.Me;
    SetCurrentLogin("me", "db", false);
    SetCurrentUser(plan_.Plan.Plan.GetPersonsItem(me_));
  }
  // Login and user are global. They are cleared while plan_ still exists, so the next test does
  // not inherit a person from this plan.
  void TearDown() override
  {
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
  }
  // Adds one level to the path: plan_.Plan is the calendar plan and plan_.Plan.Plan the fixture
  // inside it.
  struct TWrap {
    TCalendarPlan Plan;
  } plan_;
  int32_t me_ = 0;
};

TEST_F(HomeCalendarOverlayShown, TwelveEntriesFillThePoolAndCountTheRest)
{
  // i % 6 spreads the twelve entries over types 10 to 15, two of each, all dated today.
  for (int i = 0; i < 12; ++i) plan_.Plan.Rule(10 + i % 6, kCalToday, kCalToday, "leave " + std::to_string(i));
  // Starts tomorrow, so the count of today's entries has to stay at 12.
  plan_.Plan.Rule(12, kCalToday + 1, kCalToday + 2, "another day");
  QWidget host;
  host.resize(1600, 1000);
  THomeCalendarOverlay overlay(&host, plan_.Plan.Plan.Store());
  overlay.Show(me_, 0xFFB8D3B3, false, {}, kCalToday, QPointF(100, 100));
  // Jumps to the end of the animation so that positions and labels are read in their final state.
  overlay.FinishAnimation();
  // The click at (100, 100) is too close to the corner and is moved to the limits tested above.
  EXPECT_EQ(overlay.Centre(), QPointF(650, 150));
  EXPECT_TRUE(overlay.UserHasAccess());
  EXPECT_EQ(overlay.CalendarItems().size(), 12U);
  int shown = 0;
  // isHidden is used because the host window is never shown, and isVisible would then be false for
  // every child. Of the ten places one goes to the marker, which leaves 9 notes and 12 - 9 = 3
  // more.
  for (int i = 0; i < THomeCalendarOverlay::kNotePool; ++i) shown += overlay.NoteLabel(i)->isHidden() ? 0 : 1;
  EXPECT_EQ(shown, 9);
  EXPECT_FALSE(overlay.OverflowMarker()->isHidden());
  EXPECT_EQ(overlay.OverflowMarker()->text(), QStringLiteral("+ 3 more"));
  // The marker sits inside the card.
  EXPECT_LE(overlay.OverflowMarker()->geometry().bottom(), overlay.CardRect().bottom());
}

TEST_F(HomeCalendarOverlayShown, SomebodyElsesDayHasNoLabelsAndPetalActionsDoNothing)
{
  const int32_t other = plan_.Plan.Plan.AddPerson({.Initials = "OT"})->GetPersonID();
  QWidget host;
  host.resize(1600, 1000);
  THomeCalendarOverlay overlay(&host, nullptr);
  overlay.Show(other, 0xFFB8D3B3, false, {}, kCalToday, QPointF(900, 500));
  EXPECT_FALSE(overlay.UserHasAccess());
  int dialogs = 0;
  // The dialog is replaced by a counter that answers OK, so an action that gets through is noticed
  // without opening a window.
  HomeLimitedDialogRunner() = [&](auto...) {
    ++dialogs;
    return kLimitedDialogOk;
  };
  overlay.ApplyRuleType(12, other, kCalToday);
  // The lambda refers to the local counter, so it must be removed before the test returns.
  HomeLimitedDialogRunner() = nullptr;
  EXPECT_EQ(dialogs, 0);
}

// Petals 1 to 4 carry their pictograms in 54-point boxes centred on the symbol points, inside
// white rings of radius 26; the leave pictogram's middle disc shows the style's green at its box
// centre.
TEST_F(HomeCalendarOverlayShown, ThePetalsShowTheirPictogramsInsideTheirRings)
{
  QWidget host;
  host.resize(1600, 1000);
  THomeCalendarOverlay overlay(&host, plan_.Plan.Plan.Store());
  // This point is far enough from the edges that the flower is not moved.
  overlay.Show(me_, 0xFFB8D3B3, false, {}, kCalToday, QPointF(900, 500));
  overlay.FinishAnimation();
  const QPointF centre = overlay.Centre();
  // Offsets from the flower's centre with y growing downwards, so petal 1 sits at the upper right.
  // Petal n uses entry n - 1.
  const QPointF points[4] = {{31, -43}, {50.5, 16.2}, {0.2, 53.0}, {-50.4, 16.6}};
  for (int petal = 1; petal <= 4; ++petal) {
    // A petal without its symbol ends the test before its box is measured.
    ASSERT_TRUE(overlay.HasSymbol(petal)) << petal;
    const QRectF box = overlay.SymbolBox(petal);
    EXPECT_EQ(box.size(), QSizeF(54, 54)) << petal;
    EXPECT_NEAR(box.center().x() - centre.x(), points[petal - 1].x(), 0.1) << petal;
    EXPECT_NEAR(box.center().y() - centre.y(), points[petal - 1].y(), 0.1) << petal;
  }
  const QImage picture = overlay.grab().toImage();
  GlobalStyleConfig().CheckInit();
  const QColor green = QColor::fromRgba(GlobalStyleConfig().ColorQZK_Green);
  const QColor middle = picture.pixelColor(overlay.SymbolBox(2).center().toPoint());
  // The differences of the three channels are added up, and a total of 12 leaves room for small
  // rendering deviations.
  EXPECT_LE(std::abs(middle.red() - green.red()) + std::abs(middle.green() - green.green()) +
                std::abs(middle.blue() - green.blue()),
            12)
      << "the leave pictogram's middle disc";
  // 12 points below the centre is outside the middle disc but well within the ring's radius of 26,
  // so pure white is expected.
  const QColor beside = picture.pixelColor((overlay.SymbolBox(2).center() + QPointF(0, 12)).toPoint());
  EXPECT_EQ(beside, QColor(Qt::white)) << "the ring's white disc around the pictogram";
}

// --- The limited work-schedule dialog ---

class LimitedDialog : public ::testing::Test {
 protected:
  // The logged-in user is an administrator, and the recalculation flag starts out cleared, so a
  // raised flag comes from the test itself. Fixing Today frees the date rules from the real clock.
  void SetUp() override
  {
    me_ = plan_.AddPerson({.Initials = "ME", .Admin = true})->GetPersonID();
    SetCurrentLogin("me", "db", false);
    SetCurrentUser(plan_.GetPersonsItem(me_));
    SetGlobalState(NorvaneGlobalState_RECALC, false);
    dialog_.Today = [] { return kCalToday; };
  }
  void TearDown() override
  {
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
  }
  std::shared_ptr<INorvaneModelStore> Store() { return plan_.Store(); }
  static bool Recalc() { return GetGlobalState(NorvaneGlobalState_RECALC); }

  TPlanFixture plan_;
  int32_t me_ = 0;
  TWorkScheduleLimitedDialog dialog_;
  // Declared before guard_, which is built from it. Members are destroyed in reverse, so the guard
  // goes first.
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
};

TEST_F(LimitedDialog, ANewEntryOffersHoursOnlyForPartDayAndOvertime)
{
  // A null rule opens the dialog for a new entry; passing an existing rule opens it for editing.
  dialog_.Populate(Store(), 12, kCalToday, me_, nullptr);
  EXPECT_EQ(dialog_.lTitle->text(), QStringLiteral("New Work Schedule Entry"));
  EXPECT_EQ(dialog_.eEffect->text(), QStringLiteral("6"));
  EXPECT_FALSE(dialog_.eEffect->isEnabled());
  EXPECT_EQ(dialog_.cbRuleType->count(), 8);
  // Looks the type up by the data stored with each item, so the test does not depend on the list's
  // order.
  dialog_.cbRuleType->setCurrentIndex(dialog_.cbRuleType->findData(16));
  EXPECT_TRUE(dialog_.eEffect->isEnabled());
  // A second opening with another type selects it without rebuilding the list.
  dialog_.Populate(Store(), 15, kCalToday, me_, nullptr);
  EXPECT_EQ(dialog_.cbRuleType->count(), 8);
  EXPECT_EQ(dialog_.cbRuleType->currentData().toInt(), 15);
}

struct THoursCase {
  const char* Name;
  const char* Text;
  bool Accepted;
};

// LimitedDialog is already a test fixture, so the parameter is added through the interface class
// instead of TestWithParam, which would bring in a second Test base.
class LimitedDialogHours : public LimitedDialog, public ::testing::WithParamInterface<THoursCase> {};

TEST_P(LimitedDialogHours, HoursFromOneToTwentyFourAreAccepted)
{
  dialog_.Populate(Store(), 16, kCalToday, me_, nullptr);
  // The name is filled in because a missing one would stop the save too and hide the result for
  // the hours.
  dialog_.eName->setText(QStringLiteral("Dentist"));
  dialog_.eEffect->setText(QLatin1String(GetParam().Text));
  dialog_.bOKClick();
  EXPECT_EQ(dialog_.ModalResult() == kLimitedDialogOk, GetParam().Accepted);
  // Rejected hours are replaced by "1" in the field, and nothing reaches the store.
  if (!GetParam().Accepted) {
    EXPECT_EQ(dialog_.eEffect->text(), QStringLiteral("1"));
    EXPECT_TRUE(plan_.GetScheduleRulesList().empty());
  }
}

// 1 and 24 are the accepted ends, 0.5 and 25 lie just outside. "4+3" shows that the field takes a
// sum, here 7.
const THoursCase kHoursCases[] = {{"One", "1", true},         {"TwentyFour", "24", true}, {"Half", "0.5", false},
                                  {"TwentyFive", "25", false}, {"Sum", "4+3", true}};

INSTANTIATE_TEST_SUITE_P(Hours, LimitedDialogHours, ::testing::ValuesIn(kHoursCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LimitedDialog, SaveWithoutANameStaysOpen)
{
  dialog_.Populate(Store(), 12, kCalToday, me_, nullptr);
  // The name is left untouched after opening, so the save is refused: the result stays 0 and no
  // rule is added.
  dialog_.bOKClick();
  EXPECT_EQ(dialog_.ModalResult(), 0);
  EXPECT_TRUE(plan_.GetScheduleRulesList().empty());
}

TEST_F(LimitedDialog, ANewEntryIsSavedForThePersonAndRaisesRecalc)
{
  dialog_.Populate(Store(), 12, kCalToday, me_, nullptr);
  dialog_.eName->setText(QStringLiteral("Summer"));
  dialog_.deToDate->setDate(QDate(2026, 3, 10));
  // Both ends count: 4 to 10 March is 7 days.
  EXPECT_EQ(dialog_.lDayCount->text(), QStringLiteral("(7 days)"));
  dialog_.bOKClick();
  EXPECT_EQ(dialog_.ModalResult(), kLimitedDialogOk);
  ASSERT_EQ(plan_.GetScheduleRulesList().size(), 1U);
  const auto rule = plan_.GetScheduleRulesList()[0];
  EXPECT_EQ(rule->GetPersonId(), me_);
  EXPECT_EQ(rule->GetRuleType(), 12);
  EXPECT_EQ(rule->GetConditionDateB(), EncodeDate(2026, 3, 10));
  // SetUp cleared the flag, so saving the new entry must have raised it.
  EXPECT_TRUE(Recalc());
}

TEST_F(LimitedDialog, RenamingSavesWithoutRecalcChangingHoursRaisesIt)
{
  // Type 16 is used because its hours can be edited, which the second half needs.
  auto rule = plan_.AddScheduleRule({.Person = me_, .RuleType = 16, .ConditionDateA = kCalToday, .ConditionDateB = kCalToday,
                                     .Effect = 4, .Name = "short"});
  dialog_.Populate(Store(), 16, kCalToday, me_, rule);
  EXPECT_EQ(dialog_.lTitle->text(), QStringLiteral("Edit Work Schedule Entry"));
  dialog_.eName->setText(QStringLiteral("shorter"));
  dialog_.bOKClick();
  EXPECT_EQ(rule->GetName(), "shorter");
  // The rename has to come first: nothing clears the flag between the two saves, so this check
  // would fail after a change of hours.
  EXPECT_FALSE(Recalc());
  dialog_.Populate(Store(), 16, kCalToday, me_, rule);
  dialog_.eEffect->setText(QStringLiteral("5"));
  dialog_.bOKClick();
  EXPECT_FLOAT_EQ(rule->GetEffect(), 5.0F);
  EXPECT_TRUE(Recalc());
}

TEST_F(LimitedDialog, DatesMoveAlongAndTheLastDayNeverLiesBeforeToday)
{
  dialog_.Populate(Store(), 12, kCalToday, me_, nullptr);
  EXPECT_EQ(dialog_.lDayCount->text(), QStringLiteral("(1 day)"));
  // Moving the first day past the last one pulls the last day along, from 4 to 9 March.
  dialog_.deFromDate->setDate(QDate(2026, 3, 9));
  EXPECT_EQ(dialog_.deToDate->date(), QDate(2026, 3, 9));
  // 1 March lies before today, so the last day becomes 4 March. The first day, still on the 9th,
  // is then pulled back to the 4th as well.
  dialog_.deToDate->setDate(QDate(2026, 3, 1));
  EXPECT_EQ(dialog_.deToDate->date(), QDate(2026, 3, 4));
  EXPECT_EQ(dialog_.deFromDate->date(), QDate(2026, 3, 4));
}

struct TDeleteCase {
  const char* Name;
  TQuillonMessageButton Answer;
  bool Deleted;
};

class LimitedDialogDelete : public LimitedDialog, public ::testing::WithParamInterface<TDeleteCase> {};

TEST_P(LimitedDialogDelete, OnlyAnExplicitYesDeletes)
{
  auto rule = plan_.AddScheduleRule({.Person = me_, .RuleType = 12, .ConditionDateA = kCalToday, .ConditionDateB = kCalToday,
                                     .Name = "vacation"});
  dialog_.Populate(Store(), 12, kCalToday, me_, rule);
  // The answer is queued before the click because bDeleteClick asks its question during the call.
  messages_->Answer(GetParam().Answer);
  dialog_.bDeleteClick();
  ASSERT_EQ(messages_->Shown().size(), 1U);
  // Deleting marks the rule instead of destroying it, so the pointer held here can still be asked.
  EXPECT_EQ(rule->GetIsDeleted(), GetParam().Deleted);
  EXPECT_EQ(dialog_.ModalResult(), GetParam().Deleted ? kLimitedDialogDeleted : 0);
  EXPECT_EQ(Recalc(), GetParam().Deleted);
}

// Closing the question without a choice counts as Cancel and must behave like No.
const TDeleteCase kDeleteCases[] = {{"Yes", TQuillonMessageButton::Yes, true},
                                    {"No", TQuillonMessageButton::No, false},
                                    {"Dismissed", TQuillonMessageButton::Cancel, false}};

INSTANTIATE_TEST_SUITE_P(Answers, LimitedDialogDelete, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LimitedDialog, SomebodyElsesEntryIsNotWrittenByAnOrdinaryUser)
{
  const int32_t plainUser = plan_.AddPerson({.Initials = "PU"})->GetPersonID();
  // Replaces the administrator set in SetUp with a person without that right, while the entry
  // still belongs to me_.
  SetCurrentUser(plan_.GetPersonsItem(plainUser));
  dialog_.Populate(Store(), 12, kCalToday, me_, nullptr);
  dialog_.eName->setText(QStringLiteral("not mine"));
  dialog_.bOKClick();
  EXPECT_EQ(dialog_.ModalResult(), 0);
  // The name is valid, so the refusal comes from the user's rights. The dialog stays open and
  // keeps the reason in LastError.
  EXPECT_FALSE(dialog_.LastError().isEmpty());
  EXPECT_TRUE(plan_.GetScheduleRulesList().empty());
}

}  // namespace
}  // namespace quillon
