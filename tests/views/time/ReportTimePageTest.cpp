// The report-time page, its strip of previous weeks and the time tab over the sample portfolio:
// the week shown for a wanted day, Sunday weeks, the day sums' warning, favourites only in the
// current week, the layout rule of wide windows, the move to the current week the next morning,
// the tiles of previous weeks, and the tab host's tabs, shortcuts and activity-status slot.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>

#include <string>

#include "views/time/TQuillonReportTimeFrame.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimePreviousWeeksPopulation.h"
#include "views/time/entries/TTimeEntryGlyph.h"
#include "views/time/TTimeFrame.h"
#include "views/time/entries/TimeReportWeek.h"
#include "views/time/support/TimeTestSupport.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/timeline/QuillonReportTimeInfoPlotWidget.h"

namespace quillon {
namespace {

// Drives the report-time page, the strip of previous weeks and the tab host through their public
// calls and reads labels, dates and visibility back. The three fixtures build on
// test::TimeFixture, whose clock starts on Wednesday 11 March 2026, and each has a Make that
// constructs its widget. Conditions such as Sunday weeks, a favourite or stored entries are set
// before Make. The page and the tab host are destroyed before the base fixture tears down.
class ReportTimePage : public test::TimeFixture {
 protected:
  TQuillonReportTimeFrame& Make(int Width = 1400)
  {
    page_ = std::make_unique<TQuillonReportTimeFrame>(nullptr, services_);
    page_->resize(Width, 800);
    page_->Populate(nullptr, Store(), station_.Tree(), nullptr);
    page_->show();
    QApplication::processEvents();
    return *page_;
  }
  void TearDown() override
  {
    // The page goes before the base fixture takes down what the page was given. Left to the
    // fixture's destructor, it would outlive that TearDown.
    page_.reset();
    test::TimeFixture::TearDown();
  }
  std::unique_ptr<TQuillonReportTimeFrame> page_;
};

TEST_F(ReportTimePage, OpensOnTheCurrentWeekWithTodayMarkedAndFavouritesOn)
{
  auto& page = Make();
  EXPECT_EQ(page.ActiveWeekDate(), Monday());
  EXPECT_EQ(page.ActiveWeekDay(), Wednesday());
  EXPECT_TRUE(page.DayHeader(2)->Selected);
  EXPECT_EQ(page.WeekLabel()->text(), QStringLiteral("2026 w11"));
  EXPECT_EQ(page.MonthLabel()->text(), QStringLiteral("March"));
  EXPECT_TRUE(page.Population()->ShowFavourites);
  EXPECT_FALSE(page.NextWeekButton()->isEnabled());
  test::SaveShotIfAsked(page, "report_time_page");
}

TEST_F(ReportTimePage, ADateInAFutureWeekShowsTheCurrentWeekOnItsLastDay)
{
  auto& page = Make();
  // 25 March lies two weeks ahead. The page stays on the week of 9 March and marks its Sunday, the
  // 15th, which is header 6; it does not keep the Wednesday that was asked for.
  page.SetActiveWeek(EncodeDate(2026, 3, 25));
  EXPECT_EQ(page.ActiveWeekDate(), Monday());
  EXPECT_EQ(page.ActiveWeekDay(), EncodeDate(2026, 3, 15));
  EXPECT_TRUE(page.DayHeader(6)->Selected);
}

TEST_F(ReportTimePage, FavouritesAreShownInTheCurrentWeekOnly)
{
  // The favourite is the row that comes and goes: two rows in the current week, one in the week
  // before, two again after the way home.
  Registry().AddNewFavouriteAct(person_->GetPersonID(), ActItem("Wireframes")->GetActId());
  auto& page = Make();
  EXPECT_EQ(page.Population()->WeekElements().size(), 2U);
  page.PreviousWeekClick();
  EXPECT_FALSE(page.Population()->ShowFavourites);
  EXPECT_EQ(page.Population()->WeekElements().size(), 1U);
  EXPECT_EQ(page.ShowFavouritesGlyph()->ImageIndex(), 11);
  EXPECT_TRUE(page.NextWeekButton()->isEnabled());
  page.WeekHomeClick();
  EXPECT_TRUE(page.Population()->ShowFavourites);
  EXPECT_EQ(page.Population()->WeekElements().size(), 2U);
}

TEST_F(ReportTimePage, WithSundayWeeksTheWeekOfASundayStartsOnThatSunday)
{
  sundayWeeks_ = true;
  auto& page = Make();
  // With Monday weeks 1 March would close the week of 23 February; here it opens the week of 1 to
  // 7 March.
  page.SetActiveWeek(EncodeDate(2026, 3, 1));  // a Sunday
  EXPECT_EQ(page.WeekDateEditStart()->date(), QDate(2026, 3, 1));
  EXPECT_EQ(page.WeekDateEditEnd()->date(), QDate(2026, 3, 7));
  EXPECT_EQ(page.DayHeader(0)->SubHeader->text(), QStringLiteral("1"));
  EXPECT_EQ(page.MonthLabel()->text(), QStringLiteral("March"));
  page.SetActiveWeek(EncodeDate(2026, 2, 28));  // the Saturday before: February's week
  EXPECT_EQ(page.WeekDateEditStart()->date(), QDate(2026, 2, 22));
  EXPECT_EQ(page.MonthLabel()->text(), QStringLiteral("February"));
}

struct SumCase {
  const char* Name;
  float Hours;
  bool Team;
  bool Red;
};

class ReportTimeSums : public ReportTimePage, public ::testing::WithParamInterface<SumCase> {};

TEST_P(ReportTimeSums, ADaySumAboveTwentyFourHoursWarnsAPerson)
{
  const SumCase& c = GetParam();
  person_->SetTeam(c.Team);
  auto& page = Make();
  std::array<float, 7> sums{};
  sums[3] = c.Hours;
  page.UpdateSums(sums, c.Hours);
  QLabel* label = page.SumFooter(3);
  // The warning shows in three places that must agree: the property, the red text and the tooltip.
  // Each is compared with c.Red, so a day within the limit must have none of them.
  EXPECT_EQ(label->property("overDay").toBool(), c.Red);
  EXPECT_EQ(label->palette().color(QPalette::WindowText) == QColor::fromRgba(0xFFE00000u), c.Red);
  EXPECT_EQ(label->toolTip().isEmpty(), !c.Red);
  // Footer 7 follows the seven days and holds the week's total.
  EXPECT_EQ(page.SumFooter(7)->text(), QString::fromStdString(FormatHours2(c.Hours)));
}

// The limit is exclusive: 24.0 hours stay plain and 24.01 warn. For a team even 30 hours in one
// day give no warning.
INSTANTIATE_TEST_SUITE_P(Sums, ReportTimeSums,
                         ::testing::Values(SumCase{"Exactly24", 24.0F, false, false}, SumCase{"Over24", 24.01F, false, true},
                                           SumCase{"TeamOver24", 30.0F, true, false}),
                         [](const ::testing::TestParamInfo<SumCase>& info) { return std::string(info.param.Name); });

TEST_F(ReportTimePage, AWideWindowKeepsTheMainAreaAt1250WithTheRestAtTheRight)
{
  auto& page = Make(1600);
  // Of 1600, the main area takes 1250, the left column its 250 and the right the remaining 100. At
  // 1000 nothing is left over, so the right column falls to 0 while the left keeps 250.
  page.FrameResize(true);
  EXPECT_EQ(page.RightLayout()->maximumWidth(), 100);
  EXPECT_EQ(page.LeftLayout()->maximumWidth(), 250);
  page.resize(1000, 800);
  page.FrameResize(true);
  EXPECT_EQ(page.RightLayout()->maximumWidth(), 0);
  EXPECT_EQ(page.LeftLayout()->maximumWidth(), 250) << "never narrower than 250";
}

TEST_F(ReportTimePage, TheNextMorningThePageMovesToTheCurrentWeek)
{
  auto& page = Make();
  page.PreviousWeekClick();
  ASSERT_EQ(page.ActiveWeekDate(), EncodeDate(2026, 3, 2));
  // Thursday the 12th at 08:00 is a new day in the same week, so the page has to arrive at the
  // week of 9 March.
  clock_->Set(EncodeDate(2026, 3, 12) + 8.0 / 24);
  page.UpdateActiveWeekIfIdle();
  EXPECT_EQ(page.ActiveWeekDate(), EncodeDate(2026, 3, 2)) << "never inside the paint";
  // The call above only queues the move; it happens here, in the event loop. Moving at once could
  // change the page while it is being painted.
  QApplication::processEvents();
  EXPECT_EQ(page.ActiveWeekDate(), Monday());
  EXPECT_EQ(page.ActiveWeekDay(), EncodeDate(2026, 3, 12));
}

TEST_F(ReportTimePage, AddingTheSelectedActivityStoresAnEntryOnTheMarkedDay)
{
  auto& page = Make();
  // Marks Monday although the page opens on Wednesday, so the stored date proves that the marked
  // day is used and not today.
  page.Population()->MarkDayCallback(0);
  page.UpdateTreeAndSelectThing(NPTNODE_ACT, ActItem("Wireframes")->GetActId());
  page.AddSelectedActClick();
  const auto stored = Stored(Monday());
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_EQ(stored[0]->GetDate(), Monday());
  EXPECT_EQ(page.InfoHeader()->text(), QStringLiteral("Wireframes"));
}

TEST_F(ReportTimePage, TheJumpButtonFiresTheNamedEventOfTheSelectedKind)
{
  auto& page = Make();
  const auto act = ActItem("Wireframes");
  page.UpdateTreeAndSelectThing(NPTNODE_ACT, act->GetActId());
  page.JumpToZephraClick();
  ASSERT_EQ(fired_.size(), 1U);
  EXPECT_EQ(fired_[0].first, "JumpToZephraActivity");
  EXPECT_EQ(fired_[0].second, act->GetActId());
}

TEST_F(ReportTimePage, TheInformationHeaderPlotsAnActivityAndNamesOtherKinds)
{
  auto& page = Make();
  const auto act = ActItem("Wireframes");
  page.UpdateTreeAndSelectThing(NPTNODE_ACT, act->GetActId());
  EXPECT_TRUE(page.InfoPlot()->Data().DrawPlot);
  EXPECT_EQ(page.InfoPlot()->Data().Act, act);
  EXPECT_TRUE(page.InfoNoPlot()->text().isEmpty());
  // A project has no plot, so the area falls back to naming the kind. The text and the plot take
  // turns: for the activity above the text is empty.
  page.UpdateTreeAndSelectThing(NPTNODE_PROJECT, act->GetPrjId());
  EXPECT_FALSE(page.InfoPlot()->Data().DrawPlot);
  EXPECT_EQ(page.InfoNoPlot()->text(), QStringLiteral("Project"));
  page.ShowNodeInfo(nullptr);
  EXPECT_TRUE(page.InfoHeader()->text().isEmpty());
}

// --- Previous weeks ---

class PreviousWeeks : public test::TimeFixture {
 protected:
  // Puts a strip of six tiles into host_, its Qt parent, so strip_ needs no delete. A clicked tile
  // writes its week's first day to selected_. ServiceLogin and PersonId read the fixture at each
  // call, while Now and SundayWeeks are copied from services_ here.
  TQuillon_ReportTimePreviousWeeksPopulation& Make(int Width)
  {
    host_.resize(Width, 32);
    TQuillon_ReportTimePreviousWeeksPopulation::TServices s;
    s.Now = services_.Now;
    s.SundayWeeks = services_.SundayWeeks;
    s.ServiceLogin = [this] { return serviceLogin_; };
    s.PersonId = [this] { return person_->GetPersonID(); };
    strip_ = new TQuillon_ReportTimePreviousWeeksPopulation(&host_, [this](TDateTime D) { selected_ = D; }, 6, s);
    host_.show();
    return *strip_;
  }
  QWidget host_;
  TQuillon_ReportTimePreviousWeeksPopulation* strip_ = nullptr;
  TDateTime selected_ = 0;
  bool serviceLogin_ = false;
};

TEST_F(PreviousWeeks, FourOfSixTilesFitTheDefaultWidth)
{
  auto& strip = Make(258);
  strip.ResizeHandler();
  int visible = 0;
  for (auto* tile : strip.WeekArray()) visible += tile->isVisibleTo(&host_) ? 1 : 0;
  EXPECT_EQ(visible, 4);
  EXPECT_TRUE(strip.WeekArray()[0]->isVisibleTo(&host_)) << "the oldest weeks go first";
  EXPECT_FALSE(strip.WeekArray()[5]->isVisibleTo(&host_));
}

TEST_F(PreviousWeeks, UncommittedTimeIsBoldAndNamedInTheHint)
{
  // Half an hour stays uncommitted and six hours are committed, both in the week of 2 March. The
  // tile's sum counts the six alone, turns bold and leaves the 0.5 to the hint.
  StoreEntry("Wireframes", EncodeDate(2026, 3, 4), 0.5F, EncodeDate(2026, 3, 4) + 0.5);
  StoreEntry("Wireframes", EncodeDate(2026, 3, 5), 6.0F, EncodeDate(2026, 3, 5) + 0.5, true);
  auto& strip = Make(400);
  strip.Update(Store(), nullptr, true, EncodeDate(2026, 3, 2));
  auto* tile = strip.WeekArray()[0];
  EXPECT_EQ(tile->WeekStart, EncodeDate(2026, 3, 2));
  EXPECT_TRUE(tile->Selected);
  EXPECT_EQ(tile->lSumTime->text(), QStringLiteral("6.0 h"));
  EXPECT_TRUE(tile->lSumTime->font().bold());
  EXPECT_EQ(tile->toolTip(), QStringLiteral("There is 0.5 h of uncomitted work in this week."));
  EXPECT_EQ(tile->lWeekNo->text(), QStringLiteral("w10"));
  emit tile->clicked(tile);
  EXPECT_EQ(selected_, EncodeDate(2026, 3, 2));
}

TEST_F(PreviousWeeks, OnASundayWithSundayWeeksTheMostRecentTileIsLastWeek)
{
  sundayWeeks_ = true;
  clock_->Set(EncodeDate(2026, 3, 8) + 0.5);  // a Sunday: its week runs to Saturday the 14th
  auto& strip = Make(400);
  strip.Update(Store(), nullptr, true, EncodeDate(2026, 3, 8));
  // Tile 0 is the last finished week, not the running one: the week of 8 March has just begun, so
  // the tiles count back from 1 March in steps of seven days.
  EXPECT_EQ(strip.WeekArray()[0]->WeekStart, EncodeDate(2026, 3, 1));
  EXPECT_EQ(strip.WeekArray()[1]->WeekStart, EncodeDate(2026, 2, 22));
  // Named by their Mondays as the page names a week: 2 March is in week 10, 23 February in week 9.
  EXPECT_EQ(strip.WeekArray()[0]->lWeekNo->text(), QStringLiteral("w10"));
  EXPECT_EQ(strip.WeekArray()[1]->lWeekNo->text(), QStringLiteral("w9"));
}

TEST_F(PreviousWeeks, AServiceLoginShowsNoHours)
{
  StoreEntry("Wireframes", EncodeDate(2026, 3, 5), 6.0F, EncodeDate(2026, 3, 5) + 0.5, true);
  serviceLogin_ = true;
  auto& strip = Make(400);
  // Asks for the current week, which has no tile, as the newest one starts on 2 March; that alone
  // leaves each tile unselected. The six committed hours would show in tile 0 without the service
  // login.
  strip.Update(Store(), nullptr, true, Monday());
  for (auto* tile : strip.WeekArray()) {
    EXPECT_EQ(tile->lSumTime->text(), QStringLiteral("0.0 h"));
    EXPECT_FALSE(tile->Selected);
  }
}

// --- The tab host ---

class TimeTab : public test::TimeFixture {
 protected:
  TTimeFrame& Make()
  {
    frame_ = std::make_unique<TTimeFrame>(nullptr, services_);
    frame_->resize(1400, 850);
    frame_->Populate(nullptr, Store(), station_.Tree(), nullptr);
    frame_->show();
    return *frame_;
  }
  void TearDown() override
  {
    frame_.reset();
    test::TimeFixture::TearDown();
  }
  std::unique_ptr<TTimeFrame> frame_;
};

TEST_F(TimeTab, OpensOnReportTimeWithItsTopic)
{
  auto& frame = Make();
  EXPECT_EQ(frame.ActiveTab(), 0);
  EXPECT_EQ(frame.GetTopic(), QStringLiteral("ReportTime"));
  ASSERT_NE(frame.ReportTimeFrame(), nullptr);
  EXPECT_TRUE(frame.ReportTimeFrame()->isVisible());
  ASSERT_NE(frame.ReportActStatusFrame(), nullptr);
  EXPECT_FALSE(frame.ReportActStatusFrame()->isVisible());
}

TEST_F(TimeTab, TheActivityStatusSlotMakesPopulatesAndUpdatesItsPage)
{
  int populated = 0;
  int updated = 0;
  int32_t personSeen = 0;
  TTimeStatusPageSlot slot;
  slot.Create = [](QWidget* Parent) {
    auto* page = new QWidget(Parent);
    page->setObjectName(QStringLiteral("StatusPage"));
    return page;
  };
  // The counters live in the test body and are captured by reference, so the frame may call these
  // only while the test runs.
  slot.Populate = [&](QWidget*, TPageScheduler*, const TPageModelStore&, const TPageProjectTree&, int32_t Person) {
    ++populated;
    personSeen = Person;
  };
  slot.Update = [&](QWidget*) { ++updated; };
  // Built by hand because Make populates at once, and the slot has to be set before Populate
  // reaches it.
  frame_ = std::make_unique<TTimeFrame>(nullptr, services_);
  frame_->SetActivityStatusPage(slot);
  frame_->Populate(nullptr, Store(), station_.Tree(), nullptr);
  frame_->show();
  EXPECT_EQ(populated, 1);
  EXPECT_EQ(personSeen, person_->GetPersonID());
  frame_->TabClick(1);
  EXPECT_EQ(frame_->ActiveTab(), 1);
  EXPECT_EQ(frame_->GetTopic(), QStringLiteral("UpdateActStatus"));
  EXPECT_EQ(frame_->ReportActStatusFrame()->objectName(), QStringLiteral("StatusPage"));
  EXPECT_TRUE(frame_->ReportActStatusFrame()->isVisible());
  EXPECT_FALSE(frame_->ReportTimeFrame()->isVisible());
  // Counted over the whole test: opening the tab updates the page once, and populating or showing
  // the frame adds nothing.
  EXPECT_EQ(updated, 1);
}

TEST_F(TimeTab, AServiceLoginStaysOnReportTime)
{
  // Set before Make hands the services to the frame. The click on tab 1 is then ignored and tab 0
  // stays.
  services_.ServiceLogin = [] { return true; };
  auto& frame = Make();
  frame.TabClick(1);
  EXPECT_EQ(frame.ActiveTab(), 0);
}

TEST_F(TimeTab, CtrlSWithoutASchedulerDoesNothingAndDimmedButtonsIgnoreShortcuts)
{
  auto& frame = Make();
  frame.HandleShortCut(QStringLiteral("Ctrl+S"));
  EXPECT_EQ(frame.RunsStarted(), 0);
  // The shortcut follows the state of its button: with the button dimmed to 0.3, Ctrl+R starts no
  // reload.
  frame.ReloadButton()->SetOpacity(0.3);
  frame.HandleShortCut(QStringLiteral("Ctrl+R"));
  EXPECT_FALSE(frame.Reloading());
}

}  // namespace
}  // namespace quillon
