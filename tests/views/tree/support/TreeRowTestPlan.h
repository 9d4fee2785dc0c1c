/*
 * Builds a plan, a project tree over it and a set of view rows in one constructor, then fills the
 * rows' texts. The steps depend on each other: the configuration comes before the plan's items,
 * the items before the tree, and the tree before the rows, because Node() looks up each row's node
 * in the tree by name. The rows are nested by hand and need not follow the tree's own nesting.
 * Refresh() computes the texts again from the shared Context, so a test can change the plan or the
 * context, call it, and read the result through Row().
 */
#pragma once

// A small plan in memory for the project tree's row tests, its rows arranged as the tree view
// arranges them, on a fixed clock: now is Wednesday 2026-03-04 10:00, so yesterday is 03-03.
//
// Alpha (active) holds one row of every kind with round values (the matrix of column texts);
// Beta (active), Idea (idea) and Gamma (paused) hold the special cases.

#include <memory>
#include <stdexcept>
#include <string>

#include "core/DateTime.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "fixture/PlanFixture.h"
#include "model/reference/NorvaneCategory.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"

namespace quillon::test {

// Day is a day of March 2026 and the result is its midnight: TreeDay(20) is 2026-03-20 00:00.
inline TDateTime TreeDay(int Day) {
  return EncodeDate(2026, 3, Day);
}

// Slot 0 takes the mean; the slots of the two percentiles are the percentage divided by five, 70 /
// 5 = 14 and 90 / 5 = 18. The other slots stay zero, so code that reads another percentile gets 0.
inline TNorvaneModelInterfaceDistArray TreeDist(float Mean, float P70, float P90) {
  TNorvaneModelInterfaceDistArray dist{};
  dist[0] = Mean;
  dist[14] = P70;
  dist[18] = P90;
  return dist;
}

class TreeRowTestPlan {
 public:
  TreeRowTestPlan() {
    // Money as "1,000 ¤": the default currency sign, written after the amount.
    InitSystemConfigDefaults();
    // Must follow the call that loads the defaults, which would otherwise overwrite it.
    SystemConfigValue(NSCV_CurrencyAsPrefix).ValueAsBoolean = false;
    // The costs further down are set by hand to agree with this rate: Alpha's 30 hours left give
    // 3000, Build's 20 give 2000 and Design's 10 hours done give 1000. Change them together.
    Plan.AddHourCost({.HourCost = 100, .Id = 1});
    Person = Plan.AddPerson({.Initials = "AB", .FirstName = "Ann", .LastName = "Berg", .HourCostId = 1});
    Plan.AddWorkType({.Name = "Dev", .Id = 1});
    Plan.AddWorkType({.Name = "Code", .Parent = 1, .Id = 2});
    const int32_t cat = Plan.AddCategory({.Name = "Products"})->GetCategoryId();
    const int32_t lab = Plan.AddCategory({.Name = "Lab"})->GetCategoryId();

    // --- Alpha: one row of every kind ---
    auto alpha = Plan.AddProject({.Name = "Alpha", .Category = cat, .Administrator = 1});
    alpha->SetTimeLeftDist(TreeDist(30, 35, 50));
    alpha->SetExpectedCostLeft(3000);
    const int32_t a = alpha->GetPrjID();
    auto build = Plan.AddGroup({.Project = a, .Name = "Build"});
    build->SetColour(0xFF112233);
    build->SetTimeLeftDist(TreeDist(20, 25, 40));
    build->SetExpectedCostLeft(2000);
    auto design = Plan.AddAct({.Project = a,
                               .Group = build->GetActGrpId(),
                               .Name = "Design",
                               .P1 = 4,
                               .P70 = 8,
                               .Developer = 1,
                               .WorkType = 2});
    // Design is the one activity in Build, so its 20 hours left match the group's mean of 20.
    Scheduled(*design, 20, 10);
    design->SetReportedCost(1000);
    // The two hours after the report fit the dates: the report is of 1 March, the last work of 2
    // March.
    design->SetPostReportWork(2);
    design->SetLastWorkDate(TreeDay(2));
    design->SetReportDate(TreeDay(1));
    design->SetTimeLeft_P90(30);
    // The expected date and P50 share the 10th; the other percentiles lie a day apart, so a text
    // taken from the wrong one shows.
    design->SetDateDone_Exp(TreeDay(10));
    design->SetDateDone_P25(TreeDay(9));
    design->SetDateDone_P50(TreeDay(10));
    design->SetDateDone_P75(TreeDay(11));
    design->SetDateDone_P90(TreeDay(12));
    // One piece of planned work, 8 hours on the day after now, tied to Design by its activity id.
    // The rows see it through Context.FutureArray.
    Future.push_back({.Date = TreeDay(5), .PersonId = 1, .PrjId = a, .ActId = design->GetActId(), .Work = 8});
    auto gate = Plan.AddMilestone({.Project = a,
                                   .Name = "Gate",
                                   .Priopoint = true,
                                   .Priority = 3,
                                   .Deadline = true,
                                   .DeadlineDate = TreeDay(20)});
    gate->SetDeadlineProbability(0.8f);
    gate->SetScheduled(true);
    gate->SetDateDone_Exp(TreeDay(17));
    gate->SetDateDone_P25(TreeDay(16));
    gate->SetDateDone_P50(TreeDay(17));
    gate->SetDateDone_P75(TreeDay(18));
    gate->SetDateDone_P90(TreeDay(19));
    auto supplier = Plan.AddExtAct({.Project = a, .Name = "Supplier", .Manager = 1});
    supplier->SetDateDone_Exp(TreeDay(7));
    supplier->SetDateDone_P25(TreeDay(6));
    supplier->SetDateDone_P50(TreeDay(7));
    supplier->SetDateDone_P75(TreeDay(8));
    supplier->SetDateDone_P90(TreeDay(9));
    // The 4000 is the full cost of Repair's 40 hours at 100, not weighted with the probability of
    // 50. The plan holds no link between Storm and Repair; only the rows below put one under the
    // other.
    auto storm = Plan.AddDiscRisk({.Project = a, .Name = "Storm", .Probability = 50, .Manager = 1});
    storm->SetExpectedCostLeft(4000);
    auto repair = Plan.AddAct({.Project = a, .Name = "Repair", .Developer = 1});
    Scheduled(*repair, 40, 0);
    repair->SetDateDone_Exp(-1);  // the scheduler's "no date"

    // --- Beta: activities, risks and milestones in their states ---
    const int32_t b = Plan.AddProject({.Name = "Beta", .Category = lab, .Administrator = 1})->GetPrjID();
    Plan.AddAct({.Project = b, .Name = "Shipped", .Status = ACTSTATUS_COMPLETED})->SetWorkDone(12);
    // Unlike Shipped, which has just work done, Patched is also scheduled and still has 3 hours
    // left.
    auto patched = Plan.AddAct({.Project = b, .Name = "Patched", .Status = ACTSTATUS_COMPLEBUTRISK});
    Scheduled(*patched, 3, 5);
    // The work after the report, 10 hours, is more than both the estimate of 8 and the 4 hours
    // done.
    auto support = Plan.AddAct({.Project = b, .Name = "Support", .P70 = 8, .Status = ACTSTATUS_ONGOING});
    support->SetWorkDone(4);
    support->SetPostReportWork(10);
    // Work type 0 matches neither of the two types added above, which have the ids 1 and 2.
    Plan.AddAct({.Project = b, .Name = "Unplanned", .WorkType = 0});
    // The four risks differ in state: Calm and Breeze are open, with probability 0 and 40, Flood
    // is resolved and failed, Sun is resolved without having failed.
    Plan.AddDiscRisk({.Project = b, .Name = "Calm", .Probability = 0});
    Plan.AddDiscRisk({.Project = b, .Name = "Breeze", .Probability = 40});
    Plan.AddDiscRisk({.Project = b, .Name = "Flood", .Probability = 30, .Resolved = true, .Failed = true});
    Plan.AddDiscRisk({.Project = b, .Name = "Sun", .Probability = 30, .Resolved = true});
    Scheduled(*Plan.AddAct({.Project = b, .Name = "Gust"}), 10, 0);
    Scheduled(*Plan.AddAct({.Project = b, .Name = "Wave"}), 10, 2);
    // The two start points lie around the change of day. Kickoff was yesterday; Launch is today at
    // midnight, ten hours before now, so comparing times calls it past while comparing days calls
    // it today.
    Plan.AddMilestone({.Project = b, .Name = "Kickoff", .Startpoint = true, .DeadlineDate = TreeDay(3)});
    Plan.AddMilestone({.Project = b, .Name = "Launch", .Startpoint = true, .DeadlineDate = TreeDay(4)});
    Plan.AddMilestone({.Project = b, .Name = "Far", .Priopoint = true, .Priority = 99999});
    Plan.AddMilestone({.Project = b, .Name = "Review", .Tollgate = true, .TollAuthority = 1})
        ->SetMilestoneReached(true);
    auto delivered = Plan.AddExtAct({.Project = b, .Name = "Delivered", .Ready = true, .ReadyDate = TreeDay(2)});
    delivered->SetSchedulerError(1);

    // --- Idea and Gamma: projects that are not active ---
    const int32_t i = Plan.AddProject({.Name = "Idea", .Category = lab, .Status = PRJSTATUS_IDEA})->GetPrjID();
    auto sketch = Plan.AddAct({.Project = i, .Name = "Sketch"});
    // Sketch gets hours, dates and planned work much as Design does, and Dawn below has the date
    // of Launch, so the same kind of data can be seen in a project that is not active.
    Scheduled(*sketch, 12, 3);
    sketch->SetReportDate(TreeDay(1));
    sketch->SetDateDone_Exp(TreeDay(10));
    Future.push_back({.Date = TreeDay(6), .PersonId = 1, .PrjId = i, .ActId = sketch->GetActId(), .Work = 8});
    Plan.AddMilestone({.Project = i, .Name = "Dawn", .Startpoint = true, .DeadlineDate = TreeDay(4)});
    auto gamma = Plan.AddProject({.Name = "Gamma", .Category = lab, .Status = PRJSTATUS_PAUSED});
    // Just the mean is set, and P70 and P90 are zero. The cost again follows the rate: 6 hours at
    // 100 are 600. The group Gg repeats both values.
    gamma->SetTimeLeftDist(TreeDist(6, 0, 0));
    gamma->SetExpectedCostLeft(600);
    auto paused = Plan.AddGroup({.Project = gamma->GetPrjID(), .Name = "Gg"});
    paused->SetTimeLeftDist(TreeDist(6, 0, 0));
    paused->SetExpectedCostLeft(600);

    // Built once the plan is complete, since Node() throws for a name that the tree does not hold.
    Tree = TNorvaneProjectTree::Create(Plan.Store());
    Tree->BuildFullTree();

    // Context keeps plain pointers to this object's own Plan and Future, so the object has to stay
    // where it was constructed.
    Context.DR = &Plan;
    Context.ColumnType = {QZK_PTCT_DONE_EXP, QZK_PTCT_EXP,  QZK_PTCT_PERSON,
                          QZK_PTCT_STATUS,   QZK_PTCT_INFO, QZK_PTCT_DATEEXP};
    // Every custom value is 7, whatever id is asked for.
    Context.GetCustomValueCallback = [](int32_t) { return 7.0f; };
    Context.FutureArray = &Future;
    // A date counts in days, so ten hours are 10/24 of one. The 10.0 matters: the integer division
    // 10 / 24 gives 0 and now would be midnight.
    Context.Now = TreeDay(4) + 10.0 / 24;
    Context.Format = &DefaultFormatSettings();

    // The rows: Products > Alpha > (Build > Design), Gate, Supplier, (Storm > Repair); Lab > Beta,
    // Idea and Gamma with their items, two of Beta's risks over one activity each.
    CategoryRow = std::make_unique<TQuillon_ProjectTreeViewItem>(Node("Products"));
    auto& alphaRow = CategoryRow->AddChild(Node("Alpha"));
    // AddChild() returns the new row, so a chained call goes one level deeper, while another call
    // on alphaRow adds a sibling.
    alphaRow.AddChild(Node("Build")).AddChild(Node("Design"));
    alphaRow.AddChild(Node("Gate"));
    alphaRow.AddChild(Node("Supplier"));
    alphaRow.AddChild(Node("Storm")).AddChild(Node("Repair"));
    LabRow = std::make_unique<TQuillon_ProjectTreeViewItem>(Node("Lab"));
    auto& betaRow = LabRow->AddChild(Node("Beta"));
    // Breeze and Flood are not in this list because each of them gets an activity below it.
    for (const char* name : {"Shipped", "Patched", "Support", "Unplanned", "Calm", "Sun", "Kickoff", "Launch", "Far",
                             "Review", "Delivered"})
      betaRow.AddChild(Node(name));
    betaRow.AddChild(Node("Breeze")).AddChild(Node("Gust"));
    betaRow.AddChild(Node("Flood")).AddChild(Node("Wave"));
    auto& ideaRow = LabRow->AddChild(Node("Idea"));
    ideaRow.AddChild(Node("Sketch"));
    ideaRow.AddChild(Node("Dawn"));
    LabRow->AddChild(Node("Gamma")).AddChild(Node("Gg"));
    // The person and work-type nodes are made here and not taken from the tree, so Node() does not
    // find them; Row() does.
    PersonRow = std::make_unique<TQuillon_ProjectTreeViewItem>(std::make_shared<TNorvanePTPersonNode>(Person));
    WorkTypeRow = std::make_unique<TQuillon_ProjectTreeViewItem>(
        std::make_shared<TNorvanePTWorkTypeNode>(Plan.GetWorkTypeItem(2)));
    Refresh();
  }

  // Category rows are updated with everything below them, the other two as single rows. Call it
  // after each change to the plan, Future or Context that the texts should show.
  void Refresh() {
    CategoryRow->UpdateTextsAndChildren(Context);
    LabRow->UpdateTextsAndChildren(Context);
    PersonRow->UpdateTexts(Context);
    WorkTypeRow->UpdateTexts(Context);
  }

  // The node shown as Name (depth first below the root); throws when there is none.
  std::shared_ptr<INorvanePTNode> Node(const std::string& Name) const {
    auto found = FindBelow(*Tree, Name);
    if (!found) throw std::runtime_error("no node " + Name);
    return found;
  }

  // The row shown as Name, also the person ("Ann Berg") and work-type ("Code") rows.
  TQuillon_ProjectTreeViewItem& Row(const std::string& Name) const {
    if (Name == PersonRow->NodeName) return *PersonRow;
    if (Name == WorkTypeRow->NodeName) return *WorkTypeRow;
    // Row() also works after a test has released CategoryRow, but Refresh() does not, as it
    // dereferences the pointer unchecked.
    if (CategoryRow) {
      if (auto* row = FindRow(*CategoryRow, Name)) return *row;
    }
    if (auto* row = FindRow(*LabRow, Name)) return *row;
    throw std::runtime_error("no row " + Name);
  }

  // Declared first and so destroyed last: the tree, the context and the rows are built on it.
  TPlanFixture Plan;
  std::shared_ptr<TNorvanePersonsItem> Person;
  TNorvaneTimeDataReferenceArray Future;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  TQuillon_ProjectTreeRowContext Context;
  std::unique_ptr<TQuillon_ProjectTreeViewItem> CategoryRow;
  std::unique_ptr<TQuillon_ProjectTreeViewItem> LabRow;
  std::unique_ptr<TQuillon_ProjectTreeViewItem> PersonRow;
  std::unique_ptr<TQuillon_ProjectTreeViewItem> WorkTypeRow;

 private:
  // An activity the scheduler placed, with Left expected hours left and Done hours done.
  static void Scheduled(INorvaneActItem& Act, double Left, float Done) {
    Act.SetScheduled(true);
    Act.SetTimeLeft_Exp(Left);
    Act.SetWorkDone(Done);
  }

  // Gives the name that Node() matches. Category nodes take it from their category item, and a
  // node whose item is no category yields an empty name; other kinds use the display name.
  static std::string NameOf(const INorvanePTNode& Node) {
    if (Node.GetNodeType() == NPTNODE_CATEGORY) {
      const auto category = std::dynamic_pointer_cast<INorvaneCategoryItem>(Node.GetNodeItem());
      return category ? category->GetCategoryName() : std::string();
    }
    return GetNodeDisplayName(&Node);
  }

  // Depth first, with a child's own name tested before its descendants. The first match wins, so
  // names in the plan have to be unique. The name of the starting node is not tested, and a null
  // child list ends the branch.
  static std::shared_ptr<INorvanePTNode> FindBelow(INorvanePTNode& Node, const std::string& Name) {
    TNorvanePTNodeList* children = Node.Children();
    if (children == nullptr) return nullptr;
    for (const auto& child : *children) {
      if (NameOf(*child) == Name) return child;
      if (auto found = FindBelow(*child, Name)) return found;
    }
    return nullptr;
  }

  // Unlike FindBelow() this tests the starting row too, so "Products" and "Lab" are found.
  // Row("Wave") searches all of CategoryRow in vain and then goes from Lab through Beta and Flood
  // to Wave.
  static TQuillon_ProjectTreeViewItem* FindRow(TQuillon_ProjectTreeViewItem& Row, const std::string& Name) {
    if (Row.NodeName == Name) return &Row;
    for (const auto& child : Row.Children())
      if (auto* found = FindRow(*child, Name)) return found;
    return nullptr;
  }
};

}  // namespace quillon::test
