// Times the project tree view over a portfolio of 10 000 activities (50 projects of 40 groups with
// 5 activities each, in 5 categories), in a 1600 x 1000 window on the offscreen platform:
//   - Populate: fill the view from the project tree and run the first refresh (goal: 150 ms);
//   - RefreshAfterOneEdit: rename one activity and refresh (goal: 10 ms);
//   - ScrolledFrame: scroll the fully expanded tree by one page and paint the view (goal: 8 ms).
//
//   tree_view [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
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

constexpr int kCategories = 5;
constexpr int kProjects = 50;
constexpr int kGroupsPerProject = 40;
constexpr int kActsPerGroup = 5;

struct Portfolio {
  std::shared_ptr<TPlanFixture> Plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::shared_ptr<TNorvaneActItem> Edited;

  Portfolio() {
    auto dev = Plan->AddPerson({.Initials = "DV", .FirstName = "Dev", .LastName = "One"});
    std::vector<int32_t> categories;
    for (int c = 0; c < kCategories; ++c)
      categories.push_back(Plan->AddCategory({.Name = "Category " + std::to_string(c), .SortOrder = c})->GetCategoryId());
    for (int p = 0; p < kProjects; ++p) {
      auto project = Plan->AddProject({.Name = "Project " + std::to_string(p), .Category = categories[static_cast<size_t>(p % kCategories)],
                                       .Administrator = dev->GetPersonID()});
      for (int g = 0; g < kGroupsPerProject; ++g) {
        auto group = Plan->AddGroup({.Project = project->GetPrjID(), .Name = "Group " + std::to_string(g)});
        for (int a = 0; a < kActsPerGroup; ++a) {
          auto act = Plan->AddAct({.Project = project->GetPrjID(), .Group = group->GetActGrpId(),
                                   .Name = "Activity " + std::to_string(p) + "." + std::to_string(g) + "." + std::to_string(a),
                                   .Developer = dev->GetPersonID()});
          if (!Edited) Edited = act;
        }
      }
    }
    Tree = TNorvaneProjectTree::Create(Plan);
    Tree->BuildFullTree();
    NorvaneProjectTree_SortTree(Tree.get());
  }
};

Portfolio& Shared() {
  static Portfolio portfolio;
  return portfolio;
}

void BM_Populate(benchmark::State& state) {
  auto& portfolio = Shared();
  QTreeView view;
  view.resize(1600, 1000);
  TQuillon_ProjectTreeViewCtrl ctrl(&view, portfolio.Tree, portfolio.Plan);
  for (auto _ : state) {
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
    bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
    QPainter painter(&frame);
    view.viewport()->render(&painter);
  }
}
BENCHMARK(BM_ScrolledFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
