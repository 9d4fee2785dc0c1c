// The Project Reports page over the sample portfolio on a real SQLite file: which create/edit
// button is offered in which state, today's report of an active project created, given an element,
// saved and read back by a second registry, the button editing the very report whose id it holds,
// every editing tool checking the right itself, and a save the database refuses shown without
// losing the open report.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reports/INorvaneProjectReportElementItem.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "reports/NorvaneProjectReportFunctions.h"
#include "reports/TQuillonProjectReportAddElement.h"
#include "reports/TQuillon_DataPrjReportsHeader.h"
#include "reports/TQuillon_DataPrjReportsPopulation.h"
#include "views/data/TQuillonDataPrjReportsFrame.h"
#include "views/data/reports/PrjReportsEditButton.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/MessageService.h"
#include "widgets/TQuillon_IconToolBar.h"
#include "widgets/TQuillon_SearchTool.h"

namespace quillon {
namespace {

// Drives the Project Reports page through its own handlers and compares what it shows with what
// the registry and the database file hold. A table test first checks the button rule alone; the
// fixture then builds a sample workstation, signs in the person responsible for the first active
// project and populates the page. Most cases choose that project in the tree, press the
// create/edit button and then save, delete or disturb the open report. Saving and the answer to
// the delete question finish in the event loop, so Settle() must run before their results are
// checked. Current user, scenario level and message service are shared state.
std::shared_ptr<INorvaneDataStore> BorrowStore(INorvaneDataStore& Store)
{
  // The deleter does nothing because the workstation owns the registry; an ordinary shared_ptr
  // would delete it a second time.
  return std::shared_ptr<INorvaneDataStore>(&Store, [](INorvaneDataStore*) {});
}

// Takes the first match in list order, so repeated calls for the active status give the project
// whose responsible person SetUp signed in. Returns null when no project has the status.
std::shared_ptr<INorvaneProjectsItem> FirstProjectIn(INorvaneDataStore& Store, TNorvaneProjectStatus Status)
{
  for (const auto& project : Store.GetProjectsList())
    if (project && !project->GetIsDeleted() && project->GetPrjStatus() == Status) return project;
  return nullptr;
}

// --- The button table ---

struct ButtonCase {
  const char* Name;
  TNorvaneProjectStatus Status;
  // The report of the project: none, today's, today's but deleted, yesterday's, today's of another project.
  enum class Report { None, Today, TodayDeleted, Yesterday, OtherProject } Has;
  // Handed to the button rule as a plain value; the table does not involve the current user.
  bool MayEdit;
  bool Editing;
  bool Visible;
  const char* TextStart;  // "" for no text
  int Image;
  // True where the button must hold the report's id; otherwise the expected tag is 0. Only rows
  // that create a report may set it, because the check then reads that report.
  bool TagIsReport;
};

// Hidden has two forms. A status that offers nothing gives an empty text, while a missing right or
// an edit under way only clears Visible: WithoutTheRightHidden still expects the edit text, image
// 2 and the report's id.
const ButtonCase kButtonCases[] = {
    {"IdeaOffersNothing", PRJSTATUS_IDEA, ButtonCase::Report::None, true, false, false, "", 3, false},
    {"OngoingOffersNothing", PRJSTATUS_ONGOING, ButtonCase::Report::Today, true, false, false, "", 3, false},
    {"ClosedOffersNothing", PRJSTATUS_CLOSED, ButtonCase::Report::None, true, false, false, "", 3, false},
    {"PlannedWithoutReportOffersNew", PRJSTATUS_PLANNED, ButtonCase::Report::None, true, false, true, "New Report for ", 3, false},
    {"ActiveWithTodaysReportOffersEdit", PRJSTATUS_ACTIVE, ButtonCase::Report::Today, true, false, true, "Edit Report for ", 2, true},
    {"PausedWithDeletedReportOffersNew", PRJSTATUS_PAUSED, ButtonCase::Report::TodayDeleted, true, false, true, "New Report for ", 3, false},
    {"DoneWithYesterdaysReportOffersNew", PRJSTATUS_DONE, ButtonCase::Report::Yesterday, true, false, true, "New Report for ", 3, false},
    {"AnotherProjectsReportDoesNotCount", PRJSTATUS_ACTIVE, ButtonCase::Report::OtherProject, true, false, true, "New Report for ", 3, false},
    {"WithoutTheRightHidden", PRJSTATUS_ACTIVE, ButtonCase::Report::Today, false, false, false, "Edit Report for ", 2, true},
    {"WhileEditingHidden", PRJSTATUS_ACTIVE, ButtonCase::Report::None, true, true, false, "New Report for ", 3, false},
};

TEST(PrjReportsEditButton, OffersTheButtonOfTheTable)
{
  test::SampleDataWorkstation station;
  TNorvaneDataRegistry& store = station.Registry();
  const auto author = store.GetPersonsItem(1);
  const TDateTime today = Today();
  // No project chosen must give a hidden button, not a crash.
  EXPECT_FALSE(PrjReportsEditButtonFor(nullptr, store.GetProjectReportList(), today, true, false).Visible);
  for (const ButtonCase& c : kButtonCases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own project, because the reports of earlier cases stay in the same store
    // and must not count for later ones.
    auto project = store.NewProjectsItem(author);
    project->SetPrjName(std::string("Case ") + c.Name);
    project->SetPrjStatus(c.Status);
    auto other = store.NewProjectsItem(author);
    std::shared_ptr<INorvaneProjectReportItem> report;
    if (c.Has != ButtonCase::Report::None) {
      report = store.NewProjectReportItem(author, c.Has == ButtonCase::Report::OtherProject ? other : project, today);
      // A quarter of a day is six in the morning, so today's report must be recognised by its day
      // and not by an equal TDateTime. Yesterday's report carries no time.
      report->SetReportDate(c.Has == ButtonCase::Report::Yesterday ? today - 1 : today + 0.25);
      if (c.Has == ButtonCase::Report::TodayDeleted) store.DeleteProjectReportItem(report);
    }
    const TPrjReportsEditButtonState state =
        PrjReportsEditButtonFor(project, store.GetProjectReportList(), today, c.MayEdit, c.Editing);
    EXPECT_EQ(state.Visible, c.Visible);
    if (*c.TextStart == 0) {
      EXPECT_TRUE(state.Text.isEmpty());
    } else {
      EXPECT_EQ(state.Text, QString::fromLatin1(c.TextStart) + QString::fromStdString(project->GetPrjName()));
    }
    EXPECT_EQ(state.ImageIndex, c.Image);
    // The conditional reads the report only when the row expects its id, so rows without a report
    // never touch the null pointer.
    EXPECT_EQ(state.Tag, c.TagIsReport ? report->GetPrjRepId() : 0);
  }
}

// --- The page ---

class PrjReportsFrameTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, but TearDown still runs and must cope
  // with a frame that was never made.
  void SetUp() override
  {
    station_ = std::make_unique<test::SampleDataWorkstation>();
    // The sample portfolio has no administrator: the right comes from being the responsible
    // person of the active project the cases use.
    const auto project = FirstProjectIn(R(), PRJSTATUS_ACTIVE);
    ASSERT_TRUE(project);
    responsible_ = R().GetPersonsItem(project->GetAdministrator());
    ASSERT_TRUE(responsible_ && !responsible_->GetAdmin());
    // The user is set before the page is built and populated, so its first state is already that
    // of the responsible person.
    SetCurrentUser(responsible_);
    frame_ = std::make_unique<TQuillonDataPrjReportsFrame>();
    frame_->resize(1400, 800);
    frame_->show();
    frame_->Populate(nullptr, BorrowStore(R()), station_->Tree());
    // Lets the add-element dialog answer itself: the hook presses one of its buttons from code, so
    // adding an element needs nobody at the screen.
    dialog_.ExecHook = [this] {
      dialog_.Button(5)->click();  // a headline
      return 0;
    };
  }
  void TearDown() override
  {
    // The page works on the station's registry and tree, so it goes first. The current user is
    // global and would otherwise carry over into the next test.
    frame_.reset();
    SetCurrentUser(nullptr);
  }
  TNorvaneDataRegistry& R() const { return station_->Registry(); }
  void Settle() const
  {
    // Handling one event can post another, so the loop is run several times rather than once.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Chooses the project's row in the tree as a click does.
  void ChooseProject(const std::shared_ptr<INorvaneProjectsItem>& Project)
  {
    TQuillon_ProjectTreeViewCtrl* tree = frame_->TreeCtrl();
    for (TQuillon_ProjectTreeViewItem* row : tree->ReferenceArray()) {
      if (row->NodeType() == NPTNODE_PROJECT && row->Node()->GetNodeId() == Project->GetPrjID()) {
        // Selecting the row is only half of a click; the page's handler has to be called as well
        // for the page to follow.
        tree->SelectRow(row);
        frame_->tvProjectsClick();
        return;
      }
    }
    // FAIL() leaves only this helper, which must therefore return void; the calling test goes on
    // with the former selection.
    FAIL() << "no row for " << Project->GetPrjName();
  }
  // Date must be a whole day: the report's time is cut off before comparing, so one stamped at
  // today + 0.25 is found for today. Deleted reports are left out.
  std::vector<std::shared_ptr<INorvaneProjectReportItem>> ReportsOf(INorvaneDataStore& Store, int32_t PrjId, TDateTime Date) const
  {
    std::vector<std::shared_ptr<INorvaneProjectReportItem>> out;
    for (const auto& report : Store.GetProjectReportList())
      if (!report->GetIsDeleted() && report->GetPrjId() == PrjId && DateOf(report->GetReportDate()) == Date) out.push_back(report);
    return out;
  }
  // Skips administrators as well as the project's responsible person, since either role could
  // carry the right to edit. Null when nobody is left.
  std::shared_ptr<INorvanePersonsItem> PersonWithoutRight(const std::shared_ptr<INorvaneProjectsItem>& Project) const
  {
    for (const auto& person : R().GetPersonsList())
      if (person && !person->GetAdmin() && person->GetPersonID() != Project->GetAdministrator()) return person;
    return nullptr;
  }
  // Asks for the tool bar's own hidden flag. isVisible() would also be false when just a parent
  // widget is hidden.
  bool ToolsShown() const { return !frame_->EditReportToolBar()->isHidden(); }

  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  // Has to stay below messages_: members are initialised in the order of declaration, and the
  // guard is built from that pointer.
  TMessageServiceGuard guard_{messages_};
  std::unique_ptr<test::SampleDataWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> responsible_;
  // Declared before frame_ and so destroyed after it, because the page is handed a bare pointer to
  // this dialog.
  TQuillonProjectReportAddElement dialog_;
  std::unique_ptr<TQuillonDataPrjReportsFrame> frame_;
};

TEST_F(PrjReportsFrameTest, TodaysReportIsCreatedGivenAnElementSavedAndReadBackByASecondRegistry)
{
  // The page opens on every active project's latest report.
  EXPECT_EQ(frame_->SelectedProject(), nullptr);
  EXPECT_TRUE(frame_->CreateNewReportButton()->isHidden());
  const auto project = FirstProjectIn(R(), PRJSTATUS_ACTIVE);
  ASSERT_TRUE(project);
  const TDateTime today = Today();
  // With a report of today already in the sample data the button would offer an edit, and nothing
  // would be created.
  ASSERT_TRUE(ReportsOf(R(), project->GetPrjID(), today).empty());

  ChooseProject(project);
  ASSERT_EQ(frame_->SelectedProject(), project);
  const QString name = QString::fromStdString(project->GetPrjName());
  EXPECT_TRUE(frame_->CreateNewReportButton()->isVisible());
  EXPECT_EQ(frame_->CreateNewReportButton()->text(), QStringLiteral("New Report for ") + name);
  EXPECT_FALSE(frame_->SortByProjectEnabled());

  frame_->CreateNewReportButton()->click();
  ASSERT_EQ(ReportsOf(R(), project->GetPrjID(), today).size(), 1u);
  const int32_t reportId = ReportsOf(R(), project->GetPrjID(), today).front()->GetPrjRepId();
  EXPECT_GT(reportId, 0) << "the new report was saved at once";
  ASSERT_NE(frame_->EditedReport(), nullptr);
  EXPECT_EQ(frame_->EditedReport()->GetPrjRepId(), reportId);
  EXPECT_TRUE(frame_->CreateNewReportButton()->isHidden());
  EXPECT_TRUE(ToolsShown());

  // A new report is not empty, so the tests compare with this count rather than with fixed
  // numbers.
  const int before = frame_->EditReportPopulation()->GetElementCount();
  frame_->EditReportPopulation()->AddElementDialog = &dialog_;
  ASSERT_TRUE(frame_->AddReportElement());
  EXPECT_EQ(frame_->EditReportPopulation()->GetElementCount(), before + 1);

  // True means that the save was allowed to start, not that it succeeded; the refused save further
  // down returns true too. The elements are cleared once the events have run.
  ASSERT_TRUE(frame_->SaveAndCloseReport());
  EXPECT_FALSE(ToolsShown());
  Settle();
  EXPECT_EQ(frame_->EditReportPopulation()->GetElementCount(), 0);
  EXPECT_TRUE(frame_->CreateNewReportButton()->isHidden()) << "hidden until the next choice in the tree";
  EXPECT_TRUE(messages_->Shown().empty());

  // The next choice offers the edit of today's report.
  ChooseProject(project);
  EXPECT_EQ(frame_->CreateNewReportButton()->text(), QStringLiteral("Edit Report for ") + name);
  EXPECT_EQ(frame_->CreateNewReportTag(), reportId);

  // A second registry on the same file reads the report and its headline back.
  test::RegistryTestWorkstation second(station_->File->Params(), test::RegistryTestWorkstation::TSchema::Existing);
  ASSERT_TRUE(second.Registry->UpdateFromStorage(false));
  const auto read = second.Registry->GetProjectReportItem(reportId);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetPrjId(), project->GetPrjID());
  EXPECT_EQ(DateOf(read->GetReportDate()), today);
  std::vector<std::string> kinds;
  for (const auto& element : second.Registry->GetProjectReportElementList())
    if (element->GetPrjRepId() == reportId && !element->GetIsDeleted())
      kinds.push_back(NorvaneProjectReportFunctions_GetElementTypeName(element));
  // The page counts one entry more than there are stored elements: it shows before + 1 after the
  // headline was added, while the file holds before.
  EXPECT_EQ(static_cast<int>(kinds.size()), before);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "Headline"), kinds.end());
}

TEST_F(PrjReportsFrameTest, TheEditButtonEditsTheReportWhoseIdItHolds)
{
  const auto project = FirstProjectIn(R(), PRJSTATUS_ACTIVE);
  ASSERT_TRUE(project);
  // The date 0 stands for today, as the button's tag and the count of today's reports confirm
  // below.
  const auto todays = NorvaneProjectReportFunctions_CreateNewReport(project, responsible_, R(), TNorvaneReportSave::Yes, 0);
  // A report dated later comes first in the list (newest first): the button must not take it.
  const auto later = NorvaneProjectReportFunctions_CreateNewReport(project, responsible_, R(), TNorvaneReportSave::Yes, Today() + 3);
  ASSERT_TRUE(todays && later);
  ChooseProject(project);
  // Makes sure of the setup: if the later report were not first, a page that simply took the first
  // one would pass as well.
  ASSERT_EQ(frame_->ReportsPopulation()->GetFirstReport(), later);
  EXPECT_EQ(frame_->CreateNewReportTag(), todays->GetPrjRepId());
  frame_->bCreateNewReportClick();
  ASSERT_NE(frame_->EditedReport(), nullptr);
  // Compares the objects themselves, so a copy with the same id would not do.
  EXPECT_EQ(frame_->EditedReport(), todays);
  EXPECT_EQ(ReportsOf(R(), project->GetPrjID(), Today()).size(), 1u) << "no second report of today";

  // Delete: No keeps the report and ends the editing; Yes removes it and the button comes back.
  messages_->Answer(TQuillonMessageButton::No);
  ASSERT_TRUE(frame_->DeleteReport());
  Settle();
  EXPECT_EQ(frame_->EditReportPopulation()->GetElementCount(), 0);
  EXPECT_FALSE(todays->GetIsDeleted());
  // The No has closed the editor, so today's report is opened again before the second question.
  frame_->bCreateNewReportClick();
  messages_->Answer(TQuillonMessageButton::Yes);
  ASSERT_TRUE(frame_->DeleteReport());
  Settle();
  EXPECT_TRUE(todays->GetIsDeleted());
  EXPECT_TRUE(frame_->CreateNewReportButton()->isVisible());
  // The report dated three days ahead still exists, but only one of today counts, so the tag falls
  // back to 0.
  EXPECT_EQ(frame_->CreateNewReportTag(), 0);
}

TEST_F(PrjReportsFrameTest, EveryEditingToolChecksTheRightItself)
{
  const auto project = FirstProjectIn(R(), PRJSTATUS_ACTIVE);
  ASSERT_TRUE(project);
  const auto outsider = PersonWithoutRight(project);
  ASSERT_TRUE(outsider);

  // Without the right no button, and a click that reaches the operation anyway creates nothing.
  SetCurrentUser(outsider);
  ChooseProject(project);
  EXPECT_TRUE(frame_->CreateNewReportButton()->isHidden());
  // Calls the handler directly, past the hidden button, to show that the operation does not rely
  // on the button being out of sight.
  frame_->bCreateNewReportClick();
  EXPECT_TRUE(ReportsOf(R(), project->GetPrjID(), Today()).empty());
  // Must be an ASSERT, because back() on an empty list is undefined.
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown().back().Kind, TQuillonMessageKind::Warning);

  // In scenario mode nothing is created, whoever asks.
  SetCurrentUser(responsible_);
  ChooseProject(project);
  messages_->ClearShown();
  SetScenarioLevel(1);
  frame_->bCreateNewReportClick();
  // The level is global, so it is reset before the first ASSERT that could leave the test early.
  SetScenarioLevel(0);
  EXPECT_TRUE(ReportsOf(R(), project->GetPrjID(), Today()).empty());
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown().back().Text,
            QStringLiteral("You can not create new project reports in Scenario Mode. You need to exit Scenario Mode first."));

  // A report opened by the responsible person, then the user changes: each tool refuses.
  SetCurrentUser(responsible_);
  ChooseProject(project);
  frame_->bCreateNewReportClick();
  const auto report = frame_->EditedReport();
  ASSERT_TRUE(report);
  const int elements = frame_->EditReportPopulation()->GetElementCount();
  // The report stays open while the user changes, so a right checked only at opening would let the
  // four calls below through.
  SetCurrentUser(outsider);
  messages_->ClearShown();
  // With the dialog in place, an AddReportElement that skipped its check would really add a
  // headline and change the count compared below.
  frame_->EditReportPopulation()->AddElementDialog = &dialog_;
  EXPECT_FALSE(frame_->UpdateReport());
  EXPECT_FALSE(frame_->AddReportElement());
  EXPECT_FALSE(frame_->DeleteReport());
  EXPECT_FALSE(frame_->SaveAndCloseReport());
  Settle();
  // One message for each refused tool; a silent refusal would be as wrong as a missing one.
  EXPECT_EQ(messages_->Shown().size(), 4u);
  EXPECT_EQ(frame_->EditReportPopulation()->GetElementCount(), elements);
  EXPECT_FALSE(report->GetIsDeleted());

  // A question already asked is checked again when answered.
  SetCurrentUser(responsible_);
  messages_->Answer(TQuillonMessageButton::Yes);
  ASSERT_TRUE(frame_->DeleteReport());
  // The user changes after the question but before its answer is handled in Settle. The Yes must
  // then delete nothing, though the right was there when DeleteReport was called.
  SetCurrentUser(outsider);
  Settle();
  EXPECT_FALSE(report->GetIsDeleted());
  SetCurrentUser(responsible_);
}

TEST_F(PrjReportsFrameTest, ASaveTheDatabaseRefusesIsShownAndTheReportStaysOpen)
{
  const auto project = FirstProjectIn(R(), PRJSTATUS_ACTIVE);
  ASSERT_TRUE(project);
  ChooseProject(project);
  frame_->bCreateNewReportClick();
  const auto report = frame_->EditedReport();
  ASSERT_TRUE(report);
  ASSERT_TRUE(messages_->Shown().empty());

  // Set up only after the report has been created, so its first save goes through. The trigger
  // aborts each UPDATE of the table, and SQLite reports that to the caller as an error.
  station_->Station->Exec("", "CREATE TRIGGER RefuseReports BEFORE UPDATE ON ProjectReports "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // Gives the save a changed row to write, without which the trigger might never fire. The same
  // value is looked for in the file at the end.
  report->SetEditPersonId(4242);
  // The call still returns true, since the refusal shows only after the events have run, as a
  // message and a report that stays open.
  ASSERT_TRUE(frame_->SaveAndCloseReport());
  Settle();
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown().back().Kind, TQuillonMessageKind::Error);
  EXPECT_EQ(messages_->Shown().back().Text, QStringLiteral("The changes could not be saved."));
  EXPECT_EQ(frame_->EditedReport(), report) << "the report stays open";
  EXPECT_TRUE(ToolsShown());

  // Once the database takes it again, the same rows are written.
  station_->Station->Exec("", "DROP TRIGGER RefuseReports");
  ASSERT_TRUE(frame_->SaveAndCloseReport());
  Settle();
  // Still the one message from the refused save: the second attempt adds none.
  EXPECT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(frame_->EditReportPopulation()->GetElementCount(), 0);
  test::RegistryTestWorkstation second(station_->File->Params(), test::RegistryTestWorkstation::TSchema::Existing);
  ASSERT_TRUE(second.Registry->UpdateFromStorage(false));
  const auto read = second.Registry->GetProjectReportItem(report->GetPrjRepId());
  ASSERT_TRUE(read);
  // The change outlived the failed save in memory and was written by the next one, without being
  // set again.
  EXPECT_EQ(read->GetEditPersonId(), 4242);
}

TEST_F(PrjReportsFrameTest, CategoriesSortingFilterAndTheEditWindow)
{
  // A category lists its projects' reports and the project sort works; a project dims it.
  TQuillon_ProjectTreeViewCtrl* tree = frame_->TreeCtrl();
  TQuillon_ProjectTreeViewItem* category = nullptr;
  // Keeps the first category and passes over the later ones.
  for (TQuillon_ProjectTreeViewItem* row : tree->ReferenceArray())
    if (row->NodeType() == NPTNODE_CATEGORY && category == nullptr) category = row;
  ASSERT_NE(category, nullptr);
  tree->SelectRow(category);
  frame_->tvProjectsClick();
  EXPECT_TRUE(frame_->SortByProjectEnabled());
  frame_->gSortProjectLayoutClick();
  EXPECT_TRUE(frame_->ReportsPopulation()->OrderByName());
  frame_->gSortDateLayoutClick();
  EXPECT_FALSE(frame_->ReportsPopulation()->OrderByName());

  // Only projects and categories are rows; a filter with nothing checked leaves the categories.
  for (TQuillon_ProjectTreeViewItem* row : tree->ReferenceArray())
    EXPECT_TRUE(row->NodeType() == NPTNODE_CATEGORY || row->NodeType() == NPTNODE_PROJECT) << row->NodeName;
  frame_->iFilterClick();
  ASSERT_TRUE(frame_->FilterSelection()->isVisible());
  // Items 1 to 5 are checked from the start and the others are not. An item's index is the number
  // of the status, which the cast further down relies on.
  for (int i = 0; i < frame_->FilterSelection()->count(); ++i)
    EXPECT_EQ(frame_->FilterSelection()->item(i)->checkState() == Qt::Checked, i >= 1 && i <= 5) << i;
  for (int i = 0; i < frame_->FilterSelection()->count(); ++i) frame_->FilterSelection()->item(i)->setCheckState(Qt::Unchecked);
  frame_->bFilterApplyClick();
  EXPECT_TRUE(frame_->FilterSelection()->isHidden());
  // Filtered rows stay in the array with Visible cleared, so the flag has to be tested and not the
  // row's presence.
  for (TQuillon_ProjectTreeViewItem* row : tree->ReferenceArray()) {
    if (row->Visible) {
      EXPECT_EQ(row->NodeType(), NPTNODE_CATEGORY) << row->NodeName;
    }
  }
  // Opening the list again must show the choice last applied, here nothing checked, and not the
  // checks it started with.
  frame_->iFilterClick();
  for (int i = 0; i < frame_->FilterSelection()->count(); ++i)
    EXPECT_EQ(frame_->FilterSelection()->item(i)->checkState(), Qt::Unchecked);
  // Restores the first choice, since the steps below need the active project among the rows.
  for (int i = 1; i <= 5; ++i) frame_->FilterSelection()->item(i)->setCheckState(Qt::Checked);
  frame_->bFilterApplyClick();

  // A filter that keeps the chosen project keeps it chosen; one that drops it goes back to every
  // active project.
  const auto project = FirstProjectIn(R(), PRJSTATUS_ACTIVE);
  ChooseProject(project);
  frame_->iFilterClick();
  frame_->bFilterApplyClick();
  EXPECT_EQ(frame_->SelectedProject(), project);
  frame_->iFilterClick();
  frame_->FilterSelection()->item(static_cast<int>(PRJSTATUS_ACTIVE))->setCheckState(Qt::Unchecked);
  frame_->bFilterApplyClick();
  // The chosen project was just filtered out, so the page may not hold on to a row that the tree
  // no longer shows.
  EXPECT_EQ(frame_->SelectedProject(), nullptr);
  frame_->iFilterClick();
  frame_->FilterSelection()->item(static_cast<int>(PRJSTATUS_ACTIVE))->setCheckState(Qt::Checked);
  frame_->bFilterApplyClick();

  // The editing area moves into its window and docks back with its content.
  ChooseProject(project);
  frame_->bCreateNewReportClick();
  const int elements = frame_->EditReportPopulation()->GetElementCount();
  // With an empty area the comparison after docking would hold even if the content had been lost.
  ASSERT_GT(elements, 0);
  frame_->EditOpenInWindow();
  ASSERT_NE(frame_->EditHostForm(), nullptr);
  // window() gives the topmost parent widget, so this shows that the area has really moved into
  // the other window; the same test after docking shows it back in the page's.
  EXPECT_EQ(frame_->EditArea()->window(), frame_->EditHostForm());
  EXPECT_TRUE(frame_->RedockButton()->isVisible());
  Settle();
  frame_->bRedockEditWindowClick();
  Settle();
  EXPECT_EQ(frame_->EditHostForm(), nullptr);
  EXPECT_EQ(frame_->EditArea()->window(), frame_->window());
  EXPECT_TRUE(frame_->EditArea()->isVisible());
  EXPECT_TRUE(frame_->RedockButton()->isHidden());
  EXPECT_EQ(frame_->EditReportPopulation()->GetElementCount(), elements);
}

TEST_F(PrjReportsFrameTest, AReportDeletedElsewhereIsClosedAfterTheReload)
{
  const auto project = FirstProjectIn(R(), PRJSTATUS_ACTIVE);
  ChooseProject(project);
  frame_->bCreateNewReportClick();
  const auto edited = frame_->EditedReport();
  ASSERT_TRUE(edited);
  {
    // Plays a second user on the same file. The block ends its life before the page's own registry
    // reloads.
    test::RegistryTestWorkstation other(station_->File->Params(), test::RegistryTestWorkstation::TSchema::Existing);
    ASSERT_TRUE(other.Registry->UpdateFromStorage(false));
    // Finds the report only because creating it had saved it at once; the other registry knows
    // nothing but the file.
    other.Registry->DeleteProjectReportItem(other.Registry->GetProjectReportItem(edited->GetPrjRepId()));
    ASSERT_TRUE(other.Registry->SaveToStorage());
  }
  ASSERT_TRUE(R().UpdateFromStorage(false));
  // Reloading the registry is the first step; populating the page again is what makes it compare
  // the open report with the new data.
  frame_->Populate(nullptr, BorrowStore(R()), station_->Tree());
  EXPECT_EQ(frame_->EditedReport(), nullptr);
  EXPECT_FALSE(ToolsShown());
}

TEST_F(PrjReportsFrameTest, KeysOpenAndCloseTheSearchAndTheFilterList)
{
  // Hands the event straight to the page's key handler, so the result does not depend on which
  // widget has the focus.
  const auto press = [this](Qt::Key Key, Qt::KeyboardModifiers Modifiers, const QString& Text) {
    QKeyEvent event(QEvent::KeyPress, Key, Modifiers, Text);
    frame_->KeyDown(&event);
  };
  ASSERT_TRUE(frame_->SearchTool()->isHidden());
  press(Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06"));
  EXPECT_TRUE(frame_->SearchTool()->isVisible());
  // The search selects the first matching row and the list follows it.
  const auto project = FirstProjectIn(R(), PRJSTATUS_ACTIVE);
  // Calls the search callback directly instead of typing; it has to select the row and also make
  // the page follow.
  ASSERT_TRUE(frame_->SearchTool()->OnSearch(QString::fromStdString(project->GetPrjName()), false, false, false));
  EXPECT_EQ(frame_->SelectedProject(), project);
  press(Qt::Key_Escape, Qt::NoModifier, QString());
  EXPECT_TRUE(frame_->SearchTool()->isHidden());

  frame_->iFilterClick();
  ASSERT_TRUE(frame_->FilterSelection()->isVisible());
  press(Qt::Key_Escape, Qt::NoModifier, QString());
  EXPECT_TRUE(frame_->FilterSelection()->isHidden());

  // Enter shows the chosen row again after the list was switched to every active project.
  frame_->rSelectAllActiveClick();
  ChooseProject(project);
  // Counts the report headers that belong to other projects, which tells the list of one project
  // from the list of all active ones.
  const auto othersListed = [this, &project] {
    int others = 0;
    for (const auto& element : frame_->ReportsPopulation()->Elements)
      if (element && element->IsHeader() && element->ReportItem->GetPrjId() != project->GetPrjID()) ++others;
    return others;
  };
  // Fills the list behind the page's back: the tree keeps its chosen row while the list shows
  // every active project.
  frame_->ReportsPopulation()->PopulateByStatus(PRJSTATUS_ACTIVE);
  // Without reports of other projects here, the zero after Enter would prove nothing.
  ASSERT_GT(othersListed(), 0);
  press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(frame_->SelectedProject(), project);
  EXPECT_EQ(othersListed(), 0);
}

}  // namespace
}  // namespace quillon
