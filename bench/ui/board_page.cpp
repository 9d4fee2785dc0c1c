// Times the planning-board page over a synthetic portfolio of 4 projects of 500 activities (2000 in
// all) on the offscreen platform, at 1600 x 1000:
//   - page shown: the page made, populated and asked for the first project, until its board is
//     painted (the event loop run until the repaint is made) - what a first click on the tab costs; aim <= 300 ms;
//   - page shown again: the refresh of a re-selection (RefreshAllAsync and its queued completion)
//     until painted;
//   - project switch: ShowProjectAndThing of another project until painted, the median of 8;
//     aim <= 100 ms;
//   - scheduler: Run Scheduler clicked, until the expected schedule is stored (progress 0), the
//     first Monte-Carlo result (a fraction) and the end of the run (999999).
// A small timing tool rather than Google Benchmark: each figure is one user action end to end.
//
//   board_page [--page-only]

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "PortfolioWriter.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace {

using namespace quillon;

double Ms(const QElapsedTimer& Timer) { return double(Timer.nsecsElapsed()) / 1e6; }

// One pass of the event loop: the page's pending repaint (into its backing store) is made. (Later
// passes paint the frames of the board's selection animation, which the user sees as motion, not
// as waiting.)
void Paint(TZephraFrame&) { QApplication::processEvents(); }

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitSystemConfigDefaults();
  InstallQtMainThreadDispatcher();
  SetCurrentLogin("bench", "bench", true);

  const auto folder = std::filesystem::temp_directory_path() / ("board_page_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = (folder / "portfolio.db").string();
  bench::WritePortfolio(params, {.Projects = 4, .Activities = 500, .Persons = 30, .Chains = 8, .Seed = 7});
  auto module = TNorvaneDataModule::Create(params);
  if (!module->Connect()) return 1;
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) return 1;
  auto tree = TNorvaneProjectTree::Create(registry);
  tree->BuildFullTree();
  NorvaneProjectTree_SortTree(tree.get());
  UpdateConnectedToPrioPoint(tree.get(), *registry);
  NorvaneCalcTimeDist_CalcAllProjects(*tree, *registry);
  std::vector<int32_t> projects;
  for (const auto& category : *tree->Children())
    for (const auto& node : *category->Children())
      if (node->GetNodeType() == NPTNODE_PROJECT) projects.push_back(node->GetNodeId());
  if (projects.size() < 2) return 1;
  auto scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(registry, tree, GetToday());

  QElapsedTimer timer;
  timer.start();
  auto page = std::make_unique<TZephraFrame>();
  page->resize(1600, 1000);
  page->Populate(module, registry, tree);
  page->SetSchedulerInstance(scheduler.get());
  page->show();
  page->ShowProjectAndThing(NPTNODE_PROJECT, projects.front());
  Paint(*page);
  const double shown = Ms(timer);

  timer.restart();
  page->RefreshAllAsync(true, false);
  while (page->IsRefreshing()) QApplication::processEvents(QEventLoop::AllEvents, 5);
  Paint(*page);
  const double shownAgain = Ms(timer);

  std::vector<double> switches;
  for (int i = 0; i < 8; ++i) {
    timer.restart();
    page->ShowProjectAndThing(NPTNODE_PROJECT, projects[size_t(i + 1) % projects.size()]);
    Paint(*page);
    switches.push_back(Ms(timer));
  }
  std::sort(switches.begin(), switches.end());

  // Where a switch goes: the tree's refresh, the board's rebuild, one paint.
  timer.restart();
  page->TreeCtrl()->RefreshTree();
  const double treeRefresh = Ms(timer);
  std::shared_ptr<INorvanePTNode> other;
  tree->FindChild(projects[1], NPTNODE_PROJECT, other);
  timer.restart();
  page->Canvas()->VisualPlanModel()->ShowProject(std::static_pointer_cast<INorvanePTProjectNode>(other));
  const double boardBuild = Ms(timer);
  QApplication::processEvents();
  timer.restart();
  (void)page->grab();
  const double paint = Ms(timer);

  double expected = -1, firstMonteCarlo = -1, complete = -1;
  // "board_page --page-only" leaves the scheduler run out (for profiling the page).
  const bool pageOnly = argc > 1 && std::string_view(argv[1]) == "--page-only";
  timer.restart();
  if (!pageOnly) page->TopButtonClick(ZephraTopButtons_RECALC);
  while (!pageOnly && complete < 0 && timer.elapsed() < 600000) {
    QApplication::processEvents(QEventLoop::AllEvents, 2);
    const float progress = page->Controller()->LastProgress();
    if (expected < 0 && progress >= 0) expected = Ms(timer);
    if (firstMonteCarlo < 0 && progress > 0 && progress < 1) firstMonteCarlo = Ms(timer);
    if (progress == kZephraRunComplete) complete = Ms(timer);
  }

  std::printf("board_page: 4 projects x 500 activities, 1600 x 1000, offscreen\n");
  std::printf("  page shown (tab click to painted board)     %8.1f ms  (aim <= 300)\n", shown);
  std::printf("  page shown again (async refresh, painted)   %8.1f ms\n", shownAgain);
  std::printf("  project switch, median of 8 (max)           %8.1f ms  (%.1f)  (aim <= 100)\n",
              switches[switches.size() / 2], switches.back());
  std::printf("    of which: tree refresh %.1f ms, board build %.1f ms, one paint %.1f ms\n", treeRefresh,
              boardBuild, paint);
  std::printf("  scheduler: expected schedule stored         %8.1f ms\n", expected);
  std::printf("  scheduler: first Monte-Carlo result         %8.1f ms\n", firstMonteCarlo);
  std::printf("  scheduler: run complete (999999)            %8.1f ms\n", complete);

  page.reset();
  scheduler.reset();
  tree.reset();
  registry.reset();
  module.reset();
  MainThreadDispatcher::Install(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
