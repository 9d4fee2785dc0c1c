// The planning-board page's logic without its widgets: which top buttons the logged-in person may
// use in which state, and what a scheduler progress report does to the stored planned work, the
// calculated values and the tree, over the sample portfolio in a real SQLite file.

#include <gtest/gtest.h>

#include <QTreeView>

#include <functional>
#include <string>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/board/page/TZephraPageController.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

namespace quillon::test {
namespace {

enum class Login : uint8_t { Service, Admin, Manager, Developer, Nobody };
enum class Row : uint8_t { None, Root, Category, Project, Activity };

// The first node of a type below Node, depth first.
std::shared_ptr<INorvanePTNode> FirstOfType(INorvanePTNode& Node, TNorvanePTNodeType Type)
{
  TNorvanePTNodeList* children = Node.Children();
  if (children == nullptr) return nullptr;
  for (const auto& child : *children) {
    if (child == nullptr) continue;
    if (child->GetNodeType() == Type) return child;
    if (auto found = FirstOfType(*child, Type)) return found;
  }
  return nullptr;
}

class ZephraControllerFixture {
 protected:
  ZephraControllerFixture()
  {
    auto& registry = station.Registry();
    manager = registry.NewPersonsItem("MG");
    manager->SetManager(true);
    admin = registry.NewPersonsItem("AD");
    admin->SetAdmin(true);
    developer = registry.NewPersonsItem("DV");
    developer->SetDeveloper(true);
    nobody = registry.NewPersonsItem("NB");
    project = std::static_pointer_cast<INorvanePTProjectNode>(FirstOfType(*station.Tree(), NPTNODE_PROJECT));
    category = project->Parent();
    activity = FirstOfType(*project, NPTNODE_ACT);
    // The manager manages the project; the developer only works in it.
    project->GetProjectItem()->SetAdministrator(manager->GetPersonID());
  }

  TZephraPageServices Services(Login As, int32_t ScenarioLevel)
  {
    TZephraPageServices services;
    services.Rights = [this, As] {
      TZephraRights r;
      switch (As) {
        case Login::Service: r.ServiceLogin = r.Admin = r.Manager = true; break;
        case Login::Admin: r.Admin = true; r.User = admin; break;
        case Login::Manager: r.Manager = true; r.User = manager; break;
        case Login::Developer: r.User = developer; break;
        case Login::Nobody: r.User = nobody; break;
      }
      return r;
    };
    services.ScenarioLevel = [ScenarioLevel] { return ScenarioLevel; };
    return services;
  }

  std::shared_ptr<INorvanePTNode> RowNode(Row Kind) const
  {
    switch (Kind) {
      case Row::None: return nullptr;
      case Row::Root: return station.Tree();
      case Row::Category: return category;
      case Row::Project: return project;
      case Row::Activity: return activity;
    }
    return nullptr;
  }

  SampleDataWorkstation station;
  std::shared_ptr<INorvanePersonsItem> manager, admin, developer, nobody;
  std::shared_ptr<INorvanePTProjectNode> project;
  std::shared_ptr<INorvanePTNode> category, activity;
};

// --- The button-enable matrix ---

struct MatrixCase {
  const char* Name;
  Login As;
  bool ActiveProject;
  bool EditMode;
  bool ScenarioMode;
  Row Selected;
  // One letter per button in TZephraTopButtons order, "-" where disabled:
  // N(ew project) C(lone) G(roup) E(dit) P(rint) I(mage) R(ecalc) L(oad) S(cenario).
  const char* Enabled;
};

std::string Letters(const TZephraButtonSet& On)
{
  static const char kLetters[] = "NCGEPIRLS";
  std::string text;
  for (int i = 0; i < kZephraTopButtonCount; ++i) text += On[size_t(i)] ? kLetters[i] : '-';
  return text;
}

class ZephraButtonMatrix : public ZephraControllerFixture, public ::testing::TestWithParam<MatrixCase> {};

TEST_P(ZephraButtonMatrix, FollowsRightsAndState)
{
  const MatrixCase& c = GetParam();
  TZephraPageController controller(Services(c.As, c.ScenarioMode ? 7 : 0), nullptr, station.Tree());
  const auto shown = c.ActiveProject ? project : nullptr;
  EXPECT_EQ(Letters(controller.EnabledButtons(shown, c.EditMode, RowNode(c.Selected))), c.Enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZephraButtonMatrix,
    ::testing::Values(
        // A service login may do everything; a new group needs edit mode.
        MatrixCase{"ServiceEditCategory", Login::Service, true, true, false, Row::Category, "NCGEPIRLS"},
        MatrixCase{"ServiceViewProject", Login::Service, true, false, false, Row::Project, "NC-EPIRLS"},
        // Without a shown project only new project, recalc, reload and scenario remain.
        MatrixCase{"ServiceNoProjectActivity", Login::Service, false, true, false, Row::Activity, "N-----RLS"},
        // The root lies above the categories: no new project; nothing selected neither.
        MatrixCase{"ServiceRoot", Login::Service, true, true, false, Row::Root, "-CGEPIRLS"},
        MatrixCase{"ServiceNothingSelected", Login::Service, false, false, false, Row::None, "------RLS"},
        // Scenario mode: no new project and no clone.
        MatrixCase{"ServiceScenarioMode", Login::Service, true, true, true, Row::Category, "--GEPIRLS"},
        // An administrator who is no manager: groups in edit mode, no new project, no clone.
        MatrixCase{"AdminEditActivity", Login::Admin, true, true, false, Row::Activity, "--GEPIRLS"},
        MatrixCase{"AdminNoProject", Login::Admin, false, false, false, Row::Category, "------RLS"},
        // The project's manager: everything a service login may, outside scenario mode.
        MatrixCase{"ManagerEditProject", Login::Manager, true, true, false, Row::Project, "NCGEPIRLS"},
        MatrixCase{"ManagerViewActivity", Login::Manager, true, false, false, Row::Activity, "NC-EPIRLS"},
        MatrixCase{"ManagerScenarioRoot", Login::Manager, true, true, true, Row::Root, "--GEPIRLS"},
        // A developer sees, prints and runs, but creates nothing and has no scenario mode.
        MatrixCase{"DeveloperEditCategory", Login::Developer, true, true, false, Row::Category, "---EPIRL-"},
        MatrixCase{"DeveloperNoProject", Login::Developer, false, false, false, Row::Project, "------RL-"},
        // A person without any role likewise.
        MatrixCase{"NobodyEditActivity", Login::Nobody, true, true, false, Row::Activity, "---EPIRL-"},
        MatrixCase{"NobodyScenario", Login::Nobody, true, false, true, Row::Category, "---EPIRL-"}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.Name); });

TEST(ZephraButtonMatrixDemo, TheDemoEditionNeverOffersScenarioMode)
{
  SampleDataWorkstation station;
  TZephraPageServices services;
  services.Rights = [] { return TZephraRights{true, true, true, nullptr}; };
  services.ScenarioLevel = [] { return 0; };
  services.DemoEdition = true;
  TZephraPageController controller(services, nullptr, station.Tree());
  EXPECT_FALSE(controller.EnabledButtons(nullptr, false, nullptr)[ZephraTopButtons_SCENARIO]);
}

TEST(ZephraVisibility, HiddenProjectsAreNotShownToOthers)
{
  SampleDataWorkstation station;
  auto& registry = station.Registry();
  auto outsider = registry.NewPersonsItem("OU");
  auto project = std::static_pointer_cast<INorvanePTProjectNode>(FirstOfType(*station.Tree(), NPTNODE_PROJECT));
  project->GetProjectItem()->SetVisibility(PRJVISIBILITY_ADMIN);
  TZephraPageServices services;
  services.Rights = [outsider] { return TZephraRights{false, false, false, outsider}; };
  TZephraPageController asOutsider(services, nullptr, station.Tree());
  EXPECT_FALSE(asOutsider.IsVisibleToUser(project));
  services.Rights = [] { return TZephraRights{true, true, true, nullptr}; };
  TZephraPageController asService(services, nullptr, station.Tree());
  EXPECT_TRUE(asService.IsVisibleToUser(project));
}

// --- Progress reports of a scheduler run ---

class ZephraSchedulerUpdate : public ZephraControllerFixture, public ::testing::Test {
 protected:
  ZephraSchedulerUpdate()
  {
    auto dr = std::shared_ptr<INorvaneDataStore>(station.Station->Registry);
    controller = std::make_unique<TZephraPageController>(Services(Login::Service, 0), dr, station.Tree());
    scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(dr, station.Tree(), TDateTime(45658));
    controller->SetSchedulerInstance(scheduler.get());
    ctrl = std::make_unique<TQuillon_ProjectTreeViewCtrl>(&view, station.Tree(), dr);
    ctrl->AddNodesToTreeView(station.Tree().get(), nullptr);
    ctrl->RefreshTree();
    controller->SetTreeViewCtrl(ctrl.get());
  }

  // The expected schedule of one pass: Pieces days of 4 hours of the activity's person.
  void SetExpectedSchedule(int Pieces)
  {
    const auto& act = std::static_pointer_cast<INorvanePTActNode>(activity)->GetActItem();
    scheduler->DevSched->Future.clear();
    for (int i = 0; i < Pieces; ++i)
      scheduler->DevSched->Future.push_back({act->GetDeveloperId(), act->GetActId(), TDateTime(45658 + i), 4.0f});
  }

  size_t StoredRows(int32_t Level) const
  {
    station.Station->WaitForBackgroundWork();
    TNorvaneTimeDataReferenceArray rows;
    station.Registry().GetFutureData()->GetReferenceArray(Level, rows);
    return rows.size();
  }

  QTreeView view;
  std::unique_ptr<TZephraPageController> controller;
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler;
  std::unique_ptr<TQuillon_ProjectTreeViewCtrl> ctrl;
};

TEST_F(ZephraSchedulerUpdate, ExpectedPassReplacesTheStoredPlanOfTheCurrentLevelOnly)
{
  const auto future = station.Registry().GetFutureData();
  // Planned work of a scenario that the main plan's runs must leave alone.
  const auto scenario = station.Registry().NewTempScenarioItem(manager);
  ASSERT_NE(scenario, nullptr);
  const int32_t scenarioId = scenario->GetTempScenarioId();
  ASSERT_GT(scenarioId, 0);
  auto other = future->GetNewEntryList();
  const auto& act = std::static_pointer_cast<INorvanePTActNode>(activity)->GetActItem();
  auto entry = future->GetNewEntry(act->GetDeveloperId(), act->GetActId(), 0, TDateTime(45700));
  entry->SetScenarioId(scenarioId);
  entry->SetTime(2);
  entry->SetPrjId(act->GetPrjId());
  other->push_back(entry);
  ASSERT_TRUE(future->SaveEntries(other, false));
  const size_t before = StoredRows(0);

  ctrl->FutureArrayUpdated = true;
  SetExpectedSchedule(6);
  const TZephraProgressView first = controller->OnSchedulerUpdate(0);
  EXPECT_TRUE(first.Active);
  EXPECT_FALSE(ctrl->FutureArrayUpdated);
  EXPECT_EQ(StoredRows(0), 6u) << "the main plan held " << before << " rows before";

  // A second run replaces the first: neither doubled nor deleted.
  SetExpectedSchedule(4);
  controller->OnSchedulerUpdate(0);
  EXPECT_EQ(StoredRows(0), 4u);
  EXPECT_EQ(StoredRows(scenarioId), 1u);
}

TEST_F(ZephraSchedulerUpdate, CompletedRunSavesTheCalculatedValuesAndRefreshesTheTree)
{
  const auto& act = std::static_pointer_cast<INorvanePTActNode>(activity)->GetActItem();
  act->SetTimeLeft_Exp(123.5);
  act->SetActName("Renamed while the run ran");
  const TZephraProgressView view = controller->OnSchedulerUpdate(kZephraRunComplete);
  EXPECT_FALSE(view.Active);
  station.Station->WaitForBackgroundWork();

  // The tree shows the new name.
  bool found = false;
  for (auto* row : ctrl->ReferenceArray())
    if (row->Node() == activity) found = row->NodeName == "Renamed while the run ran";
  EXPECT_TRUE(found);

  // The stored row holds the value (a registry reading it would derive its own from the reports).
  auto& q = station.Station->Module->GetQuery();
  q.OpenSQL("SELECT TimeLeft_Exp FROM Activities WHERE ActId = " + std::to_string(act->GetActId()));
  EXPECT_DOUBLE_EQ(q.FieldByName("TimeLeft_Exp").AsFloat(), 123.5);
}

TEST_F(ZephraSchedulerUpdate, ValuesInBetweenOnlyMoveTheIndicator)
{
  const size_t before = StoredRows(0);
  ctrl->FutureArrayUpdated = true;
  SetExpectedSchedule(3);
  const TZephraProgressView view = controller->OnSchedulerUpdate(0.42f);
  EXPECT_TRUE(view.Active);
  EXPECT_FLOAT_EQ(view.Value, 0.42f);
  EXPECT_EQ(view.Hint, QStringLiteral("MonteCarlo simulation 42 %"));
  EXPECT_TRUE(ctrl->FutureArrayUpdated);
  EXPECT_EQ(StoredRows(0), before);
}

TEST(ZephraProgressHint, WholePercentWithSeparators)
{
  EXPECT_EQ(TZephraPageController::ProgressHint(0), QStringLiteral("MonteCarlo simulation 0 %"));
  EXPECT_EQ(TZephraPageController::ProgressHint(0.996f), QStringLiteral("MonteCarlo simulation 100 %"));
  EXPECT_EQ(TZephraPageController::ProgressHint(12.3456f), QStringLiteral("MonteCarlo simulation 1,235 %"));
}

}  // namespace
}  // namespace quillon::test
