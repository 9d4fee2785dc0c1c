// Times the data page's Explore matrix and the follow-up timeline over a portfolio of 2000
// activities (20 projects of 100 activities in 5 categories) and 30 people with two years of daily
// reports (one entry per person and working day, about 15 600) and one year of planned work
// (about 7 800 entries), on the offscreen platform:
//   - ProjectsByPersons: 20 project rows x 30 person columns over the whole two years;
//   - PersonsByMonths: the month series of the 30 people;
//   - EveryExtraRow: all twelve extra rows by the 30 people;
//   - FiveMillionCellsOneThread / FiveMillionCellsTwoThreads: a table of 5 000 000 entry-cells
//     computed on the main thread, and as a background run split over 2 threads
//     (goals: 50 ms on one thread, 1.6 x faster on two);
//   - ValueColumnAfterFilter: a new global filter, then the project tree's value column of all
//     2000 activities refreshed (goal: 50 ms);
//   - TimelineRepaint: one paint of the timeline beside the expanded tree (goal: 8 ms).
//
//   data_page [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTreeView>

#include <memory>
#include <string>

#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/data/TQuillonDataTimelineSubFrame.h"
#include "views/data/matrix/TNorvaneDataMatrix.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

namespace {

using namespace quillon;

constexpr int kCategories = 5;
constexpr int kProjects = 20;
constexpr int kActsPerProject = 100;
constexpr int kPeople = 30;
// A fixed day, a Monday, so the ranges counted from it hold the same working days, and so the same
// number of entries, on each run.
const TDateTime kToday = EncodeDate(2025, 6, 16);

// The constructor works in order of dependency: people first, since People[0] administers the
// projects, then categories, projects, groups and activities, each using ids handed out by the
// step before. The tree and the entries come last. The benchmarks share one instance and take
// their own matrix from it.
struct Portfolio {
  std::shared_ptr<TPlanFixture> Plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneProjectTree> Tree;
  TNorvaneDataMatrix_Entries History;
  TNorvaneDataMatrix_Entries Future;
  std::vector<int32_t> People;
  std::vector<int32_t> Projects;

  Portfolio() {
    for (int p = 0; p < kPeople; ++p)
      People.push_back(Plan->AddPerson({.Initials = "P" + std::to_string(p), .FirstName = "Person", .LastName = std::to_string(p)})
                           ->GetPersonID());
    std::vector<int32_t> categories;
    for (int c = 0; c < kCategories; ++c)
      categories.push_back(Plan->AddCategory({.Name = "Category " + std::to_string(c), .SortOrder = c})->GetCategoryId());
    std::vector<std::pair<int32_t, int32_t>> acts;  // (project, activity)
    for (int p = 0; p < kProjects; ++p) {
      auto project = Plan->AddProject({.Name = "Project " + std::to_string(p),
                                       .Category = categories[static_cast<size_t>(p % kCategories)], .Administrator = People[0]});
      Projects.push_back(project->GetPrjID());
      auto group = Plan->AddGroup({.Project = project->GetPrjID(), .Name = "Group"});
      // Activities go round the people, so with 100 activities and 30 people the first ten develop
      // four in each project and the others three.
      for (int a = 0; a < kActsPerProject; ++a)
        acts.emplace_back(project->GetPrjID(), Plan->AddAct({.Project = project->GetPrjID(), .Group = group->GetActGrpId(),
                                                              .Name = "Activity " + std::to_string(a),
                                                              .Developer = People[static_cast<size_t>(a % kPeople)]})
                                                    ->GetActId());
    }
    Tree = TNorvaneProjectTree::Create(Plan);
    Tree->BuildFullTree();
    NorvaneProjectTree_SortTree(Tree.get());
    // Derives the fields of an entry from the running number Act, so the data is varied yet
    // repeatable. Act 7 gives the activity at index 7 with work 4 + 2 = 6, cost 480, status 3,
    // probability 0.7, not billable. Past the last activity the index wraps round.
    const auto entry = [&](TDateTime Day, int Person, size_t Act, bool IsFuture) {
      TNorvaneExtendedTimeEntryReference e;
      e.Date = Day;
      e.PersonId = People[static_cast<size_t>(Person)];
      e.PrjId = acts[Act % acts.size()].first;
      e.ActId = acts[Act % acts.size()].second;
      e.WorkTypeId = 1;
      e.Work = 4 + static_cast<float>(Act % 5);
      e.Cost = e.Work * 80;
      e.ActStatus = static_cast<int32_t>(Act % 4);
      e.Probability = static_cast<float>(Act % 10) / 10.0F;
      e.Billable = Act % 3 == 0;
      e.IsFuture = IsFuture;
      return e;
    };
    // Runs on through both loops. The step of 7 shares no factor with the 2000 activities, so 2000
    // entries in a row touch each activity once. Work, status and probability repeat on every pass
    // over an activity, since 5, 4 and 10 divide 2000; Billable does not, since 3 does not divide
    // it.
    size_t n = 0;
    // Both ends count: 731 days from a Saturday to a Monday hold 521 working days, which makes 15
    // 630 entries for 30 people.
    for (TDateTime day = IncDay(kToday, -730); day <= kToday; day = IncDay(day, 1)) {
      if (IsoWeekday(day) > 5) continue;
      for (int p = 0; p < kPeople; ++p) History.push_back(entry(day, p, n++ * 7, false));
    }
    // Starts on the day after kToday, so no day falls into both lists; 261 working days make 7 830
    // entries.
    for (TDateTime day = IncDay(kToday, 1); day <= IncDay(kToday, 365); day = IncDay(day, 1)) {
      if (IsoWeekday(day) > 5) continue;
      for (int p = 0; p < kPeople; ++p) Future.push_back(entry(day, p, n++ * 7, true));
    }
  }

  // Gives each caller a matrix of its own, so conditions set by one benchmark do not reach
  // another. The date window spans the first day of History to the last of Future, so it cuts off
  // neither list. Without an argument the executor is empty.
  std::unique_ptr<TNorvaneDataMatrix> Matrix(TDataMatrixExecutor Executor = {}) const {
    auto matrix = std::make_unique<TNorvaneDataMatrix>(std::move(Executor));
    matrix->Init(Plan, kToday);
    matrix->SetEntries(History, Future);
    matrix->SetGlobalCondition(IncDay(kToday, -730), IncDay(kToday, 365), {}, {});
    return matrix;
  }
  // Makes new nodes on each call, in the order of People, whereas ProjectNodes hands out nodes
  // found in the shared tree.
  TNorvaneDataMatrix_NodeList PersonNodes() const {
    TNorvaneDataMatrix_NodeList nodes;
    for (const int32_t id : People) nodes.push_back(std::make_shared<TNorvanePTPersonNode>(Plan->GetPersonsItem(id)));
    return nodes;
  }
  TNorvaneDataMatrix_NodeList ProjectNodes() const {
    TNorvaneDataMatrix_NodeList nodes;
    for (const int32_t id : Projects) {
      std::shared_ptr<INorvanePTNode> node;
      Tree->FindChild(id, NPTNODE_PROJECT, node);
      nodes.push_back(node);
    }
    return nodes;
  }
  size_t Entries() const { return History.size() + Future.size(); }
};

// Built on the first call. Each benchmark calls it ahead of its timing loop, so the building is
// not timed, and it happens after main has made the QApplication.
Portfolio& Shared() {
  static Portfolio portfolio;
  return portfolio;
}

void Cells(benchmark::State& state, const TNorvaneDataMatrix& Matrix) {
  const double cells = static_cast<double>(Matrix.RowCond().size() * Matrix.ColCond().size());
  state.counters["entry_cells"] = cells * static_cast<double>(Shared().Entries());
}

void BM_ProjectsByPersons(benchmark::State& state) {
  auto& portfolio = Shared();
  auto matrix = portfolio.Matrix();
  matrix->MakeMatrixConditions(portfolio.ProjectNodes(), {}, portfolio.PersonNodes(), {});
  for (auto _ : state) matrix->CalcValuesMatrix(false);
  Cells(state, *matrix);
}
BENCHMARK(BM_ProjectsByPersons)->Unit(benchmark::kMillisecond);

void BM_PersonsByMonths(benchmark::State& state) {
  auto& portfolio = Shared();
  auto matrix = portfolio.Matrix();
  TNorvaneDataMatrix_ConditionList conds;
  for (const auto& node : portfolio.PersonNodes()) {
    TNorvaneDataMatrix_Condition cond;
    cond.CondFromNode(node, portfolio.Plan.get());
    conds.push_back(cond);
  }
  // The outputs are declared inside the loop so that each pass starts with empty ones;
  // DoNotOptimize keeps the result from being treated as unused.
  for (auto _ : state) {
    std::vector<std::string> names;
    TwoDSingleArray values;
    matrix->CalcMonthSeries(TNorvaneDataMatrix_Condition{}, conds, names, values);
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_PersonsByMonths)->Unit(benchmark::kMillisecond);

void BM_EveryExtraRow(benchmark::State& state) {
  auto& portfolio = Shared();
  auto matrix = portfolio.Matrix();
  TNorvaneDataMatrix_ExtraRowSet rows;
  // Starts from the full set and takes two out, so a row kind added to the set later is timed as
  // well.
  rows.set();
  rows.reset(static_cast<size_t>(DEERT_SUM_COL));
  rows.reset(static_cast<size_t>(DEERT_ENTRYCOUNT_COL));
  matrix->MakeMatrixConditions({}, rows, portfolio.PersonNodes(), {});
  for (auto _ : state) matrix->CalcValuesMatrix(false);
  Cells(state, *matrix);
}
BENCHMARK(BM_EveryExtraRow)->Unit(benchmark::kMillisecond);

// A table of 5 000 000 entry-cells: as many plain cells as that takes over the portfolio's entries.
void FiveMillionTable(TNorvaneDataMatrix& Matrix) {
  // With 23 460 entries this gives 213 + 1 = 214 cells. Over 10 rows the column count rounds up to
  // 22, so the table has 220 cells, or 5 161 200 entry-cells: slightly above the target, never
  // below.
  const size_t cells = 5000000 / Shared().Entries() + 1;
  const size_t rows = 10;
  Matrix.SetMatrixConditions(TNorvaneDataMatrix_ConditionList(rows), {},
                             TNorvaneDataMatrix_ConditionList((cells + rows - 1) / rows), {});
}

void BM_FiveMillionCellsOneThread(benchmark::State& state) {
  auto matrix = Shared().Matrix();
  FiveMillionTable(*matrix);
  for (auto _ : state) matrix->CalcValuesMatrix(false);
  Cells(state, *matrix);
}
BENCHMARK(BM_FiveMillionCellsOneThread)->Unit(benchmark::kMillisecond);

void BM_FiveMillionCellsTwoThreads(benchmark::State& state) {
  // Declared before the matrix, so it outlives the executor copy that refers to it.
  std::vector<std::function<void()>> posted;
  TDataMatrixExecutor executor;
  // Runs the body at once on the calling thread, so only ParallelFor brings in a second thread and
  // the computation has finished when CalcValuesMatrixAsync returns.
  executor.StartBackground = [](std::function<void()> Body) { Body(); };
  executor.ParallelFor = [](int32_t Count, const std::function<void(int32_t)>& Body) { DataMatrixParallelFor(Count, Body, 2); };
  executor.PostToMain = [&posted](std::function<void()> Call) { posted.push_back(std::move(Call)); };
  auto matrix = Shared().Matrix(executor);
  FiveMillionTable(*matrix);
  for (auto _ : state) {
    matrix->CalcValuesMatrixAsync({}, false);
    // Plays the part of the main thread's event loop, so the posted completion is part of the
    // timed pass. A posted call must not post another one here: growing the vector would
    // invalidate this loop.
    for (auto& call : posted) call();
    posted.clear();
  }
  Cells(state, *matrix);
}
// Real time, because the main thread's CPU time leaves out work done on the other thread.
BENCHMARK(BM_FiveMillionCellsTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ValueColumnAfterFilter(benchmark::State& state) {
  auto& portfolio = Shared();
  auto matrix = portfolio.Matrix();
  QTreeView view;
  view.resize(500, 1000);
  TQuillon_ProjectTreeViewCtrl ctrl(&view, portfolio.Tree, portfolio.Plan);
  ctrl.ViewMode = QZK_PTVM_ONECOL;
  ctrl.SetColumnType(1, QZK_PTCT_CUSTOM, QStringLiteral("?"));
  for (int column = 2; column <= 6; ++column) ctrl.SetColumnType(column, QZK_PTCT_END);
  // Holds the matrix by reference, so the matrix is declared before ctrl and destroyed after it.
  ctrl.GetCustomValueCallback = [&matrix](int32_t Id) { return matrix->CalcValueForItem(NPTNODE_ACT, Id, false); };
  ctrl.AddNodesToTreeView(portfolio.Tree.get(), nullptr);
  ctrl.RefreshTree();
  bool billable = false;
  for (auto _ : state) {
    TNorvaneDataMatrix_GlobalReqArray reqs{};
    // Flips on every pass, true first, so no two passes in a row set the same filter.
    reqs[static_cast<size_t>(NDMGR_BILLABLE)] = billable = !billable;
    matrix->SetGlobalCondition(IncDay(kToday, -730), IncDay(kToday, 365), reqs, {});
    ctrl.RefreshTree();
  }
}
BENCHMARK(BM_ValueColumnAfterFilter)->Unit(benchmark::kMillisecond);

void BM_TimelineRepaint(benchmark::State& state) {
  auto& portfolio = Shared();
  // Owns the tree view and the timeline as their Qt parent, so neither is deleted here.
  QWidget host;
  host.resize(1600, 1000);
  auto* tree = new QTreeView(&host);
  tree->setGeometry(0, 47, 400, 953);
  TQuillon_ProjectTreeViewCtrl ctrl(tree, portfolio.Tree, portfolio.Plan);
  ctrl.AddNodesToTreeView(portfolio.Tree.get(), nullptr);
  ctrl.RefreshTree();
  // Comes after the nodes are added, since expandAll only reaches items already in the view.
  tree->expandAll();
  auto* timeline = new TQuillonDataTimelineSubFrame(&host);
  timeline->setGeometry(400, 0, 1200, 1000);
  host.show();
  timeline->Populate(nullptr, portfolio.Tree, tree, &ctrl, IncDay(kToday, -120), portfolio.People[3]);
  TNorvaneDataMatrix_Entries recent;
  // History ends at kToday, so a lower bound is enough. It leaves 86 working days, or 2 580
  // entries, of all the people and not just of the one passed to Populate.
  for (const auto& entry : portfolio.History)
    if (entry.Date >= IncDay(kToday, -120)) recent.push_back(entry);
  timeline->SetEntries(recent);
  QImage image(timeline->size(), QImage::Format_ARGB32_Premultiplied);
  timeline->render(&image);  // fills the per-row caches once, as the first showing does
  for (auto _ : state) timeline->render(&image);
}
BENCHMARK(BM_TimelineRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin while it is constructed.
  // The QApplication then takes its own options out of argc and argv before the benchmark library
  // reads the rest.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
