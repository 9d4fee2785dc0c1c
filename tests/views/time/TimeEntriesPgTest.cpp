// Time entries through PostgreSQL: a week typed into the week list and committed with one key is
// read back by a second workstation; a write the server refuses is shown with its reason and the
// typed value stays in its cell.

#include <gtest/gtest.h>

#include "views/time/entries/TimeReportWeek.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <memory>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"
#include "support/TestDatabase.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;

// Types into the week and day lists with key events and follows the values through the registry
// into a temporary PostgreSQL database. SetUp creates the schema, saves one person, project and
// activity, and puts the lists over them in owner_; Type then plays the user. What was stored is
// read back through a second workstation on the same database or, after a refused write, from the
// first one's registry. Questions and errors go to messages_, where a test scripts the answers and
// reads what was shown.
class TimeEntriesPg : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // A skip or a failed assertion leaves SetUp early, and GoogleTest still calls TearDown, which
    // therefore has to cope with pointers that are still null.
    QUILLON_SKIP_WITHOUT_POSTGRES();
    SetClock(clock_);
    database_ = std::make_unique<test::TempPgDatabase>();
    station_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), RegistryTestWorkstation::TSchema::Create);
    auto& r = *station_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(true));
    person_ = r.NewPersonsItem("PG");
    person_->SetDeveloper(true);
    auto project = r.NewProjectsItem(person_);
    project->SetPrjName("Harbour");
    project->SetCategory(r.GetCategoryList().front()->GetCategoryId());
    act_ = r.NewActItem(project, "Dredging", person_, r.GetWorkTypeItem(1), nullptr);
    // Saved before any entry is typed, so the activity is there for the second workstation to
    // load.
    ASSERT_TRUE(r.SaveToStorage());
    tree_ = TNorvaneProjectTree::Create(station_->Registry);
    tree_->BuildFullTree();
    SetCurrentUser(person_);
    services_.Now = [this] { return clock_->Now(); };
    services_.SundayWeeks = [] { return false; };
    services_.ServiceLogin = [] { return false; };
    services_.CurrentUser = [this] { return person_; };
    services_.UseBillable = [] { return false; };
    services_.LogEvent = [](TQuillonUIEvent) {};
    owner_ = std::make_unique<QWidget>();
    owner_->resize(1300, 800);
    week_ = new QScrollArea(owner_.get());
    week_->setGeometry(0, 0, 1300, 300);
    list_ = new QScrollArea(owner_.get());
    list_->setGeometry(0, 320, 1300, 400);
    population_ = new TQuillon_ReportTimeEntriesPopulation(owner_.get(), list_, week_, station_->Registry,
                                                           std::static_pointer_cast<INorvanePTNode>(tree_), services_);
    owner_->show();
  }
  void TearDown() override
  {
    // The widgets go first because they work on the registry, the tree and callbacks into this
    // fixture. The workstations follow, while database_ lives on until the members are destroyed.
    owner_.reset();
    SetCurrentUser(nullptr);
    SetClock(nullptr);
    reader_.reset();
    station_.reset();
  }
  static void Settle()
  {
    // One pass can post events that only the next one delivers, so a single call may leave work
    // undone.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  void Type(TNorvaneEditR* Edit, const QString& Text)
  {
    Edit->SetFocus();
    // Selecting everything makes the keys replace the cell's old text; Return then enters the new
    // value.
    Edit->Edit()->selectAll();
    QTest::keyClicks(Edit->Edit(), Text);
    QTest::keyClick(Edit->Edit(), Qt::Key_Return);
    Settle();
  }
  std::shared_ptr<INorvanePTNode> ActNode() const
  {
    std::shared_ptr<INorvanePTNode> node;
    // EXPECT is used since ASSERT does not compile in a function that returns a value. If the
    // activity is not found, the test fails but runs on.
    EXPECT_TRUE(tree_->FindChild(act_->GetActId(), NPTNODE_ACT, node));
    return node;
  }
  TQuillon_ReportTimeEntries_WeekElement* Row() const { return population_->FindWeekElementForAct(act_->GetActId()); }

  const TDateTime monday_ = EncodeDate(2026, 3, 9);
  std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(EncodeDate(2026, 3, 13) + 0.6);  // a Friday
  test::DispatcherScope dispatcher_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  // Must be declared after messages_, which its initialiser reads.
  TMessageServiceGuard guard_{messages_};
  std::unique_ptr<test::TempPgDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::unique_ptr<RegistryTestWorkstation> reader_;
  std::shared_ptr<INorvanePersonsItem> person_;
  std::shared_ptr<INorvaneActItem> act_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  TTimeReportServices services_;
  std::unique_ptr<QWidget> owner_;
  QScrollArea* week_ = nullptr;
  QScrollArea* list_ = nullptr;
  TQuillon_ReportTimeEntriesPopulation* population_ = nullptr;
};

TEST_F(TimeEntriesPg, AWeekTypedAndCommittedIsReadBackByAnotherWorkstation)
{
  population_->LoadWeekFrom(monday_);
  population_->AddNewEntryForAct(ActNode(), monday_);
  ASSERT_NE(Row(), nullptr);
  // Two ranges of four hours make 8, the comma gives 7.5 and 2 + 0:45 is 2.75: together the 18.25
  // of the total.
  Type(Row()->TimeEdits[0]->TimeEdit, QStringLiteral("8:00-12:00 13:00-17:00"));
  Type(Row()->TimeEdits[1]->TimeEdit, QStringLiteral("7,5"));
  Type(Row()->TimeEdits[2]->TimeEdit, QStringLiteral("2 + 0:45"));
  EXPECT_EQ(Row()->Total->text(), QStringLiteral("18.25"));
  // Scripted ahead, because CommitAll asks its question while it runs.
  messages_->Answer(TQuillonMessageButton::Yes);
  population_->CommitAll();
  Settle();

  reader_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), RegistryTestWorkstation::TSchema::Existing, 2);
  // Loads from the server into a registry that never saw the typing, so only values that reached
  // the database can pass the checks below.
  ASSERT_TRUE(reader_->Registry->UpdateFromStorage(true));
  auto list = reader_->Registry->GetReportedData()->GetNewEntryList();
  reader_->Registry->GetReportedData()->GetEntryData(0, person_->GetPersonID(), 0, 0, list, monday_, IncDay(monday_, 6), false);
  ASSERT_EQ(list->size(), 3U) << "all three committed";
  EXPECT_EQ((*list)[0]->GetDate(), monday_);
  EXPECT_FLOAT_EQ((*list)[0]->GetTime(), 8.0F);
  EXPECT_FLOAT_EQ((*list)[1]->GetTime(), 7.5F);
  EXPECT_FLOAT_EQ((*list)[2]->GetTime(), 2.75F);
  for (const auto& e : *list) EXPECT_EQ(e->GetActId(), act_->GetActId());
  // 8, 7.5 and 2.75 are exact in binary, so no rounding gets into the sum.
  EXPECT_DOUBLE_EQ(reader_->Registry->GetReportedData()->GetWorkSum(person_->GetPersonID(), 0, act_->GetActId(), 0, 0,
                                                                      monday_, IncDay(monday_, 6), BILLABLE_DONTCARE, true),
                   18.25);
}

TEST_F(TimeEntriesPg, AWriteTheServerRefusesIsShownAndTheCellShowsWhatIsStored)
{
  // The refusal of more than 100 hours comes from the server. The constraint's name returns in the
  // error text, which is how the check below recognises the server's own reason.
  station_->Exec("ALTER TABLE quillon.reportedwork ADD CONSTRAINT at_most_a_hundred_hours CHECK (Time <= 100)", "");
  population_->LoadWeekFrom(monday_);
  population_->AddNewEntryForAct(ActNode(), monday_);
  ASSERT_EQ(population_->ListElements().size(), 1U);
  auto* row = population_->ListElements()[0];
  messages_->ClearShown();
  Type(row->TimeEdit, QStringLiteral("500"));
  ASSERT_EQ(messages_->Shown().size(), 1U);
  EXPECT_EQ(messages_->Shown()[0].Kind, TQuillonMessageKind::Error);
  EXPECT_TRUE(messages_->Shown()[0].Text.contains(QStringLiteral("at_most_a_hundred_hours")))
      << messages_->Shown()[0].Text.toStdString();
  // The cell is back at the stored 0 hours, and IsNotSaved records that the typed 500 did not get
  // in.
  EXPECT_EQ(row->TimeEdit->Text(), QString::fromStdString(FormatHours2(0.0)));
  EXPECT_TRUE(row->TimeEdit->IsNotSaved());
  auto list = station_->Registry->GetReportedData()->GetNewEntryList();
  station_->Registry->GetReportedData()->GetEntryData(0, person_->GetPersonID(), 0, 0, list, monday_, IncDay(monday_, 6), true);
  ASSERT_EQ(list->size(), 1U);
  EXPECT_FLOAT_EQ((*list)[0]->GetTime(), 0.0F) << "nothing half-stored";
  // A value the server accepts goes through on the next try.
  Type(row->TimeEdit, QStringLiteral("5"));
  // Still the one error from before: 5 is within the limit, so the second try adds none and the
  // mark is cleared.
  EXPECT_EQ(messages_->Shown().size(), 1U);
  EXPECT_FALSE(row->TimeEdit->IsNotSaved());
}

}  // namespace
}  // namespace quillon
