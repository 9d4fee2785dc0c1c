/*
 * Checks where the tree's splitter comes to rest, and how the controller turns a plan into rows
 * and keeps them in step with it. Most of the controller tests fill a plan, build the node tree
 * from it, let the controller add rows, and compare a text outline of the result, indented two
 * spaces per level. The refresh tests then edit the plan under existing rows and call RefreshTree,
 * often comparing row pointers too, since a row has to survive a move as the same object. The
 * later tests cover searching by name and saving and restoring which rows are expanded or checked.
 */
#include <QItemSelectionModel>
#include <QLabel>

#include "views/tree/TQuillon_ProjectTreeSplitter.h"
#include "views/tree/TreeViewTestSupport.h"

namespace quillon::treeviewtest {
namespace {

// --- Splitter snap: the widths of the first preset (60, 150, 80, 120, 120, 120) after a tree
// column of 250 give the boundaries 250, 310, 460, 540, 660, 780, 900. ---

struct TSnapCase {
  const char* Name;
  // Where the splitter is let go, measured from the same origin as the boundaries.
  float FromX;
  // Where it must end up: one of the boundaries, or FromX itself when it stays free.
  float X;
  // The number of columns left of the snapped splitter, 0 to 6. A splitter that stays free past
  // the last column gives 7, one more than there are columns.
  int32_t Visible;
};

class SplitterSnapTest : public ::testing::TestWithParam<TSnapCase> {};

TEST_P(SplitterSnapTest, SnapsToTheNearestBoundaryOrStaysFree) {
  const std::array<int32_t, 6> widths{60, 150, 80, 120, 120, 120};
  const auto snap = QuillonTreeSplitterSnap(250, widths, GetParam().FromX);
  EXPECT_FLOAT_EQ(snap.X, GetParam().X);
  EXPECT_EQ(snap.VisibleColumnsCount, GetParam().Visible);
}

// Each pair of cases sits on both sides of a switch. The middle between 250 and 310 is 280, and
// exactly 280 already goes right to 310; between 310 and 460 it is 385. Past the last boundary the
// splitter is drawn back to 900 for less than 150 pixels, so 1049 snaps and 1050 stays where it
// is.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitterSnapTest,
    ::testing::Values(TSnapCase{"LeftOfTheTreeColumn", 100, 250, 0}, TSnapCase{"JustLeftOfTheFirstMiddle", 279.9f, 250, 0},
                      TSnapCase{"ExactlyOnTheFirstMiddle", 280, 310, 1}, TSnapCase{"LeftHalfOfTheSecondColumn", 384.9f, 310, 1},
                      TSnapCase{"MiddleOfTheSecondColumn", 385, 460, 2}, TSnapCase{"OnTheLastBoundary", 900, 900, 6},
                      TSnapCase{"149PixelsPastTheLastColumn", 1049, 900, 6}, TSnapCase{"150PixelsPastTheLastColumn", 1050, 1050, 7}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SplitterBoundaryTest, SumsTheWidthsLeftOfTheBoundary) {
  const std::array<int32_t, 6> widths{60, 150, 80, 120, 120, 120};
  EXPECT_EQ(QuillonTreeColumnBoundary(250, widths, 0), 250);
  // 250 + 60 + 150 = 460: the tree column and the first two widths.
  EXPECT_EQ(QuillonTreeColumnBoundary(250, widths, 2), 460);
  EXPECT_EQ(QuillonTreeColumnBoundary(250, widths, 6), 900);
  // An index past the six widths adds nothing more, so 9 gives the same boundary as 6.
  EXPECT_EQ(QuillonTreeColumnBoundary(250, widths, 9), 900);
}

// --- Population ---

TEST_F(TreeViewTest, PopulationShowsTheProjectTreeInItsOrder) {
  auto group = plan->AddGroup({.Project = Prj(), .Name = "Stage 1"});
  plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "Build"});
  plan->AddAct({.Project = Prj(), .Name = "Design"});
  plan->AddMilestone({.Project = Prj(), .Name = "Launch"});
  Populate();
  const std::string outline = Outline();
  EXPECT_NE(outline.find("Products\n  Alpha\n"), std::string::npos) << outline;
  EXPECT_NE(outline.find("    Stage 1\n      Build\n"), std::string::npos) << outline;
  EXPECT_NE(outline.find("    Design\n"), std::string::npos) << outline;
  EXPECT_NE(outline.find("    Launch\n"), std::string::npos) << outline;
  // Products, Alpha, Stage 1, Build, Design and Launch: the category and project rows count as
  // well as the four added here.
  EXPECT_EQ(ctrl->ItemsCounter, 6);
  // Only the category stands at the top level; the other rows hang below it.
  EXPECT_EQ(ctrl->Model()->rowCount(), 1);
}

struct TFilterCase {
  const char* Name;
  TNorvaneProjectStatus Status;
  TNorvaneActStatus ActStatus;
  bool ShowClosed;
  bool ShowHidden;
  // The whole outline, compared exactly, so a row too many fails the case just as a missing one
  // does.
  const char* Expected;
};

class PopulationFilterTest : public TreeViewTest, public ::testing::WithParamInterface<TFilterCase> {};

TEST_P(PopulationFilterTest, FilterDecidesWhichProjectsAndActivitiesGetRows) {
  project->SetPrjStatus(GetParam().Status);
  plan->AddAct({.Project = Prj(), .Name = "Task", .Status = GetParam().ActStatus});
  tree = TNorvaneProjectTree::Create(plan);
  tree->BuildFullTree();
  ctrl = std::make_unique<TQuillon_ProjectTreeViewCtrl>(&view, tree, plan);
  // The filter bits are set on the new controller before any node is added, so they are in force
  // when the rows are chosen. Bit 6 lets closed projects through.
  ctrl->FilterCondition.set(6, GetParam().ShowClosed);
  ctrl->FilterCondition.set(kQuillonFilterShowHiddenActivities, GetParam().ShowHidden);
  ctrl->AddNodesToTreeView(tree.get(), nullptr);
  ctrl->RefreshTree();
  EXPECT_EQ(Outline(), GetParam().Expected);
}

// A project that is left out takes its activities with it, while its category keeps its row even
// when empty. A hidden activity costs only its own row, so Alpha stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopulationFilterTest,
    ::testing::Values(
        TFilterCase{"ActiveProject", PRJSTATUS_ACTIVE, ACTSTATUS_NORMAL, false, false, "Products\n  Alpha\n    Task\n"},
        TFilterCase{"ClosedProjectLeftOut", PRJSTATUS_CLOSED, ACTSTATUS_NORMAL, false, false, "Products\n"},
        TFilterCase{"ClosedProjectWithMember6", PRJSTATUS_CLOSED, ACTSTATUS_NORMAL, true, false, "Products\n  Alpha\n    Task\n"},
        TFilterCase{"HiddenActivityLeftOut", PRJSTATUS_ACTIVE, ACTSTATUS_HIDDEN, false, false, "Products\n  Alpha\n"},
        TFilterCase{"HiddenActivityWithMember7", PRJSTATUS_ACTIVE, ACTSTATUS_HIDDEN, false, true, "Products\n  Alpha\n    Task\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TreeViewTest, ProjectTheUserMayNotSeeGetsNoRowNorItsChildren) {
  auto carl = plan->AddPerson({.Initials = "CD", .FirstName = "Carl", .LastName = "Dahl"});
  // The restriction is put on the project alone. The exact outline below also proves that its
  // activity does not turn up elsewhere, for instance directly under the category.
  project->SetVisibility(PRJVISIBILITY_ADMIN);
  plan->AddAct({.Project = Prj(), .Name = "Secret"});
  SetCurrentUser(carl);
  Populate();
  EXPECT_EQ(Outline(), "Products\n");
}

TEST_F(TreeViewTest, WorkTypesShowTwoLevels) {
  auto top = plan->AddWorkType({.Name = "Engineering"});
  auto middle = plan->AddWorkType({.Name = "Software", .Parent = top->GetWorkTypeId()});
  // A third level, Engineering > Software > Firmware, which must get no row.
  plan->AddWorkType({.Name = "Firmware", .Parent = middle->GetWorkTypeId()});
  // Work type rows come from the plan, so the controller is given no node tree here.
  ctrl = std::make_unique<TQuillon_ProjectTreeViewCtrl>(&view, nullptr, plan);
  ctrl->AddWorkTypesToTreeView(nullptr, nullptr);
  ctrl->RefreshTree();
  EXPECT_NE(Outline().find("Engineering\n  Software\n"), std::string::npos) << Outline();
  EXPECT_EQ(Outline().find("Firmware"), std::string::npos) << Outline();
}

TEST_F(TreeViewTest, PeopleRowsLeaveOutDeletedAndOptionallyNonDevelopers) {
  plan->AddPerson({.Initials = "XY", .FirstName = "Xena", .LastName = "Young", .Developer = false});
  auto gone = plan->AddPerson({.Initials = "GO", .FirstName = "Gone", .LastName = "Away"});
  gone->SetIsDeleted(true);
  ctrl = std::make_unique<TQuillon_ProjectTreeViewCtrl>(&view, nullptr, plan);
  ctrl->AddPeopleToTreeView(nullptr, false);
  // Anna Berg, who is in the plan before this test adds anyone, and Xena Young. The deleted person
  // is left out even when non-developers are wanted.
  EXPECT_EQ(ctrl->ItemsCounter, 2);
  ctrl->ClearTree();
  // With true, only developers get rows, which drops Xena as well.
  ctrl->AddPeopleToTreeView(nullptr, true);
  ctrl->RefreshTree();
  EXPECT_EQ(Outline(), "Anna Berg\n");
}

// --- RefreshTree keeps rows and moves only what moved ---

TEST_F(TreeViewTest, RefreshPutsRowsDependingOnARiskFailureUnderTheRisk) {
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "Supplier fails"});
  auto fallback = plan->AddAct({.Project = Prj(), .Name = "Fallback"});
  plan->AddDependency(risk, fallback, {.SourceType = DEPENDENCY_RISKFAILED});
  tree = TNorvaneProjectTree::Create(plan);
  tree->BuildFullTree();
  ctrl = std::make_unique<TQuillon_ProjectTreeViewCtrl>(&view, tree, plan);
  // Populated step by step so that the row's place can be seen before the first refresh: adding
  // the nodes puts Fallback under its project, and only RefreshTree takes the dependency into
  // account and moves it under the risk.
  ctrl->AddNodesToTreeView(tree.get(), nullptr);
  auto* fallbackRow = RowOf(NPTNODE_ACT, fallback->GetActId());
  ASSERT_NE(fallbackRow, nullptr);
  EXPECT_EQ(fallbackRow->Parent()->Node()->GetNodeType(), NPTNODE_PROJECT);
  ctrl->RefreshTree();
  EXPECT_EQ(RowOf(NPTNODE_ACT, fallback->GetActId()), fallbackRow) << "the row is moved, not rebuilt";
  EXPECT_EQ(fallbackRow->Parent(), RowOf(NPTNODE_DISCRISK, risk->GetDiscRiskId()));
}

TEST_F(TreeViewTest, RefreshMovesAnActivityIntoItsNewGroup) {
  auto group = plan->AddGroup({.Project = Prj(), .Name = "Stage 1"});
  auto act = plan->AddAct({.Project = Prj(), .Name = "Design"});
  Populate();
  auto* row = RowOf(NPTNODE_ACT, act->GetActId());
  act->SetParentId(group->GetActGrpId());
  // The activity's new parent is carried into the node tree first; the refresh then brings the
  // rows in line with it.
  NorvaneProjectTree_RelocateNodes(*plan, tree, nullptr, nullptr);
  ctrl->RefreshTree();
  // The same pointer as before the move: code that holds on to a row can go on using it.
  EXPECT_EQ(RowOf(NPTNODE_ACT, act->GetActId()), row);
  EXPECT_EQ(row->Parent(), RowOf(NPTNODE_ACTGROUP, group->GetActGrpId()));
}

TEST_F(TreeViewTest, RefreshMovesAProjectUnderItsNewCategoryAndAddsNewCategories) {
  auto services = plan->AddCategory({.Name = "Services", .SortOrder = 2});
  Populate();
  auto* projectRow = RowOf(NPTNODE_PROJECT, Prj());
  auto later = plan->AddCategory({.Name = "Later", .SortOrder = 3});
  // Adds a node for the new category straight to the existing tree, after the rows were made, so
  // the refresh has to create a row for it.
  tree->Children()->push_back(std::make_shared<TNorvanePTNode>(NPTNODE_CATEGORY, later, tree));
  // Unlike in the group test above, the nodes are not relocated after this change; the refresh
  // alone has to bring the project's row under Services.
  project->SetCategory(services->GetCategoryId());
  ctrl->RefreshTree();
  EXPECT_EQ(Outline(), "Products\nServices\n  Alpha\nLater\n");
  EXPECT_EQ(RowOf(NPTNODE_PROJECT, Prj()), projectRow);
  // Found although the populations counted fewer rows than there are now.
  EXPECT_GT(ctrl->ReferenceArray().size(), static_cast<size_t>(ctrl->ItemsCounter));
  // Matches Later although the search text is in lower case.
  EXPECT_TRUE(ctrl->FindAndSelect("lat", false, false, true));
  EXPECT_EQ(ctrl->SelectedRow()->NodeName, "Later");
}

TEST_F(TreeViewTest, RefreshReducesAProjectShownTwiceToOneRow) {
  auto services = plan->AddCategory({.Name = "Services", .SortOrder = 2});
  Populate();
  auto* servicesRow = RowOf(NPTNODE_CATEGORY, services->GetCategoryId());
  // The project's category changed twice between refreshes: a row of it is already in Services.
  ctrl->Model()->Attach(servicesRow, std::make_unique<TQuillon_ProjectTreeViewItem>(Find(NPTNODE_PROJECT, Prj())));
  // With the row still under Products, the project now has three rows, two of them under the right
  // category. The refresh has to leave just one.
  ctrl->Model()->Attach(servicesRow, std::make_unique<TQuillon_ProjectTreeViewItem>(Find(NPTNODE_PROJECT, Prj())));
  project->SetCategory(services->GetCategoryId());
  ctrl->RefreshTree();
  EXPECT_EQ(Outline(), "Products\nServices\n  Alpha\n");
}

TEST_F(TreeViewTest, RefreshWithoutChangesReportsNoStructuralChange) {
  // Added in the reverse of their display order, so a refresh that went back to the plan's order
  // and sorted anew would show up as moved rows.
  plan->AddAct({.Project = Prj(), .Name = "Design"});
  plan->AddAct({.Project = Prj(), .Name = "Build"});
  Populate();
  int changes = 0;
  const auto count = [&changes] { ++changes; };
  QObject::connect(ctrl->Model(), &QAbstractItemModel::rowsMoved, ctrl->Model(), count);
  QObject::connect(ctrl->Model(), &QAbstractItemModel::rowsRemoved, ctrl->Model(), count);
  QObject::connect(ctrl->Model(), &QAbstractItemModel::layoutChanged, ctrl->Model(), count);
  QObject::connect(ctrl->Model(), &QAbstractItemModel::modelReset, ctrl->Model(), count);
  // Counts repaints too: a refresh that finds the same texts must not report any row's data as
  // changed.
  QObject::connect(ctrl->Model(), &QAbstractItemModel::dataChanged, ctrl->Model(), count);
  ctrl->RefreshTree();
  EXPECT_EQ(changes, 0);
}

TEST_F(TreeViewTest, RefreshAfterOneEditRepaintsOnlyThatRow) {
  plan->AddAct({.Project = Prj(), .Name = "Design"});
  auto build = plan->AddAct({.Project = Prj(), .Name = "Build"});
  Populate();
  std::vector<std::string> changed;
  QObject::connect(ctrl->Model(), &QAbstractItemModel::dataChanged, ctrl->Model(),
                   [this, &changed](const QModelIndex& from) { changed.push_back(ctrl->Model()->RowOf(from)->NodeName); });
  // The new name still sorts before Design, so the row keeps its place and only its data changes.
  build->SetActName("Build and test");
  ctrl->RefreshTree();
  // The list gets one name for each dataChanged signal, so this also fails when the same row is
  // reported twice or its parent is reported along with it.
  EXPECT_EQ(changed, std::vector<std::string>{"Build and test"});
}

TEST_F(TreeViewTest, RefreshPutsARenamedRowInItsNewPlace) {
  plan->AddAct({.Project = Prj(), .Name = "Build"});
  auto design = plan->AddAct({.Project = Prj(), .Name = "Design"});
  Populate();
  EXPECT_EQ(Outline(), "Products\n  Alpha\n    Build\n    Design\n");
  // Analysis sorts before Build, so here the rename has to move the row up, not just repaint it.
  design->SetActName("Analysis");
  ctrl->RefreshTree();
  EXPECT_EQ(Outline(), "Products\n  Alpha\n    Analysis\n    Build\n");
}

TEST_F(TreeViewTest, ARowWhoseItemWasDeletedIsHiddenUntilTheNextRebuild) {
  auto design = plan->AddAct({.Project = Prj(), .Name = "Design"});
  Populate();
  // Taken before the deletion and used again after the refresh. That works because the refresh
  // only hides the row: a plain QModelIndex is good only as long as rows are not added, moved or
  // removed.
  const QModelIndex index = ctrl->Model()->IndexOf(RowOf(NPTNODE_ACT, design->GetActId()));
  EXPECT_FALSE(view.isRowHidden(index.row(), index.parent()));
  design->SetIsDeleted(true);
  ctrl->RefreshTree();
  EXPECT_TRUE(view.isRowHidden(index.row(), index.parent()));
}

TEST_F(TreeViewTest, RisksWaitingForEachOthersFailureNeitherLoopNorLoseRows) {
  auto first = plan->AddDiscRisk({.Project = Prj(), .Name = "First"});
  auto second = plan->AddDiscRisk({.Project = Prj(), .Name = "Second"});
  plan->AddDependency(first, second, {.SourceType = DEPENDENCY_RISKFAILED});
  // Closes the circle: each risk belongs under the other, so following the dependencies upwards
  // from either one would never reach an end.
  plan->AddDependency(second, first, {.SourceType = DEPENDENCY_RISKFAILED});
  Populate();
  ctrl->RefreshTree();
  EXPECT_NE(RowOf(NPTNODE_DISCRISK, first->GetDiscRiskId()), nullptr);
  EXPECT_NE(RowOf(NPTNODE_DISCRISK, second->GetDiscRiskId()), nullptr);
  // Products, Alpha and the two risks, each once.
  EXPECT_EQ(ctrl->ReferenceArray().size(), 4u);
}

TEST_F(TreeViewTest, TheViewPaintsSafelyAfterItsControllerIsGone) {
  plan->AddAct({.Project = Prj(), .Name = "Design"});
  Populate();
  QWidget strip;
  ctrl->AddHeadersTo(&strip);
  view.resize(1200, 300);
  // Opens every level so that the activity's row is painted too, not only the top one.
  view.expandAll();
  // grab() paints the widget within the call. This first one shows that painting works while the
  // controller lives, so the second one tests only its absence.
  EXPECT_FALSE(view.grab().isNull());
  // The view and the strip outlive the controller here, so neither may go on using anything that
  // it owned.
  ctrl.reset();
  EXPECT_FALSE(view.grab().isNull());
  EXPECT_TRUE(strip.findChildren<QLabel*>().isEmpty()) << "the header labels go with their controller";
}

// --- FindAndSelect ---

struct TFindCase {
  const char* Name;
  const char* SelectedBefore;  // "" for no selection
  const char* Search;
  // True finds the text anywhere in the name, false only at its start.
  bool Containing;
  bool Backwards;
  // True starts the search beyond the selected row; false lets the selected row itself be the
  // match.
  bool Next;
  bool Found;
  const char* SelectedAfter;  // "" for no selection
};

class FindAndSelectTest : public TreeViewTest, public ::testing::WithParamInterface<TFindCase> {};

// Rows in display order: Products, Alpha, Build review, Deploy, Design.
TEST_P(FindAndSelectTest, FindsWithoutWrapping) {
  // Added in the reverse of their display order, so a search that walked the rows in the order
  // they were added would find the wrong one.
  for (const char* name : {"Design", "Deploy", "Build review"}) plan->AddAct({.Project = Prj(), .Name = name});
  Populate();
  std::string clicked;
  ctrl->OnClick = [&clicked](TQuillon_ProjectTreeViewItem* row) { clicked = row->NodeName; };
  const auto selectNamed = [this](const std::string& name) {
    for (auto* row : ctrl->ReferenceArray())
      if (row->NodeName == name) ctrl->SelectRow(row);
  };
  // An empty name leaves the tree without a selection.
  if (*GetParam().SelectedBefore != 0) selectNamed(GetParam().SelectedBefore);
  EXPECT_EQ(ctrl->FindAndSelect(GetParam().Search, GetParam().Containing, GetParam().Backwards, GetParam().Next), GetParam().Found);
  const auto* selected = ctrl->SelectedRow();
  // No selected row is turned into an empty string, the same notation the cases use.
  EXPECT_EQ(selected != nullptr ? selected->NodeName : std::string(), GetParam().SelectedAfter);
}

// From Deploy, a search for "de" with Next goes on to Design, and from Design it finds nothing, as
// the search does not start again at the top. A failed search leaves the selection as it was. The
// upper-case "DE" shows that case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindAndSelectTest,
    ::testing::Values(TFindCase{"SelectedMatchesWithoutNext", "Deploy", "de", false, false, false, true, "Deploy"},
                      TFindCase{"NextMovesToTheNextMatch", "Deploy", "de", false, false, true, true, "Design"},
                      TFindCase{"NoWrapAtTheEnd", "Design", "de", false, false, true, false, "Design"},
                      TFindCase{"BackwardsFindsTheEarlierMatch", "Design", "DE", false, true, true, true, "Deploy"},
                      TFindCase{"NoWrapAtTheStart", "Deploy", "de", false, true, true, false, "Deploy"},
                      TFindCase{"ContainingMatchesInside", "", "review", true, false, false, true, "Build review"},
                      TFindCase{"StartsWithDoesNotMatchInside", "", "review", false, false, false, false, ""},
                      TFindCase{"NothingSelectedStartsAtTheFirstRow", "", "prod", false, false, false, true, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- Tree state ---

TEST_F(TreeViewTest, ExpandedAndCheckedRowsAreRestoredAfterARebuild) {
  auto group = plan->AddGroup({.Project = Prj(), .Name = "Stage 1"});
  auto act = plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "Build"});
  auto gone = plan->AddGroup({.Project = Prj(), .Name = "Stage 2"});
  Populate();
  view.expand(ctrl->Model()->IndexOf(RowOf(NPTNODE_CATEGORY, category->GetCategoryId())));
  view.expand(ctrl->Model()->IndexOf(RowOf(NPTNODE_PROJECT, Prj())));
  // Expanded only so that the saved state holds an entry whose row will be missing later.
  view.expand(ctrl->Model()->IndexOf(RowOf(NPTNODE_ACTGROUP, gone->GetActGrpId())));
  ctrl->Model()->SetChecked(RowOf(NPTNODE_ACT, act->GetActId()), true);
  TQuillon_ProjectTreeState state;
  ctrl->MakeTreeStateList(&state);
  // Three expanded rows and one checked row. Stage 1 is neither, so it has no entry although the
  // checked activity lies in it.
  ASSERT_EQ(state.size(), 4u);

  // The second group is gone after the rebuild: its entry is skipped, the later ones still apply.
  gone->SetIsDeleted(true);
  // Drops the rows and makes new ones from the same node tree, so the state must find its rows by
  // what they stand for, not by their pointers.
  ctrl->ClearTree();
  ctrl->AddNodesToTreeView(tree.get(), nullptr);
  ctrl->RefreshTree();
  ctrl->ApplyTreeStateList(&state);
  EXPECT_TRUE(view.isExpanded(ctrl->Model()->IndexOf(RowOf(NPTNODE_CATEGORY, category->GetCategoryId()))));
  EXPECT_TRUE(view.isExpanded(ctrl->Model()->IndexOf(RowOf(NPTNODE_PROJECT, Prj()))));
  // Restoring the check on Build must not open the group around it.
  EXPECT_FALSE(view.isExpanded(ctrl->Model()->IndexOf(RowOf(NPTNODE_ACTGROUP, group->GetActGrpId()))));
  EXPECT_TRUE(ctrl->Model()->IsChecked(RowOf(NPTNODE_ACT, act->GetActId())));
  // A rebuild gives the deleted group no row, whereas a refresh would only hide it.
  EXPECT_EQ(RowOf(NPTNODE_ACTGROUP, gone->GetActGrpId()), nullptr);
}

TEST_F(TreeViewTest, RestoringChecksSurvivesAHandlerThatRefreshesTheTree) {
  // Explore recalculates on a check, and a recalculation refreshes the tree under the walk.
  auto first = plan->AddAct({.Project = Prj(), .Name = "First"});
  auto second = plan->AddAct({.Project = Prj(), .Name = "Second"});
  Populate();
  view.expand(ctrl->Model()->IndexOf(RowOf(NPTNODE_CATEGORY, category->GetCategoryId())));
  ctrl->Model()->SetChecked(RowOf(NPTNODE_ACT, first->GetActId()), true);
  ctrl->Model()->SetChecked(RowOf(NPTNODE_ACT, second->GetActId()), true);
  TQuillon_ProjectTreeState state;
  ctrl->MakeTreeStateList(&state);
  ctrl->ClearTree();
  ctrl->AddNodesToTreeView(tree.get(), nullptr);
  ctrl->RefreshTree();
  int refreshes = 0;
  // Connected only after the rebuild, so that what is counted comes from restoring the state and
  // not from the checks set above.
  QObject::connect(ctrl->Model(), &QAbstractItemModel::dataChanged, ctrl->Model(),
                   [&](const QModelIndex&, const QModelIndex&, const QList<int>& Roles) {
                     // A refresh can emit dataChanged itself for rows whose texts changed. Letting
                     // only check changes through keeps such a signal from starting another
                     // refresh inside the running one.
                     if (!Roles.contains(Qt::CheckStateRole)) return;
                     ++refreshes;
                     ctrl->RefreshTree();
                   });
  ctrl->ApplyTreeStateList(&state);
  // Makes sure the handler really ran during the restore; without a refresh in the middle of it,
  // the checks below would prove nothing.
  EXPECT_GT(refreshes, 0);
  EXPECT_TRUE(ctrl->Model()->IsChecked(RowOf(NPTNODE_ACT, first->GetActId())));
  // The second check is restored after the first one's refresh, so it is lost if the walk does not
  // survive that.
  EXPECT_TRUE(ctrl->Model()->IsChecked(RowOf(NPTNODE_ACT, second->GetActId())));
  EXPECT_TRUE(view.isExpanded(ctrl->Model()->IndexOf(RowOf(NPTNODE_CATEGORY, category->GetCategoryId()))));
}

TEST_F(TreeViewTest, WorkTypeRowsAreAlwaysSavedInTheTreeState) {
  auto top = plan->AddWorkType({.Name = "Engineering"});
  plan->AddWorkType({.Name = "Software", .Parent = top->GetWorkTypeId()});
  ctrl = std::make_unique<TQuillon_ProjectTreeViewCtrl>(&view, nullptr, plan);
  ctrl->AddWorkTypesToTreeView(nullptr, nullptr);
  TQuillon_ProjectTreeState state;
  ctrl->MakeTreeStateList(&state);
  // One entry for each row although none was expanded or checked. Project tree rows differ: in the
  // restore test above, the untouched group had no entry.
  ASSERT_EQ(state.size(), static_cast<size_t>(ctrl->ItemsCounter));
  for (const auto& entry : state) {
    EXPECT_EQ(entry.NodeType, NPTNODE_WORKTYPE);
    EXPECT_FALSE(entry.Expanded);
  }
}

}  // namespace
}  // namespace quillon::treeviewtest
