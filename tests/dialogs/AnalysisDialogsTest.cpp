// The criticality, bottleneck and key-person dialogs driven by real analyses of a small plan: the
// prio points they offer, the progress they count, the results in their grids and pies, Exit and
// closing during a run (which must not wait for the run), a failed run, and the key-person dialog
// on the demo edition's sample portfolio.

#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/MainThreadDispatcher.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/analysis/INorvaneAnalysisPlanBoard.h"
#include "dialogs/analysis/NorvaneAnalysisCellDrawing.h"
#include "dialogs/analysis/NorvaneBottleneckDialog.h"
#include "dialogs/analysis/NorvaneCriticalityDialog.h"
#include "dialogs/analysis/NorvaneKeyPersondialog.h"
#include "dialogs/analysis/TNorvaneAnalysisGrid.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "fixture/PlanFixture.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "scheduling/NorvaneAnalysis.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

// Day 0 is Monday 2024-01-08; weekends are free.
const TDateTime kMonday = EncodeDate(2024, 1, 8);

// The planning board as the dialogs see it.
class TestBoard final : public INorvaneAnalysisPlanBoard {
 public:
  // The test sets the two nodes as plain fields, and either may be null to stand for an empty
  // board or no selection.
  std::shared_ptr<INorvanePTProjectNode> GetActiveProject() const override { return Project; }
  std::shared_ptr<INorvanePTNode> GetSelectedNode() const override { return Selected; }
  void Refresh() override { ++Refreshes; }

  std::shared_ptr<INorvanePTProjectNode> Project;
  std::shared_ptr<INorvanePTNode> Selected;
  // Counts the redraws the dialogs ask for. The criticality run expects exactly one for each
  // progress notice.
  int Refreshes = 0;
};

// Holds every job until Release, then runs each on a thread of its own (the coordinator waits for
// its workers, so none may run on the test's thread).
class HeldExecutor final : public INorvaneSchedulerExecutor {
 public:
  // The check of the flag and the storing of the job happen under one lock. Otherwise a job could
  // be stored just after Release had emptied the list, and would then wait forever.
  void Run(std::function<void()> Job) override {
    std::lock_guard lock(mutex_);
    if (released_) {
      std::thread(std::move(Job)).detach();
      return;
    }
    held_.push_back(std::move(Job));
  }
  // The flag is set before the held jobs start, so jobs that these hand in later, such as the
  // coordinator's workers, start at once instead of being held. The threads are detached, so a
  // test has to wait for the runs to end by another sign before it finishes.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    for (auto& job : held_) std::thread(std::move(job)).detach();
    held_.clear();
  }
  // Lets a test prove that a run was started but has not begun its work yet.
  bool HoldsJobs() {
    std::lock_guard lock(mutex_);
    return !held_.empty();
  }

 private:
  // Needed because Run is also called from the job threads once the jobs have been released, while
  // the test's thread may be asking HoldsJobs.
  std::mutex mutex_;
  std::vector<std::function<void()>> held_;
  bool released_ = false;
};

// Refuses to start any job, as a machine out of threads would.
class NoThreadExecutor final : public INorvaneSchedulerExecutor {
 public:
  // The text of this exception is part of the message that the failed-run test expects.
  void Run(std::function<void()> /*Job*/) override { throw std::runtime_error("no thread"); }
};

// Lets one test body run over the three dialogs, which share a base class but are created and
// prepared differently.
enum class TKind { Criticality, Bottleneck, KeyPerson };

// Used for trace texts, and also as the start of the message for the first two kinds, so these
// strings have to match the names the dialogs show.
std::string KindName(TKind Kind) {
  switch (Kind) {
    case TKind::Criticality:
      return "Criticality";
    case TKind::Bottleneck:
      return "Bottleneck";
    case TKind::KeyPerson:
      return "KeyPerson";
  }
  return {};
}

// The plan holds one scheduled project in which three activities lead to "Design done" and that
// point leads to "Launch". A paused project and one without prio points serve the refusals. The
// results of an analysis live in global variables that outlast a dialog, so every test here begins
// with this setup and ends with TearDown's cleanup.
class AnalysisDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Notices of a run wait in this dispatcher until a test calls Pump. That is what lets a test
    // look at the dialog after the start and before the first notice.
    MainThreadDispatcher::Install(dispatcher);
    // With the clock standing still, the elapsed time is zero, and the tests can compare whole
    // texts such as "in 0 s".
    SetClock(std::make_shared<FixedClock>(kMonday));
    InitSystemConfigDefaults();
    // Tests that need a run to be held back or refused put their own executor in place of this one
    // after the setup.
    NorvaneAnalysis_SetRunExecutor(std::make_shared<TNorvaneInlineExecutor>());
    NorvaneAnalysis_SetRunWorkerCount(2);
    NorvaneAnalysisDialog_SetHelpAddress(QUrl(QStringLiteral("https://help.example.org/help/")));

    TPlanFixture::TCategoryFields category;
    category.Name = "Portfolio";
    // AddProject reads this field, so the category has to exist before the first project is added.
    categoryId = plan->AddCategory(category)->GetCategoryId();
    AddRule(TNWS_DOWFFREE, 5);
    AddRule(TNWS_DOWHOLIDAY, 6);
    TPlanFixture::TWorkTypeFields development;
    development.Name = "Development";
    development.Id = 1;
    plan->AddWorkType(development);
    TPlanFixture::TWorkTypeFields testing;
    testing.Name = "Testing";
    // Makes Testing a child of Development. The work type grid has to show it with its parent's
    // name in front.
    testing.Parent = 1;
    testing.Id = 2;
    plan->AddWorkType(testing);
    ann = AddPerson("AA", "Ann", "Alder");
    bo = AddPerson("BB", "Bo", "Berg");
    projectId = AddProject("Apollo", PRJSTATUS_ACTIVE);
    // Added after M1 on purpose: the dialogs list prio points by priority, not by position.
    m2 = AddPrioPoint(projectId, "Launch", 2);
    m1 = AddPrioPoint(projectId, "Design done", 1);
    // Ann has 16 to 24 hours, and Bo has 32 to 56 over his two activities. The key-person test
    // relies on Bo carrying more, and on "Test" being the one activity with the second work type.
    auto specify = AddAct(projectId, "Specify", 16, 24, ann->GetPersonID());
    auto build = AddAct(projectId, "Build", 24, 40, bo->GetPersonID());
    auto test = AddAct(projectId, "Test", 8, 16, bo->GetPersonID(), 2);
    plan->AddDependency(specify, m1);
    plan->AddDependency(build, m1);
    plan->AddDependency(test, m1);
    plan->AddDependency(m1, m2);
    // A milestone without the prio point mark and, further down, a prio point already reached are
    // added so that the dialogs have something to leave out. Two of the project's four milestones
    // remain to be offered.
    TPlanFixture::TMilestoneFields plain;
    plain.Project = projectId;
    plain.Name = "Not a prio point";
    plan->AddMilestone(plain);
    auto reached = AddPrioPoint(projectId, "Reached", 3);
    // Set on the finished item, since the helper that adds prio points has no parameter for it.
    reached->SetMilestoneReached(true);
    // This project gets an open prio point, so its status alone can be the reason for refusing it.
    // The project added last is the reverse: scheduled, but without a prio point.
    pausedId = AddProject("Paused work", PRJSTATUS_PAUSED);
    AddPrioPoint(pausedId, "Paused point", 1);
    emptyId = AddProject("No prio points", PRJSTATUS_ACTIVE);

    // The tree is built once the plan is complete. A test that adds activities afterwards has to
    // build a new tree before it can find their nodes.
    tree = TNorvaneProjectTree::Create(plan);
    tree->BuildFullTree();
    board.Project = ProjectNode(projectId);
  }

  // The stored results go first, then the executor, worker count and help address return to their
  // defaults. The dispatcher is pumped before it is uninstalled, so that notices still waiting are
  // delivered while it is in place and do not reach the next test.
  void TearDown() override {
    NorvaneAnalysis_FinalizeStore();
    NorvaneAnalysis_SetRunExecutor(nullptr);
    NorvaneAnalysis_SetRunWorkerCount(0);
    NorvaneAnalysisDialog_SetHelpAddress(QUrl());
    dispatcher->Pump();
    MainThreadDispatcher::Install(nullptr);
    SetClock(nullptr);
  }

  void AddRule(TNorvaneWorkScheduleRuleType Type, int32_t DoW) {
    TPlanFixture::TScheduleRuleFields rule;
    // The fixture's field takes the rule type as a plain number, hence the cast.
    rule.RuleType = static_cast<int32_t>(Type);
    rule.ConditionDoW = DoW;
    plan->AddScheduleRule(rule);
  }
  std::shared_ptr<TNorvanePersonsItem> AddPerson(const std::string& Initials, const std::string& First,
                                                 const std::string& Last) {
    TPlanFixture::TPersonFields fields;
    fields.Initials = Initials;
    fields.FirstName = First;
    fields.LastName = Last;
    return plan->AddPerson(fields);
  }
  // Returns the id instead of the item, because the other helpers refer to a project by id.
  int32_t AddProject(const std::string& Name, TNorvaneProjectStatus Status) {
    TPlanFixture::TProjectFields fields;
    fields.Name = Name;
    fields.Category = categoryId;
    fields.Status = Status;
    return plan->AddProject(fields)->GetPrjID();
  }
  // Person is the id of the developer. The default work type is the Development entry made in
  // SetUp, so that entry has to be there before the first activity.
  std::shared_ptr<TNorvaneActItem> AddAct(int32_t Project, const std::string& Name, double Min, double P70,
                                          int32_t Person, int32_t WorkType = 1) {
    TPlanFixture::TActFields fields;
    fields.WorkType = WorkType;
    fields.Project = Project;
    fields.Name = Name;
    fields.P1 = Min;
    fields.P70 = P70;
    fields.Developer = Person;
    return plan->AddAct(fields);
  }
  std::shared_ptr<TNorvaneMilestonesItem> AddPrioPoint(int32_t Project, const std::string& Name, int32_t Priority) {
    TPlanFixture::TMilestoneFields fields;
    fields.Project = Project;
    fields.Name = Name;
    // This mark is what separates a prio point from the plain milestone in SetUp. A lower Priority
    // number is listed earlier.
    fields.Priopoint = true;
    fields.Priority = Priority;
    return plan->AddMilestone(fields);
  }
  // The result starts as null and FindChild's return value is not looked at, so callers see a
  // missing node as a null pointer. An id is looked up together with a node type.
  std::shared_ptr<INorvanePTNode> Node(int32_t Id, TNorvanePTNodeType Type) const {
    std::shared_ptr<INorvanePTNode> found;
    tree->FindChild(Id, Type, found);
    return found;
  }
  // The static cast relies on the type passed to Node, which has to match the class cast to. A
  // null pointer passes through as null.
  std::shared_ptr<INorvanePTProjectNode> ProjectNode(int32_t Id) const {
    return std::static_pointer_cast<INorvanePTProjectNode>(Node(Id, NPTNODE_PROJECT));
  }
  std::shared_ptr<INorvanePTMilestoneNode> Milestone(const std::shared_ptr<TNorvaneMilestonesItem>& Item) const {
    return std::static_pointer_cast<INorvanePTMilestoneNode>(Node(Item->GetMilestoneId(), NPTNODE_MILESTONE));
  }

  // A dialog of the kind, prepared for the board; false when it would not be shown.
  std::unique_ptr<TNorvaneAnalysisDialog> Open(TKind Kind, bool& Prepared) {
    // Each case keeps the concrete type until the dialog is prepared, because the members to set
    // and the arguments of PrepareDialog differ. The dialog is returned even when preparing fails,
    // so a caller has to look at Prepared before using it.
    std::unique_ptr<TNorvaneAnalysisDialog> dialog;
    switch (Kind) {
      case TKind::Criticality: {
        auto d = std::make_unique<TCriticalityDialog>();
        d->DR = plan->Store();
        // The dialog gets the address of the fixture's board, so it must not be used after the
        // fixture is gone. Tests keep their dialogs as locals for that reason.
        d->VisualPlanModel = &board;
        Prepared = d->PrepareDialog();
        dialog = std::move(d);
        break;
      }
      case TKind::Bottleneck: {
        auto d = std::make_unique<TBottleneckDialog>();
        d->DR = plan->Store();
        d->VisualPlanModel = &board;
        Prepared = d->PrepareDialog();
        dialog = std::move(d);
        break;
      }
      case TKind::KeyPerson: {
        auto d = std::make_unique<TKeyPersonDialog>();
        d->DR = plan->Store();
        d->VisualPlanModel = &board;
        // The key-person dialog takes the board's selection through this field, which therefore
        // has to be set before PrepareDialog. The null argument means that no prio point is fixed
        // and the user may choose one.
        d->SelectedNode = board.Selected;
        Prepared = d->PrepareDialog(nullptr);
        dialog = std::move(d);
        break;
      }
    }
    return dialog;
  }

  std::shared_ptr<ManualDispatcher> dispatcher = std::make_shared<ManualDispatcher>();
  std::shared_ptr<TScriptedMessageService> messages = std::make_shared<TScriptedMessageService>();
  // Declared after the service it is built from, since members are initialised in the order of
  // their declaration. It is also destroyed before the service.
  TMessageServiceGuard guard{messages};
  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneProjectTree> tree;
  TestBoard board;
  std::shared_ptr<TNorvanePersonsItem> ann;
  std::shared_ptr<TNorvanePersonsItem> bo;
  std::shared_ptr<TNorvaneMilestonesItem> m1;
  std::shared_ptr<TNorvaneMilestonesItem> m2;
  int32_t categoryId = 0;
  int32_t projectId = 0;
  int32_t pausedId = 0;
  int32_t emptyId = 0;
};

// --- Preparing ---

TEST_F(AnalysisDialogsTest, ADialogOpensOnlyForAScheduledProjectWithAnOpenPrioPoint) {
  struct Case {
    std::string name;
    int32_t project;  // 0: the board shows no project
    QString message;  // after the analysis's name; empty: no message
    bool opens;
  };
  const std::vector<Case> cases{
      {"ActiveWithPrioPoints", 0, {}, true},
      {"Paused", -1, QStringLiteral(" analysis can only be done on scheduled projects."), false},
      {"WithoutPrioPoints", -2,
       QStringLiteral(" analysis can only be done on scheduled projects with at least one prio point."), false},
      {"NoProjectOnTheBoard", -3, {}, false}};
  // The three dialogs have to agree on when they open, so each kind runs through the full list of
  // cases.
  for (TKind kind : {TKind::Criticality, TKind::Bottleneck, TKind::KeyPerson}) {
    // The third dialog writes its name as two words in its messages, unlike the trace name.
    const QString name = kind == TKind::KeyPerson ? QStringLiteral("Key person") : QString::fromStdString(KindName(kind));
    for (const Case& c : cases) {
      SCOPED_TRACE(KindName(kind) + "/" + c.name);
      // The numbers are only selectors for the fixture's projects: 0 picks the scheduled project
      // with prio points, -1 the paused one and -2 the one without prio points. The remaining
      // value, -3, leaves the board without a project.
      board.Project = c.project == 0    ? ProjectNode(projectId)
                      : c.project == -1 ? ProjectNode(pausedId)
                      : c.project == -2 ? ProjectNode(emptyId)
                                        : nullptr;
      // The message service is shared by the whole loop, and the count of one further down holds
      // only if earlier messages are gone.
      messages->ClearShown();
      bool prepared = false;
      auto dialog = Open(kind, prepared);
      EXPECT_EQ(prepared, c.opens);
      // An empty message stands for silence. This covers the successful opening and also the board
      // without a project, where the dialog is refused without a word.
      if (c.message.isEmpty()) {
        EXPECT_TRUE(messages->Shown().empty());
      } else {
        ASSERT_EQ(messages->Shown().size(), 1U);
        EXPECT_EQ(messages->Shown()[0].Text, name + c.message);
        EXPECT_EQ(messages->Shown()[0].Kind, TQuillonMessageKind::Information);
      }
    }
  }
}

TEST_F(AnalysisDialogsTest, PrioPointsAreOfferedByPriorityWithTheBoardsSelectionChosen) {
  struct Case {
    std::string name;
    std::shared_ptr<INorvanePTNode> selected;
    QString chosen;
  };
  // A selected node that is not a prio point, here the project itself, counts like no selection,
  // and the first point by priority is chosen.
  const std::vector<Case> cases{{"NothingSelected", nullptr, QStringLiteral("Design done")},
                                {"PrioPointSelected", Milestone(m2), QStringLiteral("Launch")},
                                {"OtherNodeSelected", ProjectNode(projectId), QStringLiteral("Design done")}};
  for (TKind kind : {TKind::Criticality, TKind::Bottleneck, TKind::KeyPerson}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(KindName(kind) + "/" + c.name);
      board.Selected = c.selected;
      bool prepared = false;
      auto dialog = Open(kind, prepared);
      ASSERT_TRUE(prepared);
      // Asserted before the items are read by index. The plain milestone, the reached point and
      // the paused project's point must not be among the two.
      ASSERT_EQ(dialog->cbPrioPoint->count(), 2);
      EXPECT_EQ(dialog->cbPrioPoint->itemText(0), QStringLiteral("Design done"));
      EXPECT_EQ(dialog->cbPrioPoint->itemText(1), QStringLiteral("Launch"));
      EXPECT_EQ(dialog->cbPrioPoint->currentText(), c.chosen);
      // The node that would be analysed has to be the one shown as current. Comparing the text
      // alone would miss a dialog whose SelectedNode lags behind its list.
      EXPECT_TRUE(dialog->SelectedNode->IsSame(dialog->PrioPointAt(dialog->cbPrioPoint->currentIndex())));
      EXPECT_EQ(dialog->lProjectName->text(), QStringLiteral("Apollo"));
      // Nothing has been analysed yet in this test, so there is no earlier run to mention.
      EXPECT_EQ(dialog->lExistingAnalysis->text(), QString());
    }
  }
}

TEST_F(AnalysisDialogsTest, OpeningForAPrioPointShowsItsNameInPlaceOfTheChoice) {
  // These dialogs get no board at all, because the prio point is given directly. They are created
  // here instead of through Open, which would prepare them for the board.
  TCriticalityDialog criticality;
  criticality.DR = plan->Store();
  criticality.PrepareDialogForPrioPoint(Milestone(m2));
  TBottleneckDialog bottleneck;
  bottleneck.DR = plan->Store();
  ASSERT_TRUE(bottleneck.PrepareDialogForPrioPoint(Milestone(m2)));
  TKeyPersonDialog keyPerson;
  keyPerson.DR = plan->Store();
  keyPerson.SelectedNode = Milestone(m2);
  ASSERT_TRUE(keyPerson.PrepareDialog(Milestone(m2)));
  // Names for the trace come from the widgets themselves, and the shared base class is enough for
  // the checks in this loop.
  for (TNorvaneAnalysisDialog* dialog : std::vector<TNorvaneAnalysisDialog*>{&criticality, &bottleneck, &keyPerson}) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    EXPECT_TRUE(dialog->cbPrioPoint->isHidden());
    EXPECT_FALSE(dialog->lPrioPointName->isHidden());
    EXPECT_EQ(dialog->lPrioPointName->text(), QStringLiteral("Launch"));
    EXPECT_TRUE(dialog->SelectedNode->IsSame(Milestone(m2)));
  }
  // The bottleneck dialog for a prio point of a paused project says why it cannot run.
  std::shared_ptr<INorvanePTNode> pausedPoint;
  // The paused project's only entry is its prio point, so the first child is that milestone. The
  // list is checked for null and for being empty before front is called on it.
  TNorvanePTNodeList* children = ProjectNode(pausedId)->Children();
  ASSERT_TRUE(children != nullptr && !children->empty());
  pausedPoint = children->front();
  TBottleneckDialog paused;
  paused.DR = plan->Store();
  EXPECT_FALSE(
      paused.PrepareDialogForPrioPoint(std::static_pointer_cast<INorvanePTMilestoneNode>(pausedPoint)));
  // Only the last message is compared, which keeps the check independent of anything shown before
  // it.
  ASSERT_FALSE(messages->Shown().empty());
  EXPECT_EQ(messages->Shown().back().Text, QStringLiteral("Bottleneck analysis can only be done on scheduled projects."));
}

TEST_F(AnalysisDialogsTest, OpenersShowTheDialogModallyOnlyWhenItCanRun) {
  struct Case {
    std::string name;
    std::function<int()> open;
  };
  // The openers create and run their dialogs themselves, so the test sees only the returned number
  // and cannot reach the dialog directly.
  const auto store = plan->Store();
  const std::vector<Case> cases{
      {"CriticalityForNode", [&] { return NorvaneCriticalityDialog_ShowForNode(store, &board, nullptr); }},
      {"CriticalityForPrioPoint", [&] { return NorvaneCriticalityDialog_ShowForPrioPoint(Milestone(m1), store, {}, nullptr); }},
      {"BottleneckForNode", [&] { return NorvaneBottleneckDialog_ShowForNode(store, &board, {}, nullptr); }},
      {"BottleneckForPrioPoint",
       [&] { return NorvaneBottleneckDialog_ShowForPrioPoint(Milestone(m1), store, {}, {}, nullptr); }},
      {"KeyPersonForNode", [&] { return NorvaneKeyPersondialog_ShowForNode(store, &board, nullptr); }},
      {"KeyPersonForPrioPoint", [&] { return NorvaneKeyPersondialog_ShowForPrioPoint(Milestone(m1), store, {}, nullptr); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exit as soon as the modal dialog is up.
    QTimer::singleShot(0, [] {
      // Runs inside the modal dialog's own event loop, because the opener does not return before
      // the dialog is closed. The cast gives null when something else is modal, and then nothing
      // is clicked.
      if (auto* dialog = qobject_cast<TNorvaneAnalysisDialog*>(QApplication::activeModalWidget())) dialog->bStop->click();
    });
    // Exit has to reach the caller as the abort code from each of the six openers, whether they
    // start from the board or from a prio point.
    EXPECT_EQ(c.open(), kNorvaneAnalysisDialog_Aborted);
  }
  // A board on a paused project: the message, and no dialog to wait for.
  board.Project = ProjectNode(pausedId);
  // No click is queued for these two calls. If a dialog did come up, nobody would close it, so
  // their returning at all is part of the check.
  EXPECT_EQ(NorvaneKeyPersondialog_ShowForNode(store, &board, nullptr), 0);
  EXPECT_EQ(NorvaneCriticalityDialog_ShowForNode(store, &board, nullptr), 0);
}

// --- Runs ---

TEST_F(AnalysisDialogsTest, CriticalityCountsEveryNoticeAndClosesWhenTheRunCompletes) {
  bool prepared = false;
  auto dialog = Open(TKind::Criticality, prepared);
  ASSERT_TRUE(prepared);
  EXPECT_TRUE(dialog->LayoutProgress->isHidden());
  std::vector<QString> progress;
  // Called on each notice. Recording the label's text here gives the whole course of the progress,
  // which could not be seen after Pump has delivered all notices at once.
  dialog->RefreshCallback = [&] { progress.push_back(dialog->lProgress->text()); };
  dialog->show();
  test::SaveShotIfAsked(*dialog, "criticality-prepared");
  dialog->bStartClick();
  // Three activities: the reference, three tests and the end notice against a total of four.
  EXPECT_EQ(dialog->StepTotal, 3);
  // The total is the three activities plus one, and the count is still zero because no notice has
  // been pumped yet.
  EXPECT_EQ(dialog->lProgress->text(), QStringLiteral("0 / 4"));
  EXPECT_FALSE(dialog->bStart->isEnabled());
  EXPECT_FALSE(dialog->cbFastMode->isEnabled());
  EXPECT_FALSE(dialog->LayoutProgress->isHidden());
  dispatcher->Pump();
  // Five notices are counted against a total of four, so the last text goes past its total. The
  // exact sequence is compared, which would show a lost or doubled notice.
  EXPECT_EQ(progress, (std::vector<QString>{QStringLiteral("1 / 4"), QStringLiteral("2 / 4"), QStringLiteral("3 / 4"),
                                            QStringLiteral("4 / 4"), QStringLiteral("5 / 4")}));
  EXPECT_EQ(board.Refreshes, 5);
  // This dialog closes itself with Accepted when the run ends, while the other two stay open to
  // show their results.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->SchedulerIsRunning);
  // The result stays for the board's colours, and the diagnostic lines list every item.
  ASSERT_TRUE(ActiveCriticalityAnalysis.Items);
  // One item for each of the three activities. The pointer is asserted first because it is
  // followed here.
  EXPECT_EQ(ActiveCriticalityAnalysis.Items->size(), 3U);
  EXPECT_TRUE(dialog->mDebug->toPlainText().contains(QStringLiteral(" % Apollo - ")));
  EXPECT_TRUE(NorvaneAnalysis_HasCriticalityResult(Milestone(m1).get()));
}

TEST_F(AnalysisDialogsTest, BottleneckListsEveryActivityWithItsResultAndStaysOpen) {
  // The activities lead to "Launch" only by way of "Design done". That all three are listed shows
  // that indirect predecessors count as well.
  board.Selected = Milestone(m2);
  bool prepared = false;
  auto opened = Open(TKind::Bottleneck, prepared);
  ASSERT_TRUE(prepared);
  // The static cast holds because Open creates exactly this class for the kind asked for.
  auto* dialog = static_cast<TBottleneckDialog*>(opened.get());
  dialog->show();
  dialog->cbFastMode->setChecked(true);
  dialog->bStartClick();
  // Starting switches to the list at once, before any notice has been delivered.
  EXPECT_EQ(dialog->TabControl->currentWidget(), dialog->TabItemList);
  EXPECT_EQ(dialog->StepTotal, 3);
  dispatcher->Pump();
  // Delivers events that Qt has posted but not yet handled, so that the picture shows the widgets
  // in their final state.
  QCoreApplication::sendPostedEvents();
  test::SaveShotIfAsked(*dialog, "bottleneck-result");
  EXPECT_TRUE(dialog->isVisible());
  // Three activities and one further step give four. The seconds are zero because of the fixed
  // clock.
  EXPECT_EQ(dialog->lProgress->text(), QStringLiteral("Analysis Completed. (4 / 4 steps in 0 s)"));
  EXPECT_TRUE(dialog->lProgress->font().bold());
  EXPECT_TRUE(dialog->LayoutStart->isHidden());
  EXPECT_TRUE(dialog->LayoutProgress->isHidden());
  // Asserted because the loop below reads exactly these rows. Columns 2, 3 and 5 are checked by
  // their unit only, as their numbers come from the analysis.
  ASSERT_EQ(dialog->ResultGrid->RowCount(), 3);
  std::vector<QString> names;
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    names.push_back(dialog->ResultGrid->CellText(0, row));
    EXPECT_EQ(dialog->ResultGrid->CellText(1, row), QStringLiteral("Apollo"));
    EXPECT_TRUE(dialog->ResultGrid->CellText(2, row).endsWith(QStringLiteral(" %")));
    EXPECT_TRUE(dialog->ResultGrid->CellText(3, row).endsWith(QStringLiteral(" days")));
    EXPECT_TRUE(dialog->ResultGrid->CellText(5, row).endsWith(QStringLiteral(" h")));
  }
  // The rows are in the order of their results, so the names are sorted before they are compared
  // with a fixed list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Build"), QStringLiteral("Specify"), QStringLiteral("Test")}));
  // Best bottleneck first.
  const auto& items = *ActiveBottleneckAnalysis.Items;
  // Neighbours are compared, each with the one before it. Equal ratios are allowed.
  for (size_t i = 1; i < items.size(); ++i) {
    EXPECT_GE(items[i - 1]->BottleneckResultRatio, items[i]->BottleneckResultRatio);
  }
  // The fast mode ticked before the start is recorded with the result as mode 1.
  EXPECT_EQ(ActiveBottleneckAnalysis.Mode, 1);
  // A double-click hands the row's activity to the board and closes.
  std::shared_ptr<INorvanePTActNode> chosen;
  dialog->SelectNodeCallback = [&](const std::shared_ptr<INorvanePTActNode>& Node) { chosen = Node; };
  // The arguments are column 0 and row 1. The second row is used, so a handler that ignored the
  // row would be noticed.
  dialog->ResultGridCellDblClick(0, 1);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(QString::fromStdString(chosen->GetActItem()->GetActName()), dialog->ResultGrid->CellText(0, 1));
  EXPECT_EQ(dialog->result(), kNorvaneAnalysisDialog_Aborted);
}

TEST_F(AnalysisDialogsTest, KeyPersonFillsItsGridsAndPiesAndShowsTheResultAgainAtTheNextOpening) {
  bool prepared = false;
  auto opened = Open(TKind::KeyPerson, prepared);
  ASSERT_TRUE(prepared);
  auto* dialog = static_cast<TKeyPersonDialog*>(opened.get());
  EXPECT_TRUE(dialog->LayoutMode->isHidden());
  EXPECT_EQ(dialog->TabControl->currentWidget(), dialog->TabItemInfo);
  dialog->show();
  dialog->bStartClick();
  // The steps here are persons, not activities: Ann and Bo make two, and one more step gives the
  // total of three.
  EXPECT_EQ(dialog->StepTotal, 2);
  EXPECT_EQ(dialog->lProgress->text(), QStringLiteral("0 / 3"));
  // The choice of prio point is locked during the run, so the dialog cannot point to a different
  // milestone than the one being analysed.
  EXPECT_FALSE(dialog->cbPrioPoint->isEnabled());
  dispatcher->Pump();
  EXPECT_EQ(dialog->lProgress->text(), QStringLiteral("Analysis Completed. (3 / 3 steps in 0 s)"));
  EXPECT_EQ(dialog->TabControl->currentWidget(), dialog->TabItemKeyPerson);

  ASSERT_EQ(dialog->ResultGrid->RowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    const QString initials = dialog->ResultGrid->CellText(0, row);
    // Either person may come first, since the order follows the calculated result. The texts are
    // checked for their form and not for a number.
    EXPECT_TRUE(initials == QStringLiteral("AA") || initials == QStringLiteral("BB"));
    EXPECT_TRUE(dialog->ResultGrid->CellText(1, row).startsWith(QStringLiteral("   ")));
    EXPECT_TRUE(dialog->ResultGrid->CellText(2, row).endsWith(QStringLiteral(" %")));
    EXPECT_TRUE(dialog->ResultGrid->CellText(3, row).endsWith(QStringLiteral(" h")));
  }
  // Bo carries twice Ann's work on the way to the milestone: he comes first on the work tab.
  ASSERT_EQ(dialog->GridWork->RowCount(), 2);
  EXPECT_EQ(dialog->GridWork->CellText(0, 0), QStringLiteral("BB"));
  EXPECT_EQ(dialog->GridWork->CellText(0, 1), QStringLiteral("AA"));
  // value(0) returns null for an empty list and the cast passes that on, so a chart without a
  // series fails at the assertion below instead of crashing.
  auto* workPie = qobject_cast<QPieSeries*>(dialog->AssignedWorkPieLayout->chart()->series().value(0));
  ASSERT_NE(workPie, nullptr);
  EXPECT_EQ(workPie->count(), 2);
  EXPECT_EQ(dialog->AssignedWorkPieLayout->height(), 200);
  // A click shows the pie's marks, a second hides them.
  EXPECT_FALSE(workPie->slices().first()->isLabelVisible());
  // The click handler is called directly and has to work as a switch: the marks start hidden,
  // appear, and are hidden again.
  dialog->AssignedWorkPieLayoutClick();
  EXPECT_TRUE(workPie->slices().first()->isLabelVisible());
  dialog->AssignedWorkPieLayoutClick();
  EXPECT_FALSE(workPie->slices().first()->isLabelVisible());
  // Both work types, the child named under its parent, most work first.
  ASSERT_EQ(dialog->GridWorkType->RowCount(), 2);
  EXPECT_EQ(dialog->GridWorkType->CellText(0, 0), QStringLiteral("Development"));
  EXPECT_EQ(dialog->GridWorkType->CellText(0, 1), QStringLiteral("Development / Testing"));
  EXPECT_TRUE(dialog->GridWorkType->CellText(7, 0).endsWith(QStringLiteral(" h")));
  auto* workTypePie = qobject_cast<QPieSeries*>(dialog->WorkTypePieLayout->chart()->series().value(0));
  ASSERT_NE(workTypePie, nullptr);
  // One slice for each row of the work type grid, and so for each work type in the plan.
  EXPECT_EQ(workTypePie->count(), 2);

  // Closing after the run keeps the result; the next opening shows it with its time.
  dialog->bStopClick();
  EXPECT_TRUE(NorvaneAnalysis_HasKeyPersonResult(Milestone(m1).get()));
  bool again = false;
  auto reopened = Open(TKind::KeyPerson, again);
  ASSERT_TRUE(again);
  auto* second = static_cast<TKeyPersonDialog*>(reopened.get());
  // Only the beginning and end of the text are compared, which leaves out how date and time are
  // written.
  EXPECT_TRUE(second->lExistingAnalysis->text().startsWith(QStringLiteral("Last analysis was done ")));
  EXPECT_TRUE(second->lExistingAnalysis->text().endsWith(QStringLiteral(" and took 0 s.")));
  // The progress line stays empty for a complete result that belongs to the chosen prio point. It
  // is used for the two special cases, incomplete results and results of another point.
  EXPECT_EQ(second->lProgress->text(), QString());
  EXPECT_EQ(second->ResultGrid->RowCount(), 2);
  EXPECT_EQ(second->GridWork->RowCount(), 2);
  EXPECT_EQ(second->TabControl->currentWidget(), second->TabItemKeyPerson);
  // Chosen for another prio point, the grids say whose result they show.
  board.Selected = Milestone(m2);
  // The stored result still belongs to "Design done" while "Launch" is selected. The grids may
  // show it, but there must be no claim of an earlier run for "Launch".
  auto other = Open(TKind::KeyPerson, again);
  EXPECT_EQ(other->lProgress->text(), QStringLiteral("Result of previous analysis for Apollo - Design done"));
  EXPECT_EQ(other->lExistingAnalysis->text(), QString());
}

// --- Leaving a run ---

// Exit during a run returns before the run has even started its coordinator: the main thread
// waits for nothing. The run's instance is freed when its end notice arrives later.
TEST_F(AnalysisDialogsTest, ExitDuringARunStopsItWithoutWaitingAndFreesItsInstanceAtItsEnd) {
  // Keeps a second reference to the executor in the test, which is needed both to release the jobs
  // and to count who still holds it.
  auto executor = std::make_shared<HeldExecutor>();
  NorvaneAnalysis_SetRunExecutor(executor);
  for (TKind kind : {TKind::Criticality, TKind::Bottleneck, TKind::KeyPerson}) {
    SCOPED_TRACE(KindName(kind));
    bool prepared = false;
    auto dialog = Open(kind, prepared);
    ASSERT_TRUE(prepared);
    int refreshes = 0;
    dialog->RefreshCallback = [&] { ++refreshes; };
    dialog->show();
    dialog->bStartClick();
    ASSERT_TRUE(dialog->SchedulerIsRunning);
    // Proves that the run is really under way but stuck at its first job. If Exit waited for the
    // run, the test would hang at the next line.
    ASSERT_TRUE(executor->HoldsJobs());
    dialog->bStopClick();
    EXPECT_EQ(dialog->result(), kNorvaneAnalysisDialog_Aborted);
    EXPECT_FALSE(dialog->isVisible());
    // This one refresh comes from Exit itself. No notice can have caused it, as the dispatcher is
    // not pumped inside the loop.
    EXPECT_EQ(refreshes, 1);
    // Exit leaves the job where it is and does not take it back. The run will still start later
    // and has to find out by itself that it was stopped.
    EXPECT_TRUE(executor->HoldsJobs());
    // Exit unhooks the run from the global state at once, although the run has not ended, so a new
    // analysis could be started in the meantime.
    EXPECT_EQ(ActiveCriticalityAnalysis.Scheduler, nullptr);
    EXPECT_EQ(ActiveBottleneckAnalysis.Scheduler, nullptr);
    EXPECT_EQ(ActiveKeyPersonAnalysis.Scheduler, nullptr);
    // The key-person and criticality lists are emptied by an abort. The bottleneck list is
    // deliberately not checked here, because it is kept and looked at after the loop.
    if (kind == TKind::KeyPerson) {
      EXPECT_TRUE(ActiveKeyPersonAnalysis.Items->empty());
    }
    if (kind == TKind::Criticality) {
      EXPECT_TRUE(ActiveCriticalityAnalysis.Items->empty());
    }
    // The dialog is destroyed while its run is still pending, so the notices that arrive after
    // Release have no dialog left to go to.
    dialog.reset();
  }
  // The three runs go on to their ends; each end notice frees its instance (which holds the
  // executor), and no notice reaches a dialog that is gone.
  executor->Release();
  // The two remaining owners are the local variable and the registration made by SetRunExecutor.
  // The lambda captures by reference and adds none, so a higher count means that a run's instance
  // is still alive.
  EXPECT_TRUE(dispatcher->PumpUntil([&] { return executor.use_count() == 2; }, 30000));
  // No further notice may be waiting once the three instances are gone.
  EXPECT_EQ(dispatcher->Pending(), 0U);

  // The partial bottleneck result stays and is shown as incomplete.
  bool prepared = false;
  auto reopened = Open(TKind::Bottleneck, prepared);
  ASSERT_TRUE(prepared);
  auto* bottleneck = static_cast<TBottleneckDialog*>(reopened.get());
  EXPECT_EQ(bottleneck->lProgress->text(), QStringLiteral("INCOMPLETE RESULTS"));
  EXPECT_EQ(bottleneck->TabControl->currentWidget(), bottleneck->TabItemList);
  // The three activities are listed although none was calculated, so score and difference show a
  // dash in place of a number.
  ASSERT_EQ(bottleneck->ResultGrid->RowCount(), 3);
  EXPECT_EQ(bottleneck->ResultGrid->CellText(2, 0), QStringLiteral("-"));
  EXPECT_EQ(bottleneck->ResultGrid->CellText(3, 0), QStringLiteral("-"));
}

TEST_F(AnalysisDialogsTest, ClosingTheWindowDuringARunAsksFirstAndStopsTheRunOnYes) {
  auto executor = std::make_shared<HeldExecutor>();
  NorvaneAnalysis_SetRunExecutor(executor);
  bool prepared = false;
  auto dialog = Open(TKind::KeyPerson, prepared);
  ASSERT_TRUE(prepared);
  dialog->show();
  dialog->bStartClick();
  // The answer is laid down before the question is asked, because close returns only after the
  // question has been answered.
  messages->Answer(TQuillonMessageButton::No);
  // With No the close event is refused: the window stays and the run goes on, as the checks below
  // require.
  dialog->close();
  ASSERT_EQ(messages->Shown().size(), 1U);
  EXPECT_EQ(messages->Shown()[0].Text, QStringLiteral("Do you want to abort the running analysis?"));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->SchedulerIsRunning);
  messages->Answer(TQuillonMessageButton::Yes);
  // Escape takes another way into the dialog than the window's close button, and it has to ask the
  // same question.
  dialog->reject();  // Escape
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->SchedulerIsRunning);
  EXPECT_EQ(dialog->result(), kNorvaneAnalysisDialog_Aborted);
  EXPECT_EQ(ActiveKeyPersonAnalysis.Scheduler, nullptr);
  executor->Release();
  // The released job runs on a detached thread. Waiting here for the run's end keeps that thread
  // from working on a plan that the fixture is about to destroy.
  EXPECT_TRUE(dispatcher->PumpUntil([&] { return executor.use_count() == 2; }, 30000));
}

TEST_F(AnalysisDialogsTest, AFailedRunShowsItsErrorAndLetsTheUserStartAgain) {
  NorvaneAnalysis_SetRunExecutor(std::make_shared<NoThreadExecutor>());
  for (TKind kind : {TKind::Criticality, TKind::Bottleneck, TKind::KeyPerson}) {
    SCOPED_TRACE(KindName(kind));
    messages->ClearShown();
    bool prepared = false;
    auto dialog = Open(kind, prepared);
    ASSERT_TRUE(prepared);
    dialog->show();
    // The executor throws as soon as it is given the coordinator's job, yet the click itself must
    // not throw. The failure is turned into a message and is expected after the dispatcher has
    // been pumped.
    dialog->bStartClick();
    dispatcher->Pump();
    ASSERT_EQ(messages->Shown().size(), 1U);
    EXPECT_EQ(messages->Shown()[0].Kind, TQuillonMessageKind::Error);
    // The text is put together from the dialog's opening words, the step that failed and the
    // exception's own text.
    EXPECT_EQ(messages->Shown()[0].Text, QStringLiteral("The analysis failed: coordinator did not start: no thread"));
    EXPECT_EQ(dialog->lProgress->text(), QStringLiteral("The analysis failed."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->SchedulerIsRunning);
    // A failure leaves the dialog open with the start button usable again, unlike an abort, which
    // closes it.
    EXPECT_TRUE(dialog->bStart->isEnabled());
  }
}

// --- Texts ---

TEST_F(AnalysisDialogsTest, ResultCellsFollowTheScoresRoundingAndMarkRowsWithoutAResult) {
  struct Case {
    std::string name;
    bool calculated;
    float ratio;
    float days;
    QString score;
    QString difference;
  };
  // The ratio is shown as a percentage with halves rounded to the even number: 0.125 is 12.5 % and
  // shows 12 %. A difference of -0.5 days becomes "0 days", without a minus sign. Without a result
  // both cells show a dash, even though the numbers are zero.
  const std::vector<Case> bottleneckCases{{"OneAndAHalf", true, 1.5F, -2.4F, QStringLiteral("150 %"), QStringLiteral("-2 days")},
                                          {"HalfToEven", true, 0.125F, -0.5F, QStringLiteral("12 %"), QStringLiteral("0 days")},
                                          {"NotCalculated", false, 0, 0, QStringLiteral("-"), QStringLiteral("-")}};
  // The first activity in the list is "Specify", which is Ann's. This explains the "AA" expected
  // in column 4.
  auto act = std::static_pointer_cast<INorvanePTActNode>(Node(plan->Store()->GetActList().front()->GetActId(), NPTNODE_ACT));
  for (const Case& c : bottleneckCases) {
    SCOPED_TRACE(c.name);
    auto item = std::make_shared<TNorvaneAnalysis_BottleneckItem>();
    item->Node = act;
    item->ResultCalculated = c.calculated;
    item->BottleneckResultRatio = c.ratio;
    item->BottleneckResultDays = c.days;
    // The result is put into the global store by hand, with no run behind it. This way the exact
    // ratio and days can be chosen, and the dialog reads them when it is prepared.
    ActiveBottleneckAnalysis.PrioPointNode = Milestone(m1);
    ActiveBottleneckAnalysis.Items = std::make_shared<TNorvaneAnalysis_BottleneckItemList>(
        TNorvaneAnalysis_BottleneckItemList{item});
    TBottleneckDialog dialog;
    dialog.DR = plan->Store();
    ASSERT_TRUE(dialog.PrepareDialogForPrioPoint(Milestone(m1)));
    EXPECT_EQ(dialog.ResultGridGetValue(2, 0), c.score);
    EXPECT_EQ(dialog.ResultGridGetValue(3, 0), c.difference);
    EXPECT_EQ(dialog.ResultGridGetValue(4, 0), QStringLiteral("AA"));
  }
  // The score is ten times the ratio with the sign turned, as a percentage: -0.05 gives 50 % and
  // 0.03 gives -30 %. A half goes to the even number, so -0.0625 gives 62 %. The difference field
  // is left empty because this loop does not use it.
  const std::vector<Case> keyPersonCases{{"FivePercentEarlier", true, -0.05F, -1, QStringLiteral("50 %"), {}},
                                         {"HalfToEven", true, -0.0625F, -1, QStringLiteral("62 %"), {}},
                                         {"Later", true, 0.03F, 1, QStringLiteral("-30 %"), {}},
                                         {"NotCalculated", false, 0, 0, QStringLiteral("-"), {}}};
  for (const Case& c : keyPersonCases) {
    SCOPED_TRACE(c.name);
    auto item = std::make_shared<TNorvaneAnalysis_KeyPersonItem>();
    item->Person = ann;
    item->ResultCalculated = c.calculated;
    item->KeyPersonResultRatio = c.ratio;
    // Halfway on purpose: 12.5 hours have to show as 12 by the same rounding to even.
    item->PrjP50 = 12.5F;
    ActiveKeyPersonAnalysis.PrioPointNode = Milestone(m1);
    ActiveKeyPersonAnalysis.Items = std::make_shared<TNorvaneAnalysis_KeyPersonItemList>(
        TNorvaneAnalysis_KeyPersonItemList{item});
    TKeyPersonDialog dialog;
    dialog.DR = plan->Store();
    ASSERT_TRUE(dialog.PrepareDialog(Milestone(m1)));
    EXPECT_EQ(dialog.ResultGridGetValue(1, 0), QStringLiteral("   Ann Alder"));
    EXPECT_EQ(dialog.ResultGridGetValue(2, 0), c.score);
    // The result grid hides the hours of a person without a result, while the work grid checked
    // next shows the same hours in either case.
    EXPECT_EQ(dialog.ResultGridGetValue(3, 0), c.calculated ? QStringLiteral("12 h") : QStringLiteral("-"));
    EXPECT_EQ(dialog.GridWorkGetValue(4, 0), QStringLiteral("12 h"));
    // A stored result without its instance is incomplete.
    EXPECT_EQ(dialog.lProgress->text(), QStringLiteral("INCOMPLETE RESULTS"));
  }
}

TEST_F(AnalysisDialogsTest, ResultRowsAreOrderedCalculatedFirstThenByScore) {
  auto person = [&](const std::string& initials, const std::string& first, const std::string& last) {
    return AddPerson(initials, first, last);
  };
  struct Row {
    std::shared_ptr<TNorvanePersonsItem> person;
    bool calculated;
    float ratio;
    float days;
  };
  auto zed = person("ZZ", "Zed", "Adams");
  auto amy = person("AM", "Amy", "Adams");
  // Each pair of neighbours in the expected order is decided by another rule. The uncalculated row
  // is put first and the winner last, so a list left unsorted would fail. Ann's zero ratio marks a
  // missing result and not a score.
  const std::vector<Row> rows{{ann, false, 0, 0}, {bo, true, -0.01F, -1}, {zed, true, -0.2F, -3},
                              {amy, true, -0.2F, -3}, {person("CC", "Cy", "Cole"), true, -0.2F, -4}};
  TNorvaneAnalysis_KeyPersonItemList items;
  for (const Row& r : rows) {
    auto item = std::make_shared<TNorvaneAnalysis_KeyPersonItem>();
    item->Person = r.person;
    item->ResultCalculated = r.calculated;
    item->KeyPersonResultRatio = r.ratio;
    item->KeyPersonResultDays = r.days;
    items.push_back(item);
  }
  NorvaneKeyPersondialog_SortItems(items);
  std::vector<std::string> order;
  // The initials are collected because two persons share the last name Adams and could not be told
  // apart by it.
  for (const auto& item : items) order.push_back(item->Person->GetInitials());
  // Most critical first; equal scores by difference, then last and first name; no result last.
  EXPECT_EQ(order, (std::vector<std::string>{"CC", "AM", "ZZ", "BB", "AA"}));

  struct Act {
    std::string name;
    bool calculated;
    float ratio;
    float days;
  };
  // Here the larger ratio comes first, so "Late" with 2 leads, whereas key persons are ordered
  // from the most negative ratio. "Early" wins among the equal ratios through its -3 days, and the
  // names decide between the remaining three.
  const std::vector<Act> acts{{"zeta", true, 0.5F, -1}, {"Alpha", true, 0.5F, -1}, {"beta", true, 0.5F, -1},
                              {"Open", false, 0, 0},     {"Late", true, 2, -1},     {"Early", true, 0.5F, -3}};
  std::vector<int32_t> actIds;
  // The new activities are kept by id, because their nodes do not exist until the tree has been
  // built again.
  for (const Act& a : acts) actIds.push_back(AddAct(projectId, a.name, 4, 8, ann->GetPersonID())->GetActId());
  // The tree from SetUp was built before these activities were added, so looking them up in it
  // would give null.
  tree = TNorvaneProjectTree::Create(plan);
  tree->BuildFullTree();
  TNorvaneAnalysis_BottleneckItemList bottlenecks;
  for (size_t i = 0; i < acts.size(); ++i) {
    const Act& a = acts[i];
    auto item = std::make_shared<TNorvaneAnalysis_BottleneckItem>();
    item->Node = std::static_pointer_cast<INorvanePTActNode>(Node(actIds[i], NPTNODE_ACT));
    ASSERT_TRUE(item->Node);
    item->ResultCalculated = a.calculated;
    item->BottleneckResultRatio = a.ratio;
    item->BottleneckResultDays = a.days;
    bottlenecks.push_back(item);
  }
  // Sorts the list in place. The names are read back through the nodes, which shows that each item
  // moved together with its own activity.
  NorvaneBottleneckDialog_SortItems(bottlenecks);
  std::vector<std::string> names;
  for (const auto& item : bottlenecks) names.push_back(item->Node->GetActItem()->GetActName());
  EXPECT_EQ(names, (std::vector<std::string>{"Late", "Early", "Alpha", "beta", "zeta", "Open"}));
}

TEST_F(AnalysisDialogsTest, TheInformationTextsEndWithTheirManualSectionAndHelpOpensIt) {
  struct Case {
    std::string name;
    QString text;
    QString fragment;
  };
  // The texts are taken from free functions, so no dialog is needed for this part.
  const std::vector<Case> cases{{"Criticality", NorvaneCriticalityDialog_InfoText(), QStringLiteral("criticality_analysis")},
                                {"Bottleneck", NorvaneBottleneckDialog_InfoText(), QStringLiteral("bottleneck_analysis")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.text.startsWith(QStringLiteral("# Information: ") + QString::fromStdString(c.name) +
                                  QStringLiteral(" Analysis\n")));
    // The link joins the address set in SetUp with the section's fragment, and it has to be the
    // very end of the text including the line break.
    EXPECT_TRUE(c.text.endsWith(QStringLiteral("[Manual Section](https://help.example.org/help/#") + c.fragment +
                                QStringLiteral(")\n")));
  }
  std::vector<QUrl> opened;
  for (TKind kind : {TKind::Criticality, TKind::Bottleneck, TKind::KeyPerson}) {
    bool prepared = false;
    auto dialog = Open(kind, prepared);
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(dialog->iHelp->isHidden());
    // Replaces the opening of a page, so the click records the address and starts no browser.
    dialog->OpenHelp = [&](const QUrl& Url) { opened.push_back(Url); };
    dialog->iHelp->click();
  }
  // One address for each kind in the order of the loop. It also shows that a click opens exactly
  // one page.
  EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(QStringLiteral("https://help.example.org/help/#criticality_analysis")),
                                       QUrl(QStringLiteral("https://help.example.org/help/#bottleneck_analysis")),
                                       QUrl(QStringLiteral("https://help.example.org/help/#keyperson_analysis"))}));
  // Without a help address there is no link and no help button.
  NorvaneAnalysisDialog_SetHelpAddress(QUrl());
  EXPECT_FALSE(NorvaneCriticalityDialog_InfoText().contains(QStringLiteral("Manual Section")));
  bool prepared = false;
  auto dialog = Open(TKind::KeyPerson, prepared);
  EXPECT_TRUE(dialog->iHelp->isHidden());
}

// --- The sample portfolio ---

// The key-person dialog on the demo edition's portfolio, as a planner sees it: run to its end and
// looked at on every tab (screenshots when QUILLON_DIALOG_SHOTS is set).
// The person symbol stays inside its cell, clear of the row lines above and below, at every row
// height the grids use.
TEST(AnalysisCellDrawingTest, APersonSymbolFitsInsideItsRow) {
  for (const int rowHeight : {16, 22, 30}) {
    SCOPED_TRACE(rowHeight);
    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The cell lies away from the edges of the image, even at the largest height, where it ends at
    // row 49 of 80. Paint that leaves the cell on any side still lands in the image and is found.
    const QRect cell(10, 20, 90, rowHeight);
    {
      // The painter lives in its own block, so it has finished with the image before the pixels
      // are read.
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      NorvaneAnalysisCell_DrawPersonSymbol(painter, cell, Qt::black);
    }
    int painted = 0;
    // Start values outside the image, so the first painted pixel replaces both. If nothing is
    // painted they would pass the two edge checks, and the count of painted pixels has to catch
    // that case.
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Anything that is not pure white counts as painted, including the pale edge pixels left
        // by antialiasing.
        if (image.pixel(x, y) == QColor(Qt::white).rgb()) continue;
        ++painted;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        EXPECT_TRUE(cell.contains(x, y)) << "painted outside the cell at " << x << "," << y;
      }
    }
    EXPECT_GT(painted, rowHeight) << "no symbol drawn";
    // Strictly greater, so the cell's first row of pixels has to stay free, and the check below
    // asks the same of its last row.
    EXPECT_GT(top, cell.top()) << "the symbol touches the line above";
    EXPECT_LT(bottom, cell.bottom()) << "the symbol touches the line below";
  }
}

TEST(AnalysisDialogsSampleTest, KeyPersonAnalysisOfASamplePrioPointFillsEveryTab) {
  // This test does not use the fixture, so it installs its own dispatcher, message service and
  // executor. The clock is not fixed, which is why only the start of the completion text is
  // compared further down.
  test::DispatcherScope dispatcher;
  auto messages = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard(messages);
  NorvaneAnalysis_SetRunExecutor(std::make_shared<TNorvaneInlineExecutor>());
  InitSystemConfigDefaults();
  test::SampleDataWorkstation station;
  auto registry = station.Station->Registry;

  // The first open prio point of an active project, by priority.
  std::shared_ptr<INorvanePTMilestoneNode> prioPoint;
  // The sample data may change, so the point is searched for by its properties and not by a name
  // or id. Points that the dialog would not accept are skipped before the priorities are compared.
  for (const auto& milestone : registry->GetMilestonesList()) {
    if (!milestone->GetPriopoint() || milestone->GetMilestoneReached() || milestone->GetIsDeleted()) continue;
    const auto project = registry->GetProjectsItem(milestone->GetPrjId());
    if (!project || project->GetPrjStatus() != PRJSTATUS_ACTIVE) continue;
    // Keeps the lowest number found so far. With equal priorities the earlier entry stays, because
    // the comparison includes equality.
    if (prioPoint && prioPoint->GetMilestoneItem()->GetPriority() <= milestone->GetPriority()) continue;
    std::shared_ptr<INorvanePTNode> node;
    // A candidate counts only if the tree has a node for it, as the dialog needs the node and not
    // the item.
    if (station.Tree()->FindChild(milestone->GetMilestoneId(), NPTNODE_MILESTONE, node) && node) {
      prioPoint = std::static_pointer_cast<INorvanePTMilestoneNode>(node);
    }
  }
  ASSERT_TRUE(prioPoint);

  TKeyPersonDialog dialog;
  dialog.DR = registry;
  dialog.SelectedNode = prioPoint;
  ASSERT_TRUE(dialog.PrepareDialog(prioPoint));
  dialog.show();
  test::SaveShotIfAsked(dialog, "keyperson-prepared");
  dialog.cbFastMode->setChecked(true);
  dialog.bStartClick();
  // Guards the comparison with the row count below, which would also hold for an empty analysis
  // with no rows.
  ASSERT_GT(dialog.StepTotal, 0);
  dispatcher->Pump();
  EXPECT_TRUE(dialog.lProgress->text().startsWith(QStringLiteral("Analysis Completed. (")));
  // One step and one row for each person analysed, so a person missing from the grid would be
  // noticed.
  EXPECT_EQ(dialog.ResultGrid->RowCount(), dialog.StepTotal);
  EXPECT_GT(dialog.GridWork->RowCount(), 0);
  EXPECT_GT(dialog.GridWorkType->RowCount(), 0);
  // A failed run would have reported itself here with an error message.
  EXPECT_TRUE(messages->Shown().empty());
  for (int row = 0; row < dialog.ResultGrid->RowCount(); ++row) {
    // A dash marks a person without a result. None is allowed after a run that went to its end.
    EXPECT_NE(dialog.ResultGrid->CellText(2, row), QStringLiteral("-"));
  }
  QCoreApplication::sendPostedEvents();
  test::SaveShotIfAsked(dialog, "keyperson-result");
  // Each tab is brought to the front before its picture is taken, as only the current page of a
  // tab widget is visible. The pie's marks are switched on for this one.
  dialog.TabControl->setCurrentWidget(dialog.TabItemWork);
  dialog.AssignedWorkPieLayoutClick();
  test::SaveShotIfAsked(dialog, "keyperson-work");
  dialog.TabControl->setCurrentWidget(dialog.TabItemWorkType);
  test::SaveShotIfAsked(dialog, "keyperson-worktypes");
  dialog.TabControl->setCurrentWidget(dialog.TabItemInfo);
  test::SaveShotIfAsked(dialog, "keyperson-info");
  // Both settings are global and would otherwise carry over into later tests. The results are
  // dropped while the sample data they were made from still exists.
  NorvaneAnalysis_FinalizeStore();
  NorvaneAnalysis_SetRunExecutor(nullptr);
}

}  // namespace
}  // namespace quillon
