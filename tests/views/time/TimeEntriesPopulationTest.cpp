// The time-entry population over the sample portfolio with a new developer: how a week's entries
// become the day list and the week list, typing a time into a favourite's empty day cell, the
// commit-all question and what it commits, adding, copying and deleting entries, the billable flag
// taken from the activity, and a write the database refuses.

#include <gtest/gtest.h>

#include "views/time/entries/TimeReportWeek.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <string>

#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"
#include "views/time/support/TimeTestSupport.h"

namespace quillon {
namespace {

// Fixture for the population tests. SetUp builds the host widgets, while Make creates the
// population later, so a test can first store entries, favourites or flags, then call Make, and
// then LoadWeekFrom, which builds the rows. Row pointers are looked up through population_, which
// stays null until Make has run.
class TimeEntries : public test::TimeFixture {
 protected:
  void SetUp() override
  {
    // The base goes first because Store(), station_ and services_, which Make passes on, are
    // inherited from it.
    test::TimeFixture::SetUp();
    owner_ = std::make_unique<QWidget>();
    owner_->resize(1300, 800);
    header_ = new QWidget(owner_.get());
    week_ = new QScrollArea(owner_.get());
    week_->setGeometry(0, 40, 1300, 300);
    list_ = new QScrollArea(owner_.get());
    list_->setGeometry(0, 360, 1300, 400);
  }
  void TearDown() override
  {
    // The widgets go before the base is torn down, so no row or callback is left holding on to the
    // store or the tree while those are closed.
    owner_.reset();
    test::TimeFixture::TearDown();
  }
  TQuillon_ReportTimeEntriesPopulation& Make()
  {
    population_ = new TQuillon_ReportTimeEntriesPopulation(owner_.get(), list_, week_, Store(),
                                                          std::static_pointer_cast<INorvanePTNode>(station_.Tree()),
                                                          services_);
    population_->AddListHeadersTo(header_);
    // The lambda reads markedDay_ at the moment it is called, so a test may change the marked day
    // before or after Make.
    population_->GetMarkedDayCallback = [this] { return markedDay_; };
    // Several tests set the focus and send keys or clicks, which needs a window that is shown.
    owner_->show();
    return *population_;
  }
  static void Settle()
  {
    // More than one round, so that work queued while one round is handled also gets its turn
    // before the test looks at the result.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  TQuillon_ReportTimeEntries_WeekElement* WeekRow(const std::string& Act) const
  {
    // Rows are keyed by activity id, not by name. The result is null when the week has no row for
    // the activity, but Act itself must exist in the portfolio because ActItem's result is
    // dereferenced at once.
    return population_->FindWeekElementForAct(ActItem(Act)->GetActId());
  }
  TQuillon_ReportTimeEntries_WeekElement* FindWeekRow(const std::string& Act) const { return WeekRow(Act); }
  static QString Cell(const TQuillon_ReportTimeEntries_WeekElement* Row, int Column)
  {
    // Column counts from the first day of the shown week: with Monday weeks 0 is Monday and 2 is
    // Wednesday, with Sunday weeks 0 is Sunday. The index is not checked, so it must stay within 0
    // to 6.
    return Row->TimeEdits[size_t(Column)]->TimeEdit->Text();
  }

  std::unique_ptr<QWidget> owner_;
  QWidget* header_ = nullptr;
  QScrollArea* week_ = nullptr;
  QScrollArea* list_ = nullptr;
  TQuillon_ReportTimeEntriesPopulation* population_ = nullptr;
  // 11 March 2026 is a Wednesday, the same day that Wednesday() gives and that these tests treat
  // as today.
  TDateTime markedDay_ = EncodeDate(2026, 3, 11);
};

TEST_F(TimeEntries, AnEmptyWeekShowsTheEmptyRowAndTheFavourites)
{
  Registry().AddNewFavouriteAct(person_->GetPersonID(), ActItem("Wireframes")->GetActId());
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  EXPECT_TRUE(p.ListElements().empty());
  // One empty row plus one favourite. The favourite gets its row without having a single entry in
  // the week.
  ASSERT_EQ(p.WeekElements().size(), 2U);
  EXPECT_TRUE(p.WeekElements()[0]->IsEmptyRow()) << "the empty row is at the top";
  ASSERT_NE(WeekRow("Wireframes"), nullptr);
  EXPECT_TRUE(WeekRow("Wireframes")->IsFavourite);
  EXPECT_EQ(WeekRow("Wireframes")->DeleteButton->toolTip(), QStringLiteral("No entries to delete for favourite."));
}

TEST_F(TimeEntries, TwoEntriesOfADaySumInOneCellAndTheNewerIsItsPrimaryEntry)
{
  // The last argument is the entry's stamp, a date plus a fraction of a day: 0.30 is 07:12 and
  // 0.35 is 08:24. The second entry is therefore the newer one.
  StoreEntry("Wireframes", Wednesday(), 1.0F, Wednesday() + 0.30);
  StoreEntry("Wireframes", Wednesday(), 2.5F, Wednesday() + 0.35);
  auto& p = Make();
  std::array<float, 7> sums{};
  float total = 0;
  // Set before LoadWeekFrom, because it is the load that reports the sums. A callback set
  // afterwards would leave sums and total at zero here.
  p.UpdateSumsCallback = [&](const std::array<float, 7>& S, float T) {
    sums = S;
    total = T;
  };
  p.LoadWeekFrom(Monday());
  ASSERT_EQ(p.ListElements().size(), 2U);
  EXPECT_FLOAT_EQ(p.ListElements()[0]->TimeReportEntry->GetTime(), 2.5F) << "newest stamp first";
  auto* row = WeekRow("Wireframes");
  ASSERT_NE(row, nullptr);
  // 1.0 + 2.5 = 3.5 in column 2, Wednesday. The other days are empty, so the row total and the
  // week total are 3.5 as well.
  EXPECT_EQ(Cell(row, 2), QStringLiteral("3.50"));
  EXPECT_EQ(row->Total->text(), QStringLiteral("3.50"));
  ASSERT_NE(row->PrimaryAssociatedEntry[2], nullptr);
  // A cell can stand for several entries but has one primary entry, the one with the newest stamp.
  // Here that is the 2.5 hours, not the first one stored.
  EXPECT_FLOAT_EQ(row->PrimaryAssociatedEntry[2]->TimeReportEntry->GetTime(), 2.5F);
  EXPECT_EQ(row->DeleteButton->toolTip(), QStringLiteral("Delete 2 entries and remove row"));
  EXPECT_FLOAT_EQ(sums[2], 3.5F);
  EXPECT_FLOAT_EQ(total, 3.5F);
}

TEST_F(TimeEntries, WithSundayWeeksASundayEntryIsInTheFirstColumn)
{
  // Must be set before the week is loaded, since it moves the first column from Monday to Sunday.
  sundayWeeks_ = true;
  const TDateTime sunday = EncodeDate(2026, 3, 8);
  StoreEntry("Wireframes", sunday, 4.0F, sunday + 0.5);
  auto& p = Make();
  p.LoadWeekFrom(sunday);
  auto* row = WeekRow("Wireframes");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Cell(row, 0), QStringLiteral("4.00"));
  // The offset is counted in days from Monday: -1 means that the week of Monday 9 March begins on
  // Sunday 8 March.
  EXPECT_EQ(p.DoWOffset(), -1);
}

TEST_F(TimeEntries, RowsShowTheStopwatchCommentAndCommitStateOfTheirEntries)
{
  const TDateTime tuesday = EncodeDate(2026, 3, 10);
  StoreEntry("Wireframes", tuesday, 1.0F, tuesday + 0.3);
  StoreEntry("Wireframes", Wednesday(), 1.0F, Wednesday() + 0.3);
  StoreEntry("", Wednesday(), 1.0F, Wednesday() + 0.31);
  // Stored gives the entries in date order, so index 0 is Tuesday's entry and only that one
  // receives the comment.
  auto stored = Stored(Monday());
  stored[0]->SetComment("kick-off");
  auto list = Registry().GetReportedData()->GetNewEntryList();
  // SaveEntries works on a list, so even a single changed entry is wrapped in a new one.
  list->push_back(stored[0]);
  Registry().GetReportedData()->SaveEntries(list, nullptr);
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  ASSERT_EQ(p.ListElements().size(), 3U);
  for (auto* row : p.ListElements()) {
    const bool today = row->TimeReportEntry->GetDate() == Wednesday();
    EXPECT_EQ(row->TimerSymbol != nullptr, today) << "only today's entries have a stopwatch";
    // An activity id of 0 means that no activity is chosen. Such a row reports commit status -1
    // and shows image 4 with the reason as its tooltip.
    if (row->TimeReportEntry->GetActId() == 0) {
      EXPECT_EQ(row->GetCommitStatus(), -1);
      EXPECT_EQ(row->ComittedSymbol->ImageIndex(), 4);
      EXPECT_EQ(row->ComittedSymbol->toolTip(), QStringLiteral("No activity selected!"));
    }
  }
  auto* week = WeekRow("Wireframes");
  // Column 1 is Tuesday, whose entry has the comment: icon 1 and the text in the tooltip.
  // Wednesday's entry has none, so column 2 shows icon 0 and the invitation to write one.
  EXPECT_EQ(week->TimeEdits[1]->OpenDialogIcon->ImageIndex(), 1);
  EXPECT_EQ(week->TimeEdits[1]->OpenDialogIcon->toolTip(), QStringLiteral("Comment: kick-off"));
  EXPECT_EQ(week->TimeEdits[2]->OpenDialogIcon->ImageIndex(), 0);
  EXPECT_EQ(week->TimeEdits[2]->OpenDialogIcon->toolTip(), QStringLiteral("Click to add comment."));
  EXPECT_DOUBLE_EQ(week->TimerSymbol->Opacity(), 1.0);
  p.LoadWeekFrom(EncodeDate(2026, 3, 2));  // a past week: the stopwatch is dimmed and takes no clicks
  // Row 0 is the empty row, which is there in a week without entries too. It is read afresh after
  // the second load instead of reusing the row pointer from the first one.
  EXPECT_DOUBLE_EQ(p.WeekElements()[0]->TimerSymbol->Opacity(), 0.3);
  EXPECT_FALSE(p.WeekElements()[0]->TimerSymbol->HitTest());
}

// Entries without an activity all share activity id 0, so their GuiRef number is what keeps them
// in separate rows.
TEST_F(TimeEntries, EntriesWithoutActivityFormRowsByTheirNumberHighestFirst)
{
  StoreEntry("", Wednesday(), 1.0F, Wednesday() + 0.3);
  auto store = Registry().GetReportedData();
  // Built by hand because StoreEntry takes no number. The entry stored above carries number 1, so
  // this one is given 2.
  auto b = store->GetNewEntry(person_->GetPersonID(), 0, 0, Wednesday());
  b->SetGuiRef(2);
  b->SetTime(2.0F);
  auto list = store->GetNewEntryList();
  list->push_back(b);
  ASSERT_TRUE(store->SaveEntries(list, nullptr));
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  // The empty row and two numbered rows. The two entries have the same day and the same activity
  // id of 0, yet they are not summed into one cell.
  ASSERT_EQ(p.WeekElements().size(), 3U);
  EXPECT_EQ(p.WeekElements()[1]->GuiRef, 2);
  EXPECT_EQ(p.WeekElements()[2]->GuiRef, 1);
  // Numbers 1 and 2 are in use, so the next line without activity would get 3.
  EXPECT_EQ(p.GetFreeGuiRef(), 3);
}

TEST_F(TimeEntries, UpToThreePlannedActivitiesShowInTheCurrentWeekOnly)
{
  // Planned work of the person in the coming days: four activities, the earliest three count.
  auto future = Registry().GetFutureData();
  auto list = future->GetNewEntryList();
  // The four entries fall on 12, 13, 14 and 15 March in the order of the names. Management review
  // lands on Sunday the 15th, still inside the loaded week, so it is the limit of three that keeps
  // it out and not the end of the week.
  int day = 1;
  for (const char* name : {"Visual design", "Wireframes", "Design system components", "Management review"}) {
    const auto act = ActItem(name);
    auto entry = future->GetNewEntry(person_->GetPersonID(), act->GetActId(), act->GetWorkTypeId(),
                                     IncDay(Wednesday(), day++));
    entry->SetTime(4.0F);
    entry->SetPrjId(act->GetPrjId());
    list->push_back(entry);
  }
  ASSERT_TRUE(future->SaveEntries(list, false));
  auto& p = Make();
  // Reading touches no state of the population: the list is handed over on the main thread.
  const auto planned = p.ReadPlannedActivities(nullptr);
  ASSERT_EQ(planned.size(), 3U);
  EXPECT_EQ(planned[0], ActItem("Visual design")->GetActId());
  // Reading alone leaves the population unchanged; the list takes effect only through
  // SetPlannedActivities.
  EXPECT_TRUE(p.PlannedActivities().empty());
  // Handed over before LoadWeekFrom, because the planned rows are made while the week is loaded.
  p.SetPlannedActivities(planned);
  p.LoadWeekFrom(Monday());
  // The empty row at index 0 and the three planned rows after it, which is why the loop starts at
  // 1.
  ASSERT_EQ(p.WeekElements().size(), 4U);
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(p.WeekElements()[i]->IsPlanned);
  EXPECT_EQ(FindWeekRow("Management review"), nullptr);
  p.LoadWeekFrom(EncodeDate(2026, 3, 2));  // a past week
  // Only the empty row is left: the planned list is still set, but it adds no rows to a past week.
  EXPECT_EQ(p.WeekElements().size(), 1U);
}

TEST_F(TimeEntries, TheDayListHeaderFollowsTheWeekColumnsUpTo532)
{
  auto& p = Make();
  // The width given is taken over up to the limit: 600 is cut to 532, while 400 stays 400.
  p.SetWeekHeaderPositionForWeekEntries(600);
  EXPECT_EQ(p.ListHeaderLeftLayout()->maximumWidth(), 532);
  p.SetWeekHeaderPositionForWeekEntries(400);
  EXPECT_EQ(p.ListHeaderLeftLayout()->maximumWidth(), 400);
}

// Follows one time from the keyboard to the database and back: the keys go into the cell's inner
// line edit, Return stores the value as a new entry, and the week row then shows it.
TEST_F(TimeEntries, TypingOnePointFiveIntoAFavouritesEmptyCellStoresOneEntry)
{
  Registry().AddNewFavouriteAct(person_->GetPersonID(), ActItem("Wireframes")->GetActId());
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  // Column 1 of a Monday week is Tuesday, hence the stored date of 10 March below. The marked day,
  // Wednesday, has no say in it.
  auto* edit = WeekRow("Wireframes")->TimeEdits[1]->TimeEdit;
  edit->SetFocus();
  // Typed with a decimal comma on purpose. The text must be read as 1.5 and is shown again with a
  // point as 1.50.
  QTest::keyClicks(edit->Edit(), QStringLiteral("1,5"));
  QTest::keyClick(edit->Edit(), Qt::Key_Return);
  Settle();
  const auto stored = Stored(Monday());
  // Exactly one, so neither Return nor a later loss of focus may store the same text a second
  // time.
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_FLOAT_EQ(stored[0]->GetTime(), 1.5F);
  EXPECT_EQ(stored[0]->GetDate(), EncodeDate(2026, 3, 10));
  EXPECT_EQ(stored[0]->GetActId(), ActItem("Wireframes")->GetActId());
  // Looked up again instead of kept from before the store, so the check does not depend on the old
  // row still being there.
  auto* row = WeekRow("Wireframes");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Cell(row, 1), QStringLiteral("1.50"));
  EXPECT_EQ(row->Total->text(), QStringLiteral("1.50"));
}

TEST_F(TimeEntries, EscapeInAWeekCellAfterTypingShowsTheStoredTimesAgain)
{
  StoreEntry("Wireframes", Wednesday(), 2.0F, Wednesday() + 0.3);
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  auto* edit = WeekRow("Wireframes")->TimeEdits[2]->TimeEdit;
  edit->SetFocus();
  // Selecting everything makes the typed 7 replace the shown 2.00. Without it the digit would be
  // added to the old text.
  edit->Edit()->selectAll();
  QTest::keyClicks(edit->Edit(), QStringLiteral("7"));
  QTest::keyClick(edit->Edit(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(Cell(WeekRow("Wireframes"), 2), QStringLiteral("2.00"));
  // Both sides are checked: the cell is back at 2.00 and the typed 7 never reached the database.
  EXPECT_FLOAT_EQ(Stored(Monday())[0]->GetTime(), 2.0F);
}

TEST_F(TimeEntries, TypingATimeInTheDayListStoresItAndUpdatesTheWeek)
{
  // The entry exists already but has no time, so typing changes it instead of adding one.
  StoreEntry("Wireframes", Wednesday(), 0.0F, Wednesday() + 0.3);
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  auto* row = p.ListElements()[0];
  row->TimeEdit->SetFocus();
  row->TimeEdit->Edit()->selectAll();
  // Two clock spans in one text are added up: 8:00 to 12:00 is 4 hours, 13:00 to 17:00 another 4,
  // giving 8.00.
  QTest::keyClicks(row->TimeEdit->Edit(), QStringLiteral("8:00-12:00 13:00-17:00"));
  QTest::keyClick(row->TimeEdit->Edit(), Qt::Key_Return);
  Settle();
  EXPECT_FLOAT_EQ(Stored(Monday())[0]->GetTime(), 8.0F);
  // The row pointer taken before typing is still used here, so storing a time has to update the
  // day row in place and must not replace it.
  EXPECT_EQ(row->TimeEdit->Text(), QStringLiteral("8.00"));
  EXPECT_EQ(Cell(WeekRow("Wireframes"), 2), QStringLiteral("8.00"));
}

// Three entries, two of them committable: both Wireframes entries count, even the one with zero
// hours, which only adds a note to the question. The entry without an activity cannot be committed
// and is named separately.
TEST_F(TimeEntries, CommitAllAsksWithTheCountsAndCommitsTheCommittable)
{
  StoreEntry("Wireframes", Wednesday(), 2.0F, Wednesday() + 0.3);
  StoreEntry("Wireframes", Monday(), 0.0F, Monday() + 0.3);
  StoreEntry("", Wednesday(), 1.0F, Wednesday() + 0.31);
  for (const auto& e : Stored(Monday())) {
    // Each entry gets a comment so that the question has no line about missing comments. That
    // leaves just the notes on time and activity in the expected text.
    e->SetComment("done");
    auto list = Registry().GetReportedData()->GetNewEntryList();
    list->push_back(e);
    Registry().GetReportedData()->SaveEntries(list, nullptr);
  }
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  // The answer is laid down beforehand, because CommitAll asks and goes on with the reply within
  // the one call.
  messages_->Answer(TQuillonMessageButton::Yes);
  p.CommitAll();
  ASSERT_EQ(messages_->Shown().size(), 1U);
  EXPECT_EQ(messages_->Shown()[0].Kind, TQuillonMessageKind::Confirmation);
  EXPECT_EQ(messages_->Shown()[0].Text,
            QStringLiteral("Do you want to commit 2 entires?\r\rOne entry has no time!\rThere is one entry that can not be commited!"));
  int committed = 0;
  for (const auto& e : Stored(Monday())) committed += e->GetComitted() ? 1 : 0;
  // The entry without an activity stays uncommitted although the answer was Yes.
  EXPECT_EQ(committed, 2);
}

TEST_F(TimeEntries, CommitAllWithOnlyCommittedEntriesSaysSoAndChangesNothing)
{
  // The last argument stores the entry as already committed.
  StoreEntry("Wireframes", Wednesday(), 2.0F, Wednesday() + 0.3, true);
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  p.CommitAll();
  ASSERT_EQ(messages_->Shown().size(), 1U);
  EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("All entries are already commited."));
  // Only an Ok button: with nothing to commit this is a notice, not a question, so the test
  // prepares no answer.
  EXPECT_EQ(messages_->Shown()[0].Buttons, std::vector<TQuillonMessageButton>{TQuillonMessageButton::Ok});
}

TEST_F(TimeEntries, APersonWhoIsNoDeveloperIsToldAndNothingIsAdded)
{
  // Changed before the population is made. Loading the week still works; it is adding an entry
  // that is turned down with the message.
  person_->SetDeveloper(false);
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  p.AddNewEntryForAct(Activity("Wireframes"), Wednesday());
  ASSERT_EQ(messages_->Shown().size(), 1U);
  EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("This user is not set as a Developer, and can not report time."));
  EXPECT_TRUE(Stored(Monday()).empty());
}

struct BillableCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* Name;
  bool UseBillable;
  bool ActivityBillable;
  bool Expected;
};

// TimeEntries is a plain fixture, so the parameter comes in through WithParamInterface. That way
// the same set-up and helpers serve these cases too.
class TimeEntriesBillable : public TimeEntries, public ::testing::WithParamInterface<BillableCase> {};

TEST_P(TimeEntriesBillable, ANewEntryIsBillableOnlyWhenTheDatabaseUsesBillableWork)
{
  const BillableCase& c = GetParam();
  useBillable_ = c.UseBillable;
  // The activity's flag must be set before the entry is added, since a new entry takes its own
  // flag from the activity at that moment.
  ActItem("Wireframes")->SetBillable(c.ActivityBillable);
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  p.AddNewEntryForAct(Activity("Wireframes"), Wednesday());
  const auto stored = Stored(Monday());
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_EQ(stored[0]->GetBillable(), c.Expected);
  EXPECT_EQ(stored[0]->GetActId(), ActItem("Wireframes")->GetActId());
  ASSERT_EQ(p.ListElements().size(), 1U);
  EXPECT_TRUE(p.ListElements()[0]->IsMarked) << "the new entry is selected";
}

// Expected is true only when both flags are. Each of the two middle cases turns one flag off
// alone, which shows that neither is enough by itself.
INSTANTIATE_TEST_SUITE_P(Flags, TimeEntriesBillable,
                         ::testing::Values(BillableCase{"UsedAndBillable", true, true, true},
                                           BillableCase{"NotUsedButBillable", false, true, false},
                                           BillableCase{"UsedNotBillable", true, false, false}),
                         [](const ::testing::TestParamInfo<BillableCase>& info) { return std::string(info.param.Name); });

TEST_F(TimeEntries, ANewLineWithoutActivityGetsTheNextNumber)
{
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  // A null node asks for a line without an activity. The two calls have the same day, so only the
  // number tells the entries apart.
  p.AddNewEntryForAct(nullptr, Wednesday());
  p.AddNewEntryForAct(nullptr, Wednesday());
  auto stored = Stored(Monday());
  ASSERT_EQ(stored.size(), 2U);
  // Both entries share one date, so they are sorted by number here and the checks do not lean on
  // the order in which the store returns them.
  std::sort(stored.begin(), stored.end(), [](auto& A, auto& B) { return A->GetGuiRef() < B->GetGuiRef(); });
  EXPECT_EQ(stored[0]->GetGuiRef(), 1);
  EXPECT_EQ(stored[1]->GetGuiRef(), 2);
  EXPECT_EQ(p.ListElements()[0]->ComittedSymbol->toolTip(), QStringLiteral("No activity selected!"));
}

TEST_F(TimeEntries, CopyingACommittedEntryStoresAnUncommittedCopyWithoutTimeOnTheMarkedDay)
{
  // The original is committed and has 3 hours; neither of these may pass to the copy, while the
  // comment must.
  StoreEntry("Wireframes", Wednesday(), 3.0F, Wednesday() + 0.3, true);
  auto first = Stored(Monday())[0];
  first->SetComment("sketches");
  auto list = Registry().GetReportedData()->GetNewEntryList();
  list->push_back(first);
  Registry().GetReportedData()->SaveEntries(list, nullptr);
  // The copy goes to the marked day, not to the day of the original. Marking Monday while the
  // original is on Wednesday makes the two distinguishable.
  markedDay_ = Monday();
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  p.OnCopyListEntryClick(p.ListElements()[0]);
  Settle();
  const auto stored = Stored(Monday());
  ASSERT_EQ(stored.size(), 2U);
  const auto& copy = stored[0];  // date order: Monday first
  EXPECT_EQ(copy->GetDate(), Monday());
  EXPECT_FALSE(copy->GetComitted());
  EXPECT_EQ(copy->GetComment(), "sketches");
  EXPECT_FLOAT_EQ(copy->GetTime(), 0.0F);
  // After copying it is the copy's row that is marked, which its Monday date confirms.
  const auto marked = std::find_if(p.ListElements().begin(), p.ListElements().end(), [](auto* R) { return R->IsMarked; });
  ASSERT_NE(marked, p.ListElements().end());
  EXPECT_EQ((*marked)->TimeReportEntry->GetDate(), Monday());
}

TEST_F(TimeEntries, DeletingAsksFirstAndNoKeepsTheEntry)
{
  StoreEntry("Wireframes", Wednesday(), 3.0F, Wednesday() + 0.3);
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  messages_->Answer(TQuillonMessageButton::No);
  p.OnDeleteListEntryClick(p.ListElements()[0]);
  Settle();
  EXPECT_EQ(Stored(Monday()).size(), 1U);
  messages_->Answer(TQuillonMessageButton::Yes);
  // The question is asked again for every attempt. The row is taken from the list afresh, as the
  // first click may have led to new rows.
  p.OnDeleteListEntryClick(p.ListElements()[0]);
  Settle();
  EXPECT_TRUE(Stored(Monday()).empty());
  EXPECT_TRUE(p.ListElements().empty());
  EXPECT_EQ(messages_->Shown().back().Text, QStringLiteral("Do you want to delete this entry?"));
}

TEST_F(TimeEntries, MovingAnEntryToAnotherWeekTakesItOffTheLists)
{
  StoreEntry("Wireframes", Wednesday(), 3.0F, Wednesday() + 0.3);
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  // 4 March is the Wednesday of the week before, 2 to 8 March. The entry leaves the day list
  // because it is outside the loaded week, and it is found again when that week is read.
  p.OnChangeDayChangeHandler(p.ListElements()[0], EncodeDate(2026, 3, 4));
  Settle();
  EXPECT_TRUE(p.ListElements().empty());
  EXPECT_EQ(Stored(EncodeDate(2026, 3, 2)).size(), 1U);
}

TEST_F(TimeEntries, ARightClickOnAnEntrysActivityAsksForTheDescriptionOverlay)
{
  std::shared_ptr<INorvanePTNode> asked;
  std::function<void()> done;
  // Stands in for the overlay and must be set before Make, which passes services_ to the
  // population. It keeps the closing callback so that the test decides when the overlay closes.
  services_.ShowDescriptionOverlay = [&](const std::shared_ptr<INorvanePTNode>& Node, QPoint, std::function<void()> Done) {
    asked = Node;
    done = std::move(Done);
  };
  StoreEntry("Wireframes", Wednesday(), 2.0F, Wednesday() + 0.3);
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  QTest::mouseClick(p.ListElements()[0]->ActElement, Qt::RightButton, {}, QPoint(10, 5));
  ASSERT_TRUE(asked);
  EXPECT_TRUE(asked->IsSame(Activity("Wireframes")));
  // Checked before the call below, since calling an empty std::function throws.
  ASSERT_TRUE(done);
  done();  // the overlay closed after a change: the entry is selected
  EXPECT_TRUE(p.ListElements()[0]->IsMarked);
}

TEST_F(TimeEntries, ADatabaseRefusalIsShownAndTheCellShowsTheStoredTimeMarkedNotSaved)
{
  StoreEntry("Wireframes", Wednesday(), 2.0F, Wednesday() + 0.3);
  // The trigger makes SQLite abort an update with its own message, which must then reach the user.
  // It covers updates only, so storing the first 2 hours is not affected.
  station_.Station->Exec("", "CREATE TRIGGER refuse_long_days BEFORE UPDATE ON reportedwork WHEN NEW.time > 100 "
                             "BEGIN SELECT RAISE(ABORT, 'more than 100 hours in one entry'); END");
  auto& p = Make();
  p.LoadWeekFrom(Monday());
  auto* row = p.ListElements()[0];
  row->TimeEdit->SetFocus();
  row->TimeEdit->Edit()->selectAll();
  // 500 is above the trigger's 100 but below the 999 at which typed times are capped, so it is the
  // database that refuses it.
  QTest::keyClicks(row->TimeEdit->Edit(), QStringLiteral("500"));
  QTest::keyClick(row->TimeEdit->Edit(), Qt::Key_Return);
  Settle();
  ASSERT_FALSE(messages_->Shown().empty());
  EXPECT_EQ(messages_->Shown().back().Kind, TQuillonMessageKind::Error);
  EXPECT_TRUE(messages_->Shown().back().Text.contains(QStringLiteral("more than 100 hours"))) << messages_->Shown().back().Text.toStdString();
  EXPECT_EQ(row->TimeEdit->Text(), QString::fromStdString(FormatHours2(2.0))) << "the cell never looks stored";
  EXPECT_TRUE(row->TimeEdit->IsNotSaved());
  EXPECT_TRUE(row->TimeEdit->toolTip().contains(QStringLiteral("more than 100 hours")));
  // The entry held in memory must be back at 2 hours as well. Otherwise a later save of it would
  // send the refused 500 again.
  EXPECT_FLOAT_EQ(row->TimeReportEntry->GetTime(), 2.0F);
  EXPECT_FLOAT_EQ(Stored(Monday())[0]->GetTime(), 2.0F);
}

}  // namespace
}  // namespace quillon
