// Times the project tree view over a portfolio of 10 000 activities (50 projects of 40 groups with
// 5 activities each, in 5 categories), in a 1600 x 1000 window on the offscreen platform:
//   - Populate: fill the view from the project tree and run the first refresh (goal: 150 ms);
//   - RefreshAfterOneEdit: rename one activity and refresh (goal: 10 ms);
//   - ScrolledFrame: scroll the fully expanded tree by one page and paint the view (goal: 8 ms).
//
//   tree_view [Google Benchmark options]
//
// With QUILLON_DIALOG_SHOTS naming a folder, the program instead paints the tree over a portfolio
// of 2000 activities (20 projects of 100 activities in groups, 30 persons, mixed states, a few
// milestones), expanded, into <folder>/project-tree-view.png and one page further down into
// project-tree-view-scrolled.png, to look at.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>
#include <memory>
#include <string>

#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

namespace {

using namespace quillon;

// Fills, refreshes and paints a project tree in a QTreeView, either under timing or into two
// picture files. main picks the path: SaveShots works on a ShotPortfolio of its own, while the
// benchmarks work on the one Portfolio that Shared keeps. On both paths a plan is filled first, a
// tree is built and sorted from it, and a controller then joins that tree to a view through
// AddNodesToTreeView and RefreshTree, in that order. The benchmarks share plan and tree, so a name
// changed by one stays changed for those that follow.
constexpr int kCategories = 5;
constexpr int kProjects = 50;
constexpr int kGroupsPerProject = 40;
constexpr int kActsPerGroup = 5;

struct Portfolio {
  std::shared_ptr<TPlanFixture> Plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::shared_ptr<TNorvaneActItem> Edited;

  // Plan already exists when this body runs, because its member initializer comes first. The tree
  // is created only after the last activity has been added.
  Portfolio() {
    auto dev = Plan->AddPerson({.Initials = "DV", .FirstName = "Dev", .LastName = "One"});
    std::vector<int32_t> categories;
    for (int c = 0; c < kCategories; ++c)
      categories.push_back(Plan->AddCategory({.Name = "Category " + std::to_string(c), .SortOrder = c})->GetCategoryId());
    for (int p = 0; p < kProjects; ++p) {
      // The remainder deals the projects out evenly: projects 0, 5, 10 up to 45 land in category
      // 0, and each category gets ten.
      auto project = Plan->AddProject({.Name = "Project " + std::to_string(p), .Category = categories[static_cast<size_t>(p % kCategories)],
                                       .Administrator = dev->GetPersonID()});
      for (int g = 0; g < kGroupsPerProject; ++g) {
        auto group = Plan->AddGroup({.Project = project->GetPrjID(), .Name = "Group " + std::to_string(g)});
        for (int a = 0; a < kActsPerGroup; ++a) {
          auto act = Plan->AddAct({.Project = project->GetPrjID(), .Group = group->GetActGrpId(),
                                   .Name = "Activity " + std::to_string(p) + "." + std::to_string(g) + "." + std::to_string(a),
                                   .Developer = dev->GetPersonID()});
          // Keeps the first activity, "Activity 0.0.0", as the one BM_RefreshAfterOneEdit renames.
          if (!Edited) Edited = act;
        }
      }
    }
    Tree = TNorvaneProjectTree::Create(Plan);
    Tree->BuildFullTree();
    NorvaneProjectTree_SortTree(Tree.get());
  }
};

// The static is built on the first call and reused after that, also when Google Benchmark calls a
// function again to settle its iteration count. Callers fetch it ahead of their timed loop, which
// keeps the build out of the results.
Portfolio& Shared() {
  static Portfolio portfolio;
  return portfolio;
}

void BM_Populate(benchmark::State& state) {
  auto& portfolio = Shared();
  QTreeView view;
  view.resize(1600, 1000);
  // Declared after the view, so it is destroyed first, while the view it points to still exists.
  TQuillon_ProjectTreeViewCtrl ctrl(&view, portfolio.Tree, portfolio.Plan);
  for (auto _ : state) {
    // Each pass must start from an empty view; the clearing counts towards the measured time.
    ctrl.ClearTree();
    ctrl.AddNodesToTreeView(portfolio.Tree.get(), nullptr);
    ctrl.RefreshTree();
  }
  state.counters["rows"] = static_cast<double>(ctrl.ItemsCounter);
}
BENCHMARK(BM_Populate)->Unit(benchmark::kMillisecond);

void BM_RefreshAfterOneEdit(benchmark::State& state) {
  auto& portfolio = Shared();
  QTreeView view;
  view.resize(1600, 1000);
  TQuillon_ProjectTreeViewCtrl ctrl(&view, portfolio.Tree, portfolio.Plan);
  ctrl.AddNodesToTreeView(portfolio.Tree.get(), nullptr);
  ctrl.RefreshTree();
  view.expandAll();
  int edit = 0;
  for (auto _ : state) {
    // The counter makes each name differ from that of the pass before, so the refresh has a change
    // to show.
    portfolio.Edited->SetActName("Activity edited " + std::to_string(++edit));
    ctrl.RefreshTree();
  }
}
BENCHMARK(BM_RefreshAfterOneEdit)->Unit(benchmark::kMillisecond);

void BM_ScrolledFrame(benchmark::State& state) {
  auto& portfolio = Shared();
  QTreeView view;
  view.resize(1600, 1000);
  TQuillon_ProjectTreeViewCtrl ctrl(&view, portfolio.Tree, portfolio.Plan);
  ctrl.AddNodesToTreeView(portfolio.Tree.get(), nullptr);
  ctrl.RefreshTree();
  view.expandAll();
  view.show();
  QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  auto* bar = view.verticalScrollBar();
  for (auto _ : state) {
    // Wraps to the top when a full page would pass the end. With a maximum of 1000 and a page of
    // 300 the positions run 300, 600, 900, then 0.
    bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
    // Lives for one pass only: an image can have just one active painter, so this one must end
    // before the next begins.
    QPainter painter(&frame);
    view.viewport()->render(&painter);
  }
}
BENCHMARK(BM_ScrolledFrame)->Unit(benchmark::kMillisecond);

// The portfolio of the picture: every activity state, work done on some, persons by turn.
struct ShotPortfolio {
  std::shared_ptr<TPlanFixture> Plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneProjectTree> Tree;

  ShotPortfolio() {
    std::vector<int32_t> persons;
    // Both letters depend on p modulo 26, so persons 26 to 29 repeat the initials of 0 to 3; the
    // last name tells them apart.
    for (int p = 0; p < 30; ++p)
      persons.push_back(Plan->AddPerson({.Initials = std::string(1, static_cast<char>('A' + p % 26)) +
                                                     std::string(1, static_cast<char>('A' + (p * 7) % 26)),
                                         .FirstName = "Person", .LastName = std::to_string(p)})
                            ->GetPersonID());
    std::vector<int32_t> categories;
    for (int c = 0; c < 4; ++c)
      categories.push_back(Plan->AddCategory({.Name = "Category " + std::to_string(c), .SortOrder = c})->GetCategoryId());
    // ACTSTATUS_NORMAL stands twice, so two activities in five get it.
    const TNorvaneActStatus states[] = {ACTSTATUS_NORMAL, ACTSTATUS_NORMAL, ACTSTATUS_ONGOING, ACTSTATUS_COMPLETED,
                                        ACTSTATUS_COMPLEBUTRISK};
    for (int p = 0; p < 20; ++p) {
      auto project = Plan->AddProject({.Name = "Project " + std::to_string(p), .Category = categories[static_cast<size_t>(p % 4)],
                                       .Administrator = persons[static_cast<size_t>(p % 30)]});
      Plan->AddMilestone({.Project = project->GetPrjID(), .Name = "Release " + std::to_string(p), .Priopoint = p % 2 == 0,
                          .Priority = p + 1});
      for (int g = 0; g < 10; ++g) {
        auto group = Plan->AddGroup({.Project = project->GetPrjID(), .Name = "Group " + std::to_string(g)});
        for (int a = 0; a < 10; ++a) {
          // Unique number from 0 to 1999 that drives the varied values below. For p = 2, g = 3, a
          // = 7 it is 237, giving P1 8, P70 13, ACTSTATUS_ONGOING, person 27 and work done 3. As
          // 30 is a multiple of 5, all activities of one person share one state.
          const int n = p * 100 + g * 10 + a;
          auto act = Plan->AddAct({.Project = project->GetPrjID(), .Group = group->GetActGrpId(),
                                   .Name = "Activity " + std::to_string(p) + "." + std::to_string(g) + "." + std::to_string(a),
                                   .P1 = 2.0 + n % 7, .P70 = 6.0 + n % 23, .Status = states[n % 5],
                                   .Developer = persons[static_cast<size_t>(n % 30)]});
          act->SetWorkDone(static_cast<float>(n % 13));
        }
      }
    }
    Tree = TNorvaneProjectTree::Create(Plan);
    Tree->BuildFullTree();
    NorvaneProjectTree_SortTree(Tree.get());
  }
};

int SaveShots(const QString& Folder) {
  ShotPortfolio portfolio;
  QTreeView view;
  view.resize(1600, 1000);
  TQuillon_ProjectTreeViewCtrl ctrl(&view, portfolio.Tree, portfolio.Plan);
  ctrl.Plot.PlotShowWorkDone = true;
  ctrl.AddNodesToTreeView(portfolio.Tree.get(), nullptr);
  ctrl.RefreshTree();
  view.expandAll();
  view.show();
  // No event loop runs here, so pending show and layout events are handled by hand before the
  // grab.
  QApplication::processEvents();
  bool saved = view.grab().save(Folder + "/project-tree-view.png");
  auto* bar = view.verticalScrollBar();
  bar->setValue(bar->value() + bar->pageStep());
  QApplication::processEvents();
  // The save stands left of && so that the second picture is written even if the first failed; the
  // result is 0 only when both succeeded.
  saved = view.grab().save(Folder + "/project-tree-view-scrolled.png") && saved;
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform plugin on construction.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // An unset and an empty variable both lead to the benchmarks.
  if (const QString folder = qEnvironmentVariable("QUILLON_DIALOG_SHOTS"); !folder.isEmpty()) return SaveShots(folder);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
