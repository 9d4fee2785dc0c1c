// The activity status report form on a real registry over a SQLite file: the choices and heights,
// the proposed estimate, the limits of the edits, wheel steps, and what Update stores.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/db/Query.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneActStatusUpdate.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "support/TestDatabase.h"
#include "widgets/TNorvane_TimeRangeTrackBar.h"
#include "widgets/activityreport/StatusChoiceCircle.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;

// Kept outside the fixture because the callback that raises it is registered for the whole suite;
// SetUp puts it back to 0 before each test.
int completedEvents = 0;

// A plan of one project with one activity (estimate 10 to 20 hours, 4 hours reported since its last
// status report), read by a registry over a SQLite file, and the form on it.
class ActivityReportFormTest : public ::testing::Test {
 protected:
  // With these defaults the form proposes 10 - 4 = 6 and 20 - 4 = 16 hours, the figures many tests
  // expect.
  struct PlanOptions {
    bool ConnectedToPrioPoint = true;
    bool CurrentIsProjectManager = false;
    TNorvaneActStatus Status = ACTSTATUS_NORMAL;
    TNorvaneProjectStatus ProjectStatus = PRJSTATUS_ACTIVE;
    float P1 = 10;
    float P2 = 20;
    float PostReportWork = 4;
  };

  // The callback captures nothing and touches only the global counter, so it stays valid after any
  // single fixture object is gone.
  static void SetUpTestSuite() { RegisterGlobalCallback("ActCompleted", [](int32_t) { ++completedEvents; }); }

  void SetUp() override {
    station_ = std::make_unique<RegistryTestWorkstation>(file_.Params(), RegistryTestWorkstation::TSchema::Create);
    ASSERT_TRUE(station_->Registry->UpdateFromStorage(false));
    completedEvents = 0;
    // The recalculation flag is global and would carry over from an earlier test; some tests check
    // whether an update raises it.
    SetGlobalState(NorvaneGlobalState_RECALC, false);
  }

  void TearDown() override {
    // The form goes first because it was prepared with the station's registry; the station is
    // released last.
    form_.reset();
    ClearCurrentLogin();
    SetGlobalState(NorvaneGlobalState_RECALC, false);
    station_.reset();
  }

  TNorvaneDataRegistry& Registry() { return *station_->Registry; }

  // Builds and saves the plan, logs a user in and finds the activity's tree node. It must run
  // before OpenForm, which needs that node. It returns void because gtest's ASSERT macros require
  // it.
  void MakePlan(const PlanOptions& options) {
    auto& r = Registry();
    manager_ = r.NewPersonsItem("PM");
    developer_ = r.NewPersonsItem("DV");
    auto project = r.NewProjectsItem(manager_);
    project->SetCategory(1);
    project->SetPrjStatus(options.ProjectStatus);
    project->SetPrjName("Harbour");
    act_ = r.NewActItem(project, "Paint the cranes", developer_, r.GetWorkTypeItem(1), nullptr);
    act_->SetTimeEst_P1(options.P1);
    act_->SetTimeEst_P2(options.P2);
    act_->SetStatus(options.Status);
    if (options.ConnectedToPrioPoint) {
      auto launch = r.NewMilestonesItem(project, "Launch", nullptr);
      launch->SetPriopoint(true);
      // This dependency is what makes the activity lead to a priority point, which changes the
      // statuses offered and whether an update asks for recalculation.
      ASSERT_NE(r.NewDependenciesItem(act_, launch), nullptr);
    }
    ASSERT_TRUE(r.SaveToStorageBlocking());
    // Set after the save, so that save does not include it. The form takes it from the item in
    // memory when it works out the proposed estimate.
    act_->SetPostReportWork(options.PostReportWork);
    // The login decides which statuses the form offers: the manager also gets Hidden.
    SetCurrentLogin(options.CurrentIsProjectManager ? "PM" : "DV", "harbour", false);
    SetCurrentUser(options.CurrentIsProjectManager ? manager_ : developer_);

    tree_ = TNorvaneProjectTree::Create(station_->Registry);
    tree_->BuildFullTree();
    std::shared_ptr<INorvanePTNode> node;
    // The form is given a tree node and not the activity itself, so the node is looked up by the
    // activity's id and cast to its own type.
    ASSERT_TRUE(tree_->FindChild(act_->GetActId(), NPTNODE_ACT, node));
    actNode_ = std::dynamic_pointer_cast<INorvanePTActNode>(node);
    ASSERT_NE(actNode_, nullptr);
  }

  // The form prepared and shown (not modal), with its queued calls run.
  void OpenForm() {
    form_ = std::make_unique<TQuillonActivityReportForm>();
    // Replaces the failure message and the beep with recorders, so a test can count them and no
    // dialog waits for an answer. The lambdas use the fixture, which outlives the form.
    form_->SetServices({.ShowSaveFailure = [this](QWidget*, const QString& text) { failures_.push_back(text); },
                        .Beep = [this] { ++beeps_; }});
    ASSERT_TRUE(form_->PrepareActivity(actNode_, station_->Registry));
    form_->show();
    QApplication::processEvents();
  }

  template <typename T>
  T* Find(const char* name) const {
    T* widget = form_->findChild<T*>(name);
    // EXPECT and not ASSERT, because the function returns a value. A wrong name is reported here
    // before the caller uses the null pointer.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QLineEdit* MinEdit() const { return Find<QLineEdit>("eMinTime"); }
  QLineEdit* P70Edit() const { return Find<QLineEdit>("eP70"); }
  TNorvane_TimeRangeTrackBar* TrackBar() const { return Find<TNorvane_TimeRangeTrackBar>("TimeRangeTrackBar"); }

  // Types the text into the edit and commits it with Return.
  void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // Selecting everything first makes the typed text replace the old text instead of being added
    // to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  // Collects the labels in the order of their numbers, which start at 1, so the expected lists
  // depend on order as well as content.
  std::vector<std::string> ShownChoices() const {
    std::vector<std::string> labels;
    for (int i = 1; i <= TQuillonActivityReportForm::kStatusCount; ++i) {
      // The bytes made by toUtf8 live until the end of the whole expression, so the pointer is
      // still valid while Find uses it.
      const QLabel* label = Find<QLabel>(QStringLiteral("lStatus%1").arg(i).toUtf8().constData());
      // isVisibleTo asks whether the label would show if the form were shown, so hidden choices
      // are left out even when the form itself is not on screen.
      if (label->isVisibleTo(form_.get())) labels.push_back(label->text().toStdString());
    }
    return labels;
  }

  // Finds the number of the label with this text and clicks the circle with the same number, so
  // tests can name a status without knowing its place.
  void ClickStatus(const char* label) {
    for (int i = 1; i <= TQuillonActivityReportForm::kStatusCount; ++i) {
      if (Find<QLabel>(QStringLiteral("lStatus%1").arg(i).toUtf8().constData())->text() == label) {
        QTest::mouseClick(Find<StatusChoiceCircle>(QStringLiteral("Circle%1").arg(i).toUtf8().constData()),
                          Qt::LeftButton);
        return;
      }
    }
    FAIL() << "no choice " << label;
  }

  void ClickUpdate() { QTest::mouseClick(Find<QPushButton>("bUpdate"), Qt::LeftButton); }

  // The stored status reports of the activity: NewState, TimeEst_P1, TimeEst_P2, Comment.
  struct StoredReport {
    int32_t NewState;
    double P1;
    double P2;
    std::string Comment;
  };
  // Reads the table with a query of its own instead of asking the registry, so the tests see what
  // was really stored and not what is held in memory.
  std::vector<StoredReport> StoredReports() const {
    db::Query query(file_.Connect());
    query.SetSQL("SELECT NewState, TimeEst_P1, TimeEst_P2, Comment FROM ActReport WHERE ActId = :P0 ORDER BY Date");
    query.SetParam("P0", db::Value(act_->GetActId()));
    query.Open();
    std::vector<StoredReport> reports;
    for (; !query.Eof(); query.Next()) {
      reports.push_back({query.FieldByName("NewState").AsInteger(), query.FieldByName("TimeEst_P1").AsFloat(),
                         query.FieldByName("TimeEst_P2").AsFloat(), query.FieldByName("Comment").AsString()});
    }
    return reports;
  }

  // Declared first and so destroyed last, after the members that work on this file.
  test::TempSqliteFile file_;
  test::DispatcherScope dispatcher_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> manager_;
  std::shared_ptr<INorvanePersonsItem> developer_;
  std::shared_ptr<INorvaneActItem> act_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::shared_ptr<INorvanePTActNode> actNode_;
  std::unique_ptr<TQuillonActivityReportForm> form_;
  std::vector<QString> failures_;
  int beeps_ = 0;
};

// One starting situation with the labels the form must then show, in order, and the form height
// that goes with them.
struct ChoiceCase {
  const char* Name;
  bool Connected;
  bool ProjectManager;
  TNorvaneActStatus Status;
  std::vector<std::string> Choices;
  int Height;
};

class ActivityReportChoicesTest : public ActivityReportFormTest,
                                  public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ActivityReportChoicesTest, OffersTheStatusesThatApplyAndSizesTheForm) {
  const ChoiceCase& c = GetParam();
  MakePlan({.ConnectedToPrioPoint = c.Connected, .CurrentIsProjectManager = c.ProjectManager, .Status = c.Status});
  OpenForm();
  EXPECT_EQ(ShownChoices(), c.Choices);
  EXPECT_EQ(form_->height(), c.Height);
  EXPECT_EQ(form_->width(), 700);
  // The form opens on the status the activity already has.
  EXPECT_EQ(form_->NewStatus(), c.Status);
}

// The height is 404 for three choices and grows by 40 for each further one: 444 for four, 484 for
// five. The risk choice comes with a priority point. Ongoing is offered without one, or when it is
// already the status. Hidden is for the manager, or for an activity that is hidden already, and
// then Active is left out.
INSTANTIATE_TEST_SUITE_P(
    Choices, ActivityReportChoicesTest,
    ::testing::Values(
        ChoiceCase{"NotLeadingToAPriorityPoint", false, false, ACTSTATUS_NORMAL,
                   {"Active", "Completed", "Ongoing"}, 404},
        ChoiceCase{"NotLeadingToAPriorityPointForTheManager", false, true, ACTSTATUS_NORMAL,
                   {"Active", "Completed", "Ongoing", "Hidden"}, 444},
        ChoiceCase{"LeadingToAPriorityPoint", true, false, ACTSTATUS_NORMAL,
                   {"Active", "Completed", "Completed, with risk for additional work"}, 404},
        ChoiceCase{"OngoingLeadingToAPriorityPointForTheManager", true, true, ACTSTATUS_ONGOING,
                   {"Active", "Completed", "Completed, with risk for additional work", "Ongoing", "Hidden"}, 484},
        ChoiceCase{"HiddenKeepsItsOwnChoice", false, false, ACTSTATUS_HIDDEN,
                   {"Completed", "Ongoing", "Hidden"}, 404}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.Name); });

TEST_F(ActivityReportFormTest, ProposesTheEstimateLessTheWorkReportedSince) {
  MakePlan({});
  OpenForm();
  EXPECT_EQ(MinEdit()->text(), "6");
  EXPECT_EQ(P70Edit()->text(), "16");
  EXPECT_FLOAT_EQ(TrackBar()->LowValue(), 6);
  EXPECT_FLOAT_EQ(TrackBar()->HighValue(), 16);
  const TQuillonReportTimeInfoPlotData& plot = form_->InfoPlotData();
  EXPECT_TRUE(plot.DrawPlot);
  EXPECT_FLOAT_EQ(plot.Scale, 2);
  // The expected work lies 0.8305835 of the way from 6 to 16: 6 + 8.305835 = 14.305835, which the
  // label below shows as 14.
  EXPECT_NEAR(plot.LeftExp, 6 + 10 * 0.8305835, 1e-4);
  EXPECT_EQ(Find<QLabel>("lExpectedLeftText")->text(), "Expected work left: 14 hours");
  EXPECT_EQ(Find<QLabel>("lActivityName")->text(), "Paint the cranes");
}

TEST_F(ActivityReportFormTest, CompletedZeroesAndLocksTheEstimateAndActiveRestoresIt) {
  MakePlan({});
  OpenForm();
  // Completed means no work left, so both values become 0 and neither the edits nor the track bar
  // markers can change them.
  ClickStatus("Completed");
  EXPECT_EQ(form_->NewStatus(), ACTSTATUS_COMPLETED);
  EXPECT_EQ(MinEdit()->text(), "0");
  EXPECT_EQ(P70Edit()->text(), "0");
  EXPECT_FALSE(MinEdit()->isEnabled());
  EXPECT_FALSE(P70Edit()->isEnabled());
  EXPECT_TRUE(TrackBar()->LowLocked());
  EXPECT_TRUE(TrackBar()->HighLocked());

  // Only the minimum stays at 0. The upper value returns to 16, so the earlier estimate must be
  // kept while the edits show zeros.
  ClickStatus("Completed, with risk for additional work");
  EXPECT_EQ(MinEdit()->text(), "0");
  EXPECT_EQ(P70Edit()->text(), "16");
  EXPECT_TRUE(P70Edit()->isEnabled());
  EXPECT_FALSE(TrackBar()->HighLocked());

  // Going back to Active restores both values, even after two other choices in between.
  ClickStatus("Active");
  EXPECT_EQ(MinEdit()->text(), "6");
  EXPECT_EQ(P70Edit()->text(), "16");
  EXPECT_TRUE(MinEdit()->isEnabled());
  EXPECT_FALSE(TrackBar()->LowLocked());
}

// One entry typed into one edit: P70 picks the upper edit, otherwise the text goes into the
// minimum.
struct Typing {
  bool P70;
  const char* Text;
};

// Min, P70 and Beeps describe the state after the last step, not after each one.
struct LimitCase {
  const char* Name;
  std::vector<Typing> Steps;
  const char* Min;
  const char* P70;
  int Beeps;
};

class ActivityReportLimitsTest : public ActivityReportFormTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ActivityReportLimitsTest, KeepsTheEstimateWithinItsLimits) {
  const LimitCase& c = GetParam();
  MakePlan({});
  OpenForm();
  // Each step is committed with Return before the next, so the limits act on the result of the
  // step before.
  for (const Typing& step : c.Steps) Type(step.P70 ? P70Edit() : MinEdit(), QString::fromUtf8(step.Text));
  EXPECT_EQ(MinEdit()->text(), c.Min);
  EXPECT_EQ(P70Edit()->text(), c.P70);
  EXPECT_EQ(beeps_, c.Beeps);
}

// A minimum at or above the upper value lifts the upper to one more: 5 gives 6, and 998 gives 999.
// A colon separates a pair, so "1d:1w" sets both edits, a day counting 8 hours and a week 40. 1e39
// is too large for a float and becomes infinity; infinity minus infinity, or zero times infinity,
// is not a number. Such input costs one beep and leaves 6 and 16 in place.
INSTANTIATE_TEST_SUITE_P(
    Limits, ActivityReportLimitsTest,
    ::testing::Values(
        LimitCase{"MinimumAboveP70PushesP70Up", {{false, "1"}, {true, "3"}, {false, "5"}}, "5", "6", 0},
        LimitCase{"P70CappedAt999", {{true, "1000"}}, "6", "999", 0},
        LimitCase{"MinimumCappedAt998", {{false, "999"}}, "998", "999", 0},
        LimitCase{"UnitsAndPairsAreRead", {{false, "1d:1w"}}, "8", "40", 0},
        // P70 becomes 1.5 (the minimum plus one hour), shown without decimals.
        LimitCase{"OnlyValuesBelowOneHourKeepADecimal", {{false, "0,5"}, {true, "1.2"}}, "0.5", "2", 0},
        LimitCase{"InvalidTextBeepsAndKeepsTheValues", {{false, "3x"}}, "6", "16", 1},
        // Numbers nothing can be scheduled with are refused like any invalid text.
        LimitCase{"InfinityRefused", {{false, "1e39"}}, "6", "16", 1},
        LimitCase{"InfinityMinusInfinityRefused", {{true, "1e39-1e39"}}, "6", "16", 1},
        LimitCase{"HugeFactorOfZeroRefused", {{false, "0:*1e39"}}, "6", "16", 1}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.Name); });

struct StepCase {
  const char* Name;
  float Value;
  bool Up;
  float Expected;
};

class WheelStepTest : public ::testing::TestWithParam<StepCase> {};

// WheelStep is static, so no form or plan is needed to test it.
TEST_P(WheelStepTest, StepsBySizeAndRoundsDown) {
  EXPECT_FLOAT_EQ(TQuillonActivityReportForm::WheelStep(GetParam().Value, GetParam().Up), GetParam().Expected);
}

// The step depends on the value itself and not just on its size: 100 moves by 5 but 101 by 1, and
// 42 moves by 2 but 41 by 1. The result is rounded down: 39.5 + 1 = 40.5 becomes 40.
INSTANTIATE_TEST_SUITE_P(Steps, WheelStepTest,
                         ::testing::Values(StepCase{"HundredByFive", 100, true, 105},
                                           StepCase{"HundredAndOneByOne", 101, true, 102},
                                           StepCase{"FortyOneByOne", 41, true, 42},
                                           StepCase{"FortyTwoByTwo", 42, true, 44},
                                           StepCase{"HalvesRoundDown", 39.5f, true, 40},
                                           StepCase{"DownFromHundredFifteen", 115, false, 110},
                                           StepCase{"DownFromFortyFour", 44, false, 42}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.Name); });

TEST_F(ActivityReportFormTest, WheelAndArrowKeysStepTheEditUnderThem) {
  MakePlan({});
  OpenForm();
  // An angle of 120 is one notch of an ordinary wheel. The event is sent directly to the edit, so
  // the real mouse position plays no part.
  QWheelEvent up(QPointF(5, 5), MinEdit()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(MinEdit(), &up);
  EXPECT_EQ(MinEdit()->text(), "7");
  P70Edit()->setFocus();
  QTest::keyClick(P70Edit(), Qt::Key_Down);
  EXPECT_EQ(P70Edit()->text(), "15");
  // No widget has the focus when the test window is not active, so that case is accepted too.
  EXPECT_TRUE(P70Edit()->hasFocus() || !QApplication::focusWidget());
  EXPECT_FLOAT_EQ(form_->NewP70Time(), 15);
}

TEST_F(ActivityReportFormTest, UpdateQueuesTheReportSavesAndRecomputesThePlan) {
  MakePlan({});
  OpenForm();
  // The minimum goes in first; 12 is still below the proposed 16, so the upper value is not pushed
  // before 30 is typed.
  Type(MinEdit(), "12");
  Type(P70Edit(), "30");
  Find<QPlainTextEdit>("mComment")->setPlainText("Second coat needed");
  ClickUpdate();

  // Result 1 means the update was accepted; cancelling gives 2.
  EXPECT_EQ(form_->result(), 1);
  EXPECT_TRUE(failures_.empty());
  const auto reports = StoredReports();
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports[0].NewState, static_cast<int32_t>(ACTSTATUS_NORMAL));
  EXPECT_DOUBLE_EQ(reports[0].P1, 12);
  EXPECT_DOUBLE_EQ(reports[0].P2, 30);
  EXPECT_EQ(reports[0].Comment, "Second coat needed");
  EXPECT_DOUBLE_EQ(act_->GetTimeEst_P1(), 12);
  EXPECT_DOUBLE_EQ(act_->GetTimeEst_P2(), 30);
  // Computed from the new estimate: 30 - 12 = 18, so 12 + 14.950503 = 26.950503.
  EXPECT_NEAR(act_->GetTimeLeft_Exp(), 12 + 18 * 0.8305835, 1e-3);
  EXPECT_DOUBLE_EQ(act_->GetReportDate(), Today());
  // The project's distribution was recomputed from the new estimate.
  const auto project = Registry().GetProjectsItem(act_->GetPrjId());
  EXPECT_FALSE(project->GetTimeLeftDist().empty());
  // Raised because this activity leads to a priority point; the completion test without one
  // expects it to stay off.
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RECALC));
  EXPECT_EQ(completedEvents, 0);

  // Another workstation reads the new estimate.
  RegistryTestWorkstation other(file_.Params(), RegistryTestWorkstation::TSchema::Existing, 2);
  // A second registry on the same file has nothing of the first one's memory, so the 30 must come
  // from storage.
  ASSERT_TRUE(other.Registry->UpdateFromStorage(false));
  EXPECT_DOUBLE_EQ(other.Registry->GetActItem(act_->GetActId())->GetTimeEst_P2(), 30);
}

// The edits show whole hours; what is stored is the value typed or held, fraction and all.
struct FractionCase {
  const char* Name;
  float P1;
  float P2;
  // With 0 here the form offers P1 and P2 unchanged; otherwise it is taken off both.
  float PostReportWork;
  // Typed into the minimum and the P70 edit in turn (null: left alone).
  const char* Min;
  const char* P70;
  // How the typing ends before Update: Tab out of the P70 edit, nothing (Update reads what is
  // typed), or a click on the chosen status.
  enum class TEnd { Tab, Nothing, StatusClick } End;
  // These two are expected both in the stored report and in the activity held in memory.
  float StoredMin;
  float StoredP70;
};

class ActivityReportFractionTest : public ActivityReportFormTest,
                                   public ::testing::WithParamInterface<FractionCase> {};

TEST_P(ActivityReportFractionTest, UpdateStoresTheFractionTheEditsShowRounded) {
  const FractionCase& c = GetParam();
  MakePlan({.P1 = c.P1, .P2 = c.P2, .PostReportWork = c.PostReportWork});
  OpenForm();
  // Typed with a decimal comma, as a Swedish session writes them (the edits read either mark).
  const auto typed = [](const char* text) { return QString::fromUtf8(text); };
  if (c.Min) {
    MinEdit()->setFocus();
    MinEdit()->selectAll();
    // Keys go to whichever widget has the focus, as with a real keyboard, so the Tab that follows
    // truly leaves the edit and commits its text.
    QTest::keyClicks(QApplication::focusWidget(), typed(c.Min));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  if (c.P70) {
    P70Edit()->setFocus();
    P70Edit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), typed(c.P70));
  }
  // For the ending Nothing neither line runs, and the upper edit still holds uncommitted text when
  // Update is clicked.
  if (c.End == FractionCase::TEnd::Tab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  if (c.End == FractionCase::TEnd::StatusClick) ClickStatus("Active");
  // Set in each case, also where no number is typed: a comment alone must not turn the held
  // fractions into the rounded figures on show.
  Find<QPlainTextEdit>("mComment")->setPlainText("Only a comment");
  ClickUpdate();

  const auto reports = StoredReports();
  ASSERT_EQ(reports.size(), 1U);
  // The column is read as a double and narrowed to float, to compare it with the case's floats.
  EXPECT_FLOAT_EQ(float(reports[0].P1), c.StoredMin);
  EXPECT_FLOAT_EQ(float(reports[0].P2), c.StoredP70);
  EXPECT_FLOAT_EQ(act_->GetTimeEst_P1(), c.StoredMin);
  EXPECT_FLOAT_EQ(act_->GetTimeEst_P2(), c.StoredP70);
}

// With 1.25 hours reported since, 6.5 and 12.5 become 5.25 and 11.25 and are stored so, although
// the edits show whole hours. In the last case the typed 4 replaces 4.5, while the untouched upper
// value keeps its 7.5.
INSTANTIATE_TEST_SUITE_P(
    Fractions, ActivityReportFractionTest,
    ::testing::Values(
        FractionCase{"TypedAndLeftWithTab", 10, 20, 4, "4,5", "7,5", FractionCase::TEnd::Tab, 4.5f, 7.5f},
        FractionCase{"TypedAndUpdatedAtOnce", 10, 20, 4, "4,5", "7,5", FractionCase::TEnd::Nothing, 4.5f, 7.5f},
        FractionCase{"TypedThenStatusClicked", 10, 20, 4, "2,25", "9,75", FractionCase::TEnd::StatusClick, 2.25f,
                     9.75f},
        FractionCase{"HeldByTheActivityAndOnlyCommented", 4.5f, 7.5f, 0, nullptr, nullptr,
                     FractionCase::TEnd::Nothing, 4.5f, 7.5f},
        FractionCase{"ProposedLessTheWorkSince", 6.5f, 12.5f, 1.25f, nullptr, nullptr, FractionCase::TEnd::Nothing,
                     5.25f, 11.25f},
        // A whole number typed over the rounded showing is what the person means.
        FractionCase{"AWholeNumberTypedOverTheShowing", 4.5f, 7.5f, 0, "4", nullptr, FractionCase::TEnd::Nothing,
                     4, 7.5f}),
    [](const ::testing::TestParamInfo<FractionCase>& info) { return std::string(info.param.Name); });

// Both texts work out to something that is not a number. The edits refuse them and keep the
// proposal, so Update stores 6 and 16.
TEST_F(ActivityReportFormTest, AnUnschedulableNumberNeverReachesTheActivity) {
  MakePlan({});
  OpenForm();
  Type(MinEdit(), "1e39-1e39");
  Type(P70Edit(), "0:*1e39");
  ClickUpdate();
  const auto reports = StoredReports();
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_DOUBLE_EQ(reports[0].P1, 6);
  EXPECT_DOUBLE_EQ(reports[0].P2, 16);
  EXPECT_DOUBLE_EQ(act_->GetTimeEst_P1(), 6);
  EXPECT_DOUBLE_EQ(act_->GetTimeEst_P2(), 16);
  // A value that is not a number would spread through the expected-work calculation, so the
  // computed result is checked as well as the inputs.
  EXPECT_TRUE(std::isfinite(act_->GetTimeLeft_Exp()));
}

TEST_F(ActivityReportFormTest, CompletingFiresTheCompletionEventAfterTheSave) {
  MakePlan({.ConnectedToPrioPoint = false});
  OpenForm();
  ClickStatus("Completed");
  ClickUpdate();
  EXPECT_EQ(form_->result(), 1);
  // The count shows one event for one completion. That it depends on the save is shown by the
  // failed-save test, where the count stays 0.
  EXPECT_EQ(completedEvents, 1);
  EXPECT_EQ(act_->GetStatus(), ACTSTATUS_COMPLETED);
  ASSERT_EQ(StoredReports().size(), 1U);
  EXPECT_EQ(StoredReports()[0].NewState, static_cast<int32_t>(ACTSTATUS_COMPLETED));
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RECALC));  // not leading to a priority point
}

TEST_F(ActivityReportFormTest, AFailedSaveIsShownAndTheFormKeepsItsState) {
  MakePlan({});
  OpenForm();
  ClickStatus("Completed");
  Find<QPlainTextEdit>("mComment")->setPlainText("Done at last");
  // Renaming the table makes the save fail inside the database. The reports table is left alone,
  // so stored reports can still be counted.
  station_->Exec("", "ALTER TABLE Activities RENAME TO ActivitiesAway;");
  ClickUpdate();
  EXPECT_EQ(failures_.size(), 1U);
  EXPECT_TRUE(form_->isVisible());
  // The form stays open with its status and comment, so the user can try again without typing
  // anything anew.
  EXPECT_NE(form_->result(), 1);
  EXPECT_EQ(completedEvents, 0);
  EXPECT_EQ(form_->NewStatus(), ACTSTATUS_COMPLETED);
  EXPECT_EQ(Find<QPlainTextEdit>("mComment")->toPlainText(), "Done at last");

  // Puts the table back, so the same form can repeat its update.
  station_->Exec("", "ALTER TABLE ActivitiesAway RENAME TO Activities;");
  ClickUpdate();
  EXPECT_EQ(failures_.size(), 1U);
  EXPECT_EQ(form_->result(), 1);
  EXPECT_EQ(completedEvents, 1);
  // Exactly one report: the failed attempt must not have left one behind.
  ASSERT_EQ(StoredReports().size(), 1U);
  EXPECT_EQ(StoredReports()[0].Comment, "Done at last");
}

// Today's report stored on another workstation by the project manager.
void StoreManagersReport(const test::TempSqliteFile& file, int32_t actId, int32_t managerId, int32_t developerId,
                         int32_t prjId) {
  RegistryTestWorkstation other(file.Params(), RegistryTestWorkstation::TSchema::Existing, 2);
  ASSERT_TRUE(other.Registry->UpdateFromStorage(false));
  TNorvaneActStatusUpdate update;
  // Dated today, because the form looks for a report of the current day.
  update.Date = Today();
  update.ActId = actId;
  // The manager is the author while the activity stays assigned to the developer, so the form has
  // another person to name.
  update.PersonId = managerId;
  update.AssignedTo = developerId;
  update.PrjId = prjId;
  update.NewState = ACTSTATUS_COMPLEBUTRISK;
  update.TimeEst_P1 = 0;
  update.TimeEst_P2 = 7;
  update.Comment = "Project activated";
  ASSERT_EQ(other.Registry->StoreActStatusUpdate(update), TNorvaneStatusUpdateResult::Stored);
  // Lets the second station finish its work before it is destroyed and the test reads the file.
  other.WaitForBackgroundWork();
}

TEST_F(ActivityReportFormTest, OpensWithTodaysStoredReportAndUpdateReplacesItKeepingItsText) {
  MakePlan({});
  // Runs after MakePlan has saved the activity and before the form opens. The test does not
  // refresh its own registry in between, so the form has to find this report itself.
  StoreManagersReport(file_, act_->GetActId(), manager_->GetPersonID(), developer_->GetPersonID(), act_->GetPrjId());
  OpenForm();
  auto* comment = Find<QPlainTextEdit>("mComment");
  EXPECT_EQ(comment->toPlainText(), "Project activated");
  EXPECT_TRUE(Find<QLabel>("lDayReport")->isVisible());
  EXPECT_TRUE(Find<QLabel>("lDayReport")->text().contains("PM")) << "the author is named";
  EXPECT_EQ(form_->NewStatus(), ACTSTATUS_COMPLEBUTRISK);
  // The stored report wins over the proposal: without it the edit would show 20 - 4 = 16.
  EXPECT_EQ(P70Edit()->text(), "7") << "the stored estimate, not the activity's older one";
  comment->setFocus();
  // Moves the cursor behind the loaded text, so the typing adds to the comment instead of landing
  // in front of it.
  comment->moveCursor(QTextCursor::End);
  QTest::keyClicks(comment, "; first coat on");
  ClickUpdate();
  EXPECT_EQ(form_->result(), 1);
  const auto reports = StoredReports();
  // The update replaces the manager's report although another person makes it: one report for the
  // activity and day.
  ASSERT_EQ(reports.size(), 1U) << "still one report of the day";
  EXPECT_EQ(reports[0].Comment, "Project activated; first coat on");
  EXPECT_DOUBLE_EQ(reports[0].P2, 7);
}

TEST_F(ActivityReportFormTest, WithoutAReportTodayTheFormOpensEmptyAndNamesNobody) {
  MakePlan({});
  OpenForm();
  // The counterpart of the test above: with nothing stored today, neither the text nor the label
  // naming an author may appear.
  EXPECT_TRUE(Find<QPlainTextEdit>("mComment")->toPlainText().isEmpty());
  EXPECT_FALSE(Find<QLabel>("lDayReport")->isVisible());
}

TEST_F(ActivityReportFormTest, AnActivityRemovedElsewhereIsToldAndNothingIsStored) {
  MakePlan({});
  OpenForm();
  Find<QPlainTextEdit>("mComment")->setPlainText("Done at last");
  {
    // The inner block ends the second station before the form acts, so the deletion is finished
    // and in the file by then.
    RegistryTestWorkstation other(file_.Params(), RegistryTestWorkstation::TSchema::Existing, 2);
    ASSERT_TRUE(other.Registry->UpdateFromStorage(false));
    other.Registry->DeleteActItem(other.Registry->GetActItem(act_->GetActId()));
    other.WaitForBackgroundWork();
  }
  ClickStatus("Completed");
  ClickUpdate();
  ASSERT_EQ(failures_.size(), 1U);
  // The user gets the message made for this case and not a general save error.
  EXPECT_EQ(failures_[0], TQuillonActivityReportForm::kChangedElsewhereText);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(Find<QPlainTextEdit>("mComment")->toPlainText(), "Done at last");
  EXPECT_TRUE(StoredReports().empty());
  // The chosen status must not stay on the activity in memory when the save was refused.
  EXPECT_EQ(act_->GetStatus(), ACTSTATUS_NORMAL) << "memory keeps what is stored";
  EXPECT_EQ(completedEvents, 0);
}

TEST_F(ActivityReportFormTest, OngoingActivityOfAnOngoingProjectDrawsNoPlotButStillStores) {
  MakePlan({.Status = ACTSTATUS_ONGOING, .ProjectStatus = PRJSTATUS_ONGOING});
  OpenForm();
  // No plot is drawn while both the project and the chosen status are ongoing. Choosing Active
  // brings it back at once, before any update.
  EXPECT_FALSE(form_->InfoPlotData().DrawPlot);
  ClickStatus("Active");
  EXPECT_TRUE(form_->InfoPlotData().DrawPlot);
  ClickStatus("Ongoing");
  ClickUpdate();
  EXPECT_EQ(form_->result(), 1);
  ASSERT_EQ(StoredReports().size(), 1U);
  EXPECT_EQ(StoredReports()[0].NewState, static_cast<int32_t>(ACTSTATUS_ONGOING));
}

TEST_F(ActivityReportFormTest, AServiceLoginStoresNothing) {
  MakePlan({});
  // MakePlan has logged the developer in, so the login is replaced here, before the form opens and
  // reads it.
  SetCurrentUser(nullptr);
  SetCurrentLogin("postgres", "harbour", true);
  OpenForm();
  // A service login is offered Hidden as well, though it is not the project manager.
  EXPECT_EQ(ShownChoices().back(), "Hidden");
  ClickStatus("Completed");
  ClickUpdate();
  // The form closes with 1 although nothing was stored, so a caller cannot take that result as
  // proof of a report.
  EXPECT_EQ(form_->result(), 1);
  EXPECT_TRUE(StoredReports().empty());
  EXPECT_EQ(act_->GetStatus(), ACTSTATUS_NORMAL);
}

TEST_F(ActivityReportFormTest, EscapeCancelsAndStoresNothing) {
  MakePlan({});
  OpenForm();
  ClickStatus("Completed");
  // Sent to the form itself, and not to one of its edits.
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_EQ(form_->result(), 2);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(StoredReports().empty());
  EXPECT_EQ(act_->GetStatus(), ACTSTATUS_NORMAL);
  EXPECT_EQ(completedEvents, 0);
}

TEST(ActivityReportFormShow, NoActivityGivesCancelledWithoutShowing) {
  TQuillonActivityReportForm form;
  // Without an activity the call returns at once with the same 2 as a cancelled form, so callers
  // need no separate case for it.
  EXPECT_EQ(form.ShowActivity(nullptr, nullptr), 2);
  EXPECT_FALSE(form.isVisible());
}

TEST(ActivityReportFormHours, NoDecimalsExceptBelowOneHour) {
  FormatSettings comma = DefaultFormatSettings();
  comma.decimalSeparator = ",";
  EXPECT_EQ(TQuillonActivityReportForm::FormatHours(0, comma), "0");
  EXPECT_EQ(TQuillonActivityReportForm::FormatHours(0.4f, comma), "0,4");
  EXPECT_EQ(TQuillonActivityReportForm::FormatHours(1, comma), "1");
  EXPECT_EQ(TQuillonActivityReportForm::FormatHours(14.6f, comma), "15");
}

}  // namespace
}  // namespace quillon
