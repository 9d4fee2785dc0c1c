// The home page on the sample portfolio, with real widgets: the refresh fills every panel, newer
// refreshes win over older ones, the news strip, the to-do notes and the calendar column.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/home/HomeWidgets.h"
#include "views/home/TQuillonHomeFrame.h"
#include "views/home/TQuillon_HomeHomeAttentionPopulation.h"
#include "views/home/TQuillon_HomeLatestUpdatesPopulation.h"
#include "views/home/TQuillon_HomePersonCalendarPopulation.h"
#include "views/home/TQuillon_HomeReportedTimePopulation.h"
#include "widgets/MessageService.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon::test {
namespace {

// Runs a real home frame on the sample data and checks what its widgets show after refreshes,
// clicks and edits. SetUp logs in a person, Open builds, shows and populates the page, and tests
// that read refreshed contents first wait in WaitForRefreshes, because a refresh completes later
// on the event loop. Message boxes go to the scripted messages_, which supplies the answer and
// records what was shown, and links land in opened_ instead of a browser. HomePageNews and
// HomePageWidths reuse the same set-up for tables of cases.
class HomePage : public ::testing::Test {
 protected:
  void SetUp() override
  {
    InitSystemConfigDefaults();
    // The flag is global and outlives a test, so it is reset here; the first-refresh test later
    // reads it.
    SetGlobalState(NorvaneGlobalState_LOADING, false);
    // The first developer of the sample: the notes and calendar lists hold developers only.
    for (const auto& person : Registry().GetPersonsList()) {
      if (person->GetDeveloper() && !person->GetImaginary() && !person->GetIsDeleted()) {
        user_ = person;
        break;
      }
    }
    // A fatal failure here leaves SetUp before user_ is dereferenced, and the test body is then
    // skipped. TearDown still runs, which works because resetting an empty page_ does nothing.
    ASSERT_NE(user_, nullptr);
    SetCurrentLogin(user_->GetUserName(), "db", false);
    SetCurrentUser(user_);
  }
  void TearDown() override
  {
    // opened_, messages_ and guard_ are declared after page_, so they would be destroyed before
    // it. The explicit reset ends the page while these, the login and the current user still
    // exist.
    page_.reset();
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
  }

  TNorvaneDataRegistry& Registry() { return station_.Registry(); }

  // Builds a new page and replaces any earlier one; the returned reference is valid until the next
  // Open or TearDown. OpenUrl and NewsHost are overwritten even if the caller set them in
  // Services.
  TQuillonHomeFrame& Open(TQuillonHomeServices Services = HomeDefaultServices())
  {
    Services.OpenUrl = [this](const QString& Url) { opened_.push_back(Url); };
    // The news link cases depend on this host: a link to another host is neither shown nor opened.
    Services.NewsHost = [] { return QStringLiteral("news.example.org"); };
    page_ = std::make_unique<TQuillonHomeFrame>(nullptr, std::move(Services));
    page_->resize(1600, 900);
    page_->show();
    page_->Populate(station_.Station->Registry, station_.Tree(), nullptr, station_.Station->Module->GetConnectionPool());
    return *page_;
  }
  // Runs the event loop for up to 15 seconds and returns false on timeout. Count is the page's
  // total, not a number of further refreshes, so a test that wants the next one passes the current
  // total plus one.
  bool WaitForRefreshes(int Count)
  {
    return QTest::qWaitFor([&] { return page_->CompletedRefreshes() >= Count; }, 15000);
  }

  // Declared before page_ and therefore destroyed after it, since the page is populated from this
  // registry, tree and connection pool.
  SampleDataWorkstation station_;
  std::shared_ptr<INorvanePersonsItem> user_;
  std::unique_ptr<TQuillonHomeFrame> page_;
  std::vector<QString> opened_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  // Initialised from messages_, so it has to stay below that member.
  TMessageServiceGuard guard_{messages_};
};

TEST_F(HomePage, TheFirstRefreshFillsEveryPanelAndThePersonalCalendar)
{
  TQuillonHomeFrame& page = Open();
  EXPECT_EQ(page.ActivePanels(), 0);
  EXPECT_EQ(page.CalendarMode(), TQuillonHomeFrameCalendarMode::HFCM_Personal);
  ASSERT_TRUE(WaitForRefreshes(1));
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_LOADING));
  // The row comparison below would also hold for two empty lists, so more than three persons are
  // required first.
  EXPECT_GT(page.ReportedTimePopulation()->PersonRows().size(), 3U);
  EXPECT_EQ(int(page.ReportedTimePopulation()->PersonRows().size()), page.ReportedTimeBodyScrollBox()->RowCount());
  EXPECT_EQ(page.AttentionScrollBox()->RowCount(), int(page.AttentionPopulation()->Rows().size()));
  EXPECT_EQ(page.LatestUpdatesScrollBox()->RowCount(), int(page.LatestUpdatesPopulation()->Rows().size()));
  // The person calendar of the logged-in person: at least today and 91 days more.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.PersonCalendarPopulation()->Rows().size() >= 92; }, 30000));
  EXPECT_EQ(page.CalendarPeople()->currentData().toInt(), user_->GetPersonID());
  EXPECT_EQ(page.NotesPeople()->currentData().toInt(), user_->GetPersonID());
  EXPECT_EQ(page.NotesMemo()->toPlainText().toStdString(), user_->GetNotes());
  // Filling the memo from the stored notes must not count as an edit.
  EXPECT_FALSE(page.NotesChanged());
}

TEST_F(HomePage, OnlyTheNewestOfOverlappingRefreshesIsApplied)
{
  TQuillonHomeFrame& page = Open();
  ASSERT_TRUE(WaitForRefreshes(1));
  // Open has already caused a refresh, so the later checks count from here instead of from zero.
  const int before = page.CompletedRefreshes();
  // The newest request is the last call, with 30 ms, while the shortest delay belongs to the
  // middle one. Neither the first nor the shortest delay therefore coincides with the newest.
  page.AsyncDelayedUpdate(60);
  page.AsyncDelayedUpdate(10);
  page.AsyncDelayedUpdate(30);
  ASSERT_TRUE(WaitForRefreshes(before + 1));
  // Outlasts the longest delay, 60 ms, so that a superseded request that still completed would
  // raise the count above before + 1.
  QTest::qWait(300);
  EXPECT_EQ(page.CompletedRefreshes(), before + 1);
}

TEST_F(HomePage, PanelClicksExpandOnePanelAndCollapseOnASecondClick)
{
  TQuillonHomeFrame& page = Open();
  page.rAttentionClick();
  EXPECT_EQ(page.ActivePanels(), HomePanelBit(HFP_Attention));
  // Clicking a second panel replaces the first one's bit instead of adding to it; clicking the
  // same panel again brings the mask back to 0.
  page.rProjectsClick();
  EXPECT_EQ(page.ActivePanels(), HomePanelBit(HFP_Projects));
  page.rProjectsClick();
  EXPECT_EQ(page.ActivePanels(), 0);
}

// One answer from the news service and what the page makes of it. LinkShown covers both the
// button's visibility and whether a click opens the link.
struct TNewsCase {
  const char* Name;
  bool News, Release, Update;
  const char* Link;
  const char* Title;
  bool LinkShown;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from HomePage.
class HomePageNews : public HomePage, public ::testing::WithParamInterface<TNewsCase> {};

TEST_P(HomePageNews, TitleAndLinkFollowTheAnswer)
{
  TQuillonHomeFrame& page = Open();
  const TNewsCase& c = GetParam();
  TNorvaniaNews news;
  news.News = c.News;
  news.NewRelease = c.Release;
  news.NewUpdate = c.Update;
  news.NewsText = QStringLiteral("Spring release");
  news.NewsLink = QLatin1String(c.Link);
  page.UpdateNews(news);
  EXPECT_EQ(page.NewsTitle()->text(), QLatin1String(c.Title));
  // isHidden reports the button's own hidden state, whereas isVisible would also depend on its
  // parents being shown.
  EXPECT_EQ(!page.NewsLinkButton()->isHidden(), c.LinkShown);
  // The handler is called even when the button is hidden, so a rejected link must be stopped in
  // the handler too and not just by hiding the button.
  page.NewsLinkClickHandler();
  EXPECT_EQ(opened_.size(), c.LinkShown ? 1U : 0U);
}

// With both News and Update set, the news title wins. A link is shown when something is new, the
// scheme is https and the host matches NewsHost: the last three rows each keep their title but
// lose the link, and NothingNew loses even a matching link.
const TNewsCase kNewsCases[] = {
    {"NewsWinsOverUpdate", true, false, true, "https://news.example.org/a", "News: ", true},
    {"Release", false, true, false, "https://news.example.org/r", "New Release: ", true},
    {"UpdateOnly", false, false, true, "https://news.example.org/u", "Update available: ", true},
    {"NothingNew", false, false, false, "https://news.example.org/x", "", false},
    {"PlainHttpIsNotOpened", true, false, false, "http://news.example.org/a", "News: ", false},
    {"OtherHostIsNotOpened", true, false, false, "https://elsewhere.example.com/a", "News: ", false},
    {"FileLinkIsNotOpened", true, false, false, "file:///etc/passwd", "News: ", false},
};

// Name becomes part of the test's name, so it must be unique in the table and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, HomePageNews, ::testing::ValuesIn(kNewsCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(HomePage, NotesAreSavedToTheirOwnPersonAndNeverToAnother)
{
  TQuillonHomeFrame& page = Open();
  ASSERT_TRUE(WaitForRefreshes(1));
  page.NotesMemo()->setPlainText(QStringLiteral("- [ ] call the supplier"));
  EXPECT_TRUE(page.NotesChanged());
  page.SaveNotes();
  EXPECT_FALSE(page.NotesChanged());
  EXPECT_EQ(user_->GetNotes(), "- [ ] call the supplier");

  // The person disappears while the memo holds unsaved notes: nothing is written elsewhere.
  page.NotesMemo()->setPlainText(QStringLiteral("lost?"));
  // Takes entry 0, or entry 1 if 0 is the current one, so the list needs at least two persons.
  const int other = page.NotesPeople()->itemData(page.NotesPeople()->currentIndex() == 0 ? 1 : 0).toInt();
  const auto otherPerson = Registry().GetPersonsItem(other);
  const std::string otherNotes = otherPerson->GetNotes();
  // The page works on the same person object, so the mark takes effect for the next save. The flag
  // is taken back right after it, before the checks.
  user_->SetIsDeleted(true);
  page.SaveNotes();
  user_->SetIsDeleted(false);
  // A failed save leaves the memo marked as changed, so the text still counts as unsaved.
  EXPECT_TRUE(page.NotesChanged());
  EXPECT_EQ(otherPerson->GetNotes(), otherNotes);
  EXPECT_EQ(user_->GetNotes(), "- [ ] call the supplier");
  ASSERT_FALSE(messages_->Shown().empty());
  EXPECT_EQ(messages_->Shown().back().Kind, TQuillonMessageKind::Error);
}

TEST_F(HomePage, AUserMaySaveAnotherDevelopersSharedNotes)
{
  TQuillonHomeFrame& page = Open();
  ASSERT_TRUE(WaitForRefreshes(1));
  const int index = page.NotesPeople()->currentIndex() == 0 ? 1 : 0;
  const int other = page.NotesPeople()->itemData(index).toInt();
  // The switch comes before the edit, so no unsaved draft of the first person is involved.
  page.NotesPeople()->setCurrentIndex(index);
  EXPECT_EQ(page.NotesActivePerson(), other);
  page.NotesMemo()->setPlainText(QStringLiteral("shared"));
  page.SaveNotes();
  EXPECT_EQ(Registry().GetPersonsItem(other)->GetNotes(), "shared");
}

TEST_F(HomePage, SwitchingPersonWithUnsavedNotesAsksAndNoDropsThem)
{
  TQuillonHomeFrame& page = Open();
  ASSERT_TRUE(WaitForRefreshes(1));
  const std::string before = user_->GetNotes();
  page.NotesMemo()->setPlainText(QStringLiteral("draft"));
  // Scripted before the switch, because setCurrentIndex raises the question before it returns.
  messages_->Answer(TQuillonMessageButton::No);
  page.NotesPeople()->setCurrentIndex(page.NotesPeople()->currentIndex() == 0 ? 1 : 0);
  ASSERT_FALSE(messages_->Shown().empty());
  EXPECT_EQ(messages_->Shown().back().Text, QStringLiteral("Do you want to save your changes?"));
  EXPECT_EQ(user_->GetNotes(), before);
  // No discards the draft: the stored notes stay as they were and the memo no longer counts as
  // changed.
  EXPECT_FALSE(page.NotesChanged());
}

TEST_F(HomePage, LeavingWithUnsavedNotesAsksOnceAndYesSaves)
{
  TQuillonHomeFrame& page = Open();
  ASSERT_TRUE(WaitForRefreshes(1));
  page.NotesMemo()->setPlainText(QStringLiteral("leave me"));
  // Clears the record so that the count of one below covers the leave question alone.
  messages_->ClearShown();
  messages_->Answer(TQuillonMessageButton::Yes);
  page.ResolveIsItOkToLeave();
  ASSERT_EQ(messages_->Shown().size(), 1U);
  EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("Do you want to save the changes you made in the ToDo Notes?"));
  EXPECT_EQ(user_->GetNotes(), "leave me");
}

TEST_F(HomePage, TheAllPeopleCalendarShowsOneRowPerWorkingPersonAndItsTitle)
{
  TQuillonHomeFrame& page = Open();
  ASSERT_TRUE(WaitForRefreshes(1));
  page.SetCalendarMode(TQuillonHomeFrameCalendarMode::HFCM_All);
  page.deCalendarDateChange();
  EXPECT_TRUE(page.CalendarTitle()->text().startsWith(QStringLiteral("Plan for ")));
  // In this mode a row stands for a person, so the rows match the entries of the people list. Back
  // in personal mode a row stands for a day, hence at least 92 again.
  EXPECT_EQ(page.CalendarScrollBox()->RowCount(), page.CalendarPeople()->count());
  page.SetCalendarMode(TQuillonHomeFrameCalendarMode::HFCM_Personal);
  page.RefreshCalendar();
  EXPECT_GE(page.CalendarScrollBox()->RowCount(), 92);
}

}  // namespace
}  // namespace quillon::test

namespace quillon::test {
namespace {

struct TWidthCase {
  const char* Name;
  int Width;
};

class HomePageWidths : public HomePage, public ::testing::WithParamInterface<TWidthCase> {};

TEST_P(HomePageWidths, ColumnsSitSideBySideWithoutOverlapping)
{
  TQuillonHomeFrame& page = Open();
  // Inside a window's layout, as the main window hosts it.
  QWidget window;
  auto* box = new QVBoxLayout(&window);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(&page);
  // The width is a request: a layout whose minimum size is larger can push a top-level window
  // wider. The check on page.width() therefore compares with the case's width and not with the
  // window's.
  window.resize(GetParam().Width, 560);
  window.show();
  ASSERT_TRUE(WaitForRefreshes(1));
  // The layout requests the refresh's contents posted, and those they post in turn, are all handled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const QRect triplet = page.TripletLayout()->geometry();
  const QRect notes = page.NotesLayout()->geometry();
  const QRect right = page.RightLayout()->geometry();
  EXPECT_LE(triplet.right(), notes.left());
  EXPECT_LE(notes.right(), right.left()) << notes.right() << " " << right.left();
  EXPECT_LE(right.right(), page.width());
  EXPECT_GE(right.width(), 150);
  EXPECT_LE(page.width(), GetParam().Width);
  box->removeWidget(&page);
  // Adding the page to the layout made it a child of window, which deletes its children when it
  // goes out of scope. page_ owns the page too, so it is detached first; removeWidget alone keeps
  // the parent.
  page.setParent(nullptr);
}

const TWidthCase kWidthCases[] = {{"Minimum", 600}, {"Medium", 1100}, {"Wide", 1540}};

INSTANTIATE_TEST_SUITE_P(Sizes, HomePageWidths, ::testing::ValuesIn(kWidthCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
